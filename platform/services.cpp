// System services: message boxes chosen by words, clipboard text, outside
// programs, power, date and time, and the small platform routines.

#include <string_view>
#include <vector>

#include "host/clock.h"
#include "host/cp1253.h"
#include "host/disk.h"
#include "host/display.h"
#include "host/files.h"
#include "host/process.h"
#include "host/program_name.h"
#include "host/sound.h"
#include "host/transcript.h"
#include "platform/files.h"
#include "platform/kavrounit.h"
#include "platform/msgbox.h"

namespace {

std::string upper_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

struct WordBits {
  const char* word;
  unsigned bits;
};

unsigned look_up(const std::string& word, const WordBits* table, size_t n) {
  std::string w = upper_ascii(word);
  for (size_t i = 0; i < n; ++i)
    if (w == table[i].word) return table[i].bits;
  return 0;
}

// The show word of run_command; an unknown word shows the program normally.
host::Show show_of_word(const std::string& word) {
  std::string w = upper_ascii(word);
  if (w == "HIDDEN") return host::Show::Hidden;
  if (w == "MINIMIZED") return host::Show::Minimized;
  if (w == "MAXIMIZED") return host::Show::Maximized;
  return host::Show::Normal;
}

// A Windows show value (SW_...) as the host's show state.
host::Show show_of_value(int value) {
  switch (value) {
    case 0: return host::Show::Hidden;                                  // SW_HIDE
    case 2: case 6: case 7: case 11: return host::Show::Minimized;      // the minimising states
    case 3: return host::Show::Maximized;                               // SW_MAXIMIZE
    default: return host::Show::Normal;
  }
}

bool folder_exists(const std::string& native) { return host::disk_entry_reached(native) == host::DiskEntry::folder; }

}  // namespace

// ---------------------------------------------------------------- message boxes

unsigned message_box_buttons_bits(const std::string& word) {
  static const WordBits kTable[] = {{"OK", 0},     {"OK/CANCEL", 1}, {"ABORT/RETRY/IGNORE", 2},
                                    {"YES/NO/CANCEL", 3}, {"YES/NO", 4}, {"RETRY/CANCEL", 5}};
  return look_up(word, kTable, std::size(kTable));
}

unsigned message_box_icon_bits(const std::string& word) {
  static const WordBits kTable[] = {{"!", 48}, {"?", 32}, {"X", 16}, {"I", 64}};
  return look_up(word, kTable, std::size(kTable));
}

unsigned message_box_modality_bits(const std::string& word) {
  static const WordBits kTable[] = {{"SYSTEM", 4096}, {"APPLICATION", 8192}};
  return look_up(word, kTable, std::size(kTable));
}

std::string message_box_result_word(int id) {
  switch (id) {
    case BOX_IDYES: return "yes";
    case BOX_IDNO: return "no";
    case BOX_IDOK: return "ok";
    case BOX_IDRETRY: return "retry";
    case BOX_IDCANCEL: return "cancel";
    case BOX_IDABORT: return "abort";
    case BOX_IDIGNORE: return "ignore";
    default: return "";
  }
}

std::string message_box(const std::string& title, const std::string& text, const std::string& buttons,
                        const std::string& icon, const std::string& modality) {
  unsigned type = message_box_buttons_bits(buttons) + message_box_icon_bits(icon) +
                  message_box_modality_bits(modality);
  return message_box_result_word(show_message_box(title, text, type));
}

// ---------------------------------------------------------------- clipboard

bool copy_text_to_clipboard(std::string_view text) {
  // The text goes out zero-terminated: it ends at a zero byte, and at most
  // its first 255 characters are taken.
  size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  if (text.size() > 255) text = text.substr(0, 255);
  return host::clipboard_set(host::cp1253_to_utf8(text));
}

std::string paste_text_from_clipboard() { return host::utf8_to_cp1253(host::clipboard_get()); }

// ---------------------------------------------------------------- outside programs

bool run_and_wait(const std::string& command_line, bool hidden) {
  return host::run_command_line(command_line, hidden ? host::Show::Hidden : host::Show::Normal, true).started;
}

bool run_and_wait_for_exit_code(const std::string& command_line, bool hidden, int& exit_code,
                                bool keeps_folder_hold, bool* stood_in) {
  std::vector<std::string> argv = host::split_command_line(command_line);
  exit_code = 0;
  if (stood_in) *stood_in = false;
  if (argv.empty()) return false;
  host::RunRequest req;
  req.program = argv.front();
  req.args.assign(argv.begin() + 1, argv.end());
  req.show = hidden ? host::Show::Hidden : host::Show::Normal;
  req.wait = true;
  if (keeps_folder_hold) {
    if (file_folder_hold_descriptor() >= 0) req.kept_descriptors.push_back(file_folder_hold_descriptor());
    // Its work is to outlast this run's end, whatever ends it: the
    // terminal's Ctrl+C reaches this program alone, which ends as a close
    // ends it and waits for this one.
    req.own_process_group = true;
  }
  host::RunResult r = host::run_program(req);
  exit_code = r.started ? r.exit_code : 0;
  if (stood_in) *stood_in = r.stood_in;
  return r.started;
}

