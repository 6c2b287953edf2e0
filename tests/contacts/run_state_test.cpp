// The run-state file "boot", the due rule, the instruction file and the
// branches of a backup, with the packer's runs answered by the program
// table's test handler.
#include "backup_fixture.h"

#include <sys/wait.h>

#include <functional>
#include <iterator>

#include "empty_search_path.h"
#include "refusing_files.h"
#include "host/cp1253.h"
#include "host/display.h"
#include "tests/platform/line_ends.h"

namespace backup_test {
namespace {

std::string cp(const char* utf8) { return host::utf8_to_cp1253(utf8); }
std::string q(const char* utf8) { return host::transcript_quote(cp(utf8)); }

const char* const kAbnormal =
    "Το πρόγραμμα κατα την τελευταία του εκτέλεση δεν τερματίστηκε κανονικά.. \n Σε περίπτωση που η διακοπή "
    "δεν ωφείλεται σε πτώση της τάσης του ρεύματος ή βλάβη του λειτουργικού συστήματος , και αντιμετωπίζετε "
    "συνεχόμενα προβλήματα , επισκευθείτε το Website μας και αναφέρετε το πρόβλημα σας..";
const char* const kBackupRecords = "Πρόβλημα στις backup εγγραφές (Πρώτο installation , δεν έγινε boot ?).. ";

// ---------------------------------------------------------------- the due rule

TEST(BackupDue, Table) {
  struct Case {
    int last_day, last_month, last_year, day, month, year;
    bool due;
  } cases[] = {
      {10, 3, 2009, 15, 3, 2009, false},  // five days on: not yet
      {10, 3, 2009, 16, 3, 2009, true},   // the sixth day
      {31, 1, 2009, 1, 2, 2009, true},    // a later month
      {0, 0, 0, 7, 3, 2009, true},        // no backup yet
      {30, 12, 2008, 1, 1, 2009, true},   // a later year
      {7, 3, 2009, 7, 3, 2009, false},    // the same day
      {30, 3, 2009, 1, 3, 2009, false},   // an earlier day of the same month
      {2147483647, 3, 2009, 31, 3, 2009, false},  // no overflow from a damaged day
  };
  for (const Case& c : cases) {
    RunStateRecord r;
    r.backup_day = c.last_day;
    r.backup_month = c.last_month;
    r.backup_year = c.last_year;
    EXPECT_EQ(backup_due(r, c.day, c.month, c.year), c.due)
        << c.last_day << "/" << c.last_month << "/" << c.last_year << " -> " << c.day << "/" << c.month << "/"
        << c.year;
  }
}

// ---------------------------------------------------------------- "boot"

using RunState = ProgramFolderTest;

TEST_F(RunState, FirstRunWritesBootWithoutAsking) {
  startup_state_check();
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(read_bytes(folder / "boot"), "1\r\n v0.40\r\n0\r\n0\r\n0\r\n");
}

TEST_F(RunState, RoundTripKeepsTheLeadingBlank) {
  write_bytes(folder / "boot", "0\r\n v0.40\r\n3\r\n2\r\n2009\r\n");
  read_boot_state();
  EXPECT_EQ(run_state_record().version, " v0.40");
  EXPECT_EQ(run_state_record().backup_day, 3);
  EXPECT_EQ(run_state_record().backup_month, 2);
  EXPECT_EQ(run_state_record().backup_year, 2009);
  ASSERT_TRUE(write_boot_state(0));
  EXPECT_EQ(read_bytes(folder / "boot"), "0\r\n v0.40\r\n3\r\n2\r\n2009\r\n");
}

TEST_F(RunState, NumberLinesSkipTheRestAndLinefeedFilesRead) {
  write_bytes(folder / "boot", " 1 state\n v0.40\n12 day\n+4\n2010");
  read_boot_state();
  EXPECT_EQ(run_state_record().state, 1);
  EXPECT_EQ(run_state_record().version, " v0.40");
  EXPECT_EQ(run_state_record().backup_day, 12);
  EXPECT_EQ(run_state_record().backup_month, 4);
  EXPECT_EQ(run_state_record().backup_year, 2010);
}

TEST_F(RunState, EveryLineEndOfTheLastLineReads) {
  const char* files[] = {
      "1\r\n v0.40\r\n5\r\n3\r\n2009\r\n",  // CR LF
      "1\r\n v0.40\r\n5\r\n3\r\n2009",      // no line end
      "1\r\n v0.40\r\n5\r\n3\r\n2009\r",    // cut short of its LF
      "1\n v0.40\r\n5\n3\r\n2009\n\n",       // mixed, an empty line after
  };
  std::vector<std::string> all(std::begin(files), std::end(files));
  // Every line ended so, and the three mixed.
  for (const line_ends::Style& style : line_ends::styles())
    all.push_back(line_ends::joined({"1", " v0.40", "5", "3", "2009"}, style));
  for (const std::string& f : all) {
    write_bytes(folder / "boot", f);
    read_boot_state();
    const RunStateRecord& r = run_state_record();
    EXPECT_EQ(r.state, 1) << f;
    EXPECT_EQ(r.version, " v0.40") << f;
    EXPECT_EQ(r.backup_day, 5) << f;
    EXPECT_EQ(r.backup_month, 3) << f;
    EXPECT_EQ(r.backup_year, 2009) << f;
  }
}

TEST_F(RunState, AbnormalEndWarnsOnly) {
  write_bytes(folder / "boot", "1\r\n v0.40\r\n5\r\n3\r\n2009\r\n");
  answers("ok");
  startup_state_check();
  auto b = boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0], std::string("box caption=\" \" text=") + q(kAbnormal) + " buttons=OK icon=! answer=ok");
  EXPECT_EQ(read_bytes(folder / "boot"), "1\r\n v0.40\r\n5\r\n3\r\n2009\r\n");
}

