// The current person, the person file and the custom field categories. One
// module state: the record, the category count and the last save's notice.
#include "contacts/persons.h"

#include <charconv>

#include "contacts/fields.h"
#include "gui/objects.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

PERSONDATA record;
int category_count = 0;
std::string save_notice;
// The lines of the current person's file that the record does not hold (a
// key it does not know, a custom field past the 20), CR LF each, as they
// stood: a save writes them back after the fields it knows.
std::string kept_lines;
// The current person's file was read only in part (a line or the file
// longer than the reader takes): it is never saved over.
bool read_in_part = false;

// Scratch texts reused from one call to the next, so that reading and
// testing persons one after another does not allocate per person.
std::string path_buffer;
std::string line_buffer;
std::string write_buffer;

// The text fields of the file in the writer's order, with their keys.
struct TextKey {
  const char* key;
  std::size_t length;
  std::string PERSONDATA::*field;
};

#define TEXT_KEY(NAME) {#NAME, sizeof(#NAME) - 1, &PERSONDATA::NAME}
const TextKey TEXT_KEYS[] = {
    TEXT_KEY(CODE),      TEXT_KEY(NAME),       TEXT_KEY(SURNAME),   TEXT_KEY(AREA),        TEXT_KEY(AREACODE),
    TEXT_KEY(COUNTRY),   TEXT_KEY(TELEPHONE),  TEXT_KEY(PROFESSION), TEXT_KEY(CELLPHONE),  TEXT_KEY(ADDRESS),
    TEXT_KEY(EMOTICON),  TEXT_KEY(OTHER),      TEXT_KEY(EMAIL),     TEXT_KEY(PICTUREFILE), TEXT_KEY(COMMENTFILE),
};
#undef TEXT_KEY

// The Open Person window's objects of the text fields, in the table's order.
struct WindowObject {
  const char* name;
  std::string PERSONDATA::*field;
};
const WindowObject WINDOW_OBJECTS[] = {
    {"code", &PERSONDATA::CODE},           {"name", &PERSONDATA::NAME},
    {"surname", &PERSONDATA::SURNAME},     {"address", &PERSONDATA::ADDRESS},
    {"area", &PERSONDATA::AREA},           {"profession", &PERSONDATA::PROFESSION},
    {"country", &PERSONDATA::COUNTRY},     {"areacode", &PERSONDATA::AREACODE},
    {"telephone", &PERSONDATA::TELEPHONE}, {"cellphone", &PERSONDATA::CELLPHONE},
    {"email", &PERSONDATA::EMAIL},         {"other", &PERSONDATA::OTHER},
};
const char* const BIRTH_OBJECTS[3] = {"imerominia_d", "imerominia_m", "imerominia_y"};

// Equal length and equal after ASCII upper-casing (the key test of the reader).
bool same_key(std::string_view a, const char* key, std::size_t length) {
  if (a.size() != length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    char c = a[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != key[i]) return false;
  }
  return true;
}

// An empty line, or one of spaces and tabs alone: a hand-edited file's
// spacing, which holds nothing to keep.
bool blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

int clamp_category(int i) { return i < 1 ? 1 : (i > MAX_CUSTOM_FIELDS ? MAX_CUSTOM_FIELDS : i); }

void set_path(std::string_view file_name) {
  path_buffer.assign("Database\\");
  path_buffer.append(file_name);
}

// The decimal text of a number in a caller's buffer.
std::string_view decimal(std::int32_t value, char (&buffer)[16]) {
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string_view(buffer, r.ptr - buffer);
}

bool query_passes(std::string_view query, std::string_view field) {
  return query.empty() || sounds_alike(query, field);
}

// What a value holds that the file cannot keep.
struct Problems {
  bool open_paren = false, close_paren = false, bar = false, comma = false;
  bool control = false, too_long = false;
  bool any() const { return open_paren || close_paren || bar || comma || control || too_long; }
};

void check_value(const std::string& value, bool is_name, Problems& p) {
  if (value.size() > MAX_PERSON_VALUE) p.too_long = true;
  for (char c : value) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 32) p.control = true;
    else if (c == '(') p.open_paren = true;
    else if (c == ')') p.close_paren = true;
    else if (c == '|') p.bar = true;
    else if (c == ',' && is_name) p.comma = true;
  }
}

