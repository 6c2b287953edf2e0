// File names at the host edge. The system writes Windows paths in code page
// 1253 ("Database\papas_12.dat"); on disk they are UTF-8 with slashes.
//
// The folder the process started in, and each folder above it, is taken as
// the disk has it, byte for byte: the system spells such a folder in code
// page 1253 (a letter the code page lacks is "?", a "\" in a name stays),
// and a path that starts with that spelling means that very folder. Only
// the rest of a path is converted, and a name of the rest that does not
// exist as spelled is looked up without regard to case in its folder, so a
// program folder made on Windows still opens. A folder's names are read
// once and kept while the folder is unchanged.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace host {

// The path on disk for a path of the system (relative paths stay relative).
std::string native_path(std::string_view path_cp1253);

// A path on disk as the system spells it (code page 1253, "/" separators);
// native_path of the answer is the path again when it lies below a known
// folder and names no letter outside the code page below it.
std::string system_path(std::string_view native);

// Tells the lookup that an entry was made, renamed or removed at the path
// on disk, so the names kept for its folder are read again.
void folder_changed(std::string_view native_entry);

// A change that this program makes to the names of a folder (a file made,
// renamed in or out, removed; a folder made or removed), at one path on
// disk or two (a rename's source and target): made before the change and
// ended after it. When the names kept for the folder of a path were those
// of the folder just before the change (its time stamps unchanged since
// they were read), they are brought up to what stands at that path after
// it, and to the folder's new time stamps, so the program's own changes do
// not make the folder's names be read again; else they are dropped, and
// read again at their next use. What another program changes in the same
// folder between the look before and the look after goes unnoticed until
// the folder changes again, as it would had the names been read then.
class NamesChange {
 public:
  explicit NamesChange(std::string_view native_entry, std::string_view second_entry = {});
  ~NamesChange();
  NamesChange(const NamesChange&) = delete;
  NamesChange& operator=(const NamesChange&) = delete;

 private:
  struct Side {
    std::string folder, leaf;
    bool known = false;    // the folder was there before the change
    bool current = false;  // its kept names were those of the folder then
    std::uint64_t dev = 0, ino = 0;
    std::uint64_t read_number = 0;  // which reading of the folder the kept names were
  };
  Side sides_[2];
  int count_ = 0;
};

// How many times a folder's names have been read for the lookup so far.
long folder_listings_read();

// fopen of native_path(path); null when it cannot be opened. Only a
// regular file is opened: a folder, a FIFO, a device or a socket at the
// name is a file that cannot be opened, and the open never waits for one.
// A mode that writes ("w", "a", "x") never opens through a symbolic link at
// the file's own name (links at the folders on the way are followed): the
// open fails and the link, and what it leads to, stay as they are. With
// replace_link (the system's own files) whatever stands at the name in
// place of a file with that one name (a symbolic link, a FIFO, a device, a
// file with other names too) is removed, never what it leads to, and the
// file is made in its place. Reading follows links.
std::FILE* open_file(std::string_view path_cp1253, const char* mode, bool replace_link = false);
// Whether the descriptor, opened with O_NONBLOCK, is a regular file; when
// it is, it is made blocking again. A FIFO, a device, a socket or a folder
// is not (errno says ENXIO or EISDIR).
bool regular_and_blocking(int fd);
// The same for a path on disk (UTF-8, as native_path answers it).
// With owner_only a file that the open makes is readable and writable by
// its owner alone (0600) from its first byte, whatever the umask.
std::FILE* open_disk_file(const std::string& native, const char* mode, bool replace_link = false,
                          bool owner_only = false);
// Flushes the stream, puts its bytes on the disk (fsync) and closes it;
// false when any of the three fails (the stream is closed all the same).
bool sync_and_close(std::FILE* f);
// Calls `each` with every name in the folder on disk (not "." and ".."),
// as the disk spells it, in the order the disk gives them; false, and no
// call, when the folder cannot be read.
bool list_disk_folder(const std::string& native_folder, const std::function<void(std::string_view leaf)>& each);
// Whether a symbolic link stands at the path on disk itself.
bool disk_link_at(const std::string& native);

bool path_is_file(std::string_view path_cp1253);
bool path_is_folder(std::string_view path_cp1253);
// True when a file (not a folder) stands in the path's folder under the
// path's last name spelled exactly so, byte for byte: the folders are found
// as for any path, but the last name is not looked up without regard to
// case.
bool path_is_file_as_spelled(std::string_view path_cp1253);

// The current folder as the system writes it (code page 1253, no trailing
// slash; the start folder and the folders above it in their spelling) and
// changing it; false when the folder cannot be entered.
std::string current_folder();
bool change_folder(std::string_view path_cp1253);

}  // namespace host
