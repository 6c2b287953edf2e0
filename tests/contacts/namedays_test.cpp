// The name-day table: the loader's cases, the separators it puts back, the
// day's names, today's celebrants box, the movable feasts on the virtual
// clock and the month-file converter.
#include <functional>
#include <string>
#include <vector>

#include "backup_fixture.h"
#include "contacts/fields.h"
#include "contacts/namedays.h"
#include "host/cp1253.h"
#include "platform/files.h"
#include "tests/platform/line_ends.h"

namespace backup_test {
namespace {

// Turns a UTF-8 literal into code page 1253 bytes, the encoding that the name-day files and the
// table hold, so every comparison below is byte for byte.
std::string cp(const char* utf8) { return host::utf8_to_cp1253(utf8); }

// The name-day table is shared state, so each case starts and ends with it cleared; entries loaded
// by one case are never counted by the next.
class NameDays : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    clear_name_days();
  }
  void TearDown() override {
    clear_name_days();
    ProgramFolderTest::TearDown();
  }
  // Walks days 1 to 31 of all twelve months, impossible dates such as 31/2 included, and counts
  // the entries marked present; a stray entry anywhere raises the count.
  int present_count() {
    int n = 0;
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= 31; ++d) n += name_day_entry(d, m).present;
    return n;
  }
  // The four separators as a line split with them shows them.
  static std::vector<std::string> split_sample() {
    // With the default separators the sample splits at '(', ',', ',' and ')' into a, b, c and d;
    // '|' is not among them, so "e|f" stays one field.
    split_fields("a(b,c,d)e|f");
    std::vector<std::string> out;
    // Fields are numbered from 1; the sixth is read although only five are filled, so it comes
    // back empty.
    for (int i = 1; i <= 6; ++i) out.push_back(field_text(i));
    return out;
  }
};

// A flag counts only when it reads as the number 1: "1 " is not 1, but "01" and "+1" are. Day 0 or
// 32, month 13 or a month that is not a number give no entry. The key "day" matches in any case,
// and a later line for the same day replaces the earlier names and flags.
TEST_F(NameDays, LoaderCases) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;  // UTF-8, written in code page 1253 with CR LF
    bool present;                    // one entry, at day/month, or none at all
    int day, month;
    const char* names;
    bool flag1, flag2, flag3;
  } cases[] = {
      {"flag 3 set", {"day|5|1|Θεοφάνης| |0|0|1|"}, true, 5, 1, "Θεοφάνης", false, false, true},
      {"all flags 0", {"day|5|1|Θεοφάνης| |0|0|0|"}, true, 5, 1, "Θεοφάνης", false, false, false},
      {"a flag \"1 \" is not 1", {"day|6|1|Ιορδάνης| |1 |0|1 |"}, true, 6, 1, "Ιορδάνης", false, false, false},
      {"flags read as numbers", {"day|7|1|Ιωάννης| |01|1|+1|"}, true, 7, 1, "Ιωάννης", true, true, true},
      {"day 32", {"day|32|1|Κανείς| |0|0|1|"}, false, 0, 0, "", false, false, false},
      {"day 0", {"day|0|2|Κανείς| |0|0|1|"}, false, 0, 0, "", false, false, false},
      {"month 13", {"day|1|13|Κανείς| |0|0|1|"}, false, 0, 0, "", false, false, false},
      {"month not a number", {"day|1|ένα|Κανείς| |0|0|1|"}, false, 0, 0, "", false, false, false},
      {"the key in another case", {"DaY|23|4|Γεώργιος| |0|0|1|"}, true, 23, 4, "Γεώργιος", false, false, true},
      {"another key", {"night|23|4|Γεώργιος| |0|0|1|"}, false, 0, 0, "", false, false, false},
      {"a later line replaces names and flags",
       {"day|26|10|Δημήτριος| |0|0|1|", "day|26|10|Δήμητρα| |1|0|0|"}, true, 26, 10, "Δήμητρα", true, false,
       false},
      {"commas and parentheses inside the names",
       {"day|11|1|Θεοδόσιος (ο Κοινοβιάρχης), Θεοδοσία, Θεοδόσης| |0|1|0|"}, true, 11, 1,
       "Θεοδόσιος (ο Κοινοβιάρχης), Θεοδοσία, Θεοδόσης", false, true, false},
      {"empty and short lines", {"", "day", "day|3"}, false, 0, 0, "", false, false, false},
      {"the last day of December", {"day|31|12|Μελάνη| |0|0|0|"}, true, 31, 12, "Μελάνη", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty table, so the expected count of 1 or 0 comes from that case's
    // lines alone.
    clear_name_days();
    std::string file;
    for (const char* l : c.lines) file += cp(l) + "\r\n";
    write_bytes(folder / "namedays.dat", file);
    load_name_days();
    EXPECT_EQ(present_count(), c.present ? 1 : 0);
    if (!c.present) continue;
    const NAMEDAY& e = name_day_entry(c.day, c.month);
    EXPECT_TRUE(e.present);
    EXPECT_EQ(e.names, cp(c.names));
    EXPECT_EQ(e.flag1, c.flag1);
    EXPECT_EQ(e.flag2, c.flag2);
    EXPECT_EQ(e.flag3, c.flag3);
    // Every line carries " " as its fifth field, and extra still reads as empty in every case.
    EXPECT_EQ(e.extra, "");
  }
}