// The notice of a save refused because the reader would take the file
// only in part.
std::string past_bound_notice(PersonBytes read, const std::string& path) {
  std::string out = "Με την αποθήκευση, "_cp;
  if (read == PersonBytes::past_file_bound)
    out += "το αρχείο "_cp + path + " θα ξεπερνούσε τα "_cp + std::to_string(MAX_PERSON_FILE_BYTES) +
           " bytes που διαβάζει το πρόγραμμα και δεν θα διαβαζόταν πια ολόκληρο."_cp;
  else
    out += "μια γραμμή του αρχείου "_cp + path + " θα ξεπερνούσε τα "_cp + std::to_string(TEXT_LINE_BYTES) +
           " bytes που διαβάζει το πρόγραμμα σε μια γραμμή, και το αρχείο δεν θα διαβαζόταν πια ολόκληρο."_cp;
  out += "\nΗ αποθήκευση δεν έγινε και το αρχείο έμεινε όπως ήταν. "
         "Συντομέψτε τα στοιχεία της επαφής (ή, σε έναν επεξεργαστή κειμένου, τις γραμμές του αρχείου που δεν "
         "είναι στοιχεία της) για να γίνει η αποθήκευση."_cp;
  return out;
}

std::string problems_notice(const Problems& p) {
  std::string out;
  if (p.open_paren || p.close_paren || p.bar) {
    out += "Απαγορεύεται η χρήση των χαρακτήρων"_cp;
    if (p.open_paren) out += " (";
    if (p.close_paren) out += " )";
    if (p.bar) out += " |";
    out += " στα στοιχεία της επαφής."_cp;
  }
  if (p.comma) {
    if (!out.empty()) out += '\n';
    out += "Απαγορεύεται η χρήση του χαρακτήρα , στο όνομα και το επώνυμο."_cp;
  }
  if (p.control) {
    if (!out.empty()) out += '\n';
    out += "Τα στοιχεία της επαφής δεν μπορούν να περιέχουν αλλαγή γραμμής ή στηλοθέτη."_cp;
  }
  if (p.too_long) {
    if (!out.empty()) out += '\n';
    out += "Ένα στοιχείο της επαφής ξεπερνά τους 1000 χαρακτήρες."_cp;
  }
  // The too long value alone is one value to correct.
  const bool one_value = p.too_long && !(p.open_paren || p.close_paren || p.bar || p.comma || p.control);
  out += one_value ? "\nΔιορθώστε το για να γίνει η αποθήκευση."_cp : "\nΔιορθώστε τα για να γίνει η αποθήκευση."_cp;
  return out;
}

}  // namespace

// ---------------------------------------------------------------- the record

void init_person_record() {
  record = PERSONDATA();
  category_count = 0;
  save_notice.clear();
}

void final_person_record() {
  record = PERSONDATA();
  std::string().swap(path_buffer);
  std::string().swap(line_buffer);
  std::string().swap(write_buffer);
  std::string().swap(save_notice);
  std::string().swap(kept_lines);
  read_in_part = false;
}

PERSONDATA& current_person() { return record; }

std::string current_person_file() { return record.PERSONFILE; }

void clear_person() {
  for (const TextKey& k : TEXT_KEYS) (record.*k.field).clear();
  record.PERSONFILE.clear();
  for (std::int32_t& b : record.BIRTH) b = 0;
  for (std::string& v : record.CUSTOM[1]) v.clear();
  kept_lines.clear();
  read_in_part = false;
}

std::string person_field(int number) {
  switch (number) {
    case 0:
    case 9: return record.PERSONFILE;
    case 1: return record.CODE;
    case 2: return record.NAME;
    case 3: return record.SURNAME;
    case 4: return record.ADDRESS;
    case 5: return record.AREA;
    case 6: return record.PROFESSION;
    case 7: return record.COUNTRY;
    case 8: return record.AREACODE;
    default: return std::string();
  }
}

// ---------------------------------------------------------------- custom categories

