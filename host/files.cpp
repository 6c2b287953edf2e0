#include "host/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "host/cp1253.h"
#include "host/start_folder.h"

namespace host {

namespace {

// Upper case for comparing names without regard to case: ASCII letters and
// the Greek small letters of code page 1253 (accents kept apart).
std::string fold_name(std::string_view utf8) {
  std::string cp = utf8_to_cp1253(utf8);
  for (char& ch : cp) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c -= 32;
    else if ((c >= 0xE1 && c <= 0xF1) || (c >= 0xF3 && c <= 0xF9)) c -= 0x20;
    else if (c == 0xF2) c = 0xD3;
    ch = static_cast<char>(c);
  }
  return cp;
}

bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// ---------------------------------------------------------------- the start folder and above

// A folder whose bytes on disk the system cannot write: the start folder and
// each folder above it, exactly as the disk has them, and as the system
// spells them (code page 1253, where a letter the code page lacks is "?").
struct KnownFolder {
  std::string exact;
  std::string spelled;
};

// Longest first, down to "/".
const std::vector<KnownFolder>& known_folders() {
  static const std::vector<KnownFolder> table = [] {
    std::vector<KnownFolder> t;
    std::string f = start_folder();
    if (f.empty() || f[0] != '/') return t;
    for (;;) {
      t.push_back({f, utf8_to_cp1253(f)});
      if (f == "/") break;
      const size_t cut = f.find_last_of('/');
      f = cut == 0 ? std::string("/") : f.substr(0, cut);
    }
    return t;
  }();
  return table;
}

// The length of the start of the path that spells the folder, ending at a
// separator or at the path's end; 0 when the path does not start so. A
// separator that the folder's bytes hold as "/" is spelled "/" or "\"; a
// "\" inside a folder's name is only that "\".
size_t spelled_length(std::string_view path, const KnownFolder& k) {
  const std::string& s = k.spelled;
  if (path.size() < s.size()) return 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '/' ? (path[i] != '/' && path[i] != '\\') : path[i] != s[i]) return 0;
  }
  if (s.back() != '/' && path.size() > s.size() && path[s.size()] != '/' && path[s.size()] != '\\') return 0;
  return s.size();
}

// A path below (or at) a known folder on disk, for the system: the known
// folder's spelling and the rest in code page 1253.
std::string system_spelling(const std::string& native) {
  for (const KnownFolder& k : known_folders()) {
    const std::string& e = k.exact;
    if (native.compare(0, e.size(), e) != 0) continue;
    if (native.size() > e.size() && e.back() != '/' && native[e.size()] != '/') continue;
    return k.spelled + utf8_to_cp1253(std::string_view(native).substr(e.size()));
  }
  return utf8_to_cp1253(native);
}

// ---------------------------------------------------------------- folder listings

// The names of a folder by their case-blind form, as read from the disk,
// kept while the folder stays as it was when they were read. A folder's
// change shows in its modification and change times; a listing read within
// the time stamps' step after the folder's last change could miss a change
// in that same step, so such a listing is read again when it is next used.
// The names that share one case-blind form: the first in the folder's
// order, which a lookup answers, and the others (names that differ only in
// case), in that order.
struct SameFold {
  std::string first;
  std::vector<std::string> more;
};
struct Listing {
  timespec mtime{}, ctime{};
  bool settled = false;
  // Which reading of the folder this is (each reading has a number of its own).
  std::uint64_t read_number = 0;
  // folded name -> the names on disk
  std::unordered_map<std::string, SameFold> names;
};

void add_name(Listing& l, std::string_view leaf) {
  auto [it, added] = l.names.try_emplace(fold_name(leaf));
  if (added) {
    it->second.first = leaf;
    return;
  }
  SameFold& same = it->second;
  if (same.first == leaf || std::find(same.more.begin(), same.more.end(), leaf) != same.more.end()) return;
  same.more.emplace_back(leaf);
}

