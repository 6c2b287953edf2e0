// The persons index, the codes, creating and deleting persons. Module
// state: the name of the person file created last and the code its
// creation stored.
#include "contacts/person_index.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "contacts/fields.h"
#include "contacts/persons.h"
#include "contacts/program_folder.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

const char* const CODES_FILE = "database.dat";
const char* const INDEX_FILE = "Database\\map.map";
const char* const INDEX_COPY = "Database\\map2.map";
const char* const PLACEHOLDER_FILE = "Database\\empty.txt";
const char* const PERSON_FOLDER = "Database\\";
// While a delete runs, the person's file waits here under its own name: a
// run cut off then leaves it where the next start finds it, never at its
// name without its index line.
const char* const DELETING_FOLDER = "Database\\.deleting";
const char* const DELETING_LEAF = ".deleting";
// A file name holds at most this many bytes on disk.
constexpr std::size_t MAX_FILE_NAME_BYTES = 255;
// The largest code there is.
constexpr std::int64_t LAST_CODE = 2147483647;

std::string created_last;

// What the start's one listing of "Database" after an abnormal end found
// for the relisting of a cut creation and the end of a cut delete.
struct CutWork {
  bool listed = false;       // the listing was made (note_database_name ran)
  bool code_read = false;    // `ending` holds the stored code's ending
  std::string code;          // the stored code, '' when there is none
  std::string ending;        // "_<code>.dat"
  std::vector<std::string> candidates;  // names with that ending, Latin letters only
  bool deleting = false;     // a delete's waiting folder is there
  bool scratch_index = false;  // the delete's scratch index is there
};
CutWork cut;
// The code that the last creation stored in "database.dat", until
// commit_person_code answers it; 0 when none waits.
std::int32_t stored_by_creation = 0;

// The start told that the delete's waiting folder cannot be used.
bool waiting_folder_told = false;
void end_cut_delete();

// ---------------------------------------------------------------- codes

// unreadable: something stands at the name that cannot be read; it may hold
// the codes given out, so no code is given and nothing replaces it.
enum class Stored { missing, valid, damaged, unreadable };

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first whole number of "database.dat": blanks and line ends before it
// are skipped, and it must end at a blank, a line end or the file's end.
Stored read_stored_code(std::int64_t& code) {
  code = 0;
  std::string bytes;
  const WholeFile read = file_read_whole(CODES_FILE, bytes, MAX_CODES_FILE_BYTES);
  if (read == WholeFile::overlong) return Stored::damaged;
  if (read != WholeFile::read) return file_name_taken(CODES_FILE) ? Stored::unreadable : Stored::missing;
  std::size_t i = 0;
  while (i < bytes.size() && is_blank(bytes[i])) ++i;
  bool negative = false;
  if (i < bytes.size() && (bytes[i] == '-' || bytes[i] == '+')) negative = bytes[i++] == '-';
  std::size_t digits = 0;
  std::int64_t value = 0;
  for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i, ++digits) {
    value = value * 10 + (bytes[i] - '0');
    if (value > 2147483648LL) return Stored::damaged;
  }
  if (digits == 0 || (i < bytes.size() && !is_blank(bytes[i]))) return Stored::damaged;
  if (negative) value = -value;
  if (value > 2147483647LL || value < -2147483648LL) return Stored::damaged;
  code = value;
  return Stored::valid;
}

bool write_code(std::int64_t code) { return file_write_atomic(CODES_FILE, std::to_string(code) + "\r\n"); }

// The code a person file name ends in ("..._41.dat" gives 41), 0 when it
// ends in none.
std::int64_t code_of_file_name(std::string_view name) {
  if (name.size() < 4 || !same_text(name.substr(name.size() - 4), ".dat")) return 0;
  std::size_t end = name.size() - 4, start = end;
  while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9' && end - start < 10) --start;
  if (start == end || start == 0 || name[start - 1] != '_') return 0;
  std::int64_t code = 0;
  for (std::size_t i = start; i < end; ++i) code = code * 10 + (name[i] - '0');
  return code <= 2147483647LL ? code : 0;
}

// ---------------------------------------------------------------- the index

