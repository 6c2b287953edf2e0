// The name-day table, its file "namedays.dat", the month-file converter, and
// the texts of today's celebrants and of the movable feasts.
#include "contacts/namedays.h"

#include <cstdint>
#include <string>

#include "contacts/calendar.h"
#include "contacts/fields.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

// [month 1..12][day 1..31]; row and column 0 stay unused.
NAMEDAY table[13][32];
const NAMEDAY kCleared;

const char* const kMonthFiles[12] = {"january.txt", "february.txt", "march.txt",     "april.txt",
                                     "may.txt",     "june.txt",     "july.txt",      "august.txt",
                                     "september.txt", "october.txt", "november.txt", "december.txt"};

// The name-day files hold a line or five per day of the year (the shipped
// "namedays.dat" takes 23 KB); four megabytes leave room for long lists of
// names. A longer file, or a longer line than the file module's bound, is
// read up to there.
constexpr TextBounds kNameDayBounds{TEXT_LINE_BYTES, std::int64_t(4) << 20};

bool valid_day(int day, int month) { return day >= 1 && day <= 31 && month >= 1 && month <= 12; }

void default_separators() {
  set_field_separator(1, '(');
  set_field_separator(2, ',');
  set_field_separator(3, ',');
  set_field_separator(4, ')');
}

void today(int& day, int& month, int& year) {
  std::uint16_t d = 0, dow = 0, m = 0, y = 0;
  get_date(d, dow, m, y);
  day = d;
  month = m;
  year = y;
}

}  // namespace

void clear_name_days() {
  for (auto& month : table)
    for (NAMEDAY& entry : month) entry = NAMEDAY{};
}

void read_month_name_days(std::string_view file_name, int month) {
  FileHandle file = file_open_read(file_name, kNameDayBounds);
  if (!file) return;
  std::string lines[5];
  for (;;) {
    // A group begins with its day line; the lines after it that the file
    // no longer holds read as empty, so a last group without its unused
    // fifth line still gives its names. A group that ends before its names
    // line has no names to give and is skipped.
    int got = 0;
    while (got < 5 && file_read_line(file, lines[got])) ++got;
    if (got == 0) break;
    for (int i = got; i < 5; ++i) lines[i].clear();
    std::string day_text = trim_spaces(lines[0]);
    std::int32_t day = read_whole_number(day_text);
    if (got >= 4 && valid_day(day, month)) {
      table[month][day].names = lines[3];
      table[month][day].present = true;
    }
  }
  file_close(file);
}

void convert_name_days() {
  for (int m = 1; m <= 12; ++m) read_month_name_days(kMonthFiles[m - 1], m);
  std::string out;
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= 31; ++d)
      if (table[m][d].present)
        out += "day|" + int_to_text(d) + "|" + int_to_text(m) + "|" + table[m][d].names + "| |0|0|0|\r\n";
  file_write_atomic("namedays.dat", out, LinkAtName::replace);
}

void load_name_days() {
  for (int i = 1; i <= 4; ++i) set_field_separator(i, '|');
  if (FileHandle file = file_open_read("namedays.dat", kNameDayBounds)) {
    std::string line;
    while (file_read_line(file, line)) {
      split_fields(line);
      if (!same_text(field_text(1), "DAY")) continue;
      std::int32_t day = field_value(2);
      std::int32_t month = field_value(3);
      if (!valid_day(day, month)) continue;
      NAMEDAY& entry = table[month][day];
      entry.names = field_text(4);
      entry.present = true;
      entry.flag1 = field_value(6) == 1;
      entry.flag2 = field_value(7) == 1;
      entry.flag3 = field_value(8) == 1;
    }
    file_close(file);
  }
  default_separators();
}

const NAMEDAY& name_day_entry(int day, int month) {
  if (!valid_day(day, month)) return kCleared;
  return table[month][day];
}

std::string name_days_of(int day, int month) {
  const NAMEDAY& entry = name_day_entry(day, month);
  if (!entry.present) return "";
  return entry.names + "\n";
}

std::string todays_name_days_text() {
  int day, month, year;
  today(day, month, year);
  const NAMEDAY& entry = name_day_entry(day, month);
  if (!entry.present || !entry.flag3) return "";
  return std::string("Σημερινοί εορτάζοντες : \n"_cp) + entry.names + "\n" + int_to_text(day) + "/" +
         int_to_text(month) + "/" + int_to_text(year);
}

void show_todays_name_days() {
  std::string text = todays_name_days_text();
  if (!text.empty()) message_box("Σημερινοί εορτάζοντες"_cp, text, "OK", "I", "");
}

std::string movable_feasts_text() {
  int day, month, year;
  today(day, month, year);
  std::int32_t easter_day = 0, easter_month = 0;
  easter_date(static_cast<std::uint16_t>(year), 2, easter_day, easter_month);
  if (month > easter_month || (month == easter_month && day > easter_day))
    easter_date(static_cast<std::uint16_t>(year + 1), 2, easter_day, easter_month);
  return std::string("Κινητές εορτές : \n\nΠάσχα : "_cp) + int_to_text(easter_day) + "/" +
         int_to_text(easter_month) + "\n";
}
