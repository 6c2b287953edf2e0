// The folder that was current when the process started. The programs change
// folder while they run (to load pictures, to run the packer), so paths
// given from outside, in the TELDRUM_* variables, are taken from this one.
#pragma once
#include <string>

namespace host {

// The current folder at start (UTF-8, no trailing slash).
const std::string& start_folder();

// The variable's value as a path: a relative one is joined to the start
// folder, so it names the same file wherever the program is meanwhile.
// Empty when the variable is unset or empty.
std::string environment_path(const char* name);

}  // namespace host