bool read_index_lines(std::string_view path, std::vector<std::string>& lines) {
  lines.clear();
  FileHandle f = file_open_read(path, INDEX_BOUNDS);
  if (!f) return false;
  std::string line;
  while (file_read_line(f, line)) lines.push_back(line);
  const bool whole = !file_overlong(f);
  file_close(f);
  if (!whole) lines.clear();
  return whole;
}

bool listed(const std::vector<std::string>& lines, std::string_view file) {
  for (const std::string& l : lines)
    if (index_line_names(l, file)) return true;
  return false;
}

// The index without every line that names the file, CR LF lines.
std::string index_without(const std::vector<std::string>& lines, std::string_view file) {
  std::string out;
  for (const std::string& l : lines) {
    if (index_line_names(l, file)) continue;
    out += l;
    out += "\r\n";
  }
  return out;
}

void problem_box(const std::string& text) { message_box("Πρόβλημα"_cp, text, "OK", "", ""); }

void notice_box(const std::string& text) { message_box(" ", text, "OK", "I", ""); }

// The box of a file that cannot be read: "File Error 2" when nothing is
// there, 5 when something is but it cannot be read.
void unreadable_file_box(const std::string& path) {
  const int error = file_name_taken(path) ? 5 : 2;
  message_box(" ", "File Error " + std::to_string(error) + " ( `" + path + "` )", "OK", "", "");
}

// The person file an index line names is there (a file, not a folder).
bool person_file_there(std::string_view line) {
  if (!is_person_file_name(line)) return false;
  const std::string path = std::string(PERSON_FOLDER) + std::string(line);
  return file_exists(path) && !file_is_folder(path);
}

// When a listed person whose file is there carries a code above the stored
// one, "database.dat" was set back (or lost): it is brought up to that code,
// so the code is not given again. A line alone, without its file, raises
// nothing. Only a line whose code is above the stored one and above the
// highest found so far can raise it, so only such a line's file is looked
// at: a start with many persons in step with the stored code opens none.
void catch_up_stored_code() {
  std::int64_t stored = 0;
  if (const Stored state = read_stored_code(stored); state == Stored::damaged || state == Stored::unreadable) return;
  FileHandle index = file_open_read(INDEX_FILE, INDEX_BOUNDS);
  if (!index) return;
  std::int64_t highest = std::max<std::int64_t>(stored, 0);
  std::string line;
  while (file_read_line(index, line)) {
    std::int64_t c = code_of_file_name(line);
    if (c > highest && person_file_there(line)) highest = c;
  }
  file_close(index);
  if (highest > stored) write_code(highest);
}

// The index with the line appended as a record of its own: a last line
// without its line end gets CR LF first (a CR alone gets its LF).
std::string index_with(std::string index, std::string_view line) {
  if (!index.empty() && index.back() == '\r') index += '\n';
  else if (!index.empty() && index.back() != '\n') index += "\r\n";
  index.append(line);
  index += "\r\n";
  return index;
}

// ---------------------------------------------------------------- creating

// The four lines a new person's file holds.
std::string new_person_file(std::string_view code, std::string_view name, std::string_view surname) {
  std::string out = "CODE(";
  out.append(code);
  out += ")\r\nNAME(";
  out.append(name);
  out += ")\r\nSURNAME(";
  out.append(surname);
  out += ")\r\n";
  out += "COUNTRY(Ελλάδα)"_cp;
  out += "\r\n";
  return out;
}

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The bytes a name takes on disk, where every byte above 127 of the code
// page becomes up to three.
std::size_t bytes_on_disk(std::string_view name) {
  std::size_t n = 0;
  for (char c : name) n += static_cast<unsigned char>(c) < 128 ? 1 : 3;
  return n;
}

