#pragma once
// A fresh folder for one test, removed with everything in it afterwards, and
// a settings file inside it that the program's settings point to.

#include <cstdint>
#include <string>
#include <vector>

namespace kovra::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const;
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::string read(const std::string& name) const;
    std::vector<std::uint8_t> read_bytes(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string path_;
};

// Points the settings file at a RURORO.INI inside a fresh folder, and HOME
// and XDG_CONFIG_HOME there too, so nothing outside is touched; restores
// everything afterwards.
class FreshSettings {
public:
    FreshSettings();
    ~FreshSettings();
    const TempDir& dir() const { return dir_; }
    std::string ini_path() const { return dir_.file("config/RURORO.INI"); }
    std::string ini_text() const;
    void set_ini_text(const std::string& text) const;

private:
    TempDir dir_;
    std::string old_home_;
    std::string old_xdg_;
    bool had_home_ = false;
    bool had_xdg_ = false;
};

// Runs a command with the shell, capturing standard output and error.
struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};
CommandResult run_command(const std::string& command);

// Single quotes a word for the shell.
std::string shell_quote(const std::string& s);

} // namespace kovra::test
