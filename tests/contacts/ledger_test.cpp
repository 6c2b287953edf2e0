// The ledger store: day file names, kind names, both line forms, the 35
// record limit, appending, month totals and maxima.
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdint>
#include <functional>
#include <iterator>

#include "host/process_exit.h"
#include "ledger_fixture.h"
#include "tests/platform/file_size_limit.h"
#include "tests/platform/line_ends.h"

namespace ledger_test {
namespace {

using Ledger = LedgerFixture;

TEST_F(Ledger, DayFileUnderTheUsersFinancialFolderWithoutLeadingZeros) {
  const std::string folder = program_folder();
  EXPECT_EQ(finance_day_file(5, 3, 2009), folder + "User\\default\\Financial\\finance_5_3_2009.dat");
  EXPECT_EQ(finance_day_file(31, 12, 99999), folder + "User\\default\\Financial\\finance_31_12_99999.dat");
  EXPECT_EQ(finance_day_file(1, 1, 0), folder + "User\\default\\Financial\\finance_1_1_0.dat");
}

TEST_F(Ledger, KindNames) {
  struct Case {
    int kind;
    const char* name;
  } cases[] = {{0, ""},          {1, "έξοδα"}, {2, "έσοδα"}, {3, "χρέος"}, {4, "δανεισμός"},
               {5, ""},          {255, ""},    {-1, ""},    {257, ""}};
  for (const Case& c : cases) EXPECT_EQ(utf8(transaction_kind_name(c.kind)), c.name) << c.kind;
}

// One table of lines in one day file: both forms mixed, kinds that count in
// no total, amounts that are not whole numbers, lines that are no records,
// the date taken from the line, LF and CR LF line ends.
TEST_F(Ledger, ReadsBothFormsIntoOneTable) {
  std::string bytes = cp(
      "transact(Ψώνια,,Μαρία,σπίτι,25,1,3,5,2009)\r\n"
      "transaction(Μισθός,Εταιρεία,δουλειά,1000,2,3,5,2009)\r\n"
      "# a note, no record\r\n"
      "\r\n"
      "TRANSACT(Πέντε,,Κανείς,,40,5,3,5,2009)\n"
      "Transaction(Κενό,Κάποιος,,7, 1,3,5,2009)\n"
      "transact(Δεκαδικό,,Νίκος,,12.50,1,3,5,2009)\r\n"
      "transact(Γράμμα,,Νίκος,,12a,2,3,5,2009)\r\n"
      "transact(Δάνειο,,Γιώργος,,300,3,3,5,2009)\r\n"
      "transaction(Επιστροφή,Ελένη,,80,4,9,9,2001)\r\n"
      "transact(Τέλος,,Ελένη,,-5,1,3,5,2009)");  // no line end at all
  write_bytes(day_path(3, 5, 2009), bytes);
  load_day_transactions(3, 5, 2009);

  struct Row {
    const char* label;
    const char* person;
    const char* tags;
    const char* amount;
    const char* kind;
    int d, m, y;
  } rows[] = {
      {"Ψώνια", "Μαρία", "σπίτι", "25", "1", 3, 5, 2009},
      {"Μισθός", "Εταιρεία", "δουλειά", "1000", "2", 3, 5, 2009},
      {"Πέντε", "Κανείς", "", "40", "5", 3, 5, 2009},
      {"Κενό", "Κάποιος", "", "7", " 1", 3, 5, 2009},
      {"Δεκαδικό", "Νίκος", "", "12.50", "1", 3, 5, 2009},
      {"Γράμμα", "Νίκος", "", "12a", "2", 3, 5, 2009},
      {"Δάνειο", "Γιώργος", "", "300", "3", 3, 5, 2009},
      {"Επιστροφή", "Ελένη", "", "80", "4", 9, 9, 2001},
      {"Τέλος", "Ελένη", "", "-5", "1", 3, 5, 2009},
  };
  ASSERT_EQ(transaction_count(), 9);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i + 1);
    const TRANSACTION& r = transaction_record(i + 1);
    EXPECT_EQ(utf8(r.label), rows[i].label);
    EXPECT_EQ(utf8(r.person), rows[i].person);
    EXPECT_EQ(utf8(r.tags), rows[i].tags);
    EXPECT_EQ(r.amount, rows[i].amount);
    EXPECT_EQ(r.kind, rows[i].kind);
    EXPECT_EQ(r.day, rows[i].d);
    EXPECT_EQ(r.month, rows[i].m);
    EXPECT_EQ(r.year, rows[i].y);
  }
  // "5" and " 1" count nowhere, "12.50" and "12a" add 0.
  EXPECT_EQ(day_kind_total(1), 25 - 5);
  EXPECT_EQ(day_kind_total(2), 1000);
  EXPECT_EQ(day_kind_total(3), 300);
  EXPECT_EQ(day_kind_total(4), 80);
  EXPECT_EQ(day_kind_total(0), 0);
  EXPECT_EQ(day_kind_total(5), 0);
}

