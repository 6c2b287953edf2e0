// The current user, the personal window and the user window.
#pragma once
#include <string>

// The current user's name: empty until set_default_user.
std::string current_user();
// The current user becomes "default".
void set_default_user();
