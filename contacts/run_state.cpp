#include "contacts/run_state.h"

#include <cstdlib>
#include <vector>

#include "contacts/program_folder.h"
#include "host/files.h"
#include "pictures/picture_loading.h"
#include "platform/kavrounit.h"

namespace {

const char* const kBootFile = "boot";
const char* const kScriptFile = "script.txt";
const char* const kPackerName = "KavroPack.exe";
const int kMaxBackupFolders = 20;
// The per-user folders (the ledger lies there); a partial backup packs them too.
const char* const kUserFolder = "User";

const char* const kAbnormalEnd =
    "\xD4\xEF \xF0\xF1\xFC\xE3\xF1\xE1\xEC\xEC\xE1 \xEA\xE1\xF4\xE1 \xF4\xE7\xED \xF4\xE5\xEB\xE5\xF5\xF4\xE1\xDF\xE1 \xF4\xEF\xF5 \xE5\xEA\xF4\xDD\xEB\xE5\xF3\xE7 \xE4\xE5\xED \xF4\xE5\xF1\xEC\xE1\xF4\xDF\xF3\xF4\xE7\xEA\xE5 \xEA\xE1\xED\xEF\xED\xE9\xEA\xDC.. \n \xD3\xE5 \xF0\xE5\xF1\xDF\xF0\xF4\xF9\xF3\xE7 \xF0\xEF\xF5 \xE7 \xE4\xE9\xE1\xEA\xEF\xF0\xDE \xE4\xE5\xED \xF9\xF6\xE5\xDF\xEB\xE5\xF4\xE1\xE9 \xF3\xE5 \xF0\xF4\xFE\xF3\xE7 \xF4\xE7\xF2 \xF4\xDC\xF3\xE7\xF2 \xF4\xEF\xF5 \xF1\xE5\xFD\xEC\xE1\xF4\xEF\xF2 \xDE \xE2\xEB\xDC\xE2\xE7 \xF4\xEF\xF5 \xEB\xE5\xE9\xF4\xEF\xF5\xF1\xE3\xE9\xEA\xEF\xFD \xF3\xF5\xF3\xF4\xDE\xEC\xE1\xF4\xEF\xF2 , \xEA\xE1\xE9 \xE1\xED\xF4\xE9\xEC\xE5\xF4\xF9\xF0\xDF\xE6\xE5\xF4\xE5 \xF3\xF5\xED\xE5\xF7\xFC\xEC\xE5\xED\xE1 \xF0\xF1\xEF\xE2\xEB\xDE\xEC\xE1\xF4\xE1 , \xE5\xF0\xE9\xF3\xEA\xE5\xF5\xE8\xE5\xDF\xF4\xE5 \xF4\xEF Website \xEC\xE1\xF2 \xEA\xE1\xE9 \xE1\xED\xE1\xF6\xDD\xF1\xE5\xF4\xE5 \xF4\xEF \xF0\xF1\xFC\xE2\xEB\xE7\xEC\xE1 \xF3\xE1\xF2..";
const char* const kUpgradeCaption =
    "\xC1\xED\xE1\xE2\xDC\xE8\xEC\xE9\xF3\xE7..";
const char* const kUpgradeFrom =
    "\xD4\xEF \xF0\xF1\xFC\xE3\xF1\xE1\xEC\xEC\xE1 \xE1\xED\xE1\xE2\xE1\xE8\xEC\xDF\xF3\xF4\xE7\xEA\xE5 \xE1\xF0\xFC \xF4\xE7\xED \xDD\xEA\xE4\xEF\xF3\xE7 ";
const char* const kUpgradeTo =
    " \xF3\xF4\xE7\xED \xDD\xEA\xE4\xEF\xF3\xE7 ";
const char* const kUpgradeQuestion =
    "\xC8\xE1 \xE8\xDD\xEB\xE1\xF4\xE5 \xED\xE1 \xE4\xE7\xEC\xE9\xEF\xF5\xF1\xE3\xE7\xE8\xE5\xDF \xE1\xED\xF4\xDF\xE3\xF1\xE1\xF6\xEF \xE1\xF3\xF6\xE1\xEB\xE5\xDF\xE1\xF2 \xF4\xEF\xF5 \xF0\xF1\xEF\xE3\xF1\xDC\xEC\xEC\xE1\xF4\xEF\xF2?";
const char* const kBackupRecords =
    "\xD0\xF1\xFC\xE2\xEB\xE7\xEC\xE1 \xF3\xF4\xE9\xF2 backup \xE5\xE3\xE3\xF1\xE1\xF6\xDD\xF2 (\xD0\xF1\xFE\xF4\xEF installation , \xE4\xE5\xED \xDD\xE3\xE9\xED\xE5 boot ?).. ";
const char* const kEndingState =
    "\xC4\xE5\xED \xDE\xF4\xE1\xED \xE4\xF5\xED\xE1\xF4\xDE \xE7 \xE5\xE3\xE3\xF1\xE1\xF6\xDE \xF4\xEF\xF5 ending state \xF4\xEF\xF5 \xF0\xF1\xEF\xE3\xF1\xDC\xEC\xEC\xE1\xF4\xEF\xF2.. \n\xC5\xEB\xDD\xE3\xEE\xF4\xE5 \xF4\xEF \xEA\xE1\xF4\xE1 \xF0\xFC\xF3\xEF \xF4\xEF \xF0\xF1\xFC\xE3\xF1\xE1\xEC\xEC\xE1 \xE5\xDF\xED\xE1\xE9 \xE5\xE3\xEA\xE1\xF4\xE5\xF3\xF4\xE7\xEC\xDD\xED\xEF \xF3\xE5 \xF3\xEA\xEB\xE7\xF1\xFC \xEC\xE5 \xE5\xEB\xE5\xFD\xE8\xE5\xF1\xEF \xF7\xFE\xF1\xEF \n\xEA\xE1\xE9 \xE4\xE9\xE1\xE8\xDD\xF4\xE5\xE9 \xE4\xE9\xEA\xE1\xE9\xFE\xEC\xE1\xF4\xE1 \xE5\xE3\xE3\xF1\xE1\xF6\xDE\xF2..";
const char* const kNoPackerCaption =
    "\xC4\xE5\xED \xE2\xF1\xDD\xE8\xE7\xEA\xE5 \xE5\xF6\xE1\xF1\xEC\xEF\xE3\xDE \xF0\xE1\xEA\xE5\xF4\xE1\xF1\xDF\xF3\xEC\xE1\xF4\xEF\xF2..";
const char* const kNoPackerText =
    "\xC4\xE5\xED \xE2\xF1\xDD\xE8\xE7\xEA\xE5 \xE5\xE3\xEA\xE1\xF4\xE5\xF3\xF4\xE7\xEC\xDD\xED\xE7 \xE5\xF6\xE1\xF1\xEC\xEF\xE3\xDE \xE3\xE9\xE1 \xF0\xE1\xEA\xE5\xF4\xDC\xF1\xE9\xF3\xEC\xE1 \xE1\xF1\xF7\xE5\xDF\xF9\xED.. \xC8\xE1 \xE8\xDD\xEB\xE1\xF4\xE5 \xED\xE1 \xEA\xE1\xF4\xE5\xE2\xDC\xF3\xE5\xF4\xE5 \xEC\xE9\xE1 \xF4\xFE\xF1\xE1?\n\xCC\xE5\xF4\xDC \xF4\xE7\xED \xE5\xE3\xEA\xE1\xF4\xDC\xF3\xF4\xE1\xF3\xE7 \xF4\xE7\xF2 \xF4\xEF \xE1\xED\xF4\xDF\xE3\xF1\xE1\xF6\xEF \xE1\xF3\xF6\xE1\xEB\xE5\xDF\xE1\xF2 \xE8\xE1 \xEC\xF0\xEF\xF1\xE5\xDF \xED\xE1 \xE4\xE7\xEC\xE9\xEF\xF5\xF1\xE3\xE7\xE8\xE5\xDF \xEA\xE1\xED\xEF\xED\xE9\xEA\xDC..";
const char* const kIncompatibleCaption =
    "\xC1\xF3\xF5\xEC\xE2\xE1\xF4\xFC\xF4\xE7\xF4\xE1..";
const char* const kIncompatibleThe =
    "\xD4\xEF ";
const char* const kIncompatibleText =
    "  \xE4\xE5\xED \xE5\xDF\xED\xE1\xE9 \xF3\xF5\xEC\xE2\xE1\xF4\xFC \xEC\xE5 \xF4\xE7\xED \xE5\xF6\xE1\xF1\xEC\xEF\xE3\xDE..";
const char* const kIncompatibleChange =
    " \xC1\xEB\xEB\xDC\xEE\xF4\xE5 \xF4\xE7\xED \xE5\xF6\xE1\xF1\xEC\xEF\xE3\xDE \xF0\xE1\xEA\xE5\xF4\xE1\xF1\xDF\xF3\xEC\xE1\xF4\xEF\xF2 \xE1\xF0\xFC \xF4\xEF \xEC\xE5\xED\xEF\xFD \xF1\xF5\xE8\xEC\xDF\xF3\xE5\xF9\xED..";
const char* const kNoInstructions =
    "\xC4\xE5\xED \xDE\xF4\xE1\xED \xE4\xF5\xED\xE1\xF4\xDE \xE7 \xEC\xE5\xF4\xE1\xF6\xEF\xF1\xDC \xEF\xE4\xE7\xE3\xE9\xFE\xED \xF0\xF1\xEF\xF2 \xF4\xEF ";
const char* const kBackupFailed =
    "\xC4\xE5\xED \xDE\xF4\xE1\xED \xE4\xF5\xED\xE1\xF4\xDE \xE7 \xE4\xE7\xEC\xE9\xEF\xF5\xF1\xE3\xDF\xE1 \xF4\xEF\xF5 \xE1\xED\xF4\xE9\xE3\xF1\xDC\xF6\xEF\xF5 \xE1\xF3\xF6\xE1\xEB\xE5\xDF\xE1\xF2.. \n\xD4\xEF ";
const char* const kExitedWith =
    " \xF4\xE5\xF1\xEC\xDC\xF4\xE9\xF3\xE5 \xEC\xE5 \xEA\xF9\xE4\xE9\xEA\xFC ";
const char* const kWaitText =
    "Backing up - Please Wait..";

struct State {
  std::string version;
  std::vector<std::string> folders;
  RunStateRecord record;
  std::string source_folder, output_folder, archive_name;
};

State& st() {
  static State s;
  return s;
}

// One number line of "boot": blanks first, an optional sign, digits; the
// rest of the line is skipped. False when no number stands there or it
// does not fit 32 bits.
bool parse_number_line(const std::string& line, std::int32_t& out) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  size_t first = i;
  std::int64_t v = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
    v = v * 10 + (line[i] - '0');
    if (v > 2147483648LL) return false;
    ++i;
  }
  if (i == first) return false;
  if (negative) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

