// The program folder, the program's sounds, the outside programs (packer,
// document editor, browser), the log, and the single-file utilities.
//
// Paths are texts of the system (code page 1253, Windows separators
// allowed); the host turns them into paths on disk. The outside programs
// are named by their Windows paths and started through the host's program
// table, which maps them to the programs of this machine.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

// ---------------------------------------------------------------- program folder
// Takes the current folder as the program folder (the module's start; it
// runs before the main block). Calling it again takes the current folder
// anew (tests).
void program_folder_init();
// The program folder, ending in "\"; taken on first use when
// program_folder_init has not run.
std::string program_folder();
int backup_interval_days();

// Plays "Sounds\" + file name asynchronously; a new sound cuts the last one
// short. Nothing is reported when it cannot play.
void play_sound(std::string_view file_name);

// The packer: "KavroPack.exe" in the folder "KavroPack" of the program
// folder, where the setup puts the packer program.
std::string packer_path();
// The packer setting: another packer's path, or empty for the default.
void set_packer_path(std::string_view path);
// The editor for comment documents: the word processor when the program
// table finds one on this machine, otherwise (after offering the local page
// that tells how to install one) the plain text editor. When the local page
// could not be opened, a box says so and where the page is.
std::string document_editor_path();
std::string browser_path();
// An address on the maker's web server (the one server setting): the path
// begins with "/".
std::string maker_page_address(std::string_view path);
// The address of the packer's page on the maker's web server.
std::string packer_page_address();

// Starts the browser on the target and waits for it; then an OK box. True
// when the browser could be started. When nothing could be started there is
// no OK box: a box says that no program could open the page and names the
// target, unless the caller tells the user itself (tell_when_not_started
// false).
bool open_in_browser(std::string_view target, bool tell_when_not_started = true);
// Runs the command line hidden with the folder current and waits for it.
// False (after a box naming the command) when it could not be started.
// With `keeps_folder_hold` the program holds the program folder with this
// run until it ends, also when this run is ended first (the packer: a start
// while it still packs is refused as a second copy is).
bool run_in_folder(std::string_view folder, std::string_view command_line, bool keeps_folder_hold = false);
// The exit code of the program that the last run_in_folder started (0
// when it could not be started).
int last_run_exit_code();
// Whether the program that the last run_in_folder started only counted as
// run: the headless backend recorded its start and ran nothing.
bool last_run_stood_in();
// Appends one line to "log" in the program folder, the date in front of the
// first line of each day.
void write_log_line(std::string_view text);

// One argument quoted for a command line, so that splitting the line gives
// back exactly this argument (blanks, quotes and backslashes included).
std::string quote_command_argument(std::string_view arg);
// The program of a command line (its first word) quoted so that splitting
// gives back exactly this path: the program is read to its closing quote
// with its backslashes as they are, so only its quotes are doubled.
std::string quote_command_program(std::string_view program);

// Stops the program after a failure the program cannot go on from: a clear
// message on standard error and the exit code.
[[noreturn]] void run_time_error(int code, std::string_view what);

// ---------------------------------------------------------------- file utilities
// Names are relative to the current folder unless absolute. A folder is
// never taken for a file. A write never goes through a symbolic link at the
// file's own name: by default it fails there and the link stays (the
// user's data); the program's own files pass LinkAtName::replace and take
// the link's place.
bool file_exists(std::string_view name);
bool create_empty_file(std::string_view name);
void truncate_file(std::string_view name);
// True when the file is gone afterwards (or never existed); false, and the
// program goes on, when it cannot be erased.
bool erase_file(std::string_view name);
std::int64_t file_size(std::string_view name);
// Copies the source byte for byte. Equal names (ASCII case ignored) are
// refused. The destination is replaced only once the whole copy is made.
bool copy_file(std::string_view source, std::string_view destination);
std::string with_trailing_backslash(std::string_view path);

// Writes the text to the file through a temporary file in the same folder
// renamed over it, so the old contents stay whole when anything fails.
bool write_file_atomically(std::string_view name, std::string_view bytes, LinkAtName link = LinkAtName::refuse);

// Creates the empty file only where nothing stands under the name: not a
// file, not a folder, not a link (a link is never followed, even one that
// leads nowhere). True when this call made it.
bool create_new_empty_file(std::string_view name);

// Removes from the folder what writers that were ended mid-way left in it:
// each plain file (not a link, not a folder) for which `maker` answers the
// id of the process that wrote it (0: not a leftover), once that process no
// longer runs. A name of this process's own id comes from an earlier run
// that had the same id, so this runs before the run writes anything.
// Answers how many files were removed.
int remove_leftovers(std::string_view folder, const std::function<long(std::string_view leaf)>& maker);
// At every start, before anything is written: removes the temporary files
// that atomic writes and copies of ended runs left beside the program
// folder's own files, in its top level only (one listing of a folder that
// holds a few names, however many persons "Database" holds). The name of
// the file that each leftover found was made for (as on disk) is added to
// `targets` when it is given.
int remove_top_level_leftovers(std::vector<std::string>* targets = nullptr);
// The same in "Database", "Cache", the packer's folder and the ledger
// folders ("User\<user>\Financial"), a folder reached through a link
// included: only a run that did not end normally leaves temporaries there.
// Each name of "Database" (as on disk) goes to `seen_in_database` when it is
// given, so that one listing of that folder serves whatever else the start
// looks for there.
int remove_inner_leftovers(const std::function<void(std::string_view leaf)>& seen_in_database = nullptr);
// Both: every folder that the program's writers write in. Names of any
// other shape are never touched.
int remove_leftover_temporaries();

// Back to the state before the module's start (tests).
void program_folder_reset();
