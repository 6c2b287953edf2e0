// Greek name days: a table of 12 months by 31 days loaded from
// "namedays.dat", the names of a day, today's celebrants, the date of the
// movable feasts (the Orthodox Easter) and the converter that builds
// "namedays.dat" from twelve month text files.
//
// "namedays.dat", one entry per line (code page 1253, CR LF):
//     day|<day>|<month>|<names>| |<flag1>|<flag2>|<flag3>|
// flag3 makes the start-up announce the day's celebrants.
#pragma once
#include <string>
#include <string_view>

struct NAMEDAY {
  std::string names;   // the day's celebrating names, as one text
  std::string extra;   // nothing fills or reads it
  bool flag1 = false;  // read, not used
  bool flag2 = false;  // read, not used
  bool flag3 = false;  // the start-up announces the day's celebrants
  bool present = false;
};

// Clears all 12 x 31 entries.
void clear_name_days();
// Adds the five-line groups of a month text file (day, two unused lines,
// the names, one unused line) to the month. A missing file adds nothing; a
// group whose day is not a number or not 1..31, or that the end of the file
// cuts short, is skipped.
void read_month_name_days(std::string_view file_name, int month);
// Reads "january.txt" .. "december.txt" into the table and rewrites
// "namedays.dat" (all flags 0) from it.
void convert_name_days();
// Reads "namedays.dat" into the table; a missing file leaves it as it is.
// Here and in the month files lines end in CR LF, LF or CR, and a line past
// 64 KiB or a file past 4 MiB ends the reading there.
// The field splitter's separators are "(" "," "," ")" again afterwards.
void load_name_days();
// The entry's names followed by a line feed when the entry is present,
// otherwise ''.
std::string name_days_of(int day, int month);
// The entry of a day 1..31 of a month 1..12 (a cleared entry for any other).
const NAMEDAY& name_day_entry(int day, int month);
// "Σημερινοί εορτάζοντες : \n" + names + "\n" + d/m/y when today's entry is
// present and flagged for it, otherwise ''.
std::string todays_name_days_text();
// A box of today's celebrants when todays_name_days_text is not empty.
void show_todays_name_days();
// "Κινητές εορτές : \n\nΠάσχα : d/m\n": the date of the Orthodox Easter of
// this year, or of the next once this year's has passed.
std::string movable_feasts_text();
