// The C library's remove, unlink, rename, renameat2, fopen, open and fsync
// as this test program sees them: the system calls themselves (fopen: the
// library's own), unless a test refuses a path ending or puts a link at a
// path before its open; renames and syncs are recorded on the way.
#include "refusing_files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

std::string refused_remove;
std::string refused_rename;
std::string refused_writing;
std::string last_from;
std::string kill_rename;
// The files (device, inode) opened for writing and not synced since.
std::set<std::pair<dev_t, ino_t>> unsynced;
std::vector<std::string> unsynced_renames;
// The files opened for writing by this process, and the bytes each held at
// its last sync since it was last opened for writing.
std::set<std::pair<dev_t, ino_t>> written;
std::map<std::pair<dev_t, ino_t>, long long> synced_bytes;
// The renames that put a file in place, each with the folder that holds
// its new name.
struct PlacedIn {
  refusing_files::Placed placed;
  std::pair<dev_t, ino_t> folder;
};
std::vector<PlacedIn> placed;
std::vector<std::string> folder_syncs;
std::string kill_remove;
// The process kills itself right after it has opened a file of this ending
// for writing: the file stands at its name, empty or cut off.
std::string kill_written;
long fopens = 0;
std::string link_piece;
std::string link_target;
bool link_hard = false;

bool ends_with(const char* path, const std::string& ending) {
  if (ending.empty() || !path) return false;
  std::size_t n = std::strlen(path);
  return n >= ending.size() && std::memcmp(path + n - ending.size(), ending.data(), ending.size()) == 0;
}

// A file opened for writing is not synced until fsync says so.
void note_written(int fd) {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) return;
  unsynced.insert({st.st_dev, st.st_ino});
  written.insert({st.st_dev, st.st_ino});
  synced_bytes.erase({st.st_dev, st.st_ino});
}

// The folder that holds a path as given (the last "/" cuts it).
std::string folder_of(const char* path) {
  const std::string p = path ? path : "";
  const std::size_t cut = p.find_last_of('/');
  return cut == std::string::npos ? std::string(".") : cut == 0 ? std::string("/") : p.substr(0, cut);
}

// What the file at `from` is before a rename to `to`: a regular file's
// record, still without its folder (false for anything else).
bool placing(const char* from, const char* to, refusing_files::Placed& out) {
  struct stat st;
  if (!from || ::lstat(from, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::pair<dev_t, ino_t> file{st.st_dev, st.st_ino};
  out.from = from;
  out.to = to ? to : "";
  out.written_here = written.count(file) != 0;
  const auto at_sync = synced_bytes.find(file);
  out.bytes_at_sync = at_sync == synced_bytes.end() ? -1 : at_sync->second;
  out.bytes_at_rename = static_cast<long long>(st.st_size);
  return true;
}

// A rename that was made: kept with the folder of its new name.
void placed_at(const refusing_files::Placed& p) {
  struct stat st;
  if (::stat(folder_of(p.to.c_str()).c_str(), &st) != 0) return;
  placed.push_back({p, {st.st_dev, st.st_ino}});
}

std::string path_of(int fd) {
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "(descriptor " + std::to_string(fd) + ")";
}

void kill_if(const char* path, const std::string& ending) {
  if (ends_with(path, ending)) ::kill(::getpid(), SIGKILL);
}

}  // namespace

namespace refusing_files {

void kill_at_rename_onto(const std::string& ending) { kill_rename = ending; }
std::vector<std::string> take_unsynced_renames() { return std::exchange(unsynced_renames, {}); }
std::vector<Placed> take_placed() {
  std::vector<Placed> out;
  for (const PlacedIn& p : placed) out.push_back(p.placed);
  placed.clear();
  return out;
}
std::vector<std::string> take_folder_syncs() { return std::exchange(folder_syncs, {}); }
void kill_at_remove(const std::string& ending) { kill_remove = ending; }
void kill_after_open_for_writing(const std::string& ending) { kill_written = ending; }

void refuse_remove(const std::string& ending) { refused_remove = ending; }
void refuse_rename_onto(const std::string& ending) { refused_rename = ending; }
void refuse_writing(const std::string& ending) { refused_writing = ending; }
void put_link_at_open(const std::string& piece, const std::string& target, bool hard) {
  link_piece = piece;
  link_target = target;
  link_hard = hard;
}
void refuse_nothing() {
  link_piece.clear();
  refused_remove.clear();
  refused_rename.clear();
  refused_writing.clear();
  kill_rename.clear();
  kill_remove.clear();
  kill_written.clear();
}

std::string last_rename_from() { return last_from; }

long fopen_calls() { return fopens; }

}  // namespace refusing_files

extern "C" int remove(const char* path) {
  kill_if(path, kill_remove);
  if (ends_with(path, refused_remove)) {
    errno = EPERM;
    return -1;
  }
  // As the library does it: a file is unlinked, a folder removed.
  if (::syscall(SYS_unlinkat, AT_FDCWD, path, 0) == 0) return 0;
  if (errno != EISDIR) return -1;
  return static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, AT_REMOVEDIR));
}

