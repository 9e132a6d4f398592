#include "support/temp_dir.h"

#include "platform/ini_file.h"
#include "platform/temp_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include <gtest/gtest.h>

namespace kovra::test {

TempDir::TempDir()
{
    std::string pattern = temp_directory() + "/kovra-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    if (!made)
        ADD_FAILURE() << "cannot create a temporary folder";
    path_ = made ? made : "/nonexistent";
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const
{
    std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

void TempDir::write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
{
    write(name, std::string(bytes.begin(), bytes.end()));
}

std::string TempDir::read(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::uint8_t> TempDir::read_bytes(const std::string& name) const
{
    const std::string s = read(name);
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

bool TempDir::exists(const std::string& name) const
{
    return std::filesystem::exists(file(name));
}

namespace {
void remember_env(const char* name, std::string& value, bool& had)
{
    const char* v = std::getenv(name);
    had = v != nullptr;
    value = v ? v : "";
}
void restore_env(const char* name, const std::string& value, bool had)
{
    if (had)
        setenv(name, value.c_str(), 1);
    else
        unsetenv(name);
}
} // namespace

FreshSettings::FreshSettings()
{
    remember_env("HOME", old_home_, had_home_);
    remember_env("XDG_CONFIG_HOME", old_xdg_, had_xdg_);
    setenv("HOME", dir_.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
    set_settings_path(ini_path());
}

FreshSettings::~FreshSettings()
{
    restore_env("HOME", old_home_, had_home_);
    restore_env("XDG_CONFIG_HOME", old_xdg_, had_xdg_);
    set_settings_path(default_settings_path());
}

std::string FreshSettings::ini_text() const
{
    return dir_.read("config/RURORO.INI");
}

void FreshSettings::set_ini_text(const std::string& text) const
{
    dir_.write("config/RURORO.INI", text);
}

std::string shell_quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

CommandResult run_command(const std::string& command)
{
    TempDir dir;
    const std::string out = dir.file("out");
    const std::string err = dir.file("err");
    const std::string full = command + " >" + shell_quote(out) + " 2>" + shell_quote(err);
    const int raw = std::system(full.c_str());
    CommandResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = dir.read("out");
    r.err = dir.read("err");
    return r;
}

} // namespace kovra::test
