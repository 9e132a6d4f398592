#pragma once
// The program's name and version: the first part of the main window's title,
// the title of the comm monitor and the caption of several questions.

#include <string>

namespace kovra {

inline const std::string appName = "Kovra Programmer V1.17";

} // namespace kovra