// A run ended while it wrote "boot" at its start left "boot" as the run
// before wrote it: only the temporary file beside it tells the abnormal
// end. The program folder's own leftovers go at every start; those of the
// folders below only after an abnormal end.
TEST_F(RunState, TheStartTellsAnAbnormalEndByBootOrByALeftoverOfBoot) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string ended = std::to_string(static_cast<long>(child));
  const std::string running = std::to_string(static_cast<long>(::getppid()));  // the test runner
  const std::vector<fs::path> below = {folder / "Database" / ("map.map.tmp" + ended + "_2"),
                                       folder / "Cache" / ("finance_printout.html.tmp" + ended + "_3"),
                                       folder / "User" / "default" / "Financial" / ("finance_5_3_2009.dat.tmp" + ended + "_4")};
  struct Case {
    const char* what;
    const char* boot;  // as the disk spells it
    const char* state;
    std::vector<std::string> top_level;  // all of ended writers
    bool abnormal;
    std::string stays = "";  // a leftover among them that cannot be removed
  } cases[] = {
      {"a normal end", "boot", "0", {}, false},
      {"boot says it", "boot", "1", {}, true},
      {"boot's write was cut", "boot", "0", {"boot.tmp" + ended + "_1"}, true},
      {"boot spelled otherwise on disk", "Boot", "0", {"Boot.tmp" + ended + "_1"}, true},
      {"the writes of other files were cut", "boot", "0", {"namedays.dat.tmp" + ended + "_2", "database.dat.tmp~" + ended}, false},
      {"boot says it and its write was cut", "boot", "1", {"boot.tmp" + ended + "_1", "custom_db.dat.tmp" + ended + "_5"}, true},
      {"boot's write was cut and its leftover cannot be removed", "boot", "0", {"boot.tmp" + ended + "_1"}, true,
       "boot.tmp" + ended + "_1"},
  };
  // A writer that still runs is writing "boot" now: no leftover of an end.
  const fs::path still_written = folder / ("boot.tmp" + running + "_1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::transcript_clear();
    run_state_reset();
    set_version(" v0.40");
    fs::remove(folder / "boot");
    fs::remove(folder / "Boot");
    write_bytes(folder / c.boot, std::string(c.state) + "\r\n v0.40\r\n5\r\n3\r\n2009\r\n");
    for (const std::string& leaf : c.top_level) write_bytes(folder / leaf, "half written");
    for (const fs::path& p : below) write_bytes(p, "half written");
    write_bytes(still_written, "being written");
    answers("ok");
    refusing_files::refuse_remove(c.stays);
    EXPECT_EQ(clear_leftovers_at_start(), c.abnormal);
    refusing_files::refuse_nothing();
    startup_state_check();
    std::vector<std::string> told;
    if (c.abnormal) told.push_back(std::string("box caption=\" \" text=") + q(kAbnormal) + " buttons=OK icon=! answer=ok");
    EXPECT_EQ(boxes(), told);
    for (const std::string& leaf : c.top_level) EXPECT_EQ(fs::exists(folder / leaf), leaf == c.stays) << leaf;
    if (!c.stays.empty()) fs::remove(folder / c.stays);
    for (const fs::path& p : below) EXPECT_EQ(fs::exists(p), !c.abnormal) << p;
    EXPECT_TRUE(fs::exists(still_written));
    EXPECT_EQ(read_bytes(folder / c.boot), "1\r\n v0.40\r\n5\r\n3\r\n2009\r\n");
  }
}

