#include "platform/files.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "host/cp1253.h"
#include "host/disk.h"
#include "host/files.h"
#include "platform/temporary_names.h"

struct OpenFile {
  std::FILE* f = nullptr;
  bool failed = false;
  TextBounds bounds = TEXT_BOUNDS;
  std::int64_t taken = 0;  // bytes read so far, line ends included
  bool overlong = false;
};

namespace {

bool replaces(LinkAtName link) { return link == LinkAtName::replace; }

FileHandle open_with(std::string_view name, const char* mode, LinkAtName link = LinkAtName::refuse) {
  std::FILE* f = host::open_file(name, mode, replaces(link));
  if (!f) return nullptr;
  FileHandle file = new OpenFile;
  file->f = f;
  return file;
}

// Whether a file may be renamed onto the name on disk: never onto a folder;
// onto a link, a FIFO, a device or a socket only where the system's own
// file takes its place (the rename puts the file at the name itself, so
// nothing that stood there is ever written).
bool may_rename_onto(const std::string& native, LinkAtName link) {
  switch (host::disk_entry_at(native)) {
    case host::DiskEntry::none:
    case host::DiskEntry::file: return true;
    case host::DiskEntry::folder: return false;
    default: return replaces(link);
  }
}

// What a whole-file write keeps of the file it replaces: its mode, and its
// owner where the process may give it (only a regular file's: a link at the
// name has no rights of its own to keep). A user data file that the user
// made read-only is not replaced at all (host::disk_user_may_write).
using Replaced = host::DiskRights;

Replaced replaced_file(const std::string& native) { return host::disk_rights_at(native); }

bool write_allowed(const std::string& native, const Replaced& r) { return host::disk_user_may_write(native, r); }

// Gives the new file at `native_new` the mode (and the owner, where the
// process may) of the file it is about to replace.
void take_rights(const std::string& native_new, const Replaced& r) { host::disk_give_rights(native_new, r); }

// Puts a rename in the folder on the disk: the folder that holds the name
// is synced, so a power cut after the write cannot bring back the old file.
void sync_folder_of(const std::string& native) { host::disk_sync_folder_of(native); }

// A temporary name in the folder of the target, unique within this process.
std::string temporary_beside(const std::string& native_target) {
  static unsigned counter = 0;
  return temporary_names::atomic_temporary(native_target, host::process_id(), ++counter);
}

}  // namespace

FileHandle file_open_read(std::string_view name, TextBounds bounds) {
  FileHandle file = open_with(name, "rb");
  if (file) file->bounds = bounds;
  return file;
}
FileHandle file_open_write(std::string_view name, LinkAtName link) { return open_with(name, "wb", link); }
FileHandle file_open_append(std::string_view name, LinkAtName link) { return open_with(name, "ab", link); }

std::FILE* file_open_stream(std::string_view name, const char* mode, LinkAtName link) {
  return host::open_file(name, mode, replaces(link));
}

bool file_sync_and_close(std::FILE* f) { return host::sync_and_close(f); }

bool file_close(FileHandle file) {
  if (!file) return false;
  bool ok = !file->failed;
  if (std::fclose(file->f) != 0) ok = false;
  delete file;
  return ok;
}

// A handle is used by one thread at a time: its bytes are read without
// taking the stream's lock for each of them. A CR is a line end of its own
// unless an LF follows it; the byte after it is looked at and put back.
bool file_read_line(FileHandle file, std::string& line) {
  line.clear();
  if (!file || file->overlong) return false;
  std::FILE* f = file->f;
  const std::size_t most = file->bounds.line_bytes;
  const std::int64_t left = file->bounds.file_bytes - file->taken;
  int c = getc_unlocked(f);
  if (c == EOF) return false;
  char buf[512];
  std::size_t n = 0, length = 0;
  std::int64_t taken = 1;
  bool over = false;
  while (c != EOF && c != '\n' && c != '\r') {
    if (length == most || taken > left) {
      over = true;
      break;
    }
    buf[n++] = static_cast<char>(c);
    ++length;
    if (n == sizeof buf) {
      line.append(buf, n);
      n = 0;
    }
    c = getc_unlocked(f);
    ++taken;
  }
  if (c == '\r') {
    const int next = getc_unlocked(f);
    if (next == '\n') ++taken;
    else if (next != EOF) std::ungetc(next, f);
  }
  if (c == EOF) --taken;
  if (over || taken > left) {
    file->overlong = true;
    line.clear();
    return false;
  }
  file->taken += taken;
  line.append(buf, n);
  return true;
}

