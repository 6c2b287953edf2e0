// make_namedays: builds the shipped "namedays.dat" from the name-day facts
// (recurring_namedays.json, principal_names.json) of a source folder.
//
//   make_namedays SOURCE_FOLDER [OUTPUT]      (default OUTPUT: data/namedays.dat)
//
// One line per day that has names, in calendar order, in code page 1253
// with CR LF:  day|<day>|<month>|<names>| |0|0|<flag3>|
// The names of a day: the principal names of principal_names.json first,
// then the first name of each of the day's groups (larger groups before
// smaller ones), then the other names of the groups in the same order; each
// name once. The list is cut at a whole name so that the holidays window's
// line of the day (the names and a blank, drawn from x 50 in the program's
// font at its largest, 17, for today) ends by x 590 of the 640-pixel
// window. flag3 is 1 on the days that principal_names.json announces.
//
// Feasts whose date moves with Easter (relative_to_easter.json) have no
// fixed day and cannot be held by this table; they are left out.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "contacts/calendar.h"
#include "host/cp1253.h"
#include "platform/kavrounit.h"

namespace {

// ---------------------------------------------------------------- a small JSON reader

struct Json {
  enum Kind { NUL, BOOL, NUMBER, STRING, ARRAY, OBJECT } kind = NUL;
  bool boolean = false;
  double number = 0;
  std::string text;  // UTF-8
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  const Json* member(const std::string& key) const {
    for (const auto& m : members)
      if (m.first == key) return &m.second;
    return nullptr;
  }
};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "make_namedays: %s\n", what.c_str());
  std::exit(1);
}

struct Parser {
  const std::string& s;
  size_t i = 0;

  void blanks() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
  }
  char peek() {
    blanks();
    if (i >= s.size()) fail("unexpected end of JSON");
    return s[i];
  }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected '") + c + "' at byte " + std::to_string(i));
    ++i;
  }
  static void put_utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }
  std::string string_value() {
    expect('"');
    std::string out;
    while (i < s.size() && s[i] != '"') {
      char c = s[i++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i >= s.size()) break;
      char e = s[i++];
      switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          if (i + 4 > s.size()) fail("short \\u escape");
          put_utf8(out, unsigned(std::stoul(s.substr(i, 4), nullptr, 16)));
          i += 4;
          break;
        }
        default: out += e;  // \" \\ \/
      }
    }
    if (i >= s.size()) fail("unterminated string");
    ++i;
    return out;
  }
  Json value() {
    Json v;
    char c = peek();
    if (c == '{') {
      v.kind = Json::OBJECT;
      ++i;
      if (peek() == '}') return ++i, v;
      for (;;) {
        std::string key = string_value();
        expect(':');
        v.members.emplace_back(key, value());
        if (peek() == ',') { ++i; continue; }
        expect('}');
        return v;
      }
    }
    if (c == '[') {
      v.kind = Json::ARRAY;
      ++i;
      if (peek() == ']') return ++i, v;
      for (;;) {
        v.items.push_back(value());
        if (peek() == ',') { ++i; continue; }
        expect(']');
        return v;
      }
    }
    if (c == '"') {
      v.kind = Json::STRING;
      v.text = string_value();
      return v;
    }
    if (s.compare(i, 4, "true") == 0) return i += 4, v.kind = Json::BOOL, v.boolean = true, v;
    if (s.compare(i, 5, "false") == 0) return i += 5, v.kind = Json::BOOL, v;
    if (s.compare(i, 4, "null") == 0) return i += 4, v;
    size_t used = 0;
    v.kind = Json::NUMBER;
    v.number = std::stod(s.substr(i, 32), &used);
    i += used;
    return v;
  }
};

Json read_json(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) fail("cannot read " + path);
  std::ostringstream b;
  b << f.rdbuf();
  std::string text = b.str();
  Parser p{text};
  return p.value();
}

// ---------------------------------------------------------------- the names

// Spellings of the source mended: a capital that lost its tonos, a lower
// case letter without its accent, and one Latin "o" among Greek letters.
const std::map<std::string, std::string> kSpelling = {
    {"Αγγελος", "Άγγελος"},   {"Αντζελα", "Άντζελα"},     {"Ατζελα", "Άτζελα"},     {"Αντζυ", "Άντζυ"},
    {"Αλκης", "Άλκης"},       {"Αλτσος", "Άλτσος"},       {"Εμυ", "Έμυ"},           {"Εμιλυ", "Έμιλυ"},
    {"Εμμα", "Έμμα"},         {"Ανθια", "Άνθια"},         {"Ανθεια", "Άνθεια"},     {"Ανθιμος", "Άνθιμος"},
    {"Ανθιμη", "Ανθίμη"},     {"Αννα", "Άννα"},           {"Αρης", "Άρης"},         {"Αρτεμις", "Άρτεμις"},
    {"Αβα", "Άβα"},           {"Αστρης", "Άστρης"},       {"Γερoντιος", "Γερόντιος"}, {"Δεσποινα", "Δέσποινα"},
    {"Αντα", "Άντα"},         {"Εντυ", "Έντυ"},           {"Εντουαρντ", "Έντουαρντ"}, {"Ελενα", "Έλενα"},
    {"Ελενος", "Έλενος"},     {"Ελλη", "Έλλη"},           {"Αμυ", "Άμυ"},           {"Ερασμος", "Έρασμος"},
    {"Εραστος", "Έραστος"},   {"Ερση", "Έρση"},           {"Ερως", "Έρως"},         {"Ερωτας", "Έρωτας"},
    {"Εσπερος", "Έσπερος"},   {"Εμμυ", "Έμμυ"},           {"Εφη", "Έφη"},           {"Ελντα", "Έλντα"},
    {"Ηρων", "Ήρων"},         {"Ιακχος", "Ίακχος"},       {"Ιακχη", "Ιάκχη"},       {"Ιρις", "Ίρις"},
    {"Ιριδα", "Ίριδα"},       {"Ιων", "Ίων"},             {"Ελση", "Έλση"},         {"Ελσα", "Έλσα"},
    {"Κασσια", "Κασσία"},     {"Κασια", "Κασία"},         {"Πατριτσα", "Πατρίτσα"}, {"Ια", "Ία"},
    {"Μαρια", "Μαρία"},       {"Μιχαηλ", "Μιχαήλ"},       {"Ρωμανος", "Ρωμανός"},   {"Νικολετα", "Νικολέτα"},
    {"Ολγα", "Όλγα"},         {"Ολια", "Όλια"},           {"Ομηρος", "Όμηρος"},     {"Οσιος", "Όσιος"},
    {"Ροζαλια", "Ροζαλία"},   {"Υπατος", "Ύπατος"},
};

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// A name of the source as the file holds it: mended, in code page 1253.
std::string file_name_text(const std::string& utf8, const std::string& date) {
  std::string name = trimmed(utf8);
  if (auto it = kSpelling.find(name); it != kSpelling.end()) name = it->second;
  for (unsigned char c : name)
    if (c < 0x80 && c != ' ' && c != '-' && c != '\'')
      fail("a name of " + date + " holds a character that is no Greek letter: " + name);
  std::string cp = host::utf8_to_cp1253(name);
  if (host::cp1253_to_utf8(cp) != name) fail("a name of " + date + " is not in code page 1253: " + name);
  return cp;
}