// The lines of a text file: LF or CR LF ends a line; a last line without an
// end counts too.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

bool read_whole_file(const std::string& name, std::string& out) {
  std::FILE* f = host::open_file(name, "rb");
  if (!f) return false;
  out.clear();
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    out.append(buf, n);
    if (out.size() > (1u << 20)) break;  // no "boot" is that long
  }
  std::fclose(f);
  return true;
}

void today(int& day, int& month, int& year) {
  std::uint16_t d, dow, m, y;
  get_date(d, dow, m, y);
  day = d;
  month = m;
  year = y;
}

std::string decimal(std::int64_t v) { return std::to_string(v); }

}  // namespace

void set_program_version(std::string_view version) {
  State& s = st();
  s.version = std::string(version);
  s.folders.clear();
}

void add_backup_folder(std::string_view folder) {
  State& s = st();
  if (static_cast<int>(s.folders.size()) < kMaxBackupFolders) s.folders.emplace_back(folder);
}

void read_boot_state() {
  std::string text;
  if (!read_whole_file(kBootFile, text)) return;
  std::vector<std::string> lines = split_lines(text);
  RunStateRecord r;
  bool ok = lines.size() >= 5 && parse_number_line(lines[0], r.state) && parse_number_line(lines[2], r.backup_day) &&
            parse_number_line(lines[3], r.backup_month) && parse_number_line(lines[4], r.backup_year);
  if (ok) {
    r.version = lines[1];
    st().record = r;
  } else {
    st().record = RunStateRecord();  // a damaged file: a first run
  }
}