bool file_overlong(FileHandle file) { return file && file->overlong; }

bool file_at_end(FileHandle file) {
  if (!file || file->overlong) return true;
  int c = std::getc(file->f);
  if (c == EOF) return true;
  std::ungetc(c, file->f);
  return false;
}

bool file_write(FileHandle file, std::string_view bytes) {
  if (!file) return false;
  if (bytes.empty()) return !file->failed;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file->f) != bytes.size()) file->failed = true;
  return !file->failed;
}

bool file_write_line(FileHandle file, std::string_view text) {
  bool a = file_write(file, text);
  bool b = file_write(file, "\r\n");
  return a && b;
}

WholeFile file_read_whole(std::string_view name, std::string& out, std::int64_t max_bytes) {
  out.clear();
  std::FILE* f = host::open_file(name, "rb");
  if (!f) return WholeFile::unreadable;
  char buf[65536];
  std::size_t n;
  WholeFile answer = WholeFile::read;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (static_cast<std::int64_t>(out.size() + n) > max_bytes) {
      answer = WholeFile::overlong;
      break;
    }
    out.append(buf, n);
  }
  if (answer == WholeFile::read && std::ferror(f)) answer = WholeFile::unreadable;
  std::fclose(f);
  if (answer != WholeFile::read) out.clear();
  return answer;
}

bool file_read_all(std::string_view name, std::string& out, std::int64_t max_bytes) {
  return file_read_whole(name, out, max_bytes) == WholeFile::read;
}

std::vector<std::string_view> split_text_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

namespace {
// Writes the bytes whole to the temporary file, on the disk before it
// returns. The temporary name is the writer's own: whatever link stands
// there goes. False when the file cannot be made (nothing to remove then)
// or the bytes cannot all be written (the file is there).
bool write_temporary(const std::string& temp, std::string_view bytes, bool& made) {
  std::FILE* f = host::open_disk_file(temp, "wb", true);
  made = f != nullptr;
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (!host::sync_and_close(f)) ok = false;
  return ok;
}
}  // namespace

bool file_write_atomic(std::string_view name, std::string_view bytes, LinkAtName link) {
  std::string target = host::native_path(name);
  if (!may_rename_onto(target, link)) return false;
  const Replaced old = replaced_file(target);
  if (link == LinkAtName::refuse && !write_allowed(target, old)) return false;
  std::string temp = temporary_beside(target);
  bool made = false;
  bool ok = write_temporary(temp, bytes, made);
  if (!made) return false;
  if (ok) take_rights(temp, old);
  {
    host::NamesChange change(temp, target);
    if (ok && std::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) std::remove(temp.c_str());
  }
  if (ok) sync_folder_of(target);
  return ok;
}

bool file_write_new(std::string_view name, std::string_view bytes) {
  const std::string target = host::native_path(name);
  if (file_name_taken(name)) return false;
  const std::string temp = temporary_beside(target);
  bool made = false;
  bool ok = write_temporary(temp, bytes, made);
  if (!made) return false;
  if (ok) {
    // The name is taken only while it is free: a rename that replaces
    // nothing, or, where the file system has none, a second name given to
    // the temporary file.
    host::NamesChange change(temp, target);
    ok = host::disk_rename_if_free(temp, target);
  }
  if (ok) sync_folder_of(target);
  {
    // Gone after the rename; the second name where there was none.
    host::NamesChange change(temp);
    std::remove(temp.c_str());
  }
  return ok;
}

