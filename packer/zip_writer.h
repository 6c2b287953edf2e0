// Writing the ZIP archive through libarchive.
#pragma once
#include <string>
#include <vector>

namespace packer {

struct Entry {
  std::string name;  // the path inside the archive (UTF-8, "/" separators, folders end in "/")
  std::string disk;  // the file or folder on disk
  bool folder = false;
};

struct ZipOptions {
  bool compress = true;
  int level = 9;
};

// Writes the entries to the file (it is replaced; so is a symbolic link at
// its name, never written through). False with a message
// when anything fails; the caller removes the file then.
bool write_zip(const std::string& path, const std::vector<Entry>& entries, const ZipOptions& options,
               std::string& error);

}  // namespace packer