void remove_name(Listing& l, std::string_view leaf) {
  auto it = l.names.find(fold_name(leaf));
  if (it == l.names.end()) return;
  SameFold& same = it->second;
  if (same.first == leaf) {
    if (same.more.empty()) {
      l.names.erase(it);
      return;
    }
    // The next name in the folder's order answers now, as a new listing
    // would have it.
    same.first = std::move(same.more.front());
    same.more.erase(same.more.begin());
    return;
  }
  const auto at = std::find(same.more.begin(), same.more.end(), leaf);
  if (at != same.more.end()) same.more.erase(at);
}

struct FolderId {
  dev_t dev;
  ino_t ino;
  bool operator==(const FolderId& o) const { return dev == o.dev && ino == o.ino; }
};
struct FolderIdHash {
  size_t operator()(const FolderId& f) const {
    return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(f.ino) * 1000003u ^ static_cast<std::uint64_t>(f.dev));
  }
};

constexpr size_t kMaxListings = 64;

struct Listings {
  std::mutex mutex;
  std::unordered_map<FolderId, Listing, FolderIdHash> by_folder;
};
Listings& listings() {
  static Listings l;
  return l;
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
std::int64_t nanoseconds(const timespec& t) { return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The step of the folder's time stamps: whole seconds on file systems that
// keep no fraction (then up to two), a clock tick on the others.
std::int64_t stamp_step_ns(const timespec& mtime, const timespec& ctime) {
  if (mtime.tv_nsec == 0 && ctime.tv_nsec == 0) return 2000000000;
  return 100000000;
}

std::atomic<long> listings_read{0};

bool read_listing(const std::string& folder, const struct stat& st, Listing& out) {
  ++listings_read;
  timespec taken{};
  ::clock_gettime(CLOCK_REALTIME, &taken);
  DIR* d = ::opendir(folder.c_str());
  if (!d) return false;
  static std::uint64_t readings = 0;
  out.read_number = ++readings;
  out.names.clear();
  while (dirent* e = ::readdir(d)) add_name(out, e->d_name);
  ::closedir(d);
  out.mtime = st.st_mtim;
  out.ctime = st.st_ctim;
  const std::int64_t last_change = std::max(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim));
  out.settled = nanoseconds(taken) - last_change >= stamp_step_ns(st.st_mtim, st.st_ctim);
  return true;
}

// The name in the folder (whose stat is given) that matches the component
// without regard to case, as the disk has it; empty when none does.
std::string find_in_folder(const std::string& folder, const struct stat& st, const std::string& component) {
  Listings& l = listings();
  std::lock_guard<std::mutex> lock(l.mutex);
  const FolderId id{st.st_dev, st.st_ino};
  auto it = l.by_folder.find(id);
  if (it == l.by_folder.end() || !it->second.settled || !same_time(it->second.mtime, st.st_mtim) ||
      !same_time(it->second.ctime, st.st_ctim)) {
    Listing fresh;
    if (!read_listing(folder, st, fresh)) {
      if (it != l.by_folder.end()) l.by_folder.erase(it);
      return std::string();
    }
    if (it == l.by_folder.end() && l.by_folder.size() >= kMaxListings) l.by_folder.clear();
    it = l.by_folder.insert_or_assign(id, std::move(fresh)).first;
  }
  auto hit = it->second.names.find(fold_name(component));
  return hit == it->second.names.end() ? std::string() : hit->second.first;
}

std::string find_in_folder(const std::string& folder, const std::string& component) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::string();
  return find_in_folder(folder, st, component);
}

bool creates(const char* mode) { return mode[0] == 'w' || mode[0] == 'a' || std::strchr(mode, 'x') != nullptr; }

}  // namespace