TEST_F(RunState, OlderVersionAnsweredNoIsWrittenAndNotAskedAgain) {
  write_bytes(folder / "boot", "0\r\n v0.39\r\n5\r\n3\r\n2009\r\n");
  answers("no");
  startup_state_check();
  auto b = boxes();
  ASSERT_EQ(b.size(), 1u);
  std::string text = cp("Το πρόγραμμα αναβαθμίστηκε από την έκδοση  v0.39 στην έκδοση  v0.40\nΘα θέλατε να "
                        "δημιουργηθεί αντίγραφο ασφαλείας του προγράμματος?");
  EXPECT_EQ(b[0], "box caption=" + q("Αναβάθμιση..") + " text=" + host::transcript_quote(text) +
                      " buttons=YES/NO icon=I answer=no");
  EXPECT_TRUE(runs().empty());
  EXPECT_EQ(read_bytes(folder / "boot"), "1\r\n v0.40\r\n5\r\n3\r\n2009\r\n");

  host::transcript_clear();
  write_bytes(folder / "boot", "0\r\n v0.40\r\n5\r\n3\r\n2009\r\n");  // a normal end since
  startup_state_check();
  EXPECT_TRUE(boxes().empty());
}

TEST_F(RunState, OlderVersionAnsweredYesMakesAFullBackupDatedToday) {
  install_packer(folder);
  write_bytes(folder / "boot", "0\r\n v0.39\r\n5\r\n2\r\n2009\r\n");
  // While the packer runs, "boot" tells a stop then apart from a normal
  // end, and keeps the earlier version, so the next start asks again.
  std::string boot_while_packing;
  host::set_run_handler([&](const host::RunRequest&) {
    boot_while_packing = read_bytes(folder / "boot");
    host::RunResult r;
    r.started = true;
    return r;
  });
  answers("yes");
  startup_state_check();
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(boot_while_packing, "1\r\n v0.39\r\n5\r\n2\r\n2009\r\n");
  EXPECT_NE(read_bytes(folder / "KavroPack" / "script.txt").find("pack(full_bu_td_7_3_2009.kvp)"),
            std::string::npos);
  EXPECT_EQ(read_bytes(folder / "boot"), "1\r\n v0.40\r\n7\r\n3\r\n2009\r\n");
}

TEST_F(RunState, DamagedBootIsAFirstRun) {
  const char* damaged[] = {
      "1\r\n v0.40\r\nx\r\n3\r\n2009\r\n",  // a day that is no number
      "z\r\n v0.39\r\n5\r\n3\r\n2009\r\n",  // a state that is no number
      "1\r\n v0.39\r\n5\r\n",               // fewer than five lines
      "",                                   // empty
      "1\r\n v0.40\r\n99999999999\r\n3\r\n2009\r\n",  // beyond 32 bits
  };
  for (const char* d : damaged) {
    host::transcript_clear();
    write_bytes(folder / "boot", d);
    startup_state_check();  // no box: none is answered
    EXPECT_TRUE(boxes().empty()) << d;
    EXPECT_EQ(read_bytes(folder / "boot"), "1\r\n v0.40\r\n0\r\n0\r\n0\r\n") << d;
  }
  // A line past the reader's bound: a version of zero bytes without end,
  // or a line of 64 KiB and one byte before the last.
  const std::string boot = (folder / "boot").string();
  const std::function<bool()> overlong[] = {
      [&] { return line_ends::write_endless(boot, "0\r\n"); },
      [&] { return line_ends::write_with_zero_lines(boot, "0\r\n v0.40\r\n5\r\n", std::int64_t(64 << 10) + 1, 1, "2009\r\n"); },
  };
  for (const auto& write : overlong) {
    host::transcript_clear();
    ASSERT_TRUE(write());
    startup_state_check();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(read_bytes(folder / "boot"), "1\r\n v0.40\r\n0\r\n0\r\n0\r\n");
  }
}