void set_custom_field_count(int count) {
  category_count = count < 0 ? 0 : (count > MAX_CUSTOM_FIELDS ? MAX_CUSTOM_FIELDS : count);
}

int custom_field_count() { return category_count; }

void set_custom_category(int i, std::string_view name) { record.CUSTOM[0][clamp_category(i) - 1].assign(name); }

std::string custom_category(int i) { return record.CUSTOM[0][clamp_category(i) - 1]; }

// ---------------------------------------------------------------- the person file

bool is_person_file_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  // The index files of the folder are never taken for a person.
  return !same_text(name, "map.map") && !same_text(name, "map2.map");
}

void load_person(std::string_view file_name) {
  clear_person();
  if (!is_person_file_name(file_name)) return;
  set_path(file_name);
  FileHandle file = file_open_read(path_buffer, {TEXT_LINE_BYTES, MAX_PERSON_FILE_BYTES});
  if (!file) return;
  record.PERSONFILE.assign(file_name);
  set_field_separator(2, '|');
  set_field_separator(3, '|');
  while (file_read_line(file, line_buffer)) {
    split_fields(line_buffer);
    std::string_view key = field_view(1);
    bool known = true;
    if (same_key(key, "CUSTOM", 6)) {
      std::int32_t i = field_value(2);
      if (i >= 1 && i <= MAX_CUSTOM_FIELDS) record.CUSTOM[1][i - 1].assign(field_view(3));
      else known = false;
    } else if (same_key(key, "BIRTH", 5)) {
      record.BIRTH[0] = field_value(2);
      record.BIRTH[1] = field_value(3);
      record.BIRTH[2] = field_value(4);
    } else {
      known = false;
      for (const TextKey& k : TEXT_KEYS) {
        if (same_key(key, k.key, k.length)) {
          (record.*k.field).assign(field_view(2));
          known = true;
          break;
        }
      }
    }
    if (!known && !blank(line_buffer)) {
      kept_lines += line_buffer;
      kept_lines += "\r\n";
    }
  }
  read_in_part = file_overlong(file);
  file_close(file);
  set_field_separator(2, ',');
  set_field_separator(3, ',');
}

std::string person_values_problem() {
  Problems p;
  for (const TextKey& k : TEXT_KEYS)
    check_value(record.*k.field, k.field == &PERSONDATA::NAME || k.field == &PERSONDATA::SURNAME, p);
  for (const std::string& v : record.CUSTOM[1]) check_value(v, false, p);
  return p.any() ? problems_notice(p) : std::string();
}

PersonBytes person_bytes_read(std::string_view bytes) {
  if (static_cast<std::int64_t>(bytes.size()) > MAX_PERSON_FILE_BYTES) return PersonBytes::past_file_bound;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    if (end - start > TEXT_LINE_BYTES) return PersonBytes::past_line_bound;
    start = end + 1;
    if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return PersonBytes::read_whole;
}

