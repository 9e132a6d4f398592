#include "platform/ini_file.h"

#include "platform/temp_file.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace kovra {

namespace {

std::string trim(const std::string& s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return s.substr(b, e - b);
}

bool same_name(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Splits the file into lines without their '\n'; a '\r' before it stays with
// the line so that untouched lines are written back byte for byte.
std::optional<std::vector<std::string>> read_lines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

// The section name of a "[name]" line, or nullopt for any other line.
std::optional<std::string> section_of(const std::string& line)
{
    const std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[')
        return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string::npos)
        return std::nullopt;
    return trim(t.substr(1, close - 1));
}

// Key of a "key=value" line (trimmed), or nullopt.
std::optional<std::string> key_of(const std::string& line)
{
    const std::string t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '#')
        return std::nullopt;
    const auto eq = line.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    return trim(line.substr(0, eq));
}

struct Found {
    bool section = false;
    std::size_t section_line = 0;
    std::size_t last_entry_line = 0; // last non-blank line of the section
    std::optional<std::size_t> key_line;
};

Found find(const std::vector<std::string>& lines, const std::string& section,
           const std::string& key)
{
    Found f;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto s = section_of(lines[i])) {
            if (inside)
                break; // only the first section of that name counts
            if (same_name(*s, section)) {
                inside = true;
                f.section = true;
                f.section_line = i;
                f.last_entry_line = i;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!trim(lines[i]).empty())
            f.last_entry_line = i;
        if (auto k = key_of(lines[i]); k && same_name(*k, key) && !f.key_line)
            f.key_line = i;
    }
    return f;
}

} // namespace

std::string IniFile::get_string(const std::string& section, const std::string& key,
                                const std::string& default_value, std::size_t capacity) const
{
    const std::size_t limit = capacity == 0 ? 0 : capacity - 1;
    std::string value = default_value;
    if (auto lines = read_lines(path_)) {
        const Found f = find(*lines, section, key);
        if (f.key_line) {
            const std::string& line = (*lines)[*f.key_line];
            value = trim(line.substr(line.find('=') + 1));
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front())
                value = value.substr(1, value.size() - 2);
        }
    }
    if (value.size() > limit)
        value.resize(limit);
    return value;
}

std::vector<std::string> IniFile::keys(const std::string& section) const
{
    std::vector<std::string> out;
    const auto lines = read_lines(path_);
    if (!lines)
        return out;
    bool inside = false;
    for (const std::string& line : *lines) {
        if (auto s = section_of(line)) {
            if (inside)
                break;
            inside = same_name(*s, section);
            continue;
        }
        const auto k = inside ? key_of(line) : std::nullopt;
        if (k && std::none_of(out.begin(), out.end(),
                              [&](const std::string& seen) { return same_name(seen, *k); }))
            out.push_back(*k);
    }
    return out;
}

unsigned IniFile::get_int(const std::string& section, const std::string& key,
                          unsigned default_value) const
{
    auto lines = read_lines(path_);
    if (!lines)
        return default_value;
    const Found f = find(*lines, section, key);
    if (!f.key_line)
        return default_value;
    const std::string& line = (*lines)[*f.key_line];
    const std::string value = trim(line.substr(line.find('=') + 1));
    unsigned long long n = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + static_cast<unsigned>(c - '0');
        if (n > UINT_MAX)
            return UINT_MAX;
    }
    return static_cast<unsigned>(n);
}

bool IniFile::write_string(const std::string& section, const std::string& key,
                           const std::string& value) const
{
    std::vector<std::string> lines = read_lines(path_).value_or(std::vector<std::string>{});
    // Keep the line ending style the file already has.
    const bool crlf = !lines.empty() && !lines.front().empty() && lines.front().back() == '\r';
    const std::string eol = crlf ? "\r" : "";
    const Found f = find(lines, section, key);
    // One line per key: a line break in the value (Linux folder names may
    // hold one) would start keys and sections of its own. The value ends
    // there.
    const std::string one_line = value.substr(0, value.find_first_of("\r\n"));
    const std::string entry = key + "=" + one_line + eol;
    if (f.key_line) {
        lines[*f.key_line] = entry;
    } else if (f.section) {
        lines.insert(lines.begin() + static_cast<long>(f.last_entry_line) + 1, entry);
    } else {
        lines.push_back("[" + section + "]" + eol);
        lines.push_back(entry);
    }
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += '\n';
    }
    // The settings folder may not exist yet on a fresh account.
    const std::string folder = std::filesystem::path(path_).parent_path().string();
    if (!folder.empty() && !make_directories(folder))
        return false;
    return write_file_atomically(path_, text);
}

std::string default_settings_path()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string dir;
    if (xdg && xdg[0] == '/') {
        dir = xdg;
    } else {
        const char* home = std::getenv("HOME");
        dir = std::string(home ? home : "") + "/.config";
    }
    return dir + "/RURORO.INI";
}

namespace {
std::optional<IniFile> the_settings;
} // namespace

IniFile& settings_file()
{
    if (!the_settings)
        the_settings.emplace(default_settings_path());
    return *the_settings;
}

void set_settings_path(const std::string& path)
{
    the_settings.emplace(path);
}

} // namespace kovra
