#include "host/disk.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {

namespace {

DiskEntry entry_of(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return DiskEntry::file;
  if (S_ISDIR(st.st_mode)) return DiskEntry::folder;
  if (S_ISLNK(st.st_mode)) return DiskEntry::link;
  return DiskEntry::other;
}

// The folder this process holds: its descriptor keeps the lock.
int held_folder = -1;

}  // namespace

DiskEntry disk_entry_at(const std::string& native) {
  struct stat st;
  return ::lstat(native.c_str(), &st) == 0 ? entry_of(st) : DiskEntry::none;
}

DiskEntry disk_entry_reached(const std::string& native) {
  struct stat st;
  return ::stat(native.c_str(), &st) == 0 ? entry_of(st) : DiskEntry::none;
}

bool disk_name_taken(const std::string& native) {
  struct stat st;
  if (::lstat(native.c_str(), &st) == 0) return true;
  // A folder on the way that cannot be searched may hide a file there:
  // only a name known to be free is free.
  return errno != ENOENT && errno != ENOTDIR;
}

DiskRights disk_rights_at(const std::string& native) {
  DiskRights r;
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return r;
  r.regular = true;
  r.mode = st.st_mode & 07777;
  r.owner = st.st_uid;
  r.group = st.st_gid;
  return r;
}

bool disk_user_may_write(const std::string& native, const DiskRights& r) {
  if (!r.regular) return true;
  if (::geteuid() == 0) return (r.mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  return ::faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) == 0;
}

void disk_give_rights(const std::string& native, const DiskRights& r) {
  if (!r.regular) return;
  struct stat now;
  if (::lstat(native.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) return;
  if (now.st_uid != r.owner || now.st_gid != r.group) (void)::lchown(native.c_str(), r.owner, r.group);
  (void)::chmod(native.c_str(), r.mode);
}

bool disk_folder_readable(const std::string& native) {
  struct stat st;
  if (::stat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  return ::faccessat(AT_FDCWD, native.c_str(), R_OK | X_OK, AT_EACCESS) == 0;
}

std::int64_t disk_file_size(const std::string& native) {
  struct stat st;
  if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

bool disk_make_folder(const std::string& native, bool owner_only) {
  if (::mkdir(native.c_str(), owner_only ? 0700 : 0777) != 0) return false;
  // The umask only takes rights away: the folder is made 0700 whatever it is.
  if (owner_only) (void)::chmod(native.c_str(), 0700);
  return true;
}

bool disk_remove_empty_folder(const std::string& native) { return ::rmdir(native.c_str()) == 0; }

bool disk_remove_name(const std::string& native) {
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return std::remove(native.c_str()) == 0;
}

bool disk_rename_if_free(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  return (errno == EINVAL || errno == ENOSYS) && ::link(from.c_str(), to.c_str()) == 0;
}

void disk_sync_folder_of(const std::string& native) {
  const std::size_t cut = native.find_last_of('/');
  const std::string folder = cut == std::string::npos ? std::string(".")
                             : cut == 0                ? std::string("/")
                                                       : native.substr(0, cut);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

DiskHold disk_hold_folder(const std::string& native, std::string* why) {
  // Close-on-exec: a program started from here (a browser, an editor that
  // outlives this run) never keeps the folder held, unless it is started
  // with this descriptor kept open.
  const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    // Without the read right a folder cannot be opened, so it cannot be
    // locked either: that is no file system without locks, and a second
    // copy would go unnoticed.
    if (why) *why = std::strerror(errno);
    return DiskHold::unreadable;
  }
  struct stat now, held;
  if (held_folder >= 0 && ::fstat(fd, &now) == 0 && ::fstat(held_folder, &held) == 0 && now.st_dev == held.st_dev &&
      now.st_ino == held.st_ino) {
    ::close(fd);
    return DiskHold::taken;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return DiskHold::held_elsewhere;
    if (why) *why = std::strerror(e);
    return DiskHold::not_supported;
  }
  disk_release_folder_hold();
  held_folder = fd;
  return DiskHold::taken;
}

int disk_held_folder_descriptor() { return held_folder; }

void disk_release_folder_hold() {
  if (held_folder >= 0) ::close(held_folder);
  held_folder = -1;
}

long process_id() { return static_cast<long>(::getpid()); }

bool process_has_ended(long pid) {
  if (pid <= 0) return false;
  if (pid == process_id()) return true;
  if (::kill(static_cast<pid_t>(pid), 0) != 0) return errno == ESRCH;
  // A process that has ended but that its parent has not reaped yet (a
  // zombie) writes nothing more.
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "re");
  if (!f) return false;
  char buf[512];
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = '\0';
  // "pid (name) S ...": the state follows the name's last ")".
  const char* close = std::strrchr(buf, ')');
  return close && close[1] == ' ' && (close[2] == 'Z' || close[2] == 'X');
}

}  // namespace host