TEST_F(RunState, ShutdownAfterANormalStartMakesTheDueBackupAndEnds) {
  install_packer(folder);
  fs::create_directories(folder / "Database");
  write_bytes(folder / "boot", "1\r\n v0.40\r\n1\r\n3\r\n2009\r\n");
  int started = 0;
  host::set_run_handler([&](const host::RunRequest&) {
    ++started;
    host::RunResult r;
    r.started = true;
    return r;
  });
  shutdown_state_write();
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(started, 1);
  EXPECT_EQ(read_bytes(folder / "boot"), "0\r\n v0.40\r\n7\r\n3\r\n2009\r\n");

  // Run again the same day: nothing is due.
  write_bytes(folder / "boot", "1\r\n v0.40\r\n7\r\n3\r\n2009\r\n");
  shutdown_state_write();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(read_bytes(folder / "boot"), "0\r\n v0.40\r\n7\r\n3\r\n2009\r\n");
}

TEST_F(RunState, ShutdownWithoutAStartWarnsAndTriesABackup) {
  // No "boot" at all: the record of the start (empty) stands.
  answers("ok no");
  shutdown_state_write();
  auto b = boxes();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0], std::string("box caption=\" \" text=") + q(kBackupRecords) + " buttons=OK icon=! answer=ok");
  // The due backup finds no packer.
  EXPECT_NE(b[1].find("caption=" + q("Δεν βρέθηκε εφαρμογή πακεταρίσματος..")), std::string::npos) << b[1];
  EXPECT_EQ(read_bytes(folder / "boot"), "0\r\n v0.40\r\n0\r\n0\r\n0\r\n");
}

TEST_F(RunState, ShutdownThatCannotWriteBootSaysSo) {
  // A folder in the way of the name: "boot" can be neither read nor replaced.
  fs::create_directories(folder / "boot");
  answers("ok no ok");  // the records warning, no packer (not fetched), the write failure
  shutdown_state_write();
  EXPECT_TRUE(fs::is_directory(folder / "boot"));
  auto b = boxes();
  ASSERT_FALSE(b.empty());
  std::string text = cp("Δεν ήταν δυνατή η εγγραφή του ending state του προγράμματος.. \nΕλέγξτε το κατα πόσο το "
                        "πρόγραμμα είναι εγκατεστημένο σε σκληρό με ελεύθερο χώρο \nκαι διαθέτει δικαιώματα "
                        "εγγραφής..");
  EXPECT_EQ(b.back(), "box caption=\" \" text=" + host::transcript_quote(text) + " buttons=OK icon=I answer=ok");
}

// ---------------------------------------------------------------- script.txt

std::string golden(const std::string& name, const std::string& folder_text) {
  std::string g = read_bytes(fs::path(TELDRUM_SOURCE_DIR) / "tests" / "contacts" / "golden" / name);
  EXPECT_FALSE(g.empty()) << name;
  std::string out;
  size_t pos = 0, at;
  while ((at = g.find("@FOLDER@", pos)) != std::string::npos) {
    out += g.substr(pos, at - pos) + folder_text;
    pos = at + 8;
  }
  return out + g.substr(pos);
}

void expect_crlf_lines(const std::string& text) {
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') {
      EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "at " << i;
    }
}

TEST_F(RunState, ScriptOfTheFullBackup) {
  std::string s = backup_script(true, program_folder(), 7, 3, 2009);
  expect_crlf_lines(s);
  EXPECT_EQ(without_cr(s), golden("script_full.txt", program_folder()));
}

TEST_F(RunState, ScriptOfThePartialBackupPacksTheListedFoldersAndUser) {
  for (const char* f : {"Financial", "Database", "User"}) fs::create_directories(folder / f);
  std::string s = backup_script(false, program_folder(), 17, 11, 2010);
  expect_crlf_lines(s);
  EXPECT_EQ(without_cr(s), golden("script_partial.txt", program_folder()));
  // A list that names the user folder in another case packs it once.
  add_backup_folder("user");
  s = without_cr(backup_script(false, program_folder(), 17, 11, 2010));
  EXPECT_NE(s.find("adddir(Database)\nadddir(user)\npack(bu_td_17_11_2010.kvp)\n"), std::string::npos) << s;
  EXPECT_EQ(s.find("adddir(User)"), std::string::npos) << s;
}

TEST_F(RunState, ScriptLeavesOutListedFoldersThatDoNotExist) {
  fs::create_directories(folder / "Database");
  std::string s = without_cr(backup_script(false, program_folder(), 1, 1, 2011));
  EXPECT_EQ(s.find("adddir(Financial)"), std::string::npos);
  EXPECT_EQ(s.find("adddir(User)"), std::string::npos);
  EXPECT_NE(s.find("adddir(Database)\npack(bu_td_1_1_2011.kvp)\n"), std::string::npos) << s;
}