// "dd/mm" as day and month; the day must exist in the month (29 February
// in a leap year).
std::pair<int, int> day_and_month(const std::string& date) {
  int d = 0, m = 0;
  char tail;
  if (std::sscanf(date.c_str(), "%d/%d%c", &d, &m, &tail) != 2 || m < 1 || m > 12 || d < 1 ||
      d > days_in_month(m, 2000))
    fail("not a day of the year: " + date);
  return {d, m};
}

struct Day {
  std::vector<std::string> principal;
  std::vector<std::vector<std::string>> groups;
  bool announce = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_namedays SOURCE_FOLDER [OUTPUT]\n");
    return 2;
  }
  std::string source = argv[1];
  std::string output = argc > 2 ? argv[2] : "data/namedays.dat";

  Json recurring = read_json(source + "/recurring_namedays.json");
  Json principal = read_json(source + "/principal_names.json");
  const Json* groups = recurring.member("data");
  const Json* add = principal.member("add");
  const Json* announce = principal.member("announce");
  if (!groups || !add || !announce) fail("the source files lack \"data\", \"add\" or \"announce\"");

  std::map<std::pair<int, int>, Day> days;  // (month, day)
  auto at = [&](const std::string& date) -> Day& {
    auto [d, m] = day_and_month(date);
    return days[{m, d}];
  };
  for (const Json& a : add->items) {
    const Json* date = a.member("date");
    const Json* names = a.member("names");
    if (!date || !names) fail("an \"add\" entry without date or names");
    Day& day = at(date->text);
    for (const Json& n : names->items) day.principal.push_back(file_name_text(n.text, date->text));
  }
  for (const Json& g : groups->items) {
    const Json* date = g.member("date");
    const Json* names = g.member("names");
    if (!date || !names) fail("a group without date or names");
    std::vector<std::string> group;
    for (const Json& n : names->items) group.push_back(file_name_text(n.text, date->text));
    if (group.empty()) continue;
    at(date->text).groups.push_back(group);
  }
  for (const Json& a : announce->items) at(a.text).announce = true;

  // The line is measured as the holidays window draws it.
  setenv("TELDRUM_BACKEND", "headless", 1);
  open_graphics_window("make_namedays", 640, 480, 0);
  set_font("arial", "greek", 17, 0, 0, 0);
  const int room = window_width() - 50 - 50;

  std::string out;
  int lines = 0, cut = 0;
  for (auto& [key, day] : days) {
    auto [month, d] = key;
    std::stable_sort(day.groups.begin(), day.groups.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::vector<std::string> order = day.principal;
    for (const auto& g : day.groups) order.push_back(g.front());
    for (const auto& g : day.groups) order.insert(order.end(), g.begin() + 1, g.end());
    std::set<std::string> seen;
    std::string names;
    size_t taken = 0, distinct = 0;
    bool full = false;
    for (const std::string& n : order) {
      if (!seen.insert(n).second) continue;
      ++distinct;
      if (full) continue;
      std::string longer = names.empty() ? n : names + ", " + n;
      if (text_width(longer + " ") > room) {
        if (names.empty()) fail("a single name does not fit the line: " + host::cp1253_to_utf8(n));
        full = true;
        continue;
      }
      names = longer;
      ++taken;
    }
    if (names.empty()) continue;
    if (taken < distinct) ++cut;
    out += "day|" + std::to_string(d) + "|" + std::to_string(month) + "|" + names + "| |0|0|" +
           (day.announce ? "1" : "0") + "|\r\n";
    ++lines;
  }
  for (const auto& [key, day] : days)
    if (day.announce && day.principal.empty() && day.groups.empty())
      fail("an announced day has no names: " + std::to_string(key.second) + "/" + std::to_string(key.first));

  std::ofstream f(output, std::ios::binary);
  f << out;
  if (!f.flush()) fail("cannot write " + output);
  std::printf("make_namedays: %d days written to %s (%d cut to fit the line)\n", lines, output.c_str(), cut);
  return 0;
}
