// File names at the host edge. The system writes Windows paths in code page
// 1253 ("Database\papas_12.dat"); on disk they are UTF-8 with slashes. A
// name that does not exist as spelled is looked up without regard to case in
// its folder, so a program folder made on Windows still opens.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace host {

// The path on disk for a path of the system (relative paths stay relative).
std::string native_path(std::string_view path_cp1253);

// fopen of native_path(path); null when it cannot be opened. A folder is
// never opened as a file.
std::FILE* open_file(std::string_view path_cp1253, const char* mode);

bool path_is_file(std::string_view path_cp1253);
bool path_is_folder(std::string_view path_cp1253);

// The current folder as the system writes it (code page 1253, no trailing
// slash) and changing it; false when the folder cannot be entered.
std::string current_folder();
bool change_folder(std::string_view path_cp1253);

}  // namespace host
