// Files that cannot be erased, renamed over or written, for tests that run
// as any user (the owner of a folder, root included, may always erase in
// it, and root writes a read-only file).
//
// The test programs of this folder take the C library's remove, unlink,
// unlinkat, rename, renameat2, fopen, open and fsync through the functions
// of refusing_files.cpp, which do what the library does unless a test has
// named a path ending to refuse. They also record what a power cut would
// find: which renames put a file in place, whether the file was on the disk
// whole before it, and whether its folder was synced after it.
#pragma once
#include <string>
#include <vector>

namespace refusing_files {

// remove, unlink or unlinkat of a path that ends in the text fails (EPERM)
// while set.
void refuse_remove(const std::string& ending);
// rename onto a path that ends in the text fails (EPERM) while set.
void refuse_rename_onto(const std::string& ending);
// fopen or open of a path that ends in the text fails (EACCES) for
// writing, appending or updating while set; reading still opens it.
void refuse_writing(const std::string& ending);
// The next open or fopen of a path that holds the text first puts at the
// path (in place of whatever stands there) a symbolic link, or a hard link,
// to the target, as another process could between a writer's look at the
// name and its open. Once; off with refuse_nothing too.
void put_link_at_open(const std::string& piece, const std::string& target, bool hard);
// The process kills itself (SIGKILL), before the call does anything, at
// the first rename onto a path that ends in the text, or the first remove,
// unlink or unlinkat of one: a kill at a chosen step of a writer. A name
// given relative to a folder's descriptor ends as the whole path of the
// folder and the name does.
void kill_at_rename_onto(const std::string& ending);
void kill_at_remove(const std::string& ending);
// The same right after a file of a path that ends in the text is opened
// for writing, so the file stands at its name, empty, as a writer cut off
// there leaves it.
void kill_after_open_for_writing(const std::string& ending);
// The sources of the renames so far whose file had been opened for writing
// and not synced (fsync) since, in order; cleared here.
std::vector<std::string> take_unsynced_renames();
// A rename that put a file at a name (rename, or renameat2 as a rename
// that replaces nothing does it; those renameat2 makes with names of the
// current folder are never refused nor killed at, those between folders'
// descriptors are, as rename is, by their target's whole path).
struct Placed {
  std::string from, to;  // the names as given
  // Whether this process had opened the file for writing; the bytes it
  // held at its last fsync since then (-1 for none: the rename came before
  // any sync); and the bytes it held at the rename.
  bool written_here = false;
  long long bytes_at_sync = -1;
  long long bytes_at_rename = -1;
  // A sync (fsync) of the folder that holds `to` came after the rename.
  bool folder_synced = false;
};
// The renames so far that put a regular file in place, in order; cleared
// here.
std::vector<Placed> take_placed();
// The folders synced so far (fsync of a folder's descriptor), as the
// system names them, in order; cleared here.
std::vector<std::string> take_folder_syncs();
// Every refusal off.
void refuse_nothing();
// How many fopen and open calls the program has made so far (refused ones
// too), so a test sees how many files a routine opens.
long fopen_calls();
// The source of the last rename asked for (refused or not), so a test sees
// the temporary names that writers use.
std::string last_rename_from();

}  // namespace refusing_files