TEST_F(Ledger, OlderLineKeepsTheSlotsReservedText) {
  write_day(1, 6, 2010, {"transact(a,RES,p,t,1,1,1,6,2010)"});
  write_day(2, 6, 2010, {"transaction(b,q,t,2,2,2,6,2010)"});
  write_day(3, 6, 2010, {"transact(c,,q,t,2,2,3,6,2010)"});
  load_day_transactions(1, 6, 2010);
  EXPECT_EQ(transaction_record(1).reserved, "RES");
  load_day_transactions(2, 6, 2010);
  EXPECT_EQ(transaction_record(1).label, "b");
  EXPECT_EQ(transaction_record(1).reserved, "RES");
  load_day_transactions(3, 6, 2010);
  EXPECT_EQ(transaction_record(1).reserved, "");
}

TEST_F(Ledger, FortyLinesKeepThirtyFive) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 40; ++i) lines.push_back("transact(l" + std::to_string(i) + ",,p,,10,1,4,4,2011)");
  write_day(4, 4, 2011, lines);
  load_day_transactions(4, 4, 2011);
  EXPECT_EQ(transaction_count(), 35);
  EXPECT_EQ(transaction_record(35).label, "l35");
  EXPECT_EQ(transaction_record(36).label, "");  // outside the table
  EXPECT_EQ(day_kind_total(1), 350);
}

