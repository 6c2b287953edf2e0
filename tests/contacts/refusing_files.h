// Files that cannot be erased or renamed over, for tests that run as any
// user (the owner of a folder, root included, may always erase in it).
//
// The test programs of this folder take the C library's remove and rename
// through the two functions of refusing_files.cpp, which do what the
// library does unless a test has named a path ending to refuse.
#pragma once
#include <string>

namespace refusing_files {

// remove of a path that ends in the text fails (EPERM) while set.
void refuse_remove(const std::string& ending);
// rename onto a path that ends in the text fails (EPERM) while set.
void refuse_rename_onto(const std::string& ending);
// Both refusals off.
void refuse_nothing();

}  // namespace refusing_files
