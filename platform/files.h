// The platform's file module, in place of the language run-time's file
// routines. Names are texts of the system (code page 1253, Windows "\"
// separators allowed, relative to the current folder); a name that does not
// exist as spelled is found without regard to case in its folder. A folder
// is never opened as a file.
//
// Record files of the system are written as CR LF text. The readers take
// CR LF, LF alone and CR alone as the end of a line (a file written
// elsewhere reads line by line), and a last line without a line end.
//
// Every read is bounded: a reader names the longest line and the largest
// file its format can hold, and a line or a file past them ends the read as
// a file cut off there does, so an endless stream (or a huge file of one
// line) neither grows memory nor keeps the reader going.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The longest line and the largest file a text format can hold, in bytes
// (line ends counted in the file, not in the line).
struct TextBounds {
  std::size_t line_bytes;
  std::int64_t file_bytes;
};
// Bounds well past any file of the system's record formats: the field
// splitter keeps 1024 bytes of a line and the person writer's lines stay
// below that, so a line of 64 KiB is no line of theirs; 64 MiB holds an
// index of two million persons. Readers of small formats name their own.
inline constexpr std::size_t TEXT_LINE_BYTES = std::size_t(64) << 10;
inline constexpr TextBounds TEXT_BOUNDS{TEXT_LINE_BYTES, std::int64_t(64) << 20};

// An open file; null when opening failed.
struct OpenFile;
using FileHandle = OpenFile*;

// A write never goes through a symbolic link that stands at the file's own
// name: a write, an append, an exclusive create, an atomic rewrite and a
// rename over. What happens instead is the writer's choice:
//   refuse   the write fails as on a full disk; the link, and what it leads
//            to, stay as they are (the user's data files);
//   replace  the link itself is removed (never what it leads to) and the
//            file is made in its place (the system's own files: screen
//            state, tables, logs, run files, temporary files).
// A file of the system's own never changes another name of the same file:
// where its name has other names too (a hard link), replace makes it anew
// like a link. Only regular files are opened, for reading and for writing:
// a FIFO, a device or a socket at the name is a file that cannot be opened
// (for replace it is removed and the file made in its place).
// Links at the folders on the way to the file are followed, and reading
// follows every link.
enum class LinkAtName { refuse, replace };

// Opening: for reading (the file must exist), for writing (created or
// emptied), for appending (created when missing). Null on failure.
FileHandle file_open_read(std::string_view name, TextBounds bounds = TEXT_BOUNDS);
FileHandle file_open_write(std::string_view name, LinkAtName link = LinkAtName::refuse);
FileHandle file_open_append(std::string_view name, LinkAtName link = LinkAtName::refuse);
// A stdio stream of the file for readers and writers of binary formats that
// seek and read blocks (fopen modes, "x" included); null on failure, and for
// a folder. The link choice counts for the modes that write.
std::FILE* file_open_stream(std::string_view name, const char* mode, LinkAtName link = LinkAtName::refuse);
// Closes the file; false when a write that was buffered failed. A null
// handle answers false.
bool file_close(FileHandle file);
// Flushes a stream of file_open_stream, puts its bytes on the disk and
// closes it; false when any of that fails (it is closed all the same).
bool file_sync_and_close(std::FILE* f);

// Reads the next line without its line end (CR LF, LF or CR). False at the
// end of the file (nothing left to read); a last line without a line end is
// still a line. False too, from the first line longer than the handle's
// bounds or the first line that takes the file past them on: the read ends
// there and file_overlong answers true.
bool file_read_line(FileHandle file, std::string& line);
// True once a read of the handle stopped at its bounds.
bool file_overlong(FileHandle file);
// True when nothing is left to read (also after the read stopped at the
// bounds).
bool file_at_end(FileHandle file);
// Writes the bytes as they are; false on failure.
bool file_write(FileHandle file, std::string_view bytes);
// Writes the text and CR LF.
bool file_write_line(FileHandle file, std::string_view text);