TEST_F(Ledger, MissingDayIsEmptyAndClearsTheLastDay) {
  write_day(1, 1, 2012, {"transact(x,,p,,5,2,1,1,2012)"});
  load_day_transactions(1, 1, 2012);
  ASSERT_EQ(transaction_count(), 1);
  load_day_transactions(2, 1, 2012);
  EXPECT_EQ(transaction_count(), 0);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(day_kind_total(k), 0);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(Ledger, AppendWritesOneLineWithCrLfAfterWhatIsThere) {
  write_bytes(day_path(7, 5, 2009), "transact(old,,x,,1,1,7,5,2009)\r\n");
  EXPECT_TRUE(append_transaction(cp("Καφές"), cp("Γιάννης"), "tag", "3", "1", 7, 5, 2009));
  EXPECT_TRUE(append_transaction("", "", "", "", "2", 7, 5, 2009));
  EXPECT_EQ(read_bytes(day_path(7, 5, 2009)), "transact(old,,x,,1,1,7,5,2009)\r\n" +
                                                   cp("transact(Καφές,,Γιάννης,tag,3,1,7,5,2009)\r\n") +
                                                   "transact(,,,,,2,7,5,2009)\r\n");
  load_day_transactions(7, 5, 2009);
  ASSERT_EQ(transaction_count(), 3);
  EXPECT_EQ(utf8(transaction_record(2).person), "Γιάννης");
  EXPECT_EQ(transaction_record(3).amount, "");
  EXPECT_TRUE(boxes().empty());
}

// A day whose last line lost its line end (a line cut by a full disk, an
// edit by hand): the new transaction starts a line of its own and counts.
// The cut line itself is still listed, but without a kind it counts in no
// total.
TEST_F(Ledger, AppendEndsACutLastLineFirst) {
  const std::string first = "transact(,,,,42,1,4,3,2026)";
  const std::string added = "transact(,,,,5,1,4,3,2026)\r\n";
  struct Case {
    const char* what;
    std::string before, after;
    int records;
  } cases[] = {
      {"cut line without CR LF", first + "\r\ntransact(,,,,1", first + "\r\ntransact(,,,,1\r\n" + added, 3},
      {"cut between CR and LF", first + "\r", first + "\r\n" + added, 2},
      {"last line without any line end", first, first + "\r\n" + added, 2},
      {"LF line ends", first + "\n", first + "\n" + added, 2},
      {"ended with CR LF", first + "\r\n", first + "\r\n" + added, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(day_path(4, 3, 2026), c.before);
    ASSERT_TRUE(append_transaction("", "", "", "5", "1", 4, 3, 2026));
    EXPECT_EQ(read_bytes(day_path(4, 3, 2026)), c.after);
    load_day_transactions(4, 3, 2026);
    ASSERT_EQ(transaction_count(), c.records);
    EXPECT_EQ(day_kind_total(1), 47);
    const TRANSACTION& last = transaction_record(c.records);
    EXPECT_EQ(last.amount, "5");
    EXPECT_EQ(last.kind, "1");
    EXPECT_EQ(last.day * 10000 + last.month * 1000 + last.year, 4 * 10000 + 3 * 1000 + 2026);
    if (c.records == 3) {
      EXPECT_EQ(transaction_record(2).amount, "1");
      EXPECT_EQ(transaction_record(2).kind, "");
    }
  }
  // Only the day file is in the folder: no temporary file is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(financial), fs::directory_iterator()), 1);
  EXPECT_TRUE(boxes().empty());
}

// A full disk in the middle of an add: in a child whose file size limit
// lies inside the new line, the write fails (or the kernel stops the child
// in the middle of it). The day stays as it was, and the next add, with
// room again, is counted.
TEST_F(Ledger, AFullDiskLeavesTheDayWholeAndTheNextAddCounts) {
  const std::string old_day = "transact(,,,,42,1,4,3,2026)\r\n";
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "child stopped in the write" : "write refused");
    for (const auto& e : fs::directory_iterator(financial)) fs::remove(e.path());
    write_bytes(day_path(4, 3, 2026), old_day);
    host::transcript_clear();
    const int status = status_under_file_size_limit(old_day.size() + 10, killed, [] {
      host::headless::set_script("answer ok\n");
      // A program stop of any kind ends the child here, never in the tests.
      host::set_exit_hook([](int code) { _exit(code); });
      const bool ok = append_transaction(cp("Ψωμί"), "", "", "1000", "1", 4, 3, 2026);
      const bool told = boxes().size() == 1 && boxes()[0].find("Αποτυχία εγγραφής") != std::string::npos;
      return ok ? 0 : told ? 3 : 4;
    });
    ASSERT_NE(status, -1);
    if (killed) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 3);  // false, after the box
    }
    EXPECT_EQ(read_bytes(day_path(4, 3, 2026)), old_day);

    ASSERT_TRUE(append_transaction("", "", "", "5", "1", 4, 3, 2026));
    EXPECT_EQ(read_bytes(day_path(4, 3, 2026)), old_day + "transact(,,,,5,1,4,3,2026)\r\n");
    load_day_transactions(4, 3, 2026);
    EXPECT_EQ(transaction_count(), 2);
    EXPECT_EQ(day_kind_total(1), 47);
  }
}

TEST_F(Ledger, AppendChecksTheDateButNotTheYear) {
  struct Case {
    int d, m, y;
    bool accepted;
  } cases[] = {{31, 4, 2009, false}, {0, 5, 2009, false},  {1, 0, 2009, false},  {1, 13, 2009, false},
               {29, 2, 2009, false}, {29, 2, 2008, true},  {31, 12, 2009, true}, {1, 1, 0, true},
               {15, 6, 99999, true}, {30, 4, 2009, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.d) + "/" + std::to_string(c.m) + "/" + std::to_string(c.y));
    EXPECT_EQ(append_transaction("l", "p", "t", "9", "2", c.d, c.m, c.y), c.accepted);
    // The day file is made before the date is looked at.
    ASSERT_TRUE(fs::exists(day_path(c.d, c.m, c.y)));
    EXPECT_EQ(read_bytes(day_path(c.d, c.m, c.y)).empty(), !c.accepted);
  }
  EXPECT_TRUE(boxes().empty());
}