bool file_name_taken(std::string_view name) { return host::disk_name_taken(host::native_path(name)); }

bool file_folder_readable(std::string_view name) { return host::disk_folder_readable(host::native_path(name)); }

bool file_rename_over(std::string_view from, std::string_view to, LinkAtName link) {
  const std::string native_from = host::native_path(from), native_to = host::native_path(to);
  if (!may_rename_onto(native_to, link)) return false;
  const Replaced old = replaced_file(native_to);
  if (link == LinkAtName::refuse && !write_allowed(native_to, old)) return false;
  take_rights(native_from, old);
  bool ok;
  {
    host::NamesChange change(native_from, native_to);
    ok = std::rename(native_from.c_str(), native_to.c_str()) == 0;
  }
  if (ok) sync_folder_of(native_to);
  return ok;
}

bool file_is_file(std::string_view name) { return host::path_is_file(name); }
bool file_is_folder(std::string_view name) { return host::path_is_folder(name); }
bool file_is_link(std::string_view name) { return host::disk_link_at(host::native_path(name)); }
bool file_is_file_as_spelled(std::string_view name) { return host::path_is_file_as_spelled(name); }

bool file_remove(std::string_view name) {
  if (!host::path_is_file(name)) return false;
  const std::string native = host::native_path(name);
  host::NamesChange change(native);
  return std::remove(native.c_str()) == 0;
}

bool file_remove_name(std::string_view name) {
  const std::string native = host::native_path(name);
  host::NamesChange change(native);
  return host::disk_remove_name(native);
}

std::int64_t file_byte_size(std::string_view name) { return host::disk_file_size(host::native_path(name)); }

bool file_make_folder(std::string_view name) {
  const std::string native = host::native_path(name);
  host::NamesChange change(native);
  return host::disk_make_folder(native, false);
}

bool file_make_private_folder(std::string_view name) {
  const std::string native = host::native_path(name);
  host::NamesChange change(native);
  return host::disk_make_folder(native, true);
}

bool file_remove_empty_folder(std::string_view name) {
  const std::string native = host::native_path(name);
  host::NamesChange change(native);
  return host::disk_remove_empty_folder(native);
}

bool file_list_folder(std::string_view name, const std::function<void(std::string_view leaf)>& each) {
  return host::list_disk_folder(host::native_path(name), each);
}

std::string file_actual_name(std::string_view name) {
  return host::system_path(host::native_path(name));
}

std::string file_disk_name(std::string_view name) { return host::native_path(name); }

std::string file_system_name(std::string_view disk_name) { return host::system_path(disk_name); }

bool file_on_disk_is_plain(const std::string& native) { return host::disk_entry_at(native) == host::DiskEntry::file; }
bool file_on_disk_is_folder(const std::string& native) {
  return host::disk_entry_reached(native) == host::DiskEntry::folder;
}
bool file_on_disk_remove(const std::string& native) {
  host::NamesChange change(native);
  return host::disk_remove_name(native);
}
bool file_on_disk_list(const std::string& native_folder, const std::function<void(std::string_view leaf)>& each) {
  return host::list_disk_folder(native_folder, each);
}
long file_process_id() { return host::process_id(); }
bool file_process_has_ended(long pid) { return host::process_has_ended(pid); }

std::string file_current_folder() { return host::current_folder(); }
bool file_change_folder(std::string_view name) { return host::change_folder(name); }

FolderHold file_hold_folder(std::string_view name, std::string* why) {
  switch (host::disk_hold_folder(host::native_path(name), why)) {
    case host::DiskHold::taken: return FolderHold::taken;
    case host::DiskHold::held_elsewhere: return FolderHold::held_elsewhere;
    case host::DiskHold::unreadable: return FolderHold::unreadable;
    case host::DiskHold::not_supported: break;
  }
  return FolderHold::not_supported;
}

int file_folder_hold_descriptor() { return host::disk_held_folder_descriptor(); }

void file_release_folder_hold() { host::disk_release_folder_hold(); }

