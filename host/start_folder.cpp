// The start folder, taken before main runs.
#include "host/start_folder.h"

#include <unistd.h>

#include <cstdlib>

namespace host {

const std::string& start_folder() {
  static const std::string folder = [] {
    char buf[4096];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
  }();
  return folder;
}

namespace {
// Taken while the process starts, before anything can change folder.
const bool g_taken = (start_folder(), true);
}  // namespace

std::string environment_path(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::string();
  std::string path(v);
  if (path.front() == '/') return path;
  return start_folder() + "/" + path;
}

}  // namespace host
