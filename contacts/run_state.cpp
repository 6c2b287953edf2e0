#include "contacts/run_state.h"

#include <cstdlib>
#include <vector>

#include "contacts/program_folder.h"
#include "pictures/picture_loading.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/kavrounit.h"
#include "platform/temporary_names.h"

namespace {

const char* const kBootFile = "boot";
const char* const kScriptFile = "script.txt";
const char* const kPackerName = "KavroPack.exe";
const int kMaxBackupFolders = 20;
// The per-user folders (the ledger lies there); a partial backup packs them too.
const char* const kUserFolder = "User";
// Where the archives go, beside the program folder.
const char* const kBackupFolder = "../Backup";

const char* const kAbnormalEnd =
    "Το πρόγραμμα κατα την τελευταία του εκτέλεση δεν τερματίστηκε κανονικά.. \n Σε περίπτωση που η διακοπή δεν ωφείλεται σε πτώση της τάσης του ρεύματος ή βλάβη του λειτουργικού συστήματος , και αντιμετωπίζετε συνεχόμενα προβλήματα , επισκευθείτε το Website μας και αναφέρετε το πρόβλημα σας.."_cp;
const char* const kUpgradeCaption =
    "Αναβάθμιση.."_cp;
const char* const kUpgradeFrom =
    "Το πρόγραμμα αναβαθμίστηκε από την έκδοση "_cp;
const char* const kUpgradeTo =
    " στην έκδοση "_cp;
const char* const kUpgradeQuestion =
    "Θα θέλατε να δημιουργηθεί αντίγραφο ασφαλείας του προγράμματος?"_cp;
const char* const kBackupRecords =
    "Πρόβλημα στις backup εγγραφές (Πρώτο installation , δεν έγινε boot ?).. "_cp;
const char* const kEndingState =
    "Δεν ήταν δυνατή η εγγραφή του ending state του προγράμματος.. \nΕλέγξτε το κατα πόσο το πρόγραμμα είναι εγκατεστημένο σε σκληρό με ελεύθερο χώρο \nκαι διαθέτει δικαιώματα εγγραφής.."_cp;
const char* const kNoPackerCaption =
    "Δεν βρέθηκε εφαρμογή πακεταρίσματος.."_cp;
const char* const kNoPackerText =
    "Δεν βρέθηκε εγκατεστημένη εφαρμογή για πακετάρισμα αρχείων.. Θα θέλατε να κατεβάσετε μια τώρα?\nΜετά την εγκατάσταση της το αντίγραφο ασφαλείας θα μπορεί να δημιουργηθεί κανονικά.."_cp;
const char* const kIncompatibleCaption =
    "Ασυμβατότητα.."_cp;
const char* const kIncompatibleThe =
    "Το "_cp;
const char* const kIncompatibleText =
    "  δεν είναι συμβατό με την εφαρμογή.."_cp;
const char* const kIncompatibleChange =
    " Αλλάξτε την εφαρμογή πακεταρίσματος από το μενού ρυθμίσεων.."_cp;
const char* const kNoInstructions =
    "Δεν ήταν δυνατή η μεταφορά οδηγιών προς το "_cp;
const char* const kBackupFailed =
    "Δεν ήταν δυνατή η δημιουργία του αντιγράφου ασφαλείας.. \nΤο "_cp;
const char* const kExitedWith =
    " τερμάτισε με κωδικό "_cp;
const char* const kFolderNotSent =
    " δεν μπορεί να λάβει οδηγίες, γιατί η διαδρομή του φακέλου του προγράμματος περιέχει χαρακτήρες ελέγχου (π.χ. αλλαγή γραμμής).. \nΜετακινήστε το πρόγραμμα σε φάκελο με απλό όνομα.."_cp;
const char* const kCouldNotRead =
    " δεν μπόρεσε να διαβάσει:"_cp;
const char* const kAndMore =
    "και άλλα "_cp;
const char* const kCheckThem =
    "Ελέγξτε ότι υπάρχουν και διαβάζονται (ένας σύνδεσμος μπορεί να οδηγεί σε φάκελο ή αρχείο που δεν υπάρχει πια).."_cp;
// The packer's exit code when something it should pack cannot be read, and
// the file in its folder that then names it, one a line.
const int kPackerMissing = 3;
const char* const kMissingFile = "missing.txt";
// At most so many names in the box.
const int kMissingShown = 8;
const char* const kWaitText =
    "Backing up - Please Wait..";

// The steps of the end, in order; each is reached as it begins.
enum class EndStep { none, state_checked, backup, backup_settled, boot_written };

struct State {
  std::string version;
  std::vector<std::string> folders;
  RunStateRecord record;
  std::string source_folder, output_folder, archive_name;
  // A leftover of "boot" itself was found at start: the last run was ended
  // while it wrote "boot", which still says the run before ended normally.
  bool boot_write_cut = false;
  // How far the shutdown_state_write under way has come.
  EndStep end_step = EndStep::none;
};

State& st() {
  static State s;
  return s;
}

// The backup of the end has its outcome from here on: its packer runs, or a
// box tells why none runs. Started again, the end does not make it twice.
void settle_end_backup() {
  if (st().end_step == EndStep::backup) st().end_step = EndStep::backup_settled;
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

void today(int& day, int& month, int& year) {
  std::uint16_t d, dow, m, y;
  get_date(d, dow, m, y);
  day = d;
  month = m;
  year = y;
}

std::string decimal(std::int64_t v) { return std::to_string(v); }

// The name of an archive of make_backup: "bu_td_D_M_Y.kvp" or the same
// after "full_".
bool backup_archive(std::string_view name) {
  if (name.rfind("full_", 0) == 0) name.remove_prefix(5);
  if (name.rfind("bu_td_", 0) != 0) return false;
  name.remove_prefix(6);
  if (name.size() < 4 || name.substr(name.size() - 4) != ".kvp") return false;
  name.remove_suffix(4);
  int numbers = 0;
  size_t i = 0;
  while (i < name.size()) {
    size_t first = i;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9') ++i;
    if (i == first) return false;
    ++numbers;
    if (i < name.size() && (name[i++] != '_' || i == name.size())) return false;
  }
  return numbers == 3;
}

// True when the text can stand on one line of "script.txt": a byte below
// 32 would end the line and start instructions of its own.
bool fits_one_line(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32) return false;
  return true;
}

// The lines of the packer's list of what it could not pack, each on a line
// of its own, set in, the first kMissingShown of them; empty
// when the list cannot be read or names nothing.
std::string missing_text(const std::string& list) {
  FileHandle f = file_open_read(list);
  if (!f) return std::string();
  std::string text, line;
  int count = 0;
  while (file_read_line(f, line)) {
    if (line.empty()) continue;
    for (char& c : line)
      if (static_cast<unsigned char>(c) < 32) c = '?';  // a line break in a name would break the box's lines
    if (++count <= kMissingShown) text += "\n    " + line;
  }
  file_close(f);
  if (count > kMissingShown) text += "\n    " + std::string(kAndMore) + decimal(count - kMissingShown) + "..";
  return text;
}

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
  // Five short lines; a line past the file module's bound ends the reading
  // before the fifth, as a file cut short does.
  FileHandle f = file_open_read(kBootFile, {TEXT_LINE_BYTES, std::int64_t(64) << 10});
  if (!f) return;
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < 5 && file_read_line(f, line)) lines.push_back(line);
  file_close(f);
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

