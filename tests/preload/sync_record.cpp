// A library put before the C library (LD_PRELOAD) into a program that a test
// runs as a child: it writes one line for each rename and each sync the
// program makes, in order, to the file named by SYNC_RECORD, and then does
// what the C library does.
//   rename FROM TO     rename, renameat and renameat2, the names as given
//   fsync PATH         fsync and fdatasync, PATH the file or folder synced
//                      as the system names it now
// Nothing is written without SYNC_RECORD.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void note(const std::string& line) {
  const char* file = std::getenv("SYNC_RECORD");
  if (!file || !*file) return;
  const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600));
  if (fd < 0) return;
  const std::string text = line + "\n";
  (void)::syscall(SYS_write, fd, text.data(), text.size());
  ::syscall(SYS_close, fd);
}

std::string path_of(int fd) {
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<size_t>(n)) : "(descriptor " + std::to_string(fd) + ")";
}

std::string in_folder(int folder, const char* path) {
  if (!path || path[0] == '/' || folder == AT_FDCWD) return path ? path : "";
  return path_of(folder) + "/" + path;
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  note(std::string("rename ") + (from ? from : "") + " " + (to ? to : ""));
  return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int renameat(int from_folder, const char* from, int to_folder, const char* to) {
  note("rename " + in_folder(from_folder, from) + " " + in_folder(to_folder, to));
  return static_cast<int>(::syscall(SYS_renameat2, from_folder, from, to_folder, to, 0));
}

extern "C" int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned flags) {
  note("rename " + in_folder(from_folder, from) + " " + in_folder(to_folder, to));
  return static_cast<int>(::syscall(SYS_renameat2, from_folder, from, to_folder, to, flags));
}

extern "C" int fsync(int fd) {
  note("fsync " + path_of(fd));
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd) {
  note("fsync " + path_of(fd));
  return static_cast<int>(::syscall(SYS_fdatasync, fd));
}
