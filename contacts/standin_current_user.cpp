// Stand-in until the current-user module exists.
#include "contacts/current_user.h"

namespace {
std::string user;
}

std::string current_user() { return user; }
void set_default_user() { user = "default"; }