bool program_available(std::string_view program) { return host::program_available(program); }

void play_sound_file(std::string_view file_name) { host::play_wav(file_name); }

void stop_sound_file() { host::stop_sound(); }

void set_system_screensaver_active(bool on) { host::set_system_screensaver(on); }
bool system_screensaver_active() { return host::system_screensaver(); }

void set_program_name(const std::string& name) { host::set_program_name(name.c_str()); }

void exit_program_after_run_time_error(int code, std::string_view what) {
  host::transcript("runtime-error " + std::to_string(code) + " " + host::transcript_quote(what));
  exit_program(code);
}

bool run_command(const std::string& command_line, const std::string& show) {
  return host::run_command_line(command_line, show_of_word(show), false).started;
}

int start_program(const std::string& program, const std::string& parameters, int show, bool wait) {
  // The program path is taken whole (its blanks included, surrounding quotes
  // dropped); the parameters are split into the arguments.
  std::string path = program;
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
  std::vector<std::string> argv = host::split_command_line("p " + parameters);
  argv.front() = path;
  if (path.empty()) argv.clear();

  // The program starts in its own folder. A Windows folder that has no
  // counterpart here is fine for a program of the table, which starts in
  // the current folder instead.
  std::string folder;
  std::string dir = file_name_part(path, "DIRECTORY");
  bool ok = !argv.empty();
  if (ok && !dir.empty()) {
    std::string native = host::native_path(dir);
    if (folder_exists(native))
      folder = native;
    else if (!host::program_in_table(argv.front()))
      ok = false;
  }
  host::RunResult r;
  if (ok) {
    host::RunRequest req;
    req.program = argv.front();
    req.args.assign(argv.begin() + 1, argv.end());
    req.folder = folder;
    req.show = show_of_value(show);
    req.wait = wait;
    r = host::run_program(req);
  }
  if (!r.started) {
    message_box("Error Creating Process", "Could not create process ", "OK", "!", "");
    return 0;
  }
  return r.pid > 0 ? r.pid : 1;
}

void open_folder(const std::string& path) {
  // The shell's "open" of a folder or file: the explorer of the table.
  host::RunRequest req;
  req.program = "explorer.exe";
  req.args.push_back(path);
  host::run_program(req);
}

// ---------------------------------------------------------------- power

// The shutdown program stands in the program table for its Linux
// equivalents; without it there is nothing else to force the machine off.
void shutdown_computer() { run_command("\"C:\\Windows\\System32\\shutdown.exe\" -s", "normal"); }

void restart_computer() { run_command("\"C:\\Windows\\System32\\shutdown.exe\" -r", "normal"); }

void log_off_user() { run_command("\"C:\\Windows\\System32\\logoff.exe\"", "normal"); }

// There are no token privileges to adjust here: the look-up never finds one.
bool set_privilege(const std::string& name, bool enable) { return false; }

// ---------------------------------------------------------------- time

void get_date(std::uint16_t& day, std::uint16_t& day_of_week, std::uint16_t& month, std::uint16_t& year) {
  host::LocalTime t = host::local_time();
  day = static_cast<std::uint16_t>(t.day);
  day_of_week = static_cast<std::uint16_t>(t.day_of_week);
  month = static_cast<std::uint16_t>(t.month);
  year = static_cast<std::uint16_t>(t.year);
}

void get_time(std::uint16_t& hour, std::uint16_t& minute, std::uint16_t& second, std::uint16_t& millisecond) {
  host::LocalTime t = host::local_time();
  hour = static_cast<std::uint16_t>(t.hour);
  minute = static_cast<std::uint16_t>(t.minute);
  second = static_cast<std::uint16_t>(t.second);
  millisecond = static_cast<std::uint16_t>(t.millisecond);
}

std::uint32_t tick_count() { return static_cast<std::uint32_t>(host::now_ms()); }

void delay_ms(int milliseconds) { host::sleep_ms(milliseconds); }

int is_slow_machine() { return 0; }
int clean_boot_mode() { return 0; }

// ---------------------------------------------------------------- the platform

std::string platform_version() { return "0.921"; }

void show_platform_banner() {
  message_box("Kavro`s Unit",
              "kavrounit " + platform_version() +
                  "\nThe platform layer of the Teldrum system: window, drawing, keyboard and system services.",
              "OK", "", "SYSTEM");
}

// A program here has no console of its own to let go of.
void free_console() {}

// No administrator rights are asked for here: no manifest, no box.
void write_elevation_manifest(const std::string& executable_name) {}
