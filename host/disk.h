// What the program asks of the disk beyond opening files: what stands at a
// name, rights and owners, folders, renames that keep or take a name,
// syncs, the hold on the program folder, and the processes that left
// files behind. Paths here are paths on disk (UTF-8, "/" separators), as
// host::native_path gives them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace host {

// What stands at a name itself (a link is not followed).
enum class DiskEntry { none, file, folder, link, other };
DiskEntry disk_entry_at(const std::string& native);
// The same through links (what a link leads to).
DiskEntry disk_entry_reached(const std::string& native);

// True when anything stands under the name itself (a link that leads
// nowhere too), or when a folder on the way cannot be searched, so that
// nothing is known to be free there.
bool disk_name_taken(const std::string& native);

// A regular file's rights as a replacing write keeps them: its mode and
// its owner. `regular` is false when no regular file stands at the name
// itself (nothing, a link, a folder, a FIFO ...).
struct DiskRights {
  bool regular = false;
  unsigned mode = 0;  // the permission bits (07777)
  std::uint32_t owner = 0, group = 0;
};
DiskRights disk_rights_at(const std::string& native);
// Whether this process may write the regular file as the user set it: the
// file's rights for the user the process runs as. The superuser, whom no
// mode refuses, may not write a file without any write bit: that file was
// made read-only on purpose. True when no regular file stands there.
bool disk_user_may_write(const std::string& native, const DiskRights& rights);
// Gives the regular file at the name the mode, and the owner where this
// process may give it, that `rights` holds (nothing when they hold no
// regular file's, or no regular file stands at the name).
void disk_give_rights(const std::string& native, const DiskRights& rights);

// Whether the name is a folder whose names can be read and whose files can
// be reached by this process.
bool disk_folder_readable(const std::string& native);
// The size of the regular file (links followed), -1 when there is none.
std::int64_t disk_file_size(const std::string& native);

// Makes one folder: with `owner_only` its owner's alone (0700) whatever the
// umask, else as the umask has it. False when it cannot, or something
// stands at the name already.
bool disk_make_folder(const std::string& native, bool owner_only);
// Removes an empty folder; false when it cannot.
bool disk_remove_empty_folder(const std::string& native);
// Removes the name itself (a file, a link, a FIFO; never a folder); false
// when nothing was removed.
bool disk_remove_name(const std::string& native);

// Renames `from` to `to` only while nothing stands at `to`: a rename that
// replaces nothing, or, where the file system has none, a second name
// given to `from` (which the caller then removes). False when something
// stands there or neither can be done.
bool disk_rename_if_free(const std::string& from, const std::string& to);
// Puts a change of the folder's names on the disk (fsync of the folder
// that holds the name), so a power cut after a rename cannot bring back
// the old file. False when the folder could not be synced (a file system
// that keeps no sync of folders counts as synced).
bool disk_sync_folder_of(const std::string& native);

// A folder of the program's own at a name of its own in a folder (a
// delete's waiting folder): used only when a real folder stands at that
// name itself, owned by the user this process runs as. Everything is done
// through descriptors of the two folders, so nothing is ever reached
// through a link at that name, or at a name inside it, and nothing outside
// the folder is touched.
class OwnFolder {
 public:
  enum class State {
    usable,       // our own folder, open, 0700
    none,         // nothing stands at the name (and none was to be made)
    link,         // a symbolic link stands there (never followed)
    not_a_folder, // a file, a FIFO, a device or a socket stands there
    not_ours,     // a folder of another user
    unreachable,  // our folder that cannot be opened or given its rights,
                  // or a folder on the way that cannot be searched
  };
  OwnFolder() = default;
  ~OwnFolder();
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;

  // Looks at the name `leaf` in the folder `native_parent` (one look when
  // nothing stands there and `make` is false) and opens what stands there
  // when it is a folder of ours; with `make` a missing one is made. The
  // folder is made, or given back, its owner's alone (0700) whatever the
  // umask and whatever mode it had.
  State open(const std::string& native_parent, const std::string& leaf, bool make);
  bool is_open() const { return fd_ >= 0; }
  void close();

  // What stands at the name inside the folder, or beside it in the parent
  // (links are not followed).
  DiskEntry entry(const std::string& leaf) const;
  DiskEntry entry_beside(const std::string& leaf) const;
  // Every name inside (not "." and ".."), with what stands there; false
  // when it cannot be read.
  bool list(const std::function<void(const std::string& leaf, DiskEntry what)>& each) const;
  // Moves the name from the parent into the folder (take_in) or back
  // (give_back), only while nothing stands at the name where it goes; the
  // two folders are synced after it. False when it cannot be moved.
  bool take_in(const std::string& leaf);
  bool give_back(const std::string& leaf);
  // Removes the name inside: a file, a link itself, a folder with all it
  // holds (its links removed as links, never followed); false when
  // something of it stays.
  bool remove(const std::string& leaf);
  // Removes the folder when it is empty, and closes it; false when it
  // stays (something is in it, or it cannot be removed).
  bool remove_if_empty();

 private:
  int parent_ = -1, fd_ = -1;
  std::string parent_path_, leaf_;
  std::uint64_t dev_ = 0, ino_ = 0;
};

// The hold of this process on a folder: the system's exclusive lock on
// the folder itself, kept by an open descriptor (close-on-exec) until it
// ends or another is taken. See file_hold_folder of the platform.
enum class DiskHold { taken, held_elsewhere, unreadable, not_supported };
DiskHold disk_hold_folder(const std::string& native, std::string* why);
int disk_held_folder_descriptor();
void disk_release_folder_hold();

// This process's id.
long process_id();
// True when the process no longer runs (or has ended and waits to be
// reaped), or is this one; false while it runs, or when this user may not
// ask about it.
bool process_has_ended(long pid);

}  // namespace host