// With no namedays.dat the load adds nothing, and both the lookup and today's text come back
// empty.
TEST_F(NameDays, AMissingFileLeavesTheTableEmpty) {
  load_name_days();
  EXPECT_EQ(present_count(), 0);
  EXPECT_EQ(name_days_of(23, 4), "");
  EXPECT_EQ(todays_name_days_text(), "");
}

// Only a line feed ends each line here, and the last line has no end; both days still load. The
// "\n" after the names comes from name_days_of, not from the file.
TEST_F(NameDays, LinesEndingInLineFeedAloneAndALastLineWithoutEnd) {
  write_bytes(folder / "namedays.dat", cp("day|1|1|Βασίλειος| |0|0|1|\nday|2|1|Σιλβέστρος| |0|0|0|"));
  load_name_days();
  EXPECT_EQ(present_count(), 2);
  EXPECT_EQ(name_days_of(2, 1), cp("Σιλβέστρος\n"));
}

// "namedays.dat" and the month files with any line ends read line by line.
TEST_F(NameDays, EveryLineEndReads) {
  // The empty middle line checks that blank lines are skipped in every style. In the month file
  // each group is five lines: the day, two lines not carried over, the names, and a fifth line.
  for (const line_ends::Style& style : line_ends::styles()) {
    SCOPED_TRACE(style.name);
    clear_name_days();
    write_bytes(folder / "namedays.dat",
                line_ends::joined({cp("day|1|1|Βασίλειος| |0|0|1|"), "", cp("day|2|1|Σιλβέστρος| |0|0|0|")}, style));
    load_name_days();
    EXPECT_EQ(present_count(), 2);
    EXPECT_EQ(name_days_of(1, 1), cp("Βασίλειος\n"));
    EXPECT_TRUE(name_day_entry(1, 1).flag3);
    EXPECT_EQ(name_days_of(2, 1), cp("Σιλβέστρος\n"));

    clear_name_days();
    write_bytes(folder / "march.txt",
                line_ends::joined({"1", "x", "x", cp("Ευδοκία"), "x", "2", "x", "x", cp("Θεόδοτος"), "x"}, style));
    convert_name_days();
    // The month number 3 comes from "march.txt". The written table always uses CR LF, with flags
    // 0, whatever line ends the input had.
    EXPECT_EQ(read_bytes(folder / "namedays.dat"), cp("day|1|3|Ευδοκία| |0|0|0|\r\nday|2|3|Θεόδοτος| |0|0|0|\r\n"));
  }
}