PersonSave save_person(std::string_view file_name) {
  if (!is_person_file_name(file_name)) {
    save_notice = "Δεν έχει ανοιχτεί καμία επαφή για αποθήκευση."_cp;
    return PersonSave::failed;
  }
  set_path(file_name);
  if (read_in_part && same_text(file_name, record.PERSONFILE)) {
    save_notice = "Το αρχείο "_cp + path_buffer +
                  " δεν διαβάστηκε ολόκληρο: μια γραμμή του ή το ίδιο είναι μεγαλύτερο απ' όσο διαβάζει το πρόγραμμα.\nΗ αποθήκευση δεν έγινε, ώστε να μη χαθεί ό,τι δεν διαβάστηκε."_cp;
    return PersonSave::failed;
  }
  std::string problem = person_values_problem();
  if (!problem.empty()) {
    save_notice = problem;
    return PersonSave::refused;
  }
  std::string& out = write_buffer;
  out.clear();
  for (const TextKey& k : TEXT_KEYS) {
    const std::string& value = record.*k.field;
    if (value.empty()) continue;
    out.append(k.key, k.length);
    out += '(';
    out += value;
    out += ")\r\n";
  }
  char digits[16];
  for (int i = 1; i <= MAX_CUSTOM_FIELDS; ++i) {
    const std::string& value = record.CUSTOM[1][i - 1];
    if (value.empty()) continue;
    out += "CUSTOM(";
    out += decimal(i, digits);
    out += '|';
    out += value;
    out += ")\r\n";
  }
  out += "BIRTH(";
  out += decimal(record.BIRTH[0], digits);
  out += '|';
  out += decimal(record.BIRTH[1], digits);
  out += '|';
  out += decimal(record.BIRTH[2], digits);
  out += ")\r\n";
  // What the record does not hold, as it stood.
  if (same_text(file_name, record.PERSONFILE)) out += kept_lines;
  // Never a file that the next load would read only in part (and that no
  // save could then write over).
  const PersonBytes read = person_bytes_read(out);
  if (read != PersonBytes::read_whole) {
    save_notice = past_bound_notice(read, path_buffer);
    return PersonSave::refused;
  }
  if (!file_write_atomic(path_buffer, out)) {
    save_notice = "Δεν ήταν δυνατή η αποθήκευση του "_cp + path_buffer;
    return PersonSave::failed;
  }
  // The lines kept belong to the file they were read from.
  if (!same_text(file_name, record.PERSONFILE)) {
    kept_lines.clear();
    read_in_part = false;
  }
  record.PERSONFILE.assign(file_name);
  save_notice.clear();
  return PersonSave::written;
}

std::string person_save_notice() { return save_notice; }

bool person_matches(const PERSONQUERY& q) {
  const PERSONDATA& r = record;
  if (!query_passes(q.code, r.CODE) || !query_passes(q.name, r.NAME) || !query_passes(q.surname, r.SURNAME))
    return false;
  char digits[16];
  if (!query_passes(q.day, decimal(r.BIRTH[0], digits))) return false;
  if (!query_passes(q.month, decimal(r.BIRTH[1], digits))) return false;
  if (!query_passes(q.year, decimal(r.BIRTH[2], digits))) return false;
  if (!query_passes(q.area, r.AREA)) return false;
  if (!q.telephone.empty() && !sounds_alike(q.telephone, r.TELEPHONE) && !sounds_alike(q.telephone, r.CELLPHONE))
    return false;
  if (!query_passes(q.profession, r.PROFESSION)) return false;
  for (int j = 1; j <= category_count; ++j) {
    const std::string& query = q.custom[j - 1];
    if (query.empty()) continue;
    const std::string& value = r.CUSTOM[1][j - 1];
    if (value.empty()) return false;
    int fields = split_fields(value);
    if (fields > MAX_FIELDS) fields = MAX_FIELDS;
    bool found = false;
    for (int k = 1; k <= fields && !found; ++k) found = sounds_alike(field_view(k), query);
    if (!found) return false;
  }
  return true;
}

// ---------------------------------------------------------------- the Open Person window

namespace {

std::string custom_object_name(int i) { return "cust(" + std::to_string(i); }

}  // namespace

void show_person_in_window() {
  for (const WindowObject& o : WINDOW_OBJECTS) set_object_property(o.name, "VALUE", record.*o.field, 0);
  for (int k = 0; k < 3; ++k) set_object_property(BIRTH_OBJECTS[k], "VALUE", int_to_text(record.BIRTH[k]), 0);
  for (int i = 1; i <= category_count; ++i)
    set_object_property(custom_object_name(i), "VALUE", record.CUSTOM[1][i - 1], 0);
}

// A field is taken only from an object the window has: a category that the
// form left off keeps its value.
void read_person_from_window() {
  for (const WindowObject& o : WINDOW_OBJECTS)
    if (find_object(o.name) > 0) record.*o.field = object_value(o.name);
  for (int k = 0; k < 3; ++k)
    if (find_object(BIRTH_OBJECTS[k]) > 0) record.BIRTH[k] = read_whole_number(object_value(BIRTH_OBJECTS[k]));
  for (int i = 1; i <= category_count; ++i) {
    std::string name = custom_object_name(i);
    if (find_object(name) > 0) record.CUSTOM[1][i - 1] = object_value(name);
  }
}