// What the name and surname hold beyond the nine characters of the
// file-name notice: the notice that refuses them, '' when nothing.
std::string more_refused_characters(std::string_view name, std::string_view surname) {
  bool open = false, close = false, comma = false, control = false, dot = false;
  for (std::string_view t : {name, surname}) {
    if (!t.empty() && t[0] == '.') dot = true;
    for (char c : t) {
      if (static_cast<unsigned char>(c) < 32) control = true;
      else if (c == '(') open = true;
      else if (c == ')') close = true;
      else if (c == ',') comma = true;
    }
  }
  if (!open && !close && !comma && !control && !dot) return std::string();
  std::string out;
  if (open || close || comma) {
    out += "Απαγορεύεται η χρήση των χαρακτήρων"_cp;
    if (open) out += " (";
    if (close) out += " )";
    if (comma) out += " ,";
    out += " στο όνομα και το επώνυμο!"_cp;
  }
  if (control) {
    if (!out.empty()) out += '\n';
    out += "Το όνομα και το επώνυμο δεν μπορούν να περιέχουν αλλαγή γραμμής ή στηλοθέτη."_cp;
  }
  if (dot) {
    if (!out.empty()) out += '\n';
    out += "Το όνομα και το επώνυμο δεν μπορούν να αρχίζουν με τελεία."_cp;
  }
  out += "\nΑφαιρέστε τους για να γίνει η καταχώρηση."_cp;
  return out;
}

}  // namespace

// ---------------------------------------------------------------- codes

std::int32_t next_person_code() {
  std::int64_t stored = 0;
  switch (read_stored_code(stored)) {
    case Stored::missing: return 1;
    case Stored::damaged:
    case Stored::unreadable: return 0;
    case Stored::valid: break;
  }
  std::int64_t next = stored + 1;
  if (next <= 0) return 1;
  if (next > LAST_CODE) return 0;  // no code is left to give
  return static_cast<std::int32_t>(next);
}

std::int32_t commit_person_code() {
  // The creation stored its code before it made the person's file.
  if (stored_by_creation > 0) {
    std::int32_t code = stored_by_creation;
    stored_by_creation = 0;
    return code;
  }
  std::int32_t code = next_person_code();
  if (code > 0 && write_code(code)) return code;
  problem_box("Δεν ήταν δυνατή η εγγραφή του κωδικού στο database.dat."_cp);
  return 0;
}

// ---------------------------------------------------------------- the index

void check_database_map() {
  // A persons folder that cannot be searched may hold every person: it is
  // told as unreadable, and nothing is asked or made.
  if (file_is_folder(PERSON_FOLDER) && !file_folder_readable(PERSON_FOLDER)) {
    unreadable_file_box(program_folder() + "Database");
    return;
  }
  if (file_exists(INDEX_FILE)) {
    // A delete cut off by a kill is ended at any start (a look at one name
    // when none was).
    end_cut_delete();
    catch_up_stored_code();
    return;
  }
  // An index that is there but cannot be read (no read right, a folder or
  // a FIFO at its name) is the user's persons: it is told, never made anew.
  if (file_name_taken(INDEX_FILE)) {
    unreadable_file_box(program_folder() + INDEX_FILE);
    return;
  }
  std::string answer = message_box("No Database Map",
                                   "No contacts map was found..\nIs this the first run of the program on this machine?",
                                   "YES/NO", "?", "");
  if (answer != "yes") return;
  // The answer makes only files that are not there: whatever stands at a
  // name by now is kept.
  if (!create_new_empty_file(INDEX_FILE)) problem_box("Δεν ήταν δυνατή η δημιουργία του Database\\map.map"_cp);
  std::int64_t stored = 0;
  const Stored codes = read_stored_code(stored);
  // A codes file that is read and holds no code keeps nothing: it is made
  // anew. One that cannot be read may hold the codes given out: it stays.
  const bool made =
      codes == Stored::valid || (codes == Stored::damaged ? write_code(0) : file_write_new(CODES_FILE, "0\r\n"));
  if (!made) problem_box("Δεν ήταν δυνατή η δημιουργία του database.dat"_cp);
  // The placeholder is the program's own: a link or a FIFO at its name goes
  // too (a link itself, never what it leads to).
  file_remove_name(PLACEHOLDER_FILE);
  if (!erase_file(PLACEHOLDER_FILE)) problem_box("Δεν ήταν δυνατή η διαγραφή του Database\\empty.txt"_cp);
}

