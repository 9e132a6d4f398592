#pragma once
// A settings file with the classic profile rules: [section] lines, key=value
// lines, section and key names compared without regard to case, every other
// line (comments included) kept as it is. Reads and writes go straight to the
// file; nothing is cached.

#include <cstddef>
#include <string>
#include <vector>

namespace kovra {

class IniFile {
public:
    explicit IniFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The value of key in section, trimmed of blanks and of one pair of
    // enclosing quotes, cut to capacity - 1 characters (capacity counts the
    // terminator of a classic fixed buffer). A missing file, section or key
    // gives default_value, cut the same way.
    std::string get_string(const std::string& section, const std::string& key,
                           const std::string& default_value, std::size_t capacity = 255) const;

    // The leading decimal digits of the value; a missing key gives
    // default_value, a value without leading digits 0. Saturates at the
    // largest unsigned value instead of overflowing.
    unsigned get_int(const std::string& section, const std::string& key,
                     unsigned default_value) const;

    // Sets key in section, adding the section and the key where missing.
    // The value is written up to its first line break.
    // The file is replaced through a temporary file; false when it could not
    // be written, in which case it is left as it was.
    bool write_string(const std::string& section, const std::string& key,
                      const std::string& value) const;

    // The keys of section in file order, each once (the first spelling of
    // a key counts, as for reading); empty when the file or section is
    // missing.
    std::vector<std::string> keys(const std::string& section) const;

    bool write_int(const std::string& section, const std::string& key, unsigned value) const
    {
        return write_string(section, key, std::to_string(value));
    }

private:
    std::string path_;
};

// RURORO.INI in $XDG_CONFIG_HOME, or in ~/.config when that is unset or not
// absolute.
std::string default_settings_path();

// The program's settings file. Tests point it elsewhere.
IniFile& settings_file();
void set_settings_path(const std::string& path);

} // namespace kovra