// A line past the file module's line bound, or a file past the name-day
// files' bound of 4 MiB, ends the reading there, as the end of the file.
TEST_F(NameDays, AFileIsReadUpToItsBounds) {
  const std::string first = cp("day|1|1|Βασίλειος| |0|0|1|\r\n");
  const std::string last = cp("day|2|1|Σιλβέστρος| |0|0|0|\r\n");
  const std::string file = (folder / "namedays.dat").string();
  struct Case {
    const char* what;
    std::function<bool()> write;
    int present;
  };
  // The count of 1023-byte zero lines that puts the last day just beyond the 4 MiB bound (4 << 20
  // = 4194304 bytes). The case with one line fewer keeps it inside, so the two cases differ by
  // exactly one filler line.
  const std::int64_t past = line_ends::lines_past(std::int64_t(4) << 20, first.size(), last.size(), 1023);
  const std::vector<Case> cases = {
      {"zero bytes without end after the first day",
       [&] { return line_ends::write_endless(file, first); }, 1},
      {"a line past the line bound before the last day",
       [&] { return line_ends::write_with_zero_lines(file, first, std::int64_t(TEXT_LINE_BYTES) + 1, 1, last); }, 1},
      {"the last day past the file bound",
       [&] { return line_ends::write_with_zero_lines(file, first, 1023, past, last); }, 1},
      {"the last day within the file bound",
       [&] { return line_ends::write_with_zero_lines(file, first, 1023, past - 1, last); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_name_days();
    // Assert rather than expect, since a failed write leaves no file to load.
    ASSERT_TRUE(c.write());
    load_name_days();
    EXPECT_EQ(present_count(), c.present);
    // In every case the first day is read; a bound cuts only what comes after it.
    EXPECT_EQ(name_days_of(1, 1), cp("Βασίλειος\n"));
  }
}

// The separators must be restored both after a load that reads names full of commas and
// parentheses and after a load that finds no file.
TEST_F(NameDays, TheSeparatorsArePutBack) {
  const std::vector<std::string> defaults = {"a", "b", "c", "d", "e|f", ""};
  ASSERT_EQ(split_sample(), defaults);
  write_bytes(folder / "namedays.dat", cp("day|5|1|Θεοφάνης (ο Νέος), Φώτης| |0|0|1|\r\n"));
  load_name_days();
  EXPECT_EQ(split_sample(), defaults);
  // also when the file is missing
  fs::remove(folder / "namedays.dat");
  load_name_days();
  EXPECT_EQ(split_sample(), defaults);
}

// A day's names come back with one line feed appended. A day without an entry, day 0 and month 13
// all give an empty string.
TEST_F(NameDays, TheNamesOfADayEndInALineFeed) {
  write_bytes(folder / "namedays.dat", cp("day|23|4|Γεώργιος, Γεωργία| |0|0|1|\r\n"));
  load_name_days();
  EXPECT_EQ(name_days_of(23, 4), cp("Γεώργιος, Γεωργία\n"));
  EXPECT_EQ(name_days_of(24, 4), "");
  EXPECT_EQ(name_days_of(0, 4), "");
  EXPECT_EQ(name_days_of(23, 13), "");
}

// Only flag3 makes the start-up box. Its text is the heading and " : \n", then the names and "\n",
// then the date as d/m/yyyy without leading zeros, here 5/1/2009.
TEST_F(NameDays, TheStartUpBoxOnAFlaggedDay) {
  write_bytes(folder / "namedays.dat", cp("day|5|1|Θεοφάνης, Φώτης| |0|0|1|\r\nday|6|1|Φώτιος| |0|0|0|\r\n"));
  load_name_days();
  set_today(5, 1, 2009);
  EXPECT_EQ(todays_name_days_text(), cp("Σημερινοί εορτάζοντες : \nΘεοφάνης, Φώτης\n5/1/2009"));
  // The answer is queued before the box is shown, so the headless box finds it. The box is
  // recorded with its caption, text, OK button and info icon.
  answers("ok");
  show_todays_name_days();
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0],
            "box caption=" + host::transcript_quote(cp("Σημερινοί εορτάζοντες")) +
                " text=" + host::transcript_quote(cp("Σημερινοί εορτάζοντες : \nΘεοφάνης, Φώτης\n5/1/2009")) +
                " buttons=OK icon=I answer=ok");
}

// Day 5/1 has flag1 and flag2 set but flag3 at 0, and 7/1 has no entry; neither day gives text or
// a box.
TEST_F(NameDays, NoBoxOnAnUnflaggedDayOrADayWithoutEntry) {
  write_bytes(folder / "namedays.dat", cp("day|5|1|Θεοφάνης| |1|1|0|\r\n"));
  load_name_days();
  for (int day : {5, 7}) {
    set_today(day, 1, 2009);
    EXPECT_EQ(todays_name_days_text(), "");
    show_todays_name_days();  // a box would find no answer and end the run
  }
  EXPECT_TRUE(boxes().empty());
}

// The feasts name the coming Easter. On Easter Sunday itself (20/4/2025) the text still gives that
// year's date; from 21/4/2025 it gives the next year's, 12/4. In the same way 6/5/2024, past 5/5,
// gives 20/4.
TEST_F(NameDays, MovableFeastsNameTheComingEaster) {
  struct Case {
    int day, month, year;
    const char* text;
  } cases[] = {
      {25, 3, 2025, "Κινητές εορτές : \n\nΠάσχα : 20/4\n"},
      {20, 4, 2025, "Κινητές εορτές : \n\nΠάσχα : 20/4\n"},  // Easter Sunday itself
      {21, 4, 2025, "Κινητές εορτές : \n\nΠάσχα : 12/4\n"},  // the day after: 2026
      {10, 5, 2025, "Κινητές εορτές : \n\nΠάσχα : 12/4\n"},
      {1, 1, 2024, "Κινητές εορτές : \n\nΠάσχα : 5/5\n"},
      {4, 5, 2024, "Κινητές εορτές : \n\nΠάσχα : 5/5\n"},
      {6, 5, 2024, "Κινητές εορτές : \n\nΠάσχα : 20/4\n"},
      {31, 12, 2024, "Κινητές εορτές : \n\nΠάσχα : 20/4\n"},
  };
  for (const Case& c : cases) {
    set_today(c.day, c.month, c.year);
    EXPECT_EQ(movable_feasts_text(), cp(c.text)) << c.day << "/" << c.month << "/" << c.year;
  }
}

