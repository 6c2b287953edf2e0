#include "host/disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/files.h"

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

bool disk_sync_folder_of(const std::string& native) {
  const std::size_t cut = native.find_last_of('/');
  const std::string folder = cut == std::string::npos ? std::string(".")
                             : cut == 0                ? std::string("/")
                                                       : native.substr(0, cut);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int rc;
  while ((rc = ::fsync(fd)) != 0 && errno == EINTR) {
  }
  // A file system that cannot sync a folder (EINVAL) has nothing more to
  // give.
  const bool ok = rc == 0 || errno == EINVAL;
  ::close(fd);
  return ok;
}

// ---------------------------------------------------------------- a folder of the program's own

namespace {

std::string joined(const std::string& folder, const std::string& leaf) {
  return folder == "/" ? "/" + leaf : folder + "/" + leaf;
}

// Moves the name from one folder to the other only while nothing stands
// at it there; where the file system has no rename that replaces nothing,
// the name is given to the file in the second folder and taken in the
// first (a stop between the two leaves it with both names).
bool move_if_free(int from_folder, int to_folder, const std::string& leaf) {
  if (::renameat2(from_folder, leaf.c_str(), to_folder, leaf.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::linkat(from_folder, leaf.c_str(), to_folder, leaf.c_str(), 0) != 0) return false;
  if (::unlinkat(from_folder, leaf.c_str(), 0) == 0) return true;
  const int e = errno;
  (void)::unlinkat(to_folder, leaf.c_str(), 0);
  errno = e;
  return false;
}

// The names of the folder open at `fd` (not "." and ".."), read through a
// descriptor of its own; false when it cannot be read.
bool names_in(int fd, std::vector<std::string>& names) {
  names.clear();
  const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) return false;
  DIR* d = ::fdopendir(own);
  if (!d) {
    ::close(own);
    return false;
  }
  while (const dirent* e = ::readdir(d)) {
    const std::string leaf = e->d_name;
    if (leaf != "." && leaf != "..") names.push_back(leaf);
  }
  ::closedir(d);
  return true;
}

// A folder deeper than this inside the program's own folder is left: none
// of the program's makes one.
constexpr int kDeepestFolder = 64;

// Removes the folder `leaf` of the folder open at `folder` with all it
// holds, through descriptors: a link inside is removed as a link, a folder
// inside is entered only as the folder that stands there itself. A folder
// of ours that its mode keeps closed is opened up first.
bool remove_tree(int folder, const std::string& leaf, int depth) {
  if (depth > kDeepestFolder) return false;
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::openat(folder, leaf.c_str(), flags);
  if (fd < 0 && errno == EACCES && ::fchmodat(folder, leaf.c_str(), 0700, AT_SYMLINK_NOFOLLOW) == 0)
    fd = ::openat(folder, leaf.c_str(), flags);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) == 0 && (st.st_mode & 0300) != 0300 && st.st_uid == ::geteuid()) (void)::fchmod(fd, 0700);
  std::vector<std::string> names;
  bool ok = names_in(fd, names);
  for (const std::string& name : names) {
    struct stat e;
    if (::fstatat(fd, name.c_str(), &e, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(e.st_mode))
      ok = remove_tree(fd, name, depth + 1) && ok;
    else if (::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT)
      ok = false;
  }
  ::close(fd);
  return ok && ::unlinkat(folder, leaf.c_str(), AT_REMOVEDIR) == 0;
}

}  // namespace

OwnFolder::~OwnFolder() { close(); }

void OwnFolder::close() {
  if (fd_ >= 0) ::close(fd_);
  if (parent_ >= 0) ::close(parent_);
  fd_ = parent_ = -1;
}