bool write_boot_state(int state) {
  const RunStateRecord& r = st().record;
  std::string text = decimal(state) + "\r\n" + st().version + "\r\n" + decimal(r.backup_day) + "\r\n" +
                     decimal(r.backup_month) + "\r\n" + decimal(r.backup_year) + "\r\n";
  return write_file_atomically(kBootFile, text);
}

void startup_state_check() {
  State& s = st();
  read_boot_state();
  if (s.record.state != 0) message_box(" ", kAbnormalEnd, "OK", "!", "");
  if (!s.record.version.empty() && s.record.version != s.version) {
    std::string text =
        std::string(kUpgradeFrom) + s.record.version + kUpgradeTo + s.version + "\n" + kUpgradeQuestion;
    if (message_box(kUpgradeCaption, text, "YES/NO", "I", "") == "yes") make_backup(true);
  }
  write_boot_state(1);
}

void shutdown_state_write() {
  State& s = st();
  read_boot_state();
  int day, month, year;
  today(day, month, year);
  if (s.record.state != 1) message_box(" ", kBackupRecords, "OK", "!", "");
  if (backup_due(s.record, day, month, year)) make_backup(false);
  if (!write_boot_state(0)) message_box(" ", kEndingState, "OK", "I", "SYSTEM");
}

bool backup_due(const RunStateRecord& last, int today_day, int today_month, int today_year) {
  return static_cast<std::int64_t>(last.backup_day) + backup_interval_days() < today_day ||
         today_month > last.backup_month || today_year > last.backup_year;
}

