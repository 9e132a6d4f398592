#pragma once
// How the programming window names program files: the terminal shows a
// program's name in at most nine characters, and the window's title carries
// the name between parentheses.

#include <string>

namespace kovra {

constexpr std::size_t terminal_name_length = 9;

inline const std::string filename_size_message =
    "The Kovra can only display filenames up to 9 characters.\nPlease reenter using a 9 "
    "character filename.";
inline const std::string filename_size_caption = "Filename Size Error";

// The file name without its directory and without anything from its first
// ".": /data/orders.v2.pgk gives "orders".
std::string program_file_stem(const std::string& path);

// Whether the terminal can show the stem of path (at most nine characters).
bool stem_fits_terminal(const std::string& path);

// "Programming (Untitled)" for an empty name, else "Programming (%s)".
std::string programming_title(const std::string& name);

// The proposed name of the save dialog: the text between "(" and ")" of
// the title followed by ".pgk" ("Untitled.pgk" for a new program).
std::string proposed_save_name(const std::string& title);

// The path the save writes: ".pgk" appended when the chosen path holds no
// "." at all.
std::string program_save_path(const std::string& chosen);

} // namespace kovra