TEST_F(RunState, ScriptPacksALinkAtAListedFolderEvenWhenItLeadsNowhere) {
  // What the link leads to is packed; a link that leads nowhere is the
  // packer's to report as missing, never silently left out.
  fs::create_directories(root / "Elsewhere");
  fs::create_directory_symlink(root / "Elsewhere", folder / "Database");
  fs::create_directory_symlink(root / "Nowhere", folder / "User");
  std::string s = without_cr(backup_script(false, program_folder(), 1, 1, 2011));
  EXPECT_EQ(s.find("adddir(Financial)"), std::string::npos);
  EXPECT_NE(s.find("adddir(Database)\nadddir(User)\npack(bu_td_1_1_2011.kvp)\n"), std::string::npos) << s;
}

// A listed name that is a file, or a link to one, is no folder: it is left
// out as before, and never makes the packer fail the whole backup.
TEST_F(RunState, ScriptLeavesOutANameThatIsAFileOrALinkToOne) {
  write_bytes(root / "a_file.txt", "x");
  fs::create_symlink(root / "a_file.txt", folder / "Database");
  write_bytes(folder / "User", "x");
  const std::string s = without_cr(backup_script(false, program_folder(), 1, 1, 2011));
  EXPECT_EQ(s.find("adddir(Database)"), std::string::npos) << s;
  EXPECT_EQ(s.find("adddir(User)"), std::string::npos) << s;
}

TEST_F(RunState, TheTwentyFirstFolderIsIgnored) {
  set_program_version(" v0.40");
  for (int i = 1; i <= 21; ++i) {
    std::string name = "F" + std::to_string(i);
    fs::create_directories(folder / name);
    add_backup_folder(name);
  }
  fs::create_directories(folder / "User");
  EXPECT_EQ(backup_folder_count(), 20);
  std::string s = backup_script(false, program_folder(), 7, 3, 2009);
  EXPECT_EQ(without_cr(s), golden("script_twenty.txt", program_folder()));
}

class OddFolder : public ProgramFolderTest {
 protected:
  std::string folder_name() const override { return "My (old), contacts"; }
};

class QuotedFolder : public ProgramFolderTest {
 protected:
  // Greek in UTF-8 on disk; no backslash, which the system's paths take for
  // a folder separator.
  std::string folder_name() const override { return "My \"old\" \xCE\x9A\xCE\xB1\xCF\x81\xCF\x84\xCE\xAD\xCE\xBB\xCE\xB1 \"x"; }
};

TEST_F(QuotedFolder, TheRealPackerMakesTheBackup) {
  // The packer's path holds quotes, blanks and Greek: it still runs as one
  // program and writes the archive.
  install_packer(folder);
  fs::create_directories(folder / "Database");
  write_bytes(folder / "Database" / "p.dat", "x\r\n");
  setenv("TELDRUM_RUN_REAL", "1", 1);
  answers("ok");
  make_backup(false);
  unsetenv("TELDRUM_RUN_REAL");
  EXPECT_TRUE(boxes().empty()) << (boxes().empty() ? "" : boxes()[0]);
  auto r = runs();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].rfind("run " + host::transcript_quote(packer_path()) + " args=[]", 0), 0u) << r[0];
  EXPECT_EQ(run_state_record().backup_day, 7);
  EXPECT_TRUE(fs::exists(root / "Backup" / "bu_td_7_3_2009.kvp"));
}

TEST_F(OddFolder, ScriptKeepsParenthesesAndCommasOfTheFolder) {
  std::string s = backup_script(true, program_folder(), 7, 3, 2009);
  EXPECT_NE(program_folder().find("My (old), contacts\\"), std::string::npos);
  EXPECT_EQ(without_cr(s), golden("script_full.txt", program_folder()));
}

// ---------------------------------------------------------------- make_backup

using Backup = ProgramFolderTest;

struct Recorder {
  std::vector<host::RunRequest> runs;
  int exit_code = 0;
  bool start = true;
  std::string cwd;
  host::RunHandler handler() {
    return [this](const host::RunRequest& r) {
      runs.push_back(r);
      cwd = fs::current_path().string();
      host::RunResult res;
      res.started = start;
      res.exit_code = exit_code;
      return res;
    };
  }
};