// A day file with any line ends reads every transaction, and an add after
// them is a line of its own.
TEST_F(Ledger, EveryLineEndReads) {
  const std::vector<std::string> lines = {"transact(a,,p,,5,1,4,3,2026)", "transaction(b,p,,7,2,4,3,2026)",
                                          "transact(c,,p,,11,1,4,3,2026)"};
  for (const line_ends::Style& style : line_ends::styles()) {
    SCOPED_TRACE(style.name);
    write_bytes(day_path(4, 3, 2026), line_ends::joined(lines, style));
    load_day_transactions(4, 3, 2026);
    ASSERT_EQ(transaction_count(), 3);
    EXPECT_EQ(day_kind_total(1), 16);
    EXPECT_EQ(day_kind_total(2), 7);
    EXPECT_EQ(transaction_record(3).label, "c");
    ASSERT_TRUE(append_transaction("d", "", "", "1", "1", 4, 3, 2026));
    load_day_transactions(4, 3, 2026);
    ASSERT_EQ(transaction_count(), 4);
    EXPECT_EQ(day_kind_total(1), 17);
  }
  EXPECT_TRUE(boxes().empty());
}

// A day file with a line or a size past its bounds is read up to there. An
// add to a day past the size bound is refused as for a day that cannot be
// read, and the day stays as it was; an add to a day of a long line keeps
// every byte of it.
TEST_F(Ledger, ADayPastItsBoundsIsReadUpToThereAndAnAddLosesNothing) {
  const std::string first = "transact(a,,p,,5,1,4,3,2026)\r\n";
  const std::string last = "transact(c,,p,,11,1,4,3,2026)\r\n";
  const std::string path = day_path(4, 3, 2026).string();
  const std::int64_t past = line_ends::lines_past(std::int64_t(4) << 20, first.size(), last.size(), 1023);
  struct Case {
    const char* what;
    std::function<bool()> write;
    int records;
    bool added;
  };
  const std::vector<Case> cases = {
      {"zero bytes without end after a line",
       [&] { return line_ends::write_endless(path, first); }, 1, false},
      {"a line past the line bound",
       [&] { return line_ends::write_with_zero_lines(path, first, std::int64_t(TEXT_LINE_BYTES) + 1, 1, last); }, 1,
       true},
      {"the last line past the file bound",
       [&] { return line_ends::write_with_zero_lines(path, first, 1023, past, last); }, 1, false},
      {"the last line within the file bound",
       [&] { return line_ends::write_with_zero_lines(path, first, 1023, past - 1, last); }, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::transcript_clear();
    ASSERT_TRUE(c.write());
    load_day_transactions(4, 3, 2026);
    EXPECT_EQ(transaction_count(), c.records);
    EXPECT_EQ(transaction_record(1).label, "a");
    const std::uintmax_t size = fs::file_size(path);
    if (c.added) {
      EXPECT_TRUE(append_transaction("d", "", "", "1", "1", 4, 3, 2026));
      EXPECT_TRUE(boxes().empty());
      EXPECT_EQ(fs::file_size(path), size + transaction_line("d", "", "", "1", "1", 4, 3, 2026).size() + 2);
      continue;
    }
    host::headless::set_script("answer ok\n");
    EXPECT_FALSE(append_transaction("d", "", "", "1", "1", 4, 3, 2026));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("Αποτυχία εγγραφής"), std::string::npos);
    EXPECT_EQ(fs::file_size(path), size);
  }
}

TEST_F(Ledger, AppendWithoutTheFinancialFolderTellsAndFails) {
  fs::remove_all(financial);
  host::headless::set_script("answer ok\n");
  EXPECT_FALSE(append_transaction("l", "p", "t", "9", "2", 3, 4, 2009));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0],
            "box caption=\"Αποτυχία εγγραφής\" text=\"Δεν ήταν δυνατή η εγγραφή..\" buttons=OK icon=! answer=ok");
  EXPECT_FALSE(fs::exists(financial));  // no folder is made
  load_day_transactions(3, 4, 2009);
  EXPECT_EQ(transaction_count(), 0);
}