namespace {

bool write_boot(int state, const std::string& version) {
  const RunStateRecord& r = st().record;
  std::string text = decimal(state) + "\r\n" + version + "\r\n" + decimal(r.backup_day) + "\r\n" +
                     decimal(r.backup_month) + "\r\n" + decimal(r.backup_year) + "\r\n";
  return write_file_atomically(kBootFile, text, LinkAtName::replace);
}

}  // namespace

bool write_boot_state(int state) { return write_boot(state, st().version); }

bool last_run_ended_abnormally() {
  read_boot_state();
  return st().record.state != 0 || st().boot_write_cut;
}

bool clear_leftovers_at_start(const std::function<void(std::string_view leaf)>& seen_in_database) {
  State& s = st();
  std::vector<std::string> targets;
  remove_top_level_leftovers(&targets);
  for (const std::string& target : targets) s.boot_write_cut = s.boot_write_cut || same_text(target, kBootFile);
  const bool abnormal = last_run_ended_abnormally();
  if (abnormal) remove_inner_leftovers(seen_in_database);
  return abnormal;
}

void startup_state_check() {
  State& s = st();
  read_boot_state();
  if (s.record.state != 0 || s.boot_write_cut) message_box(" ", kAbnormalEnd, "OK", "!", "");
  if (!s.record.version.empty() && s.record.version != s.version) {
    std::string text =
        std::string(kUpgradeFrom) + s.record.version + kUpgradeTo + s.version + "\n" + kUpgradeQuestion;
    if (message_box(kUpgradeCaption, text, "YES/NO", "I", "") == "yes") {
      // The backup writes beside the program: a stop during it counts as an
      // abnormal end (whose start clears what it left), and the question
      // comes again, since the earlier version is still the recorded one.
      write_boot(1, s.record.version);
      make_backup(true);
    }
  }
  write_boot_state(1);
}