TEST_F(Backup, PackerMissingOffersItsPage) {
  Recorder rec;
  host::set_run_handler(rec.handler());
  answers("yes ok");
  make_backup(false);
  auto b = boxes();
  ASSERT_EQ(b.size(), 2u);
  std::string text = cp("Δεν βρέθηκε εγκατεστημένη εφαρμογή για πακετάρισμα αρχείων.. Θα θέλατε να κατεβάσετε "
                        "μια τώρα?\nΜετά την εγκατάσταση της το αντίγραφο ασφαλείας θα μπορεί να δημιουργηθεί "
                        "κανονικά..");
  EXPECT_EQ(b[0], "box caption=" + q("Δεν βρέθηκε εφαρμογή πακεταρίσματος..") + " text=" +
                      host::transcript_quote(text) + " buttons=YES/NO icon=! answer=yes");
  ASSERT_EQ(rec.runs.size(), 1u);
  EXPECT_EQ(rec.runs[0].program, browser_path());
  ASSERT_EQ(rec.runs[0].args.size(), 1u);
  EXPECT_NE(rec.runs[0].args[0].find("/products/kavropack.html"), std::string::npos);
  EXPECT_EQ(run_state_record().backup_month, 0);

  // Answered NO: nothing is started.
  host::transcript_clear();
  rec.runs.clear();
  answers("no");
  make_backup(true);
  EXPECT_TRUE(rec.runs.empty());
}

TEST_F(Backup, PackerMissingAndNoBrowserTellsThatThePageWasNotOpened) {
  const EmptySearchPath nothing_installed(root / "empty");
  answers("yes ok");
  make_backup(false);
  auto b = boxes();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NE(b[0].find("answer=yes"), std::string::npos) << b[0];
  EXPECT_EQ(b[1], "box caption=\" \" text=" +
                      host::transcript_quote(
                          cp("Κανένα πρόγραμμα δεν μπόρεσε να ανοίξει τη σελίδα..\nΗ σελίδα βρίσκεται στο:\n") +
                          packer_page_address()) +
                      " buttons=OK icon=! answer=ok");
  EXPECT_EQ(runs().size(), 1u) << "the browser was tried";
  EXPECT_EQ(run_state_record().backup_month, 0);
}

TEST_F(Backup, TheWaitPictureIsDrawnCentred) {
  fs::create_directories(folder / "Art");
  fs::copy_file(fs::path(TELDRUM_SOURCE_DIR) / "data" / "Art" / "wait.jpg", folder / "Art" / "wait.jpg");
  fill_window(make_colour(0, 0, 0));
  answers("no");
  make_backup(false);
  // The picture (360 x 220) lies at (140, 130); outside it the window is as it was.
  Colour inside = get_pixel(150, 300);
  EXPECT_GT(blue_of(inside), 100);
  EXPECT_LT(red_of(inside), 90);
  EXPECT_EQ(get_pixel(100, 100), make_colour(0, 0, 0));
  EXPECT_EQ(get_pixel(150, 120), make_colour(0, 0, 0));
}

// Nothing redraws the window while the packer runs: the wait picture and
// its text are on the window (presented, not only drawn) before the wait
// begins, however short ago the window was last presented. The packer
// runs apart from the terminal's signals.
TEST_F(Backup, TheWaitPictureIsOnTheWindowBeforeThePackerIsWaitedFor) {
  fs::create_directories(folder / "Art");
  fs::copy_file(fs::path(TELDRUM_SOURCE_DIR) / "data" / "Art" / "wait.jpg", folder / "Art" / "wait.jpg");
  install_packer(folder);
  fill_window(make_colour(0, 0, 0));
  // Only a present that is asked for at once goes out from here on.
  host::set_present_gap_ms(1 << 30);
  host::present_at_once();
  bool presented = false;
  Colour shown = 0;
  host::RunRequest request;
  host::set_run_handler([&](const host::RunRequest& r) {
    presented = host::picture_presented();
    shown = get_pixel(150, 300);
    request = r;
    host::RunResult res;
    res.started = true;
    return res;
  });
  make_backup(false);
  host::set_present_gap_ms(5);
  EXPECT_TRUE(presented) << "the window still showed what it showed before the wait picture";
  EXPECT_GT(blue_of(shown), 100);
  EXPECT_TRUE(request.wait);
  EXPECT_TRUE(request.own_process_group);
}