std::string native_path(std::string_view path_cp1253) {
  // The start of the path that names the start folder or a folder above it
  // is taken as the disk has those folders, byte for byte.
  std::string base;
  std::string_view rest = path_cp1253;
  for (const KnownFolder& k : known_folders()) {
    if (const size_t n = spelled_length(path_cp1253, k)) {
      base = k.exact;
      rest = path_cp1253.substr(n);
      break;
    }
  }
  std::string tail = cp1253_to_utf8(rest);
  for (char& c : tail)
    if (c == '\\') c = '/';
  std::string whole = base + tail;
  if (whole.empty() || exists(whole)) return whole;

  // Mostly only the last name is spelled otherwise: its folder is there.
  const size_t cut = whole.find_last_of('/');
  const size_t last = cut == std::string::npos ? 0 : cut + 1;
  if (last >= base.size() && last < whole.size()) {
    const std::string name = whole.substr(last);
    const std::string folder = cut == std::string::npos ? std::string(".") : cut == 0 ? std::string("/") : whole.substr(0, cut);
    struct stat st;
    if (name != "." && name != ".." && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      const std::string found = find_in_folder(folder, st, name);
      return found.empty() ? whole : whole.substr(0, last) + found;
    }
  }

  // Walk the rest's components; each missing one is looked up without
  // regard to case in its folder.
  std::string out = base;
  size_t pos = 0;
  if (!tail.empty() && tail[0] == '/') {
    if (out.empty() || out.back() != '/') out += '/';
    pos = 1;
  }
  while (pos <= tail.size()) {
    size_t next = tail.find('/', pos);
    if (next == std::string::npos) next = tail.size();
    const std::string comp = tail.substr(pos, next - pos);
    pos = next + 1;
    if (comp.empty()) continue;
    std::string candidate = out + comp;
    if (comp != "." && comp != ".." && !exists(candidate)) {
      const std::string found = find_in_folder(out.empty() ? std::string(".") : out, comp);
      if (!found.empty()) candidate = out + found;
    }
    out = candidate;
    if (next < tail.size()) out += '/';
  }
  return out;
}

std::string system_path(std::string_view native) { return system_spelling(std::string(native)); }

long folder_listings_read() { return listings_read.load(); }

namespace {

// The folder that holds the entry (a path on disk) and the entry's own name.
void split_entry(std::string_view native_entry, std::string& folder, std::string& leaf) {
  std::string e(native_entry);
  while (e.size() > 1 && e.back() == '/') e.pop_back();
  const size_t cut = e.find_last_of('/');
  folder = cut == std::string::npos ? std::string(".") : cut == 0 ? std::string("/") : e.substr(0, cut);
  leaf = cut == std::string::npos ? e : e.substr(cut + 1);
}

}  // namespace