// The table already holds 2/3 and 1/1. January's group for day 1 replaces 1/1's names, while 2/3
// is written from the table. Output is ordered by month and then by day.
TEST_F(NameDays, TheConverterReadsTheMonthFilesAndWritesTheTable) {
  // An entry loaded before stays unless a month file gives the same day.
  write_bytes(folder / "namedays.dat", cp("day|2|3|Θεόδοτος| |0|0|1|\r\nday|1|1|Παλιό| |0|0|1|\r\n"));
  load_name_days();
  write_bytes(folder / "january.txt", cp("1\r\nx\r\nx\r\nΒασίλειος, Βασιλική\r\nx\r\n"
                                         "δύο\r\nx\r\nx\r\nΚανείς\r\nx\r\n"       // not a number: skipped
                                         "40\r\nx\r\nx\r\nΚανείς\r\nx\r\n"        // no such day: skipped
                                         " 7 \r\nx\r\nx\r\nΙωάννης\r\nx\r\n"
                                         "8\r\nx\r\nx\r\n"));                     // cut short: skipped
  // December's file uses line feeds alone, and it reads just as the CR LF file does.
  write_bytes(folder / "december.txt", cp("31\nx\nx\nΜελάνη\nx\n"));
  convert_name_days();
  EXPECT_EQ(read_bytes(folder / "namedays.dat"),
            cp("day|1|1|Βασίλειος, Βασιλική| |0|0|0|\r\n"
               "day|7|1|Ιωάννης| |0|0|0|\r\n"
               "day|2|3|Θεόδοτος| |0|0|0|\r\n"
               "day|31|12|Μελάνη| |0|0|0|\r\n"));
  // The converter keeps the flags in the table; only the file has them at 0.
  EXPECT_TRUE(name_day_entry(1, 1).flag3);
  // The group for day 8 ends before its names line, so it adds no entry.
  EXPECT_FALSE(name_day_entry(8, 1).present);
}

// The last group may lack its fifth line, and even the CR LF after its names, and still gives its
// names. A group whose names line is missing is dropped.
TEST_F(NameDays, TheLastGroupOfAMonthFileGivesItsNamesWithoutItsFifthLine) {
  struct Case {
    const char* what;
    const char* file;
    const char* written;
  } cases[] = {
      {"the fifth line missing", "1\r\nx\r\nx\r\nΆννα\r\nx\r\n2\r\nx\r\nx\r\nΜαρία\r\n",
       "day|1|2|Άννα| |0|0|0|\r\nday|2|2|Μαρία| |0|0|0|\r\n"},
      {"and the names line's CR LF", "1\r\nx\r\nx\r\nΆννα\r\nx\r\n2\r\nx\r\nx\r\nΜαρία",
       "day|1|2|Άννα| |0|0|0|\r\nday|2|2|Μαρία| |0|0|0|\r\n"},
      {"a lone group with line feeds", "28\nx\nx\nΚασσιανός\n", "day|28|2|Κασσιανός| |0|0|0|\r\n"},
      {"the fifth line there, empty", "3\r\nx\r\nx\r\nΣίμων\r\n\r\n", "day|3|2|Σίμων| |0|0|0|\r\n"},
      {"the names line missing too", "1\r\nx\r\nx\r\nΆννα\r\nx\r\n2\r\nx\r\nx\r\n",
       "day|1|2|Άννα| |0|0|0|\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clear_name_days();
    write_bytes(folder / "february.txt", cp(c.file));
    convert_name_days();
    EXPECT_EQ(read_bytes(folder / "namedays.dat"), cp(c.written));
  }
}

// With an empty table and no month files, the converter still creates namedays.dat, holding zero
// bytes.
TEST_F(NameDays, TheConverterWithoutMonthFilesWritesWhatTheTableHolds) {
  convert_name_days();
  EXPECT_EQ(read_bytes(folder / "namedays.dat"), "");
  EXPECT_TRUE(fs::exists(folder / "namedays.dat"));
}

}  // namespace
}  // namespace backup_test