TEST_F(Backup, AnotherPackerIsRefused) {
  write_bytes(folder / "Other" / "SevenZip.exe", "x");
  set_packer_path(program_folder() + "Other\\SevenZip.exe");
  Recorder rec;
  host::set_run_handler(rec.handler());
  answers("ok");
  make_backup(false);
  auto b = boxes();
  ASSERT_EQ(b.size(), 1u);
  std::string text = cp("Το SevenZip.exe  δεν είναι συμβατό με την εφαρμογή..\n Αλλάξτε την εφαρμογή "
                        "πακεταρίσματος από το μενού ρυθμίσεων..");
  EXPECT_EQ(b[0], "box caption=" + q("Ασυμβατότητα..") + " text=" + host::transcript_quote(text) +
                      " buttons=OK icon=! answer=ok");
  EXPECT_TRUE(rec.runs.empty());
  EXPECT_FALSE(fs::exists(folder / "Other" / "script.txt"));
}

TEST_F(Backup, ScriptNotWritable) {
  install_packer(folder);
  fs::create_directories(folder / "KavroPack" / "script.txt");  // a folder in the way
  Recorder rec;
  host::set_run_handler(rec.handler());
  answers("ok");
  make_backup(false);
  auto b = boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0], "box caption=\" \" text=" + q("Δεν ήταν δυνατή η μεταφορά οδηγιών προς το KavroPack.exe") +
                      " buttons=OK icon=none answer=ok");
  EXPECT_TRUE(rec.runs.empty());
  EXPECT_EQ(run_state_record().backup_month, 0);
}

TEST_F(Backup, PackerExitingZeroDatesTheBackup) {
  install_packer(folder);
  fs::create_directories(folder / "Database");
  Recorder rec;
  host::set_run_handler(rec.handler());
  make_backup(false);
  EXPECT_TRUE(boxes().empty());
  ASSERT_EQ(rec.runs.size(), 1u);
  EXPECT_EQ(rec.runs[0].program, packer_path());
  EXPECT_TRUE(rec.runs[0].args.empty());
  EXPECT_EQ(rec.runs[0].show, host::Show::Hidden);
  EXPECT_TRUE(rec.runs[0].wait);
  EXPECT_EQ(rec.cwd, (folder / "KavroPack").string());
  EXPECT_EQ(fs::current_path(), folder);
  EXPECT_EQ(run_state_record().backup_day, 7);
  EXPECT_EQ(run_state_record().backup_month, 3);
  EXPECT_EQ(run_state_record().backup_year, 2009);
  EXPECT_EQ(backup_archive_name(), "bu_td_7_3_2009");
  EXPECT_EQ(backup_source_folder(), program_folder());
  EXPECT_EQ(backup_output_folder(), program_folder() + "../Backup");
  std::string script = read_bytes(folder / "KavroPack" / "script.txt");
  EXPECT_NE(script.find("adddir(Database)\r\npack(bu_td_7_3_2009.kvp)\r\n"), std::string::npos) << script;
  // The wait text stands on the window.
  EXPECT_EQ(text_cursor_y() >= 400, true);
}

TEST_F(Backup, PackerFailingKeepsTheDateAndSaysSo) {
  install_packer(folder);
  write_bytes(folder / "boot", "1\r\n v0.40\r\n1\r\n3\r\n2009\r\n");
  read_boot_state();
  Recorder rec;
  rec.exit_code = 2;
  host::set_run_handler(rec.handler());
  answers("ok");
  make_backup(false);
  ASSERT_EQ(rec.runs.size(), 1u);
  auto b = boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(b[0].find(host::transcript_quote(cp("Δεν ήταν δυνατή η δημιουργία του αντιγράφου ασφαλείας.. "
                                                   "\nΤο KavroPack.exe τερμάτισε με κωδικό 2.."))),
            std::string::npos)
      << b[0];
  EXPECT_EQ(run_state_record().backup_day, 1);

  // The packer could not start at all: run_in_folder's box, the date stays.
  host::transcript_clear();
  rec.start = false;
  answers("ok");
  make_backup(false);
  b = boxes();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(b[0].find("caption=" + host::transcript_quote("Problem Calling " +
                                                          quote_command_program(packer_path()))),
            std::string::npos)
      << b[0];
  EXPECT_EQ(run_state_record().backup_day, 1);
}