// Whole files: false when the file cannot be read or holds more than
// max_bytes (out is then empty); file_read_whole tells the two apart.
enum class WholeFile { read, unreadable, overlong };
WholeFile file_read_whole(std::string_view name, std::string& out, std::int64_t max_bytes);
bool file_read_all(std::string_view name, std::string& out, std::int64_t max_bytes = TEXT_BOUNDS.file_bytes);
// The lines of a text in memory, with the line ends file_read_line takes;
// a last line without a line end is a line, an empty text has none.
std::vector<std::string_view> split_text_lines(std::string_view text);
// Writes the bytes to a temporary file in the same folder and renames it
// over the name, so an interrupted write leaves the old file whole; the
// folder is synced after the rename. The new file keeps the mode (and,
// where the process may give it, the owner) of the file it replaces. With
// refuse, a file that the user may not write (its mode gives no write
// right; for the superuser, no write bit at all) is not replaced: false,
// and it stays as it was.
bool file_write_atomic(std::string_view name, std::string_view bytes, LinkAtName link = LinkAtName::refuse);
// Writes the bytes as a new file: whole, through a temporary file, and only
// where nothing stands under the name (a file of any kind, a folder, a link
// even one that leads nowhere), which is never replaced. False when
// something stands there or the file cannot be made.
bool file_write_new(std::string_view name, std::string_view bytes);
// True when anything stands under the name itself: a file of any kind
// (also one that cannot be read), a folder, a link (also one that leads
// nowhere); true too when a folder on the way cannot be searched, so that
// nothing is known to be free there.
bool file_name_taken(std::string_view name);
// Whether the name is a folder whose names can be read and whose files can
// be reached (read and search rights for this process).
bool file_folder_readable(std::string_view name);
// Renames from over to (replacing to), as file_write_atomic replaces: from
// takes to's mode, a file the user may not write is refused (with refuse),
// and the folder is synced after the rename; false on failure.
bool file_rename_over(std::string_view from, std::string_view to, LinkAtName link = LinkAtName::refuse);

bool file_is_file(std::string_view name);
bool file_is_folder(std::string_view name);
// True when a symbolic link stands at the name itself, whether or not it
// leads anywhere.
bool file_is_link(std::string_view name);
// True when a file (not a folder) stands under the name's last part spelled
// exactly so, byte for byte; its folders are found as for any name. Tells
// apart two files whose names differ only in case, which every other
// routine here takes for one another when the name is not spelled as either.
bool file_is_file_as_spelled(std::string_view name);
// Removes the file; false (and nothing else happens) when it cannot.
bool file_remove(std::string_view name);
// Removes whatever stands at the name but a folder: a file, a link itself
// (never what it leads to), a FIFO. For the system's own scratch files.
// False when nothing was removed.
bool file_remove_name(std::string_view name);
// The size in bytes, -1 when the file does not exist.
std::int64_t file_byte_size(std::string_view name);
// Creates one folder; false when it cannot (or exists already).
bool file_make_folder(std::string_view name);
// Creates one folder that only its owner may enter (0700, whatever the
// umask); false when it cannot (or something stands at the name already).
bool file_make_private_folder(std::string_view name);
// Removes an empty folder; false when it cannot.
bool file_remove_empty_folder(std::string_view name);
// Calls `each` with every name in the folder (not "." and ".."), as the
// disk spells it (UTF-8); false, and no call, when the folder cannot be read.
bool file_list_folder(std::string_view name, const std::function<void(std::string_view leaf)>& each);

// The name as it is found on disk, in code page 1253 with "/" separators:
// each component that does not exist as spelled is looked up without regard
// to case. The name itself when nothing matches.
std::string file_actual_name(std::string_view name);

// The name as the disk spells it (UTF-8, "/" separators, found without
// regard to case like file_actual_name), for messages on standard error.
std::string file_disk_name(std::string_view name);