// ---------------------------------------------------------------- a folder of the system's own

struct OwnFolderAt {
  host::OwnFolder folder;
  std::string system_parent, native_parent;
};

namespace {

NameKind kind_of(host::DiskEntry e) {
  switch (e) {
    case host::DiskEntry::none: return NameKind::none;
    case host::DiskEntry::file: return NameKind::file;
    case host::DiskEntry::folder: return NameKind::folder;
    case host::DiskEntry::link: return NameKind::link;
    case host::DiskEntry::other: break;
  }
  return NameKind::other;
}

OwnFolderState state_of(host::OwnFolder::State s) {
  switch (s) {
    case host::OwnFolder::State::usable: return OwnFolderState::usable;
    case host::OwnFolder::State::none: return OwnFolderState::none;
    case host::OwnFolder::State::link: return OwnFolderState::link;
    case host::OwnFolder::State::not_a_folder: return OwnFolderState::not_a_folder;
    case host::OwnFolder::State::not_ours: return OwnFolderState::not_ours;
    case host::OwnFolder::State::unreachable: break;
  }
  return OwnFolderState::unreachable;
}

}  // namespace

OwnFolderState own_folder_open(std::string_view parent, std::string_view leaf, bool make, OwnFolderHandle& folder) {
  folder = nullptr;
  auto at = std::make_unique<OwnFolderAt>();
  at->system_parent = parent;
  at->native_parent = host::native_path(parent);
  while (at->native_parent.size() > 1 && at->native_parent.back() == '/') at->native_parent.pop_back();
  const std::string native_leaf = host::cp1253_to_utf8(leaf);
  if (native_leaf.empty() || native_leaf == "." || native_leaf == ".." || native_leaf.find('/') != std::string::npos)
    return OwnFolderState::unreachable;
  const OwnFolderState state = state_of(at->folder.open(at->native_parent, native_leaf, make));
  if (state == OwnFolderState::usable) folder = at.release();
  return state;
}

void own_folder_close(OwnFolderHandle folder) { delete folder; }

NameKind own_folder_entry(OwnFolderHandle folder, std::string_view disk_leaf) {
  return folder ? kind_of(folder->folder.entry(std::string(disk_leaf))) : NameKind::none;
}

NameKind own_folder_entry_beside(OwnFolderHandle folder, std::string_view disk_leaf) {
  return folder ? kind_of(folder->folder.entry_beside(std::string(disk_leaf))) : NameKind::none;
}

std::string own_folder_name_beside(OwnFolderHandle folder, std::string_view name) {
  if (!folder || name.empty() || name.find_first_of("\\/") != std::string_view::npos) return std::string();
  const std::string native = host::native_path(folder->system_parent + "\\" + std::string(name));
  const std::string& parent = folder->native_parent;
  const std::size_t start = parent == "/" ? 1 : parent.size() + 1;
  if (native.size() <= start || native.compare(0, parent.size(), parent) != 0 || native[start - 1] != '/')
    return std::string();
  std::string leaf = native.substr(start);
  return leaf.find('/') == std::string::npos ? leaf : std::string();
}

bool own_folder_list(OwnFolderHandle folder, const std::function<void(std::string_view disk_leaf, NameKind what)>& each) {
  return folder && folder->folder.list([&](const std::string& leaf, host::DiskEntry what) { each(leaf, kind_of(what)); });
}

bool own_folder_take_in(OwnFolderHandle folder, std::string_view disk_leaf) {
  return folder && folder->folder.take_in(std::string(disk_leaf));
}

bool own_folder_give_back(OwnFolderHandle folder, std::string_view disk_leaf) {
  return folder && folder->folder.give_back(std::string(disk_leaf));
}

bool own_folder_remove(OwnFolderHandle folder, std::string_view disk_leaf) {
  return folder && folder->folder.remove(std::string(disk_leaf));
}

bool own_folder_remove_if_empty(OwnFolderHandle folder) { return folder && folder->folder.remove_if_empty(); }