// The packer ends with 3 when something it should pack cannot be read and
// names it in "missing.txt" in its folder: the box lists it, the date stays.
TEST_F(Backup, APackerThatCannotReadSomethingNamesItAndTheDateStays) {
  install_packer(folder);
  const std::string failed = "Δεν ήταν δυνατή η δημιουργία του αντιγράφου ασφαλείας.. \nΤο KavroPack.exe";
  const std::string check =
      "\nΕλέγξτε ότι υπάρχουν και διαβάζονται (ένας σύνδεσμος μπορεί να οδηγεί σε φάκελο ή αρχείο που δεν "
      "υπάρχει πια)..";
  std::string ten, eight;
  for (int i = 1; i <= 10; ++i) {
    ten += "Database\\p" + std::to_string(i) + ".dat\r\n";
    if (i <= 8) eight += "\n    Database\\p" + std::to_string(i) + ".dat";
  }
  struct Case {
    int code;
    const char* list;  // null: no list
    std::string text;
  } cases[] = {
      {3, "Database\r\nUser\\Γιώργος\\default\r\n",
       failed + " δεν μπόρεσε να διαβάσει:\n    Database\n    User\\Γιώργος\\default" + check},
      {3, ten.c_str(), failed + " δεν μπόρεσε να διαβάσει:" + eight + "\n    και άλλα 2.." + check},
      {3, nullptr, failed + " τερμάτισε με κωδικό 3.."},
      {3, "", failed + " τερμάτισε με κωδικό 3.."},
      {2, "Database\r\n", failed + " τερμάτισε με κωδικό 2.."},  // another failure: the list is not its
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fs::remove(folder / "KavroPack" / "missing.txt");
    if (c.list) write_bytes(folder / "KavroPack" / "missing.txt", cp(c.list));
    write_bytes(folder / "boot", "1\r\n v0.40\r\n1\r\n3\r\n2009\r\n");
    read_boot_state();
    host::transcript_clear();
    Recorder rec;
    rec.exit_code = c.code;
    host::set_run_handler(rec.handler());
    answers("ok");
    make_backup(false);
    const auto b = boxes();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0], "box caption=\" \" text=" + q(c.text.c_str()) + " buttons=OK icon=! answer=ok");
    EXPECT_EQ(run_state_record().backup_day, 1);
  }
}

TEST_F(Backup, AProgramFolderWithAControlByteIsNeverWrittenIntoTheScript) {
  // A line break in the path would end its line of "script.txt" and start
  // instructions of its own: the archive elsewhere, a decoy packed, and the
  // packer's 0 taken for a backup of the user's data.
  const std::string names[] = {
      "Teldrum\r\nchdir_out(Elsewhere)\r\nadddir(Decoy)\r\npack(bu_td_7_3_2009.kvp)\r\nrem(",
      "Tel\ndrum", "Tel\rdrum", "Tel\tdrum", std::string("Tel\x01") + "drum", "Tel\x1f"};
  const std::string text = cp("Δεν ήταν δυνατή η δημιουργία του αντιγράφου ασφαλείας.. \nΤο KavroPack.exe δεν "
                              "μπορεί να λάβει οδηγίες, γιατί η διαδρομή του φακέλου του προγράμματος περιέχει "
                              "χαρακτήρες ελέγχου (π.χ. αλλαγή γραμμής).. \nΜετακινήστε το πρόγραμμα σε φάκελο "
                              "με απλό όνομα..");
  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    const fs::path f = root / name;
    for (const char* sub : {"Database", "Decoy", "User"}) fs::create_directories(f / sub);
    install_packer(f);
    write_bytes(f / "boot", "1\r\n v0.40\r\n1\r\n1\r\n2009\r\n");  // a backup is due
    fs::current_path(f);
    program_folder_init();
    run_state_reset();
    set_version(" v0.40");
    host::transcript_clear();
    Recorder rec;
    host::set_run_handler(rec.handler());
    answers("ok");
    shutdown_state_write();
    EXPECT_TRUE(rec.runs.empty());
    EXPECT_FALSE(fs::exists(f / "KavroPack" / "script.txt"));
    const auto b = boxes();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0], "box caption=\" \" text=" + host::transcript_quote(text) + " buttons=OK icon=! answer=ok");
    // Not made: the last backup date stays, so the next shut-down tries again.
    EXPECT_EQ(read_bytes(f / "boot"), "0\r\n v0.40\r\n1\r\n1\r\n2009\r\n");
    EXPECT_EQ(backup_script(false, program_folder(), 7, 3, 2009), "");
  }
  fs::current_path(folder);
  program_folder_init();
}

}  // namespace
}  // namespace backup_test
