#include "contacts/program_folder.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

const char* const kPackerFolder = "KavroPack\\";
const char* const kPackerFile = "KavroPack.exe";
const char* const kEditorFirstChoice = "C:\\Program Files\\OpenOffice.org 2.0\\program\\swriter.exe";
// Where the plain text editor lies on the system these paths come from; the
// program table starts this machine's text editor for it.
const char* const kWindowsFolder = "C:\\Windows";
const char* const kBrowser = "C:\\Program Files\\Internet Explorer\\iexplore.exe";
const char* const kMakerServer = "http://www.velmo.example";
const char* const kSoundFolder = "Sounds\\";
const char* const kDefaultSound = "default.wav";
const char* const kEditorPage = "openoffice.html";
const char* const kLogFile = "log";

struct State {
  bool folder_taken = false;
  std::string folder;
  int last_logged_day = 0;
  int last_exit_code = 0;
  std::string packer;  // the packer setting; empty: the default
};

State& st() {
  static State s;
  return s;
}

// One argument of a command line, quoted so that the command line splits
// back into exactly this argument: backslashes before a quote and at the
// end are doubled, quotes are escaped.
std::string quote_argument(std::string_view arg) {
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') {
      out.append(backslashes * 2 + 1, '\\');
      out += '"';
    } else {
      out.append(backslashes, '\\');
      out += c;
    }
    backslashes = 0;
  }
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

std::string temp_name_for(const std::string& name) {
  return name + ".tmp~" + std::to_string(static_cast<long>(::getpid()));
}

}  // namespace

// ---------------------------------------------------------------- program folder

void program_folder_init() {
  State& s = st();
  s.folder = with_trailing_backslash(file_current_folder());
  s.folder_taken = true;
}

std::string program_folder() {
  if (!st().folder_taken) program_folder_init();
  return st().folder;
}

int backup_interval_days() { return 5; }

void play_sound(std::string_view file_name) {
  // A missing sound gives the default sound, as the system plays its own
  // then; ours is shipped beside the others.
  std::string path = std::string(kSoundFolder) + std::string(file_name);
  const std::string fallback = std::string(kSoundFolder) + kDefaultSound;
  if (!file_exists(path) && file_exists(fallback)) path = fallback;
  play_sound_file(path);
}

std::string packer_path() {
  if (!st().packer.empty()) return st().packer;
  return program_folder() + kPackerFolder + kPackerFile;
}

void set_packer_path(std::string_view path) { st().packer = std::string(path); }

std::string quote_command_argument(std::string_view arg) { return quote_argument(arg); }

