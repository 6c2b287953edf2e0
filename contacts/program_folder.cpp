#include "contacts/program_folder.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/kavrounit.h"
#include "platform/temporary_names.h"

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
const char* const kPageNotOpened =
    "Κανένα πρόγραμμα δεν μπόρεσε να ανοίξει τη σελίδα..\nΗ σελίδα βρίσκεται στο:\n"_cp;

// Nothing on this machine could open the page: the user is told where it is
// (an address, or a file named as the disk has it).
void tell_page_not_opened(std::string_view where) {
  message_box(" ", kPageNotOpened + std::string(where), "OK", "!", "");
}

struct State {
  bool folder_taken = false;
  std::string folder;
  int last_logged_day = 0;
  int last_exit_code = 0;
  bool last_run_stood_in = false;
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
  return temporary_names::copy_temporary(name, file_process_id());
}

// The names in a folder on disk (not "." and ".."); none when it cannot be read.
std::vector<std::string> disk_folder_names(const std::string& disk_folder) {
  std::vector<std::string> names;
  file_on_disk_list(disk_folder, [&](std::string_view leaf) { names.emplace_back(leaf); });
  return names;
}

// Removes the leftovers in the folder; the leaf of each one found (a plain
// file whose maker has ended) goes to `found_leaves` when it is given, also
// when it could not be removed.
int remove_disk_leftovers(const std::string& disk_folder, const std::function<long(std::string_view)>& maker,
                          std::vector<std::string>* found_leaves = nullptr,
                          const std::function<void(std::string_view)>& seen = nullptr) {
  // The names are judged as they are read, and only the leftovers among
  // them are kept, so a folder of many files costs its listing alone.
  struct Leftover {
    std::string leaf;
    long pid;
  };
  std::vector<Leftover> found;
  file_on_disk_list(disk_folder, [&](std::string_view leaf) {
    if (seen) seen(leaf);
    if (const long pid = maker(leaf)) found.push_back({std::string(leaf), pid});
  });
  int removed = 0;
  for (const Leftover& l : found) {
    const std::string path = disk_folder + "/" + l.leaf;
    // A leftover of this process's own id comes from an earlier run that had
    // the same id (nothing of this run is written yet); a maker that still
    // runs, or that this user may not ask about, keeps its file.
    if (!file_on_disk_is_plain(path) || !file_process_has_ended(l.pid)) continue;
    if (found_leaves) found_leaves->push_back(l.leaf);
    if (file_on_disk_remove(path)) ++removed;
  }
  return removed;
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
    const std::string page = program_folder() + kEditorPage;
    if (answer == "yes" && !run_command("cmd /c " + quote_argument(page), "minimized"))
      tell_page_not_opened(file_actual_name(page));
  }
  if (!program_available(editor)) return std::string(kWindowsFolder) + "\\notepad.exe";
  return editor;
}

std::string browser_path() { return kBrowser; }

std::string maker_page_address(std::string_view path) { return std::string(kMakerServer) + std::string(path); }

std::string packer_page_address() { return maker_page_address("/products/kavropack.html"); }

bool open_in_browser(std::string_view target, bool tell_when_not_started) {
  std::string line = quote_command_program(browser_path()) + " " + quote_argument(target);
  if (!run_and_wait(line, false)) {
    // No browser came up: there is nothing to return from.
    if (tell_when_not_started) tell_page_not_opened(target);
    return false;
  }
  message_box("", "Πατήστε OK για επιστροφή.."_cp, "", "",
              "");
  return true;
}

bool run_in_folder(std::string_view folder, std::string_view command_line, bool keeps_folder_hold) {
  State& s = st();
  std::string remembered = file_current_folder();
  if (!file_change_folder(folder)) run_time_error(3, "the folder " + std::string(folder) + " cannot be entered");
  bool ok = run_and_wait_for_exit_code(std::string(command_line), true, s.last_exit_code, keeps_folder_hold,
                                       &s.last_run_stood_in);
  if (!ok) message_box("Problem Calling " + std::string(command_line), " ", "", "", "");
  if (!file_change_folder(remembered))
    run_time_error(3, "the folder " + remembered + " cannot be entered again");
  return ok;
}

int last_run_exit_code() { return st().last_exit_code; }

bool last_run_stood_in() { return st().last_run_stood_in; }

void write_log_line(std::string_view text) {
  State& s = st();
  std::string name = program_folder() + kLogFile;
  std::FILE* f = file_open_stream(name, "ab", LinkAtName::replace);
  if (!f) f = file_open_stream(name, "wb", LinkAtName::replace);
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
  std::FILE* out = file_open_stream(temp, "wb", LinkAtName::replace);  // the copy's own temporary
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
  // On the disk before the rename puts it in place.
  if (!file_sync_and_close(out)) ok = false;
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

bool write_file_atomically(std::string_view name, std::string_view bytes, LinkAtName link) {
  return file_write_atomic(name, bytes, link);
}

bool create_new_empty_file(std::string_view name) {
  // "x": created here or not at all; a link under the name, even one that
  // leads nowhere, counts as standing there and is not followed.
  std::FILE* f = file_open_stream(name, "wbx");
  if (!f) return false;
  return std::fclose(f) == 0;
}

int remove_leftovers(std::string_view folder, const std::function<long(std::string_view leaf)>& maker) {
  return remove_disk_leftovers(file_disk_name(folder), maker);
}

int remove_top_level_leftovers(std::vector<std::string>* targets) {
  std::vector<std::string> leaves;
  const int removed =
      remove_disk_leftovers(file_disk_name(program_folder()), temporary_names::atomic_write_maker, &leaves);
  if (targets)
    for (const std::string& leaf : leaves) targets->emplace_back(temporary_names::atomic_write_target(leaf));
  return removed;
}

int remove_inner_leftovers(const std::function<void(std::string_view leaf)>& seen_in_database) {
  const std::string base = program_folder();
  int removed = remove_disk_leftovers(file_disk_name(base + "Database"), temporary_names::atomic_write_maker, nullptr,
                                      seen_in_database);
  for (const char* sub : {"Cache", "KavroPack"})
    removed += remove_leftovers(base + sub, temporary_names::atomic_write_maker);
  // The ledger: "User\<user>\Financial", each folder on the way also when
  // a link leads to it.
  const std::string users = file_disk_name(base + "User");
  for (const std::string& user : disk_folder_names(users)) {
    const std::string ledger = users + "/" + user + "/Financial";
    // A ledger folder reached through a link counts: the user put it there.
    if (file_on_disk_is_folder(ledger))
      removed += remove_disk_leftovers(ledger, temporary_names::atomic_write_maker);
  }
  return removed;
}

int remove_leftover_temporaries() { return remove_top_level_leftovers() + remove_inner_leftovers(); }

void program_folder_reset() {
  stop_sound_file();
  st() = State();
}