void shutdown_state_write() {
  State& s = st();
  if (s.end_step < EndStep::state_checked) {
    s.end_step = EndStep::state_checked;
    read_boot_state();
    if (s.record.state != 1) message_box(" ", kBackupRecords, "OK", "!", "");
  }
  if (s.end_step < EndStep::backup_settled) {
    // Started again before the packer ran or a box told of the backup, the
    // backup is made from its beginning.
    s.end_step = EndStep::backup;
    int day, month, year;
    today(day, month, year);
    if (backup_due(s.record, day, month, year)) make_backup(false);
    s.end_step = EndStep::backup_settled;
  }
  if (s.end_step < EndStep::boot_written) {
    s.end_step = EndStep::boot_written;
    if (!write_boot_state(0)) message_box(" ", kEndingState, "OK", "I", "SYSTEM");
  }
  s.end_step = EndStep::none;
}

bool backup_due(const RunStateRecord& last, int today_day, int today_month, int today_year) {
  return static_cast<std::int64_t>(last.backup_day) + backup_interval_days() < today_day ||
         today_month > last.backup_month || today_year > last.backup_year;
}

std::string backup_script(bool full, std::string_view folder, int day, int month, int year) {
  const State& s = st();
  if (!fits_one_line(folder)) return std::string();
  std::string f(folder);
  std::string name = "bu_td_" + decimal(day) + "_" + decimal(month) + "_" + decimal(year);
  std::vector<std::string> lines = {"beginlist()", "PRESERVE_DIRECTORY_TREE=on", "optimize(size)", "compress(on)",
                                    "chdir(" + f + ")", "chdir_out(" + f + kBackupFolder + ")"};
  if (full) {
    lines.push_back("adddir(" + f + ")");
    lines.push_back("pack(full_" + name + ".kvp)");
  } else {
    std::vector<std::string> folders = s.folders;
    bool has_user = false;
    for (const std::string& x : folders) has_user = has_user || same_text(x, kUserFolder);
    if (!has_user) folders.push_back(kUserFolder);
    // A link there is packed too: what it leads to, or, when it leads
    // nowhere, the packer's word that the folder cannot be packed. A name
    // that is a file, or a link to one, is no folder and is left out.
    for (const std::string& x : folders)
      if (file_is_folder(f + x) || (file_is_link(f + x) && !file_is_file(f + x))) lines.push_back("adddir(" + x + ")");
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
    settle_end_backup();
    if (message_box(kNoPackerCaption, kNoPackerText, "YES/NO", "!", "") == "yes")
      open_in_browser(packer_page_address());
    return;
  }
  std::string name = file_name_part(packer, "FILENAME+EXTENTION");
  std::string folder = file_name_part(packer, "DIRECTORY");
  if (!same_text(name, kPackerName)) {
    settle_end_backup();
    message_box(kIncompatibleCaption, std::string(kIncompatibleThe) + name + kIncompatibleText + "\n" +
                                          kIncompatibleChange,
                "OK", "!", "");
    return;
  }
  int day, month, year;
  today(day, month, year);
  std::string script = backup_script(full, program_folder(), day, month, year);
  if (script.empty()) {
    settle_end_backup();
    message_box(" ", kBackupFailed + name + kFolderNotSent, "OK", "!", "");
    return;
  }
  if (!write_file_atomically(folder + kScriptFile, script, LinkAtName::replace)) {
    settle_end_backup();
    message_box(" ", kNoInstructions + name, "OK", "", "");
    return;
  }
  s.source_folder = program_folder();
  s.output_folder = program_folder() + kBackupFolder;
  s.archive_name = "bu_td_" + decimal(day) + "_" + decimal(month) + "_" + decimal(year);

  // The packer reads the folder after this run may have been ended: it
  // keeps the folder's hold, so no start changes what it packs.
  settle_end_backup();
  if (!run_in_folder(folder, quote_command_program(packer), true)) return;
  int code = last_run_exit_code();
  if (code != 0) {
    std::string missing = code == kPackerMissing ? missing_text(folder + kMissingFile) : std::string();
    if (!missing.empty())
      message_box(" ", kBackupFailed + name + kCouldNotRead + missing + "\n" + kCheckThem, "OK", "!", "");
    else
      message_box(" ", kBackupFailed + name + kExitedWith + decimal(code) + "..", "OK", "!", "");
    return;
  }
  // A packer that only counted as run (the headless backend's stand-in)
  // packed nothing: the backup is still due.
  if (last_run_stood_in()) return;
  s.record.backup_day = day;
  s.record.backup_month = month;
  s.record.backup_year = year;
}

int remove_packer_leftovers() {
  return remove_leftovers(program_folder() + kBackupFolder, [](std::string_view leaf) -> long {
    std::string archive;
    const long pid = temporary_names::archive_part_maker(leaf, &archive);
    return pid != 0 && backup_archive(archive) ? pid : 0;
  });
}

const RunStateRecord& run_state_record() { return st().record; }
int backup_folder_count() { return static_cast<int>(st().folders.size()); }
std::string backup_source_folder() { return st().source_folder; }
std::string backup_output_folder() { return st().output_folder; }
std::string backup_archive_name() { return st().archive_name; }
void run_state_reset() { st() = State(); }