// A month of fixtures: amounts near the top of the 32-bit range on several
// days, so that the day, month and maxima sums leave it.
TEST_F(Ledger, MonthTotalsAndMaximaIn64Bits) {
  const std::int64_t big = 2000000000;
  write_day(1, 2, 2010, {"transact(a,,p,,2000000000,2,1,2,2010)", "transact(b,,p,,2000000000,2,1,2,2010)",
                         "transact(c,,p,,100,1,1,2,2010)"});
  write_day(2, 2, 2010, {"transact(d,,p,,2000000000,1,2,2,2010)", "transact(e,,p,,7,3,2,2,2010)",
                         "transact(f,,p,,3000000000,2,2,2,2010)"});  // beyond 32 bits: not a number, 0
  write_day(14, 2, 2010, {"transaction(g,p,,50,4,14,2,2010)", "transact(h,,p,,60,4,14,2,2010)"});
  write_day(28, 2, 2010, {"transact(last,,p,,1,1,28,2,2010)"});
  write_day(29, 2, 2010, {"transact(never,,p,,999,1,29,2,2010)"});  // no such day in 2010
  load_month_transactions(2, 2010);

  EXPECT_EQ(loaded_month(), 2);
  EXPECT_EQ(loaded_year(), 2010);
  EXPECT_EQ(per_day_total(1, 2), 2 * big);
  EXPECT_EQ(per_day_total(1, 1), 100);
  EXPECT_EQ(per_day_total(2, 1), big);
  EXPECT_EQ(per_day_total(2, 2), 0);
  EXPECT_EQ(per_day_total(2, 3), 7);
  EXPECT_EQ(per_day_total(14, 4), 110);
  EXPECT_EQ(per_day_total(3, 1), 0);
  EXPECT_EQ(per_day_total(29, 1), 0);
  EXPECT_EQ(month_kind_total(1), big + 100 + 1);
  EXPECT_EQ(month_kind_total(2), 2 * big);
  EXPECT_EQ(month_kind_total(3), 7);
  EXPECT_EQ(month_kind_total(4), 110);
  EXPECT_EQ(kind_maximum(1), big);
  EXPECT_EQ(kind_maximum(2), 2 * big);
  EXPECT_EQ(kind_maximum(3), 7);
  EXPECT_EQ(kind_maximum(4), 110);
  // The table holds the last day of the month that has a file.
  ASSERT_EQ(transaction_count(), 1);
  EXPECT_EQ(transaction_record(1).label, "last");
}

TEST_F(Ledger, NegativeDaysNeverLowerAMaximumBelowZero) {
  write_day(5, 3, 2011, {"transact(a,,p,,-40,1,5,3,2011)"});
  load_month_transactions(3, 2011);
  EXPECT_EQ(per_day_total(5, 1), -40);
  EXPECT_EQ(month_kind_total(1), -40);
  EXPECT_EQ(kind_maximum(1), 0);
}

TEST_F(Ledger, EmptyMonthIsZeroAndReplacesTheMonthBefore) {
  write_day(10, 7, 2012, {"transact(a,,p,,40,1,10,7,2012)", "transact(a,,p,,50,2,10,7,2012)"});
  load_month_transactions(7, 2012);
  ASSERT_EQ(month_kind_total(2), 50);
  load_month_transactions(8, 2012);
  EXPECT_EQ(loaded_month(), 8);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(month_kind_total(k), 0);
    EXPECT_EQ(kind_maximum(k), 0);
    for (int d = 1; d <= 31; ++d) EXPECT_EQ(per_day_total(d, k), 0);
  }
  // The table keeps the day read before.
  EXPECT_EQ(transaction_count(), 2);
}

TEST_F(Ledger, StateAccessorsOutsideTheirRanges) {
  EXPECT_EQ(transaction_record(0).label, "");
  EXPECT_EQ(transaction_record(-3).day, 0);
  EXPECT_EQ(per_day_total(0, 1), 0);
  EXPECT_EQ(per_day_total(32, 1), 0);
  EXPECT_EQ(kind_maximum(9), 0);
  EXPECT_EQ(month_kind_total(-1), 0);
}

TEST_F(Ledger, RealToText) {
  EXPECT_EQ(real_to_text(1.5), "1.5");
  EXPECT_EQ(real_to_text(-2), "-2");
  EXPECT_EQ(real_to_text(0), "0");
}

TEST_F(Ledger, WrittenLinesReadBackFieldForField) {
  // Every text the window lets through comes back in its own field.
  const std::string label = cp("Ένα κείμενο με € και ;:.!"), person = cp("Ο κ. Παπαδόπουλος"), tags = "a b c";
  ASSERT_TRUE(append_transaction(label, person, tags, "-12", "4", 28, 2, 2012));
  load_day_transactions(28, 2, 2012);
  ASSERT_EQ(transaction_count(), 1);
  const TRANSACTION& r = transaction_record(1);
  EXPECT_EQ(r.label, label);
  EXPECT_EQ(r.person, person);
  EXPECT_EQ(r.tags, tags);
  EXPECT_EQ(r.amount, "-12");
  EXPECT_EQ(r.kind, "4");
  EXPECT_EQ(day_kind_total(4), -12);
}

}  // namespace
}  // namespace ledger_test
