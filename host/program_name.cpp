/*
 * Keeps the program's name in a fixed 32-byte buffer that set_program_name overwrites in place and
 * program_name hands out.
 */
#include "host/program_name.h"

#include <cstring>

namespace host {
namespace {

char g_name[32] = "Teldrum";

}  // namespace

void set_program_name(const char* name) {
  // A null name leaves an empty name; strncpy leaves a 31-byte or longer name unterminated, so the
  // next line ends it.
  std::strncpy(g_name, name ? name : "", sizeof g_name - 1);
  g_name[sizeof g_name - 1] = '\0';
}

const char* program_name() { return g_name; }

}  // namespace host