std::string backup_script(bool full, std::string_view folder, int day, int month, int year) {
  const State& s = st();
  std::string f(folder);
  std::string name = "bu_td_" + decimal(day) + "_" + decimal(month) + "_" + decimal(year);
  std::vector<std::string> lines = {"beginlist()", "PRESERVE_DIRECTORY_TREE=on", "optimize(size)", "compress(on)",
                                    "chdir(" + f + ")", "chdir_out(" + f + "../Backup)"};
  if (full) {
    lines.push_back("adddir(" + f + ")");
    lines.push_back("pack(full_" + name + ".kvp)");
  } else {
    std::vector<std::string> folders = s.folders;
    bool has_user = false;
    for (const std::string& x : folders) has_user = has_user || same_text(x, kUserFolder);
    if (!has_user) folders.push_back(kUserFolder);
    for (const std::string& x : folders)
      if (host::path_is_folder(f + x)) lines.push_back("adddir(" + x + ")");
    lines.push_back("pack(" + name + ".kvp)");
  }
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

void make_backup(bool full) {
  State& s = st();
  draw_jpeg_centered(program_folder() + "Art\\wait.jpg");
  set_text_cursor(0, 400);
  print_centered(kWaitText);
  read_mouse_button(1);

  std::string packer = packer_path();
  if (!file_exists(packer)) {
    if (message_box(kNoPackerCaption, kNoPackerText, "YES/NO", "!", "") == "yes")
      open_in_browser(packer_page_address());
    return;
  }
  std::string name = file_name_part(packer, "FILENAME+EXTENTION");
  std::string folder = file_name_part(packer, "DIRECTORY");
  if (!same_text(name, kPackerName)) {
    message_box(kIncompatibleCaption, std::string(kIncompatibleThe) + name + kIncompatibleText + "\n" +
                                          kIncompatibleChange,
                "OK", "!", "");
    return;
  }
  int day, month, year;
  today(day, month, year);
  std::string script = backup_script(full, program_folder(), day, month, year);
  if (!write_file_atomically(folder + kScriptFile, script)) {
    message_box(" ", kNoInstructions + name, "OK", "", "");
    return;
  }
  s.source_folder = program_folder();
  s.output_folder = program_folder() + "../Backup";
  s.archive_name = "bu_td_" + decimal(day) + "_" + decimal(month) + "_" + decimal(year);

  if (!run_in_folder(folder, quote_command_program(packer))) return;
  int code = last_run_exit_code();
  if (code != 0) {
    message_box(" ", kBackupFailed + name + kExitedWith + decimal(code) + "..", "OK", "!", "");
    return;
  }
  s.record.backup_day = day;
  s.record.backup_month = month;
  s.record.backup_year = year;
}

const RunStateRecord& run_state_record() { return st().record; }
int backup_folder_count() { return static_cast<int>(st().folders.size()); }
std::string backup_source_folder() { return st().source_folder; }
std::string backup_output_folder() { return st().output_folder; }
std::string backup_archive_name() { return st().archive_name; }
void run_state_reset() { st() = State(); }