std::string quote_command_program(std::string_view program) {
  std::string out = "\"";
  for (char c : program) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

std::string document_editor_path() {
  std::string editor = kEditorFirstChoice;
  if (!program_available(editor)) {
    std::string answer = message_box(" ",
                                     "Could not detect Open Office.. You can install it if you have an internet "
                                     "connection.. \nWould you like to go there now ?",
                                     "YES/NO", "I", "");
    if (answer == "yes")
      run_command("cmd /c " + quote_argument(program_folder() + kEditorPage), "minimized");
  }
  if (!program_available(editor)) return std::string(kWindowsFolder) + "\\notepad.exe";
  return editor;
}

std::string browser_path() { return kBrowser; }

std::string maker_page_address(std::string_view path) { return std::string(kMakerServer) + std::string(path); }

std::string packer_page_address() { return maker_page_address("/products/kavropack.html"); }

bool open_in_browser(std::string_view target) {
  std::string line = quote_command_program(browser_path()) + " " + quote_argument(target);
  bool started = run_and_wait(line, false);
  message_box("", "Πατήστε OK για επιστροφή.."_cp, "", "",
              "");
  return started;
}

bool run_in_folder(std::string_view folder, std::string_view command_line) {
  State& s = st();
  std::string remembered = file_current_folder();
  if (!file_change_folder(folder)) run_time_error(3, "the folder " + std::string(folder) + " cannot be entered");
  bool ok = run_and_wait_for_exit_code(std::string(command_line), true, s.last_exit_code);
  if (!ok) message_box("Problem Calling " + std::string(command_line), " ", "", "", "");
  if (!file_change_folder(remembered))
    run_time_error(3, "the folder " + remembered + " cannot be entered again");
  return ok;
}

int last_run_exit_code() { return st().last_exit_code; }

void write_log_line(std::string_view text) {
  State& s = st();
  std::string name = program_folder() + kLogFile;
  std::FILE* f = file_open_stream(name, "ab");
  if (!f) f = file_open_stream(name, "wb");
  if (!f) return;
  std::uint16_t day, dow, month, year, hour, minute, second, ms;
  get_date(day, dow, month, year);
  get_time(hour, minute, second, ms);
  std::string line;
  if (day != s.last_logged_day)
    line = std::to_string(day) + "/" + std::to_string(month) + "/" + std::to_string(year) + " - ";
  line += std::to_string(hour) + ":" + std::to_string(minute) + ":" + std::to_string(second) + " - ";
  line += text;
  line += "\r\n";
  bool ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
  s.last_logged_day = day;
  if (std::fclose(f) != 0) ok = false;
  if (!ok) run_time_error(101, "the log " + name + " cannot be written");
}

void run_time_error(int code, std::string_view what) {
  std::fprintf(stderr, "Teldrum: run-time error %d: %.*s\n", code, static_cast<int>(what.size()), what.data());
  std::fflush(stderr);
  exit_program_after_run_time_error(code, what);
}

// ---------------------------------------------------------------- file utilities

bool file_exists(std::string_view name) {
  std::FILE* f = file_open_stream(name, "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

bool create_empty_file(std::string_view name) {
  std::FILE* f = file_open_stream(name, "wb");
  if (!f) return false;
  return std::fclose(f) == 0;
}

void truncate_file(std::string_view name) {
  std::FILE* f = file_open_stream(name, "wb");
  if (!f) run_time_error(2, "the file " + std::string(name) + " cannot be created");
  if (std::fclose(f) != 0) run_time_error(101, "the file " + std::string(name) + " cannot be closed");
}

bool erase_file(std::string_view name) {
  if (!file_exists(name)) return true;
  file_remove(name);
  return !file_exists(name);
}

std::int64_t file_size(std::string_view name) {
  std::FILE* f = file_open_stream(name, "rb");
  if (!f) return -1;
  std::int64_t size = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) size = static_cast<std::int64_t>(std::ftell(f));
  std::fclose(f);
  return size;
}

bool copy_file(std::string_view source, std::string_view destination) {
  if (same_text(source, destination)) return false;
  if (file_is_folder(destination)) return false;
  std::FILE* in = file_open_stream(source, "rb");
  if (!in) return false;
  const std::string temp = temp_name_for(std::string(destination));
  std::FILE* out = file_open_stream(temp, "wb");
  if (!out) {
    std::fclose(in);
    return false;
  }
  char buf[1 << 16];
  bool ok = true;
  for (;;) {
    size_t n = std::fread(buf, 1, sizeof buf, in);
    if (n > 0 && std::fwrite(buf, 1, n, out) != n) {
      ok = false;
      break;
    }
    if (n < sizeof buf) {
      if (std::ferror(in)) ok = false;
      break;
    }
  }
  std::fclose(in);
  if (std::fclose(out) != 0) ok = false;
  if (!ok) {
    file_remove(temp);
    run_time_error(101, "copying " + std::string(source) + " to " + std::string(destination) + " failed");
  }
  if (!file_rename_over(temp, destination)) {
    file_remove(temp);
    return false;
  }
  return true;
}

std::string with_trailing_backslash(std::string_view path) {
  std::string out(path);
  if (out.empty() || out.back() != '\\') out += '\\';
  return out;
}

bool write_file_atomically(std::string_view name, std::string_view bytes) {
  return file_write_atomic(name, bytes);
}

bool create_new_empty_file(std::string_view name) {
  // "x": created here or not at all; a link under the name, even one that
  // leads nowhere, counts as standing there and is not followed.
  std::FILE* f = file_open_stream(name, "wbx");
  if (!f) return false;
  return std::fclose(f) == 0;
}

void program_folder_reset() {
  stop_sound_file();
  st() = State();
}
