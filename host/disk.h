// What the program asks of the disk beyond opening files: what stands at a
// name, rights and owners, folders, renames that keep or take a name,
// syncs, the hold on the program folder, and the processes that left
// files behind. Paths here are paths on disk (UTF-8, "/" separators), as
// host::native_path gives them.
#pragma once
#include <cstdint>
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
// the old file.
void disk_sync_folder_of(const std::string& native);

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
