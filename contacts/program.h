// The main block of Teldrum: start-up, the command-line words, shut-down.
#pragma once
#include <string>
#include <vector>

// The program version text (with its leading blank), as the run state,
// the window titles and the about text show it.
inline constexpr const char* PROGRAM_VERSION = " v0.40";

// Runs the program with its command-line words; never returns (the
// shut-down ends the process with exit code 0).
[[noreturn]] void main_program(const std::vector<std::string>& words);

// Loads the pictures of the Art folder: the logo, its mirrored copy, the
// balloons and the ledger's green mark, side by side in one row.
void load_logo_pictures();

// The custom field categories from "custom_db.dat": one line
// custom_db_category(<name>) each, other lines skipped; none when the file
// is missing. From the 21st line on each overwrites the 20th category.
// Lines end in CR LF, LF or CR; a line past 64 KiB or a file past 1 MiB
// ends the reading there.
void load_custom_categories();
