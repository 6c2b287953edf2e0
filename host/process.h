// Outside programs.
//
// The system starts programs by Windows command lines in code page 1253
// ("\"C:\Program Files\Internet Explorer\iexplore.exe\" \"page.html\"").
// Here such a line is split into an argument vector by the quoting rules of
// the system it was written for, the program is looked up in one table of
// Linux equivalents, and it is started with posix_spawn: never through a
// shell, so nothing inside an argument can add an argument or run a second
// program.
//
// Program table (the Windows program is recognised by its file name,
// without regard to ASCII case, wherever its folder is):
//   swriter.exe           libreoffice --writer, soffice --writer, lowriter,
//                         else xdg-open (the document's own application)
//   notepad.exe           gedit, mousepad, kate, xed, pluma, leafpad, else xdg-open
//   iexplore.exe          xdg-open
//   explorer.exe          xdg-open
//   cmd, cmd.exe          "/c X ..." runs X through this table when X is a
//                         program (.exe, .com, .bat or a known name), and
//                         opens it with xdg-open otherwise; without "/c" a
//                         terminal (x-terminal-emulator)
//   shutdown.exe          -s: systemctl poweroff; -r: systemctl reboot;
//                         -l: the log-off below
//   logoff.exe            loginctl terminate-session $XDG_SESSION_ID
//                         (loginctl terminate-user $USER without a session)
//   kavropack.exe         the program at the named path when it is an
//                         executable file there; else the packer program
//                         beside the running executable (else "packer" on
//                         the PATH)
// Any other program is started as named: a name with a folder (slashes or
// backslashes) as that file, a bare name through the PATH. Arguments go from
// code page 1253 to UTF-8; an argument that is a Windows path to something
// that exists (or whose folder exists) gets slashes for backslashes.
//
// Recording. Every start writes one transcript line:
//   run "<program>" args=["<arg>", ...] folder="<folder>" show=<show> wait=<yes|no>
// <program> and the args as the command line gave them (before the table),
// each quoted by transcript_quote; folder is the folder the program starts
// in; show is normal, hidden, minimized or maximized. On the headless backend
// nothing is run: a handler installed by a test answers, or, without one,
// the program counts as started with exit code 0; TELDRUM_RUN_REAL=1 runs
// programs for real there too.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Splits a command line by the Windows rules: blanks and tabs separate
// arguments outside double quotes; 2n backslashes before a quote give n
// backslashes and the quote opens or closes a quoted part, 2n+1 give n
// backslashes and a literal quote; backslashes before anything else stay as
// they are; inside a quoted part "" gives one literal quote. The first
// argument (the program) is special: when it starts with a quote it runs to
// the next single quote, backslashes and all, and a doubled quote inside it
// is one quote of the name; otherwise it runs to the first blank. A quote
// that is never closed runs to the end of the line. An empty or blank line
// gives an empty vector.
std::vector<std::string> split_command_line(std::string_view line);

enum class Show { Normal, Hidden, Minimized, Maximized };
const char* show_word(Show s);

struct RunRequest {
  std::string program;            // as named by the caller (code page 1253)
  std::vector<std::string> args;  // the remaining arguments (code page 1253)
  std::string folder;             // where it starts: a folder on disk; empty: the current one
  Show show = Show::Normal;       // Hidden: standard streams on /dev/null
  bool wait = false;              // wait for the program to end
  // Open descriptors of this process that the program keeps, under the same
  // numbers (every other one that is closed on exec stays closed to it).
  std::vector<int> kept_descriptors;
  // Started in a process group of its own: the signals of the terminal
  // (Ctrl+C, Ctrl+\) that reach this process's group do not reach it.
  bool own_process_group = false;
};

struct RunResult {
  bool started = false;  // false: nothing was started (no program found, or its exec failed)
  int exit_code = 0;     // when waited for: its exit code (128 + signal when killed)
  int pid = 0;           // the process id when started and not waited for (0 otherwise)
  bool stood_in = false; // the headless backend only recorded the start: nothing ran
};

// Starts the program of the request (see above). A program that is not
// waited for is reaped in the background, so no zombie stays. Before a wait
// the window shows what was drawn last: nothing redraws it while the
// program runs.
RunResult run_program(const RunRequest& request);

// Splits the command line and runs it; an empty line starts nothing.
RunResult run_command_line(std::string_view line_cp1253, Show show, bool wait,
                           const std::string& folder = std::string(),
                           const std::vector<int>& kept_descriptors = {});

// A test's stand-in for starting programs; an empty function removes it.
// While one is installed it answers every start, on every backend, and
// nothing is run.
using RunHandler = std::function<RunResult(const RunRequest&)>;
void set_run_handler(RunHandler handler);

// The Linux argument vector (UTF-8) that the table makes of a Windows
// program and its arguments, empty when there is none (an unknown option of
// shutdown.exe). The first element is the program as it will be started: a
// path, or a name looked up in the PATH.
std::vector<std::string> linux_command(const std::string& program_cp1253,
                                       const std::vector<std::string>& args_cp1253);

// Whether the program (a Windows path of the system, or a Linux name or
// path) can be started here: its equivalent in the table, or the file
// itself, exists and is executable.
bool program_available(std::string_view program_cp1253);

// Whether the program (a Windows path or name) is one of the table's.
bool program_in_table(std::string_view program_cp1253);

// The full path of an executable found in the PATH (a name with a slash is
// checked as it is); empty when there is none.
std::string find_executable(const std::string& name);

}  // namespace host