// A refused removal refuses it however it is asked for: the library's
// remove, or the system's unlink itself.
extern "C" int unlink(const char* path) {
  kill_if(path, kill_remove);
  if (ends_with(path, refused_remove)) {
    errno = EPERM;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}

namespace {

// A name given relative to a folder's descriptor, as the path that the
// descriptor's folder has now ("/proc/self/fd"), so its ending is that of
// the whole path.
std::string whole_path(int folder, const char* path) {
  if (!path) return std::string();
  if (folder == AT_FDCWD || path[0] == '/') return path;
  return path_of(folder) + "/" + path;
}

}  // namespace

extern "C" int unlinkat(int folder, const char* name, int flags) {
  const std::string whole = whole_path(folder, name);
  const char* path = whole.c_str();
  kill_if(path, kill_remove);
  if (ends_with(path, refused_remove)) {
    errno = EPERM;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_unlinkat, folder, name, flags));
}

extern "C" int rename(const char* from, const char* to) {
  last_from = from ? from : "";
  kill_if(to, kill_rename);
  struct stat st;
  if (from && ::lstat(from, &st) == 0 && S_ISREG(st.st_mode) && unsynced.count({st.st_dev, st.st_ino}))
    unsynced_renames.push_back(from);
  if (ends_with(to, refused_rename)) {
    errno = EPERM;
    return -1;
  }
  refusing_files::Placed p;
  const bool regular = placing(from, to, p);
  const int rc = static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
  if (rc == 0 && regular) placed_at(p);
  return rc;
}

// Recorded as rename records it (names relative to the current folder
// only); with names of the current folder never refused.
extern "C" int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned flags) {
  // A rename between folders' descriptors is killed at and refused as
  // rename is, by the whole path of its target.
  if (from_folder != AT_FDCWD || to_folder != AT_FDCWD) {
    const std::string onto = whole_path(to_folder, to);
    kill_if(onto.c_str(), kill_rename);
    if (ends_with(onto.c_str(), refused_rename)) {
      errno = EPERM;
      return -1;
    }
  }
  refusing_files::Placed p;
  const bool regular = from_folder == AT_FDCWD && to_folder == AT_FDCWD && placing(from, to, p);
  const int rc = static_cast<int>(::syscall(SYS_renameat2, from_folder, from, to_folder, to, flags));
  if (rc == 0 && regular) placed_at(p);
  return rc;
}

namespace {

// The link a test asked for, put at the path when the path holds the piece.
void put_link_before_open(const char* path) {
  if (link_piece.empty() || !path || !std::strstr(path, link_piece.c_str())) return;
  link_piece.clear();
  ::syscall(SYS_unlinkat, AT_FDCWD, path, 0);
  if (link_hard)
    ::syscall(SYS_linkat, AT_FDCWD, link_target.c_str(), AT_FDCWD, path, 0);
  else
    ::syscall(SYS_symlinkat, link_target.c_str(), AT_FDCWD, path);
}

}  // namespace

extern "C" std::FILE* fopen(const char* path, const char* mode) {
  ++fopens;
  put_link_before_open(path);
  if (ends_with(path, refused_writing) && mode && std::strpbrk(mode, "wa+")) {
    errno = EACCES;
    return nullptr;
  }
  using Open = std::FILE* (*)(const char*, const char*);
  static const Open library_fopen = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "fopen"));
  if (!library_fopen) {
    errno = ENOSYS;
    return nullptr;
  }
  std::FILE* f = library_fopen(path, mode);
  if (f && mode && std::strpbrk(mode, "wa+")) {
    note_written(::fileno(f));
    kill_if(path, kill_written);
  }
  return f;
}

namespace {

int open_refusing(const char* path, int flags, mode_t mode) {
  // Every file the program opens counts, as fopen does.
  ++fopens;
  put_link_before_open(path);
  if (ends_with(path, refused_writing) && (flags & (O_WRONLY | O_RDWR))) {
    errno = EACCES;
    return -1;
  }
  const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
  if (fd >= 0 && (flags & (O_WRONLY | O_RDWR))) {
    note_written(fd);
    kill_if(path, kill_written);
  }
  return fd;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  return open_refusing(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  return open_refusing(path, flags, mode);
}

extern "C" int fsync(int fd) {
  const int rc = static_cast<int>(::syscall(SYS_fsync, fd));
  struct stat st;
  if (rc != 0 || ::fstat(fd, &st) != 0) return rc;
  const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
  if (S_ISDIR(st.st_mode)) {
    folder_syncs.push_back(path_of(fd));
    for (PlacedIn& p : placed)
      if (p.folder == id) p.placed.folder_synced = true;
  } else {
    unsynced.erase(id);
    synced_bytes[id] = static_cast<long long>(st.st_size);
  }
  return rc;
}
