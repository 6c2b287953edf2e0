// Writing the ZIP archive through libarchive.
#pragma once
#include <string>
#include <vector>

namespace packer {

struct Entry {
  std::string name;  // the path inside the archive (UTF-8, "/" separators, folders end in "/")
  std::string disk;  // the file or folder on disk
  bool folder = false;
  // A file reached through a link at its own name: opened through it.
  bool through_link = false;
};

struct ZipOptions {
  bool compress = true;
  int level = 9;
};

// Writes the entries to the file (it is replaced; so is a symbolic link at
// its name, never written through). Folders and files are read through
// the links on their way. A file that cannot be opened (or is no regular
// file) is left out and its disk path added to unreadable, when given;
// without it, it is an error. False with a message when anything else
// fails; the caller removes the file then, as it does when unreadable is
// not empty.
bool write_zip(const std::string& path, const std::vector<Entry>& entries, const ZipOptions& options,
               std::string& error, std::vector<std::string>* unreadable = nullptr);

}  // namespace packer
