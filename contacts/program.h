// The main block of Teldrum: start-up, the command-line words, shut-down.
#pragma once
#include <string>
#include <vector>

// Runs the program with its command-line words; never returns (the
// shut-down ends the process with exit code 0).
[[noreturn]] void main_program(const std::vector<std::string>& words);