OwnFolder::State OwnFolder::open(const std::string& native_parent, const std::string& leaf, bool make) {
  close();
  parent_path_ = native_parent;
  leaf_ = leaf;
  const std::string at = joined(native_parent, leaf);
  struct stat st;
  // Mostly nothing stands there: one look tells it.
  if (::lstat(at.c_str(), &st) != 0) {
    if (errno != ENOENT) return State::unreachable;
    if (!make) return State::none;
  }
  parent_ = ::open(native_parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent_ < 0) return State::unreachable;
  if (::fstatat(parent_, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT || !make) {
      const State why = errno == ENOENT ? State::none : State::unreachable;
      close();
      return why;
    }
    // Made its owner's alone: the mode is set below whatever the umask
    // took away.
    NamesChange change(at);
    if ((::mkdirat(parent_, leaf.c_str(), 0700) != 0 && errno != EEXIST) ||
        ::fstatat(parent_, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      close();
      return State::unreachable;
    }
  }
  State refused = State::usable;
  if (S_ISLNK(st.st_mode)) refused = State::link;
  else if (!S_ISDIR(st.st_mode)) refused = State::not_a_folder;
  else if (st.st_uid != ::geteuid()) refused = State::not_ours;
  if (refused != State::usable) {
    close();
    return refused;
  }
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  fd_ = ::openat(parent_, leaf.c_str(), flags);
  // Our own folder that its mode keeps closed gets its rights back (the
  // change of mode never follows a link).
  if (fd_ < 0 && errno == EACCES && ::fchmodat(parent_, leaf.c_str(), 0700, AT_SYMLINK_NOFOLLOW) == 0)
    fd_ = ::openat(parent_, leaf.c_str(), flags);
  struct stat opened;
  // What was opened is the folder looked at: should the name have changed
  // in between, nothing of it is used.
  if (fd_ < 0 || ::fstat(fd_, &opened) != 0 || !S_ISDIR(opened.st_mode) || opened.st_dev != st.st_dev ||
      opened.st_ino != st.st_ino || opened.st_uid != ::geteuid()) {
    close();
    return State::unreachable;
  }
  if ((opened.st_mode & 07777) != 0700 && ::fchmod(fd_, 0700) != 0 && (opened.st_mode & 0700) != 0700) {
    close();
    return State::unreachable;
  }
  dev_ = static_cast<std::uint64_t>(opened.st_dev);
  ino_ = static_cast<std::uint64_t>(opened.st_ino);
  return State::usable;
}

DiskEntry OwnFolder::entry(const std::string& leaf) const {
  struct stat st;
  if (fd_ < 0 || ::fstatat(fd_, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return DiskEntry::none;
  return entry_of(st);
}

DiskEntry OwnFolder::entry_beside(const std::string& leaf) const {
  struct stat st;
  if (parent_ < 0 || ::fstatat(parent_, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return DiskEntry::none;
  return entry_of(st);
}

bool OwnFolder::list(const std::function<void(const std::string& leaf, DiskEntry what)>& each) const {
  std::vector<std::string> names;
  if (fd_ < 0 || !names_in(fd_, names)) return false;
  for (const std::string& leaf : names) each(leaf, entry(leaf));
  return true;
}

bool OwnFolder::take_in(const std::string& leaf) {
  if (fd_ < 0) return false;
  bool ok;
  {
    const std::string inside = joined(parent_path_, leaf_);
    NamesChange change(joined(parent_path_, leaf), joined(inside, leaf));
    ok = move_if_free(parent_, fd_, leaf);
  }
  if (ok) {
    (void)::fsync(fd_);
    (void)::fsync(parent_);
  }
  return ok;
}

bool OwnFolder::give_back(const std::string& leaf) {
  if (fd_ < 0) return false;
  bool ok;
  {
    const std::string inside = joined(parent_path_, leaf_);
    NamesChange change(joined(inside, leaf), joined(parent_path_, leaf));
    ok = move_if_free(fd_, parent_, leaf);
  }
  if (ok) {
    (void)::fsync(parent_);
    (void)::fsync(fd_);
  }
  return ok;
}

bool OwnFolder::remove(const std::string& leaf) {
  if (fd_ < 0 || leaf.empty() || leaf == "." || leaf == ".." || leaf.find('/') != std::string::npos) return false;
  NamesChange change(joined(joined(parent_path_, leaf_), leaf));
  struct stat st;
  if (::fstatat(fd_, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) return remove_tree(fd_, leaf, 1);
  return ::unlinkat(fd_, leaf.c_str(), 0) == 0;
}

bool OwnFolder::remove_if_empty() {
  bool ok = false;
  struct stat now;
  if (fd_ >= 0 && ::fstatat(parent_, leaf_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(now.st_mode) &&
      static_cast<std::uint64_t>(now.st_dev) == dev_ && static_cast<std::uint64_t>(now.st_ino) == ino_) {
    NamesChange change(joined(parent_path_, leaf_));
    ok = ::unlinkat(parent_, leaf_.c_str(), AT_REMOVEDIR) == 0;
  }
  close();
  return ok;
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