namespace {

void read_cut_code() {
  if (cut.code_read) return;
  cut.code_read = true;
  std::int64_t stored = 0;
  if (read_stored_code(stored) != Stored::valid || stored <= 0) return;
  cut.code = std::to_string(stored);
  cut.ending = "_" + cut.code + ".dat";
}

// Whether the name could be a creation's file of the stored code: a
// creation's file names are Latin letters (greek_to_latin), so a name of
// other letters was never written by one.
bool creation_candidate(std::string_view leaf) {
  const std::string& ending = cut.ending;
  return !ending.empty() && leaf.size() > ending.size() &&
         leaf.compare(leaf.size() - ending.size(), ending.size(), ending) == 0 &&
         std::all_of(leaf.begin(), leaf.end(), [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// The file is exactly what a creation of the stored code writes under its
// name.
bool written_by_creation(const std::string& leaf, const std::string& code) {
  std::string contents;
  if (!file_read_all(PERSON_FOLDER + leaf, contents, MAX_PERSON_FILE_BYTES)) return false;
  const std::vector<std::string_view> record = split_text_lines(contents);
  if (record.size() != 4 || record[1].substr(0, 5) != "NAME(" || record[2].substr(0, 8) != "SURNAME(" ||
      record[1].back() != ')' || record[2].back() != ')')
    return false;
  const std::string name(record[1].substr(5, record[1].size() - 6));
  const std::string surname(record[2].substr(8, record[2].size() - 9));
  return new_person_file(code, name, surname) == contents && person_file_name(code, name, surname) == leaf;
}

// Whether a streamed pass over the index finds a line that names the file;
// `whole` says whether the pass read the index to its end (or to that line).
bool index_lists(std::string_view file, bool& whole) {
  FileHandle index = file_open_read(INDEX_FILE, INDEX_BOUNDS);
  whole = index != nullptr;
  if (!index) return false;
  std::string line;
  bool found = false;
  while (!found && file_read_line(index, line)) found = index_line_names(line, file);
  if (!found && file_overlong(index)) whole = false;
  file_close(index);
  return found;
}

// Why the delete's waiting folder cannot be used, for the boxes that tell
// it.
std::string waiting_folder_trouble(OwnFolderState state) {
  switch (state) {
    case OwnFolderState::link:
      return "Στη θέση του φακέλου Database\\.deleting, όπου περιμένει μια επαφή όσο διαγράφεται, "
             "βρίσκεται σύνδεσμος (link) και όχι φάκελος του προγράμματος."_cp;
    case OwnFolderState::not_a_folder:
      return "Στη θέση του φακέλου Database\\.deleting, όπου περιμένει μια επαφή όσο διαγράφεται, "
             "βρίσκεται αρχείο και όχι φάκελος."_cp;
    case OwnFolderState::not_ours:
      return "Ο φάκελος Database\\.deleting, όπου περιμένει μια επαφή όσο διαγράφεται, ανήκει σε άλλο χρήστη."_cp;
    default:
      return "Ο φάκελος Database\\.deleting, όπου περιμένει μια επαφή όσο διαγράφεται, δεν μπορεί να "
             "ανοιχτεί ούτε να γίνει ξανά μόνο του χρήστη."_cp;
  }
}

// The delete's waiting folder, open while a delete or the start's end of
// one uses it.
struct WaitingFolder {
  OwnFolderHandle handle = nullptr;
  OwnFolderState open(bool make) {
    return own_folder_open(program_folder() + "Database", DELETING_LEAF, make, handle);
  }
  ~WaitingFolder() { own_folder_close(handle); }
};

// A delete cut off by a kill left the person's file waiting in the
// delete's folder. Each file that waits there goes back to its name while
// the index still lists it (the delete had not yet taken its line: the
// person stays whole), but never over what now stands at that name: a
// listed person whose file is at home again is that file, and the copy
// that waits is an older one. Once the index no longer lists it, it goes
// for good; so does anything else in the folder (a link as a link, a
// folder with what it holds). The folder goes when it is empty. Nothing is
// done while the index cannot be read whole: nothing is known then of the
// lines. Only the program's own folder at that name is used; one of
// another user, or one that cannot be opened, may keep a person from its
// name, and is told.
void end_cut_delete() {
  WaitingFolder waiting;
  const OwnFolderState state = waiting.open(false);
  if (state == OwnFolderState::none) return;
  if (state == OwnFolderState::not_ours || state == OwnFolderState::unreachable) {
    // Told once: the check at every start and the relisting after an
    // abnormal end both come here.
    if (std::exchange(waiting_folder_told, true)) return;
    problem_box(waiting_folder_trouble(state) +
                "\nΜπορεί να κρατά επαφή της οποίας η διαγραφή διακόπηκε: ελέγξτε τον ή αφαιρέστε τον."_cp);
    return;
  }
  // A link or a file there holds nothing of the program's: it is never
  // followed, and a delete tells of it.
  if (state != OwnFolderState::usable) return;
  std::vector<std::pair<std::string, NameKind>> waiting_names;
  own_folder_list(waiting.handle,
                  [&](std::string_view leaf, NameKind what) { waiting_names.emplace_back(std::string(leaf), what); });
  std::vector<std::string> lines;
  if (!waiting_names.empty() && !read_index_lines(INDEX_FILE, lines)) return;
  for (const auto& [leaf, what] : waiting_names) {
    if (what == NameKind::file && listed(lines, file_system_name(leaf))) {
      const NameKind home = own_folder_entry_beside(waiting.handle, leaf);
      if (home == NameKind::none) {
        // Back to its name; should anything come there first, it waits.
        own_folder_give_back(waiting.handle, leaf);
        continue;
      }
      if (home != NameKind::file && home != NameKind::link) {
        // Something that is no person's file holds its name: the person
        // waits, and the user is told where.
        problem_box("Η επαφή "_cp + file_system_name(leaf) +
                    " περιμένει στο φάκελο Database\\.deleting: στη θέση της βρίσκεται κάτι άλλο. "
                    "Αφαιρέστε το για να επιστρέψει η επαφή."_cp);
        continue;
      }
    }
    own_folder_remove(waiting.handle, leaf);
  }
  own_folder_remove_if_empty(waiting.handle);
}

}  // namespace

void note_database_name(std::string_view leaf) {
  cut.listed = true;
  read_cut_code();
  if (creation_candidate(leaf)) cut.candidates.emplace_back(leaf);
  else if (leaf == DELETING_LEAF) cut.deleting = true;
  else if (leaf == "map2.map") cut.scratch_index = true;
}

void relist_cut_creation() {
  // Without the start's listing (a caller of its own), the folder is
  // listed here.
  if (!cut.listed) {
    cut.listed = true;
    if (!file_list_folder(PERSON_FOLDER, note_database_name)) {
      cut = CutWork();
      return;
    }
    read_cut_code();
  }
  CutWork work = std::move(cut);
  cut = CutWork();
  // The delete's scratch index is the program's own: after a cut run it
  // goes, so no backup packs it.
  if (work.scratch_index) file_remove_name("Database\\map2.map");
  if (work.deleting) end_cut_delete();
  // The stored code may have moved since the listing (the code's catch-up).
  std::int64_t stored = 0;
  if (work.code.empty() || read_stored_code(stored) != Stored::valid || std::to_string(stored) != work.code) return;
  std::vector<std::string> found;
  for (const std::string& leaf : work.candidates) {
    if (!written_by_creation(leaf, work.code)) continue;
    bool whole = false;
    const bool listed_already = index_lists(leaf, whole);
    // An index read only in part is never written anew.
    if (!whole) return;
    if (!listed_already) found.push_back(leaf);
  }
  // One creation has the last code: two such files were not both its own.
  if (found.size() != 1) return;
  std::string index;
  if (file_read_all(INDEX_FILE, index, INDEX_BOUNDS.file_bytes))
    file_write_atomic(INDEX_FILE, index_with(std::move(index), found[0]));
}

// ---------------------------------------------------------------- persons

std::string person_file_name(std::string_view code, std::string_view name, std::string_view surname) {
  std::string whole(name);
  whole += '_';
  whole.append(surname);
  whole += '_';
  whole.append(code);
  whole += ".dat";
  return greek_to_latin(whole);
}

bool create_person(std::string_view code, std::string_view name, std::string_view surname) {
  stored_by_creation = 0;
  if (code.empty() || name.size() < 3 || surname.size() < 3) {
    notice_box("Τα πεδία όνομα και επίθετο δεν μπορούν να είναι κενά"_cp);
    return false;
  }
  if (!is_valid_filename(name) || !is_valid_filename(surname) || name.find('"') != std::string_view::npos ||
      surname.find('"') != std::string_view::npos) {
    notice_box(std::string("Απαγορεύεται η χρήση των χαρακτήρων / \\ * ? : "_cp) + "\"" +
               " > < | στο όνομα και το επώνυμο!\nΑφαιρέστε τους για να γίνει η καταχώρηση.\nTip: Σε περιπτώσεις όπως πχ Κων/νος γράψτε Κωνσταντίνος.."_cp);
    return false;
  }
  std::string more = more_refused_characters(name, surname);
  if (!more.empty()) {
    notice_box(more);
    return false;
  }
  // The code becomes part of a file name: only a code of digits is taken.
  if (!all_digits(code)) return false;
  const std::string file = person_file_name(code, name, surname);
  if (bytes_on_disk(file) > MAX_FILE_NAME_BYTES) {
    notice_box("Το όνομα και το επώνυμο είναι πολύ μεγάλα για όνομα αρχείου.\nΣυντομεύστε τα για να γίνει η καταχώρηση."_cp);
    return false;
  }
  std::int64_t stored = 0;
  const Stored state = read_stored_code(stored);
  if (state == Stored::damaged) {
    notice_box("Το αρχείο database.dat είναι κατεστραμμένο.\nΗ νέα επαφή δεν καταχωρήθηκε."_cp);
    return false;
  }
  if (state == Stored::unreadable) {
    unreadable_file_box(program_folder() + CODES_FILE);
    return false;
  }
  std::int64_t given = 0;
  for (char c : code) given = std::min<std::int64_t>(given * 10 + (c - '0'), LAST_CODE + 1);
  if (stored >= LAST_CODE || given > LAST_CODE) {
    notice_box("Δεν έμεινε ελεύθερος κωδικός καταχώρησης.\nΗ νέα επαφή δεν καταχωρήθηκε."_cp);
    return false;
  }
  std::vector<std::string> lines;
  if (!read_index_lines(INDEX_FILE, lines)) return false;

  const std::string path = std::string(PERSON_FOLDER) + file;
  const std::string contents = new_person_file(code, name, surname);
  // Anything at the name, also a file that cannot be read, is another's.
  const bool there = file_name_taken(path);
  if (there) {
    // Only the very file this creation writes, left unlisted by a creation
    // that stopped before the index took it, is taken over.
    std::string existing;
    if (!file_read_all(path, existing, MAX_PERSON_FILE_BYTES) || existing != contents || listed(lines, file)) {
      notice_box("Υπάρχει ήδη αρχείο επαφής με το όνομα "_cp + file + ".\nΗ νέα επαφή δεν καταχωρήθηκε."_cp);
      return false;
    }
  }
  // The code is stored before the file is made: a stop from here on wastes
  // at most this code and never gives it twice.
  if ((state == Stored::missing || given > stored) && !write_code(given)) {
    problem_box("Δεν ήταν δυνατή η εγγραφή του κωδικού στο database.dat.\nΗ νέα επαφή δεν καταχωρήθηκε."_cp);
    return false;
  }
  bool wrote = false;
  if (!there) {
    if (!file_write_atomic(path, contents)) return false;
    wrote = true;
  }

  std::string index;
  bool ok = file_read_all(INDEX_FILE, index, INDEX_BOUNDS.file_bytes);
  if (ok) ok = file_write_atomic(INDEX_FILE, index_with(std::move(index), file));
  if (!ok) {
    if (wrote && !erase_file(path))
      notice_box("Η επαφή δεν καταχωρήθηκε και το αρχείο "_cp + file + " δεν ήταν δυνατό να διαγραφεί."_cp);
    return false;
  }
  created_last = file;
  stored_by_creation = static_cast<std::int32_t>(given);
  return true;
}

std::string last_created_person_file() { return created_last; }

bool index_line_names(std::string_view line, std::string_view file) {
  if (line == file) return true;
  if (!same_text(line, file)) return false;
  const std::string folder = program_folder() + PERSON_FOLDER;
  const std::string of_line = folder + std::string(line), of_file = folder + std::string(file);
  // Opening the line opens the file it finds on disk, exactly as spelled
  // when there is one, else the one found without regard to case: the
  // line names the person when that is the person's file.
  if (file_is_file(of_file)) return file_is_file(of_line) && file_actual_name(of_line) == file_actual_name(of_file);
  // The person's file is gone: a line that opens no file either was
  // written for it where names are found without regard to case.
  return !file_is_file(of_line);
}

namespace {

bool write_scratch(const std::string& path, std::string_view bytes) {
  FileHandle f = file_open_write(path, LinkAtName::replace);
  if (!f) return false;
  const bool wrote = file_write(f, bytes);
  return file_close(f) && wrote;
}

}  // namespace

bool delete_person(std::string_view file) {
  if (!is_person_file_name(file)) return false;
  const std::string folder = program_folder();
  const std::string index_path = folder + INDEX_FILE;
  std::vector<std::string> lines;
  if (!read_index_lines(index_path, lines)) {
    unreadable_file_box(index_path);
    return false;
  }
  // The person's file waits in the delete's folder, under its own name,
  // until the index without its line is in place: a kill at any step
  // leaves, for the next start, the file and its line (put back then) or
  // neither. A delete that cannot use that folder changes nothing.
  WaitingFolder waiting;
  if (const OwnFolderState state = waiting.open(true); state != OwnFolderState::usable) {
    problem_box("Η επαφή δεν διαγράφηκε.\n"_cp + waiting_folder_trouble(state) +
                "\nΑφαιρέστε ή διορθώστε το Database\\.deleting και δοκιμάστε ξανά."_cp);
    return false;
  }
  const std::string copy_path = folder + INDEX_COPY;
  // The copy is the program's own scratch file: a link at its name goes.
  // It is written in place and not synced: nothing reads it after this
  // delete (the index is put in place from it by a copy that is synced,
  // and the start after a cut run removes it), so a copy cut off by a kill
  // or a power cut loses nothing.
  if (!write_scratch(copy_path, index_without(lines, file))) {
    own_folder_remove_if_empty(waiting.handle);
    return false;
  }
  const std::string leaf = own_folder_name_beside(waiting.handle, file);
  const NameKind home = leaf.empty() ? NameKind::none : own_folder_entry_beside(waiting.handle, leaf);
  bool moved = false;
  if (home == NameKind::file || home == NameKind::link) {
    // A copy of that name that waits already is not the person at home
    // (a cut delete's older copy): it goes first.
    const bool set_aside = (own_folder_entry(waiting.handle, leaf) == NameKind::none ||
                            own_folder_remove(waiting.handle, leaf)) &&
                           own_folder_take_in(waiting.handle, leaf);
    if (!set_aside) {
      problem_box("Η επαφή δεν διαγράφηκε: το αρχείο "_cp + std::string(file) +
                  " δεν ήταν δυνατό να μεταφερθεί στο φάκελο Database\\.deleting."_cp);
      own_folder_remove_if_empty(waiting.handle);
      return false;
    }
    moved = true;
  }
  if (!copy_file(copy_path, index_path)) {
    if (moved) own_folder_give_back(waiting.handle, leaf);
    own_folder_remove_if_empty(waiting.handle);
    return false;
  }
  // What waits goes: the person's file, or the copy a cut delete left of
  // a person whose file was not at home. A file that cannot be erased
  // waits there, unlisted, for the next start, never at its name.
  if (!leaf.empty()) own_folder_remove(waiting.handle, leaf);
  own_folder_remove_if_empty(waiting.handle);
  return true;
}

void person_index_reset() {
  created_last.clear();
  waiting_folder_told = false;
  cut = CutWork();
  stored_by_creation = 0;
}

void release_person_index() {
  std::string().swap(created_last);
  stored_by_creation = 0;
}
