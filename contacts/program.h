// The main block of Teldrum: start-up, the command-line words, shut-down.
#pragma once
#include <string>
#include <vector>

// Runs the program with its command-line words; never returns (the
// shut-down ends the process with exit code 0).
[[noreturn]] void main_program(const std::vector<std::string>& words);

// Loads the pictures of the Art folder: the logo, its mirrored copy, the
// balloons and the ledger's green mark, side by side in one row.
void load_logo_pictures();
