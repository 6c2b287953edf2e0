// Outside programs: command-line splitting, the program table, posix_spawn.
#include "host/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "host/cp1253.h"
#include "host/display.h"
#include "host/files.h"
#include "host/transcript.h"

extern char** environ;

namespace host {
namespace {

RunHandler& handler_slot() {
  static RunHandler h;
  return h;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string ascii_lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// The file name of a Windows or Linux path, ASCII lower case.
std::string program_key(std::string_view program) {
  size_t cut = program.find_last_of("\\/");
  if (cut != std::string_view::npos) program = program.substr(cut + 1);
  return ascii_lower(program);
}

bool has_folder(std::string_view s) { return s.find_first_of("\\/") != std::string_view::npos; }

bool is_executable_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool exists_on_disk(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string parent_of(const std::string& path) {
  size_t cut = path.find_last_of('/');
  if (cut == std::string::npos) return ".";
  if (cut == 0) return "/";
  return path.substr(0, cut);
}

// An argument for a Linux program: UTF-8, and a Windows path to something
// that is there (or could be created there) with slashes.
std::string linux_argument(const std::string& arg) {
  if (arg.find('\\') != std::string::npos) {
    std::string p = native_path(arg);
    if (!p.empty() && (exists_on_disk(p) || exists_on_disk(parent_of(p)))) return p;
  }
  return cp1253_to_utf8(arg);
}

std::string self_folder() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  buf[n] = 0;
  return parent_of(buf);
}

// The first of the candidates that is installed; the last one otherwise.
std::vector<std::string> first_installed(std::initializer_list<std::vector<std::string>> choices) {
  const std::vector<std::string>* last = nullptr;
  for (const auto& c : choices) {
    last = &c;
    if (!find_executable(c.front()).empty()) return c;
  }
  return last ? *last : std::vector<std::string>();
}

std::vector<std::string> log_off_command() {
  const char* session = std::getenv("XDG_SESSION_ID");
  if (session && *session) return {"loginctl", "terminate-session", session};
  const char* user = std::getenv("USER");
  return {"loginctl", "terminate-user", user && *user ? user : "root"};
}

bool known_program(const std::string& key) {
  static const char* const kKnown[] = {"swriter.exe", "notepad.exe", "iexplore.exe", "explorer.exe",
                                       "explorer",    "cmd",         "cmd.exe",      "shutdown.exe",
                                       "logoff.exe",  "kavropack.exe"};
  for (const char* k : kKnown)
    if (key == k) return true;
  return false;
}

bool looks_like_program(const std::string& key) {
  if (known_program(key)) return true;
  size_t dot = key.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = key.substr(dot);
  return ext == ".exe" || ext == ".com" || ext == ".bat";
}

std::vector<std::string> with_args(std::vector<std::string> head, const std::vector<std::string>& args,
                                   size_t from = 0) {
  for (size_t i = from; i < args.size(); ++i) head.push_back(linux_argument(args[i]));
  return head;
}

std::string quote_list(const std::vector<std::string>& items) {
  std::string r = "[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) r += ", ";
    r += transcript_quote(items[i]);
  }
  return r + "]";
}

std::string current_dir_utf8() {
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) return ".";
  return buf;
}

void reap_in_background(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

RunResult spawn(const RunRequest& req) {
  RunResult result;
  std::vector<std::string> argv = linux_command(req.program, req.args);
  if (argv.empty()) return result;
  std::string exe = find_executable(argv.front());
  if (exe.empty()) return result;
  // A relative path names the program from the caller's folder; the child
  // starts elsewhere, so it is resolved once, here.
  if (exe.front() != '/') exe = current_dir_utf8() + "/" + exe;

  posix_spawn_file_actions_t fa;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&fa);
  posix_spawnattr_init(&attr);
  if (req.show == Show::Hidden) {
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  }
  if (!req.folder.empty()) posix_spawn_file_actions_addchdir_np(&fa, req.folder.c_str());
  // No descriptor of this process reaches the program but the three
  // standard ones and those passed on: the kept ones are moved to 3, 4, ...
  // in the child (a descriptor duplicated onto itself loses its
  // close-on-exec flag there), and everything above them is closed, also a
  // descriptor a library opened without close-on-exec.
  int next_fd = 3;
  for (int fd : req.kept_descriptors)
    if (fd > 2 && posix_spawn_file_actions_adddup2(&fa, fd, next_fd) == 0) ++next_fd;
  posix_spawn_file_actions_addclosefrom_np(&fa, next_fd);
  // The child starts with an empty signal mask and default handlers.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  sigdelset(&all, SIGKILL);
  sigdelset(&all, SIGSTOP);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (req.own_process_group) {
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);

  std::vector<char*> cargv;
  cargv.reserve(argv.size() + 1);
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  pid_t pid = 0;
  int rc = posix_spawn(&pid, exe.c_str(), &fa, &attr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return result;

  result.started = true;
  if (req.wait) {
    int status = 0;
    pid_t got;
    while ((got = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (got == pid) {
      if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
      else if (WIFSIGNALED(status)) result.exit_code = 128 + WTERMSIG(status);
    }
  } else {
    result.pid = pid;
    reap_in_background(pid);
  }
  return result;
}

}  // namespace

const char* show_word(Show s) {
  switch (s) {
    case Show::Hidden: return "hidden";
    case Show::Minimized: return "minimized";
    case Show::Maximized: return "maximized";
    default: return "normal";
  }
}

std::vector<std::string> split_command_line(std::string_view line) {
  // The system hands zero-terminated lines to its process calls.
  size_t nul = line.find('\0');
  if (nul != std::string_view::npos) line = line.substr(0, nul);

  std::vector<std::string> out;
  size_t i = 0, n = line.size();
  while (i < n && blank(line[i])) ++i;
  if (i >= n) return out;

  // The program: quoted up to the next quote, or up to the first blank.
  std::string program;
  if (line[i] == '"') {
    ++i;
    while (i < n) {
      if (line[i] == '"') {
        // A doubled quote is a quote of the name (no Windows path holds
        // one; a Linux path can).
        if (i + 1 < n && line[i + 1] == '"') {
          program += '"';
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      program += line[i++];
    }
  } else {
    while (i < n && !blank(line[i])) program += line[i++];
  }
  out.push_back(std::move(program));

  for (;;) {
    while (i < n && blank(line[i])) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n) {
      char c = line[i];
      if (!quoted && blank(c)) break;
      if (c == '\\') {
        size_t count = 0;
        while (i < n && line[i] == '\\') {
          ++count;
          ++i;
        }
        if (i < n && line[i] == '"') {
          arg.append(count / 2, '\\');
          if (count % 2) {
            arg += '"';
            ++i;
          }
          // an even count leaves the quote to open or close a quoted part
        } else {
          arg.append(count, '\\');
        }
        continue;
      }
      if (c == '"') {
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg += c;
      ++i;
    }
    out.push_back(std::move(arg));
  }
  return out;
}

std::string find_executable(const std::string& name) {
  if (name.empty()) return std::string();
  if (name.find('/') != std::string::npos) return is_executable_file(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    if (is_executable_file(candidate)) return candidate;
    start = end + 1;
  }
  return std::string();
}

std::vector<std::string> linux_command(const std::string& program, const std::vector<std::string>& args) {
  const std::string key = program_key(program);
  if (key == "swriter.exe")
    return with_args(first_installed({{"libreoffice", "--writer"}, {"soffice", "--writer"}, {"lowriter"},
                                      {"xdg-open"}}),
                     args);
  if (key == "notepad.exe")
    return with_args(first_installed({{"gedit"}, {"mousepad"}, {"kate"}, {"xed"}, {"pluma"}, {"leafpad"},
                                      {"xdg-open"}}),
                     args);
  if (key == "iexplore.exe" || key == "explorer.exe" || key == "explorer") return with_args({"xdg-open"}, args);
  if (key == "cmd" || key == "cmd.exe") {
    if (args.empty()) return {"x-terminal-emulator"};
    std::string opt = ascii_lower(args[0]);
    if (opt != "/c" && opt != "/k") return {"x-terminal-emulator"};
    if (args.size() < 2) return {};
    const std::string& target = args[1];
    std::vector<std::string> rest(args.begin() + 2, args.end());
    if (looks_like_program(program_key(target))) return linux_command(target, rest);
    return {"xdg-open", linux_argument(target)};
  }
  if (key == "shutdown.exe") {
    for (const auto& a : args) {
      std::string o = ascii_lower(a);
      if (o == "-s" || o == "/s") return {"systemctl", "poweroff"};
      if (o == "-r" || o == "/r") return {"systemctl", "reboot"};
      if (o == "-l" || o == "/l") return log_off_command();
    }
    return {};
  }
  if (key == "logoff.exe") return log_off_command();
  if (key == "kavropack.exe") {
    // The packer at the named path runs when it is there (that is the one
    // the caller checked); otherwise the packer beside this program.
    if (has_folder(program)) {
      std::string named = native_path(program);
      if (!named.empty() && named.find('/') == std::string::npos) named = "./" + named;
      if (!named.empty() && is_executable_file(named)) return with_args({named}, args);
    }
    std::string beside = self_folder() + "/packer";
    return with_args({is_executable_file(beside) ? beside : std::string("packer")}, args);
  }
  if (program.empty()) return {};
  std::string exe = has_folder(program) ? native_path(program) : cp1253_to_utf8(program);
  if (exe.empty()) return {};
  // A bare name that has a folder in it would be looked up in the PATH by
  // name only: keep a relative path relative to the current folder.
  if (has_folder(program) && exe.find('/') == std::string::npos) exe = "./" + exe;
  return with_args({exe}, args);
}

bool program_available(std::string_view program) {
  std::vector<std::string> argv = linux_command(std::string(program), {"-s"});
  return !argv.empty() && !find_executable(argv.front()).empty();
}

bool program_in_table(std::string_view program) { return known_program(program_key(program)); }

void set_run_handler(RunHandler handler) { handler_slot() = std::move(handler); }

RunResult run_program(const RunRequest& request) {
  std::string folder = request.folder.empty() ? current_dir_utf8() : request.folder;
  transcript("run " + transcript_quote(request.program) + " args=" + quote_list(request.args) +
             " folder=" + transcript_quote(utf8_to_cp1253(folder)) + " show=" + show_word(request.show) +
             " wait=" + (request.wait ? "yes" : "no"));
  // No message is taken while the program runs: what the window should
  // show during the wait (a wait picture) goes out before it.
  if (request.wait) present_at_once();
  if (handler_slot()) return handler_slot()(request);
  const char* real = std::getenv("TELDRUM_RUN_REAL");
  bool run_real = real && std::string_view(real) == "1";
  if (is_headless() && !run_real) {
    RunResult r;
    r.started = true;
    r.stood_in = true;
    return r;
  }
  return spawn(request);
}

RunResult run_command_line(std::string_view line, Show show, bool wait, const std::string& folder,
                           const std::vector<int>& kept_descriptors) {
  std::vector<std::string> argv = split_command_line(line);
  if (argv.empty()) return RunResult();
  RunRequest req;
  req.program = argv.front();
  req.args.assign(argv.begin() + 1, argv.end());
  req.folder = folder;
  req.show = show;
  req.wait = wait;
  req.kept_descriptors = kept_descriptors;
  return run_program(req);
}

}  // namespace host