NamesChange::NamesChange(std::string_view native_entry, std::string_view second_entry) {
  for (std::string_view entry : {native_entry, second_entry}) {
    if (entry.empty()) continue;
    Side& side = sides_[count_++];
    split_entry(entry, side.folder, side.leaf);
    struct stat st;
    if (::stat(side.folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    side.known = true;
    side.dev = static_cast<std::uint64_t>(st.st_dev);
    side.ino = static_cast<std::uint64_t>(st.st_ino);
    Listings& l = listings();
    std::lock_guard<std::mutex> lock(l.mutex);
    const auto it = l.by_folder.find(FolderId{st.st_dev, st.st_ino});
    if (it == l.by_folder.end()) continue;
    side.read_number = it->second.read_number;
    side.current = same_time(it->second.mtime, st.st_mtim) && same_time(it->second.ctime, st.st_ctim);
  }
}

NamesChange::~NamesChange() {
  // The change's own failure stays what errno says.
  const int saved_errno = errno;
  struct RestoreErrno {
    int e;
    ~RestoreErrno() { errno = e; }
  } restore{saved_errno};
  bool done[2] = {false, false};
  for (int i = 0; i < count_; ++i) {
    if (done[i] || !sides_[i].known) continue;
    const Side& side = sides_[i];
    // Both names of a rename within one folder are brought up at once.
    std::vector<std::pair<std::string, bool>> leaves;
    for (int j = i; j < count_; ++j) {
      const Side& other = sides_[j];
      if (done[j] || !other.known || other.dev != side.dev || other.ino != side.ino) continue;
      done[j] = true;
      struct stat st;
      const std::string at = other.folder == "/" ? "/" + other.leaf : other.folder + "/" + other.leaf;
      leaves.emplace_back(other.leaf, ::lstat(at.c_str(), &st) == 0);
    }
    const FolderId id{static_cast<dev_t>(side.dev), static_cast<ino_t>(side.ino)};
    struct stat after;
    const bool same_folder = ::stat(side.folder.c_str(), &after) == 0 && after.st_dev == id.dev && after.st_ino == id.ino;
    Listings& l = listings();
    std::lock_guard<std::mutex> lock(l.mutex);
    const auto it = l.by_folder.find(id);
    if (it == l.by_folder.end()) continue;
    Listing& kept = it->second;
    // Names read again since the look before (by another thread) are
    // current too, whether they were read before the change or after it:
    // what stands at the changed names is set in them either way.
    const bool read_since = kept.read_number != side.read_number;
    if (!same_folder || (!side.current && !read_since)) {
      l.by_folder.erase(it);
      continue;
    }
    for (const auto& [leaf, there] : leaves) {
      if (there) add_name(kept, leaf);
      else remove_name(kept, leaf);
    }
    kept.mtime = after.st_mtim;
    kept.ctime = after.st_ctim;
  }
}

void folder_changed(std::string_view native_entry) {
  std::string folder(native_entry);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const size_t cut = folder.find_last_of('/');
  folder = cut == std::string::npos ? std::string(".") : cut == 0 ? std::string("/") : folder.substr(0, cut);
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) return;
  Listings& l = listings();
  std::lock_guard<std::mutex> lock(l.mutex);
  l.by_folder.erase(FolderId{st.st_dev, st.st_ino});
}

std::FILE* open_file(std::string_view path_cp1253, const char* mode, bool replace_link) {
  return open_disk_file(native_path(path_cp1253), mode, replace_link);
}

bool disk_link_at(const std::string& native) {
  struct stat st;
  return ::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// What an opened descriptor may be: a regular file. A FIFO, a device or a
// socket is a file that cannot be opened (it could block the open or a read
// for good, or never end); a folder is never a file. The descriptor is
// opened without blocking, so that a FIFO with nobody at its other end
// answers at once, and made blocking again once it is known to be a file.
bool regular_and_blocking(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    return false;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  return fl != -1 && ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) == 0;
}

namespace {

std::FILE* stream_of(int fd, const std::string& stream_mode) {
  std::FILE* f = ::fdopen(fd, stream_mode.c_str());
  if (!f) ::close(fd);
  return f;
}

// The fopen mode without what open(2) has already done ("x", "e").
std::string stream_mode_of(const char* mode) {
  std::string out;
  for (const char* m = mode; *m; ++m)
    if (*m != 'x' && *m != 'e') out += *m;
  return out;
}

}  // namespace

std::FILE* open_disk_file(const std::string& p, const char* mode, bool replace_link, bool owner_only) {
  const bool update = std::strchr(mode, '+') != nullptr;
  const int cloexec = std::strchr(mode, 'e') ? O_CLOEXEC : 0;
  if (!creates(mode)) {
    // Reading follows links; what is opened must be a file.
    const int fd = ::open(p.c_str(), (update ? O_RDWR : O_RDONLY) | O_NONBLOCK | cloexec);
    if (fd < 0) return nullptr;
    if (!regular_and_blocking(fd)) {
      const int e = errno;
      ::close(fd);
      errno = e;
      return nullptr;
    }
    return stream_of(fd, stream_mode_of(mode));
  }

  // A write opens the name itself, never through a link there, and only a
  // file: the name is emptied ("w") only once the opened descriptor is known
  // to be a file with this one name, so whatever stands there when the open
  // comes is never emptied or written unless it is that file.
  int flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_NOFOLLOW | O_NONBLOCK | cloexec;
  if (mode[0] == 'a') flags |= O_APPEND;
  if (std::strchr(mode, 'x')) flags |= O_EXCL;

  struct stat st;
  const bool stood = ::lstat(p.c_str(), &st) == 0;
  if (stood && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return nullptr;
  }
  // Anything at the name but a file of its own: a symbolic link, a FIFO, a
  // device, a socket, and a file that has other names too (a hard link).
  // The system's own file takes its place; a data file is not written
  // through a link or into what is not a file. A data file with other names
  // is the user's doing and is written as it is.
  const bool not_a_file = stood && !S_ISREG(st.st_mode);
  const bool other_names = stood && S_ISREG(st.st_mode) && st.st_nlink > 1;
  const bool replaced = replace_link && (not_a_file || other_names);
  if (not_a_file && !replace_link) {
    errno = S_ISLNK(st.st_mode) ? ELOOP : ENXIO;
    return nullptr;
  }
  // A name made (or made anew) here is a change of the folder's names.
  std::optional<NamesChange> change;
  if (!stood || replaced) change.emplace(p);
  if (replaced) {
    // The name goes, never what it leads to or its other names. Made anew
    // here or not at all: should anything stand there again before the
    // open, the open fails.
    if (::unlink(p.c_str()) != 0) return nullptr;
    flags |= O_EXCL;
  }
  const int fd = ::open(p.c_str(), flags, owner_only ? 0600 : 0666);
  if (fd < 0) return nullptr;
  struct stat opened;
  bool ok = regular_and_blocking(fd) && ::fstat(fd, &opened) == 0;
  // A name that got another name between the look and the open, for a file
  // of the system's own.
  if (ok && replace_link && opened.st_nlink > 1) ok = false;
  if (ok && owner_only && ::fchmod(fd, 0600) != 0) ok = false;
  if (ok && mode[0] == 'w' && !(flags & O_EXCL) && ::ftruncate(fd, 0) != 0) ok = false;
  if (!ok) {
    const int e = errno;
    ::close(fd);
    errno = e;
    return nullptr;
  }
  return stream_of(fd, stream_mode_of(mode));
}

bool path_is_file(std::string_view path_cp1253) {
  struct stat st;
  return ::stat(native_path(path_cp1253).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool path_is_folder(std::string_view path_cp1253) {
  struct stat st;
  return ::stat(native_path(path_cp1253).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool path_is_file_as_spelled(std::string_view path_cp1253) {
  const size_t cut = path_cp1253.find_last_of("\\/");
  const std::string_view leaf = cut == std::string_view::npos ? path_cp1253 : path_cp1253.substr(cut + 1);
  if (leaf.empty() || leaf == "." || leaf == "..") return false;
  std::string folder = cut == std::string_view::npos ? std::string(".")
                       : cut == 0                    ? std::string("/")
                                                     : native_path(path_cp1253.substr(0, cut));
  if (folder.empty() || folder.back() != '/') folder += '/';
  struct stat st;
  return ::stat((folder + cp1253_to_utf8(leaf)).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string current_folder() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (buf.size() > (1u << 20)) return ".";
    buf.resize(buf.size() * 2);
  }
  return system_spelling(buf.data());
}

bool change_folder(std::string_view path_cp1253) {
  return ::chdir(native_path(path_cp1253).c_str()) == 0;
}

bool list_disk_folder(const std::string& native_folder, const std::function<void(std::string_view leaf)>& each) {
  DIR* d = ::opendir(native_folder.c_str());
  if (!d) return false;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view leaf = e->d_name;
    if (leaf != "." && leaf != "..") each(leaf);
  }
  ::closedir(d);
  return true;
}

bool sync_and_close(std::FILE* f) {
  if (!f) return false;
  bool ok = std::fflush(f) == 0;
  if (ok && ::fsync(::fileno(f)) != 0) ok = false;
  if (std::fclose(f) != 0) ok = false;
  return ok;
}

}  // namespace host
