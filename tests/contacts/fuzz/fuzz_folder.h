// The working folder of a persons fuzz target: made fresh in memory where
// there is such a folder (every write of the modules is synced to disk,
// which would slow the runs down a hundredfold), entered, holding an empty
// "Database", and removed again when the run ends.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"

inline void enter_fuzz_folder(const std::string& name) {
  static std::string made_folder;
  std::string in_memory = "/dev/shm/" + name + "-XXXXXX";
  std::string on_disk = "/tmp/" + name + "-XXXXXX";
  const char* made = mkdtemp(in_memory.data());
  if (!made) made = mkdtemp(on_disk.data());
  if (!made || chdir(made) != 0) std::abort();
  made_folder = made;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(made_folder, ec);
  });
  if (!file_make_folder("Database")) std::abort();
}