// ---------------------------------------------------------------- a folder of the system's own
// A folder that the system keeps for itself at a name of its own inside
// another folder (a delete's waiting folder). It is used only when a real
// folder stands at that name itself and belongs to the user the program
// runs as; a link, a file or a folder of another user there is never
// followed, and nothing is listed, moved or removed through it. Names
// inside, and beside it in its parent, are names on disk (UTF-8), spelled
// exactly; links there are never followed either.
enum class OwnFolderState {
  usable,        // the program's own folder: open, its owner's alone (0700)
  none,          // nothing stands at the name
  link,          // a symbolic link stands there
  not_a_folder,  // a file (or a FIFO, a device, a socket) stands there
  not_ours,      // a folder of another user stands there
  unreachable,   // the program's folder that cannot be opened or given its
                 // rights, or a folder on the way that cannot be searched
};
// What stands at a name (a link is not followed).
enum class NameKind { none, file, folder, link, other };
struct OwnFolderAt;
using OwnFolderHandle = OwnFolderAt*;
// Looks at the name `leaf` (exactly so spelled) of the folder `parent` (a
// name of the system, found as every name is) and opens the folder that
// stands there when it is the program's own: `folder` is then set, and
// closed with own_folder_close. With `make` a missing folder is made. Its
// mode is made 0700 (whatever the umask, whatever mode it had). One look
// at the disk when nothing stands there.
OwnFolderState own_folder_open(std::string_view parent, std::string_view leaf, bool make, OwnFolderHandle& folder);
void own_folder_close(OwnFolderHandle folder);
// What stands at the name inside the folder, or beside it in the parent.
NameKind own_folder_entry(OwnFolderHandle folder, std::string_view disk_leaf);
NameKind own_folder_entry_beside(OwnFolderHandle folder, std::string_view disk_leaf);
// The name on disk of the parent's entry `name` (a name of the system,
// found without regard to case when nothing is spelled so), '' when it is
// no name of the parent itself.
std::string own_folder_name_beside(OwnFolderHandle folder, std::string_view name);
// Every name inside with what stands there; false when it cannot be read.
bool own_folder_list(OwnFolderHandle folder, const std::function<void(std::string_view disk_leaf, NameKind what)>& each);
// Moves the parent's name into the folder, or back, only while nothing
// stands at the name where it goes, and syncs both folders after it.
bool own_folder_take_in(OwnFolderHandle folder, std::string_view disk_leaf);
bool own_folder_give_back(OwnFolderHandle folder, std::string_view disk_leaf);
// Removes the name inside: a file, a link itself, a folder with all it
// holds (links in it removed as links); false when something of it stays.
bool own_folder_remove(OwnFolderHandle folder, std::string_view disk_leaf);
// Removes the folder when it is empty; the handle is still to be closed.
bool own_folder_remove_if_empty(OwnFolderHandle folder);

// A hold of this process on a folder: the operating system's exclusive lock
// on the folder itself, so every path that leads to it (a link, another
// mount of it) is the same folder. The lock ends with the process however
// it ends (a kill, a crash). No program the process starts inherits it,
// unless it is started with the hold passed on (file_folder_hold_descriptor):
// then the folder stays held until that program has ended too, however this
// process ends.
//   taken           this process holds the folder (again, when it already did)
//   held_elsewhere  another process holds it; nothing changed
//   unreadable      the folder cannot be opened to be held (no read right on
//                   it, or it is gone); nothing changed; `why` says why
//   not_supported   the folder's file system keeps no locks; `why` says why
// A hold on another folder ends when a new one is taken.
enum class FolderHold { taken, held_elsewhere, unreadable, not_supported };
FolderHold file_hold_folder(std::string_view name, std::string* why = nullptr);
// The open descriptor that keeps the hold, -1 while none is held. A program
// started with it kept open holds the folder with this process.
int file_folder_hold_descriptor();
// Ends the hold (tests).
void file_release_folder_hold();

// Paths on disk (UTF-8, "/" separators, as file_disk_name gives them), for
// the sweep of what ended writers left:
// a regular file stands at the name itself (not a link, not a folder);
bool file_on_disk_is_plain(const std::string& native);
// a folder, or a link that leads to one;
bool file_on_disk_is_folder(const std::string& native);
// the name removed (never a folder); false when it could not be;
bool file_on_disk_remove(const std::string& native);
// every name of the folder (not "." and ".."); false when it cannot be read.
bool file_on_disk_list(const std::string& native_folder, const std::function<void(std::string_view leaf)>& each);
// This process's id, which the names of its temporary files hold.
long file_process_id();
// True when the process no longer runs (also when it has ended and waits
// to be reaped), or is this one; false while it runs or when this user may
// not ask about it.
bool file_process_has_ended(long pid);

// A name as the disk spells it (UTF-8, as file_list_folder gives it) as the
// system spells it (code page 1253).
std::string file_system_name(std::string_view disk_name);

// The current folder (code page 1253, no trailing separator) and changing
// it; false when the folder cannot be entered.
std::string file_current_folder();
bool file_change_folder(std::string_view name);
