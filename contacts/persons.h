// The current person and the person file.
//
// The program holds one person in memory at a time: the current person, one
// PERSONDATA record kept by this module. A person is stored in its own file
// in the folder "Database" (code page 1253, CR LF lines, one KEY(value) line
// per field); this module reads and writes that file, tells whether the
// current person matches a search query, moves the record in and out of the
// Open Person window, and keeps the custom field categories (up to 20 extra
// fields whose names are the same for every person).
//
// A person file, in the order the writer emits it:
//   CODE(..) NAME(..) SURNAME(..) AREA(..) AREACODE(..) COUNTRY(..)
//   TELEPHONE(..) PROFESSION(..) CELLPHONE(..) ADDRESS(..) EMOTICON(..)
//   OTHER(..) EMAIL(..) PICTUREFILE(..) COMMENTFILE(..)   (empty ones left out)
//   CUSTOM(i|value)                                      (i = 1..20, rising)
//   BIRTH(day|month|year)                                (always)
//   the lines the record does not hold, as they stood     (a key it does not
//                                                        know, CUSTOM past 20)
// Keys are read in any ASCII case; a key that occurs twice takes the later
// line; an empty line, or one of blanks (spaces and tabs) alone, is
// skipped and never written back. "(" ")" and "|" cannot stand in a
// value, so the writer refuses values holding them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr int MAX_CUSTOM_FIELDS = 20;
// The longest value the writer accepts: its line stays within the field
// splitter's 1024 characters.
constexpr std::size_t MAX_PERSON_VALUE = 1000;
// The largest person file the reader takes: 36 lines of at most 1024 bytes
// are what the writer can give, so a megabyte leaves room for the lines of
// any other writer. A longer file, or a line longer than the file module's
// line bound, is read up to there, as a file cut off there is; save_person
// never writes one.
constexpr std::int64_t MAX_PERSON_FILE_BYTES = std::int64_t(1) << 20;

struct PERSONDATA {
  std::string CODE;
  std::string NAME;
  std::string SURNAME;
  std::string ADDRESS;
  std::string AREA;
  std::string PROFESSION;
  std::string COUNTRY;
  std::string AREACODE;  // the postal code
  std::string TELEPHONE;
  std::string CELLPHONE;
  std::string EMOTICON;
  std::string EMAIL;
  std::string OTHER;  // comments
  std::string PERSONFILE;  // the file's name inside "Database"; not stored in it
  std::string PICTUREFILE;
  std::string COMMENTFILE;
  // Day, month, year, and a fourth element that stays 0.
  std::int32_t BIRTH[4] = {0, 0, 0, 0};
  // CUSTOM[0][i - 1]: the name of category i; CUSTOM[1][i - 1]: this
  // person's value of category i.
  std::string CUSTOM[2][MAX_CUSTOM_FIELDS];
};

// A search query: every text empty matches anything. custom[j - 1] belongs
// to category j.
struct PERSONQUERY {
  std::string code, name, surname;
  std::string day, month, year;
  std::string area, telephone, profession;
  std::string custom[MAX_CUSTOM_FIELDS];
};

// What save_person did.
enum class PersonSave {
  written,  // the file holds the record
  refused,  // a value would break the file, or the file would pass what
            // the reader takes; nothing was written
  failed,   // no person file is current, or the file could not be written
};

// ---------------------------------------------------------------- the record
// Module start and end: the record empty (texts '', numbers 0), and its
// texts released.
void init_person_record();
void final_person_record();

// The current record. The Open Person window edits it in place through
// read_person_from_window; tests and the search read it.
PERSONDATA& current_person();
// PERSONFILE of the current person ('' when none is loaded).
std::string current_person_file();

// Empties the person: every text '' (PERSONFILE included), BIRTH 0, the 20
// custom values ''. The category names and their count stay.
void clear_person();

// The field of a number: 1 CODE, 2 NAME, 3 SURNAME, 4 ADDRESS, 5 AREA,
// 6 PROFESSION, 7 COUNTRY, 8 AREACODE, 0 and 9 PERSONFILE; others ''.
std::string person_field(int number);

// ---------------------------------------------------------------- custom categories
// The count in use, 0..20 (below 0 is 0, above 20 is 20).
void set_custom_field_count(int count);
int custom_field_count();
// The name of category i; i above 20 counts as 20, below 1 as 1.
void set_custom_category(int i, std::string_view name);
std::string custom_category(int i);

// ---------------------------------------------------------------- the person file
// True when the name can only name a person file of the folder "Database":
// not empty, not "." or "..", no "/" or "\" and no zero byte, and not one
// of the index files "map.map" and "map2.map".
bool is_person_file_name(std::string_view name);

// Reads "Database\" + file name into the record, after clear_person. A file
// that cannot be opened (missing, a folder, the empty name, a name that is
// not one file name of the folder) leaves the record empty with PERSONFILE
// ''; no message. The field splitter's separators 2 and 3 are "|" while the
// file is read and "," again afterwards.
void load_person(std::string_view file_name);

// Writes the record to "Database\" + file name, through a temporary file
// renamed over the old one, so an interrupted save leaves the old file
// whole. A save over the file the record was read from writes back the
// lines the record does not hold, and is refused (failed, the notice names
// the file) when that file was read only in part. Every non-empty custom
// value 1..20 is written (a category beyond the count in use keeps its
// value). A save whose file the reader would take only in part (longer
// than MAX_PERSON_FILE_BYTES, or a line longer than the line bound) is
// refused before anything is written. On written, PERSONFILE becomes the
// file name; otherwise the record and the file are unchanged and
// person_save_notice tells why. No message is shown here.
PersonSave save_person(std::string_view file_name);
// The Greek notice for the last save that was not written ('' after one
// that was): the characters or the length refused, the bound the file
// would pass, or the file that could not be written.
std::string person_save_notice();
// The notice save_person would give for the current record's values, ''
// when they can all be written.
std::string person_values_problem();
// What the reader of person files would take of these bytes: all of them,
// or only a part because the bytes are more than MAX_PERSON_FILE_BYTES or
// a line (ended by CR, LF or CR LF) is longer than the line bound.
enum class PersonBytes { read_whole, past_file_bound, past_line_bound };
PersonBytes person_bytes_read(std::string_view bytes);

// True when the current person passes every test of the query: code, name,
// surname, area and profession sound alike the field; day, month and year
// sound alike the decimal text of the birth date's parts; the telephone
// sounds alike TELEPHONE or CELLPHONE; each custom query j (1..count in
// use) sounds alike one of the comma-divided items of custom value j. Whole
// fields are compared, never a part of one.
bool person_matches(const PERSONQUERY& query);

// ---------------------------------------------------------------- the Open Person window
// Puts the record into the window's objects ("code" "name" "surname"
// "address" "area" "profession" "country" "areacode" "telephone"
// "cellphone" "email" "other", "imerominia_d" "_m" "_y", and "cust(" + i
// for i = 1..count in use).
void show_person_in_window();
// Takes the record back from the same objects: day, month and year as
// whole numbers (0 when not one). EMOTICON, PERSONFILE, PICTUREFILE,
// COMMENTFILE, the custom values beyond the count in use and the category
// names keep what they held.
void read_person_from_window();
