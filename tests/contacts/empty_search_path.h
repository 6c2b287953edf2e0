// A machine without an office program, a text editor or a browser: the
// search path holds one empty folder, and the headless backend starts
// programs for real, so every start that the program table makes fails as
// it fails there (nothing is found on the path, nothing runs). The path and
// the backend's setting are put back at the end of the scope.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/process.h"

class EmptySearchPath {
 public:
  explicit EmptySearchPath(const std::filesystem::path& empty_folder) {
    std::filesystem::create_directories(empty_folder);
    const char* path = std::getenv("PATH");
    had_path_ = path != nullptr;
    if (path) path_ = path;
    setenv("PATH", empty_folder.c_str(), 1);
    setenv("TELDRUM_RUN_REAL", "1", 1);
    host::set_run_handler(nullptr);
  }
  ~EmptySearchPath() {
    if (had_path_)
      setenv("PATH", path_.c_str(), 1);
    else
      unsetenv("PATH");
    unsetenv("TELDRUM_RUN_REAL");
  }
  EmptySearchPath(const EmptySearchPath&) = delete;
  EmptySearchPath& operator=(const EmptySearchPath&) = delete;

 private:
  bool had_path_ = false;
  std::string path_;
};
