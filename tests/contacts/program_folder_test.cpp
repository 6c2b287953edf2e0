// The program folder, sounds, outside programs, the log and the file
// utilities.
#include "backup_fixture.h"

#include <sys/wait.h>

#include "empty_search_path.h"
#include "host/cp1253.h"
#include "platform/temporary_names.h"
#include "refusing_files.h"

namespace backup_test {
namespace {

using ProgramFolder = ProgramFolderTest;

// Converts a UTF-8 literal into code page 1253, the encoding the program's own strings use. This
// lets Greek expected texts be compared byte for byte with box texts and paths.
std::string cp(const char* utf8) { return host::utf8_to_cp1253(utf8); }

TEST_F(ProgramFolder, IsTheStartFolderWithABackslashAndStaysAfterFolderChanges) {
  // program_folder is fixed from the folder that is current when the program starts, plus one
  // backslash. Changing the current folder below must therefore leave it, and the paths built from
  // it, unchanged.
  std::string expected = host::current_folder() + "\\";
  EXPECT_EQ(program_folder(), expected);
  fs::create_directories(folder / "sub");
  fs::current_path(folder / "sub");
  EXPECT_EQ(program_folder(), expected);
  // The packer path is the program folder followed by a fixed relative path, so it inherits the
  // trailing backslash rather than adding its own separator.
  EXPECT_EQ(packer_path(), expected + "KavroPack\\KavroPack.exe");
  EXPECT_EQ(backup_interval_days(), 5);
}

TEST_F(ProgramFolder, TrailingBackslash) {
  struct Case {
    const char* in;
    // An empty name becomes a lone backslash, and a name already ending in a backslash is left
    // alone. A forward slash is not taken as a separator, so "a/" still gains a backslash.
    const char* out;
  } cases[] = {{"", "\\"}, {"a", "a\\"}, {"a\\", "a\\"}, {"C:\\x\\y", "C:\\x\\y\\"}, {"a/", "a/\\"}};
  for (const Case& c : cases) EXPECT_EQ(with_trailing_backslash(c.in), c.out) << c.in;
}

TEST_F(ProgramFolder, PlaySoundIsRecordedHeadless) {
  play_sound("money.wav");
  play_sound("reminder.wav");
  // Only transcript lines with the "sound " prefix are counted, so other records the calls may
  // write do not disturb the count of two.
  auto sounds = lines_starting("sound ");
  ASSERT_EQ(sounds.size(), 2u);
  // The expected line holds the name in quotes, with the backslash doubled, under the Sounds
  // folder relative to the program folder.
  EXPECT_EQ(sounds[0], "sound \"Sounds\\\\money.wav\"");
  EXPECT_EQ(sounds[1], "sound \"Sounds\\\\reminder.wav\"");
}

TEST_F(ProgramFolder, AMissingSoundPlaysTheDefaultSound) {
  // Unlike the previous test, a Sounds folder exists here. In that case a name that is not on
  // disk, and the empty name, are both recorded as default.wav, while a present file keeps its own
  // name.
  fs::create_directories(folder / "Sounds");
  fs::copy_file(fs::path(TELDRUM_SOURCE_DIR) / "data" / "Sounds" / "default.wav", folder / "Sounds" / "default.wav");
  write_bytes(folder / "Sounds" / "money.wav", read_bytes(fs::path(TELDRUM_SOURCE_DIR) / "data" / "Sounds" / "money.wav"));
  play_sound("money.wav");
  play_sound("gone.wav");
  play_sound("");
  auto sounds = lines_starting("sound ");
  ASSERT_EQ(sounds.size(), 3u);
  EXPECT_EQ(sounds[0], "sound \"Sounds\\\\money.wav\"");
  EXPECT_EQ(sounds[1], "sound \"Sounds\\\\default.wav\"");
  EXPECT_EQ(sounds[2], "sound \"Sounds\\\\default.wav\"");
}

TEST_F(ProgramFolder, ShippedSoundsAreShortDistinctPcmWaves) {
  std::string seen[4];
  const char* names[] = {"money.wav", "result.wav", "reminder.wav", "default.wav"};
  for (int i = 0; i < 4; ++i) {
    std::string w = read_bytes(fs::path(TELDRUM_SOURCE_DIR) / "data" / "Sounds" / names[i]);
    // A file must be longer than the 44-byte canonical header. Bytes 0 to 3 must read RIFF, and
    // bytes 8 to 15 must read the wave and format chunk tags.
    ASSERT_GT(w.size(), 44u) << names[i];
    EXPECT_EQ(w.substr(0, 4), "RIFF");
    EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
    // Under two seconds of 16-bit mono at 22050 Hz.
    EXPECT_LT(w.size(), 44u + 2u * 22050u * 2u) << names[i];
    seen[i] = w;
  }
  // Neighbouring pairs and the first with the last are compared, so a file copied over its
  // neighbour shows up.
  EXPECT_NE(seen[0], seen[1]);
  EXPECT_NE(seen[1], seen[2]);
  EXPECT_NE(seen[2], seen[3]);
  EXPECT_NE(seen[0], seen[3]);
}

// ---------------------------------------------------------------- file utilities

TEST_F(ProgramFolder, CopyIsByteForByteAndReplacesTheDestination) {
  // The length 24 is passed explicitly so the embedded zero byte is kept; a plain C string would
  // end there. Mixed CR, LF and CRLF show that no line endings are translated.
  std::string bytes = std::string("line\r\nnext\nzero\0byte\rend", 24);
  // Because 7 and 256 share no factor, i * 7 taken as a byte runs through all 256 values every 256
  // steps, zeros included.
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7);  // longer than one buffer
  write_bytes(folder / "a.dat", bytes);
  write_bytes(folder / "b.dat", "old contents that are longer than nothing");
  EXPECT_TRUE(copy_file("a.dat", "b.dat"));
  // Equality with the new bytes shows the shorter old contents were replaced, not appended to or
  // left as a tail.
  EXPECT_EQ(read_bytes(folder / "b.dat"), bytes);
  EXPECT_TRUE(copy_file("a.dat", "Sub\\c.dat") == false);  // no such folder: nothing made
  fs::create_directories(folder / "Sub");
  EXPECT_TRUE(copy_file("a.dat", "Sub\\c.dat"));
  EXPECT_EQ(read_bytes(folder / "Sub" / "c.dat"), bytes);
  // Nothing but the copies is left behind.
  int files = 0;
  // Only a.dat and b.dat are regular files at the top. c.dat lies inside Sub, and any leftover
  // temporary copy beside them would raise the count to 3.
  for (auto& e : fs::directory_iterator(folder)) files += e.is_regular_file();
  EXPECT_EQ(files, 2);
}

TEST_F(ProgramFolder, CopyRefusals) {
  write_bytes(folder / "a.dat", "AAA");
  write_bytes(folder / "keep.dat", "KEEP");
  fs::create_directories(folder / "Dir");
  // Source and destination that differ only in letter case count as the same file. The refusal
  // must leave the contents intact.
  EXPECT_FALSE(copy_file("a.dat", "a.dat"));
  EXPECT_FALSE(copy_file("a.dat", "A.DAT"));
  EXPECT_EQ(read_bytes(folder / "a.dat"), "AAA");
  EXPECT_FALSE(copy_file("missing.dat", "keep.dat"));
  EXPECT_EQ(read_bytes(folder / "keep.dat"), "KEEP");
  // A folder is refused as source and as destination, and neither refusal creates or removes
  // anything.
  EXPECT_FALSE(copy_file("Dir", "new.dat"));
  EXPECT_FALSE(fs::exists(folder / "new.dat"));
  EXPECT_FALSE(copy_file("a.dat", "Dir"));
  EXPECT_TRUE(fs::is_directory(folder / "Dir"));
  // Making the final rename onto keep.dat fail shows the copy is written elsewhere first and moved
  // into place. The old file must survive that failure.
  refusing_files::refuse_rename_onto("keep.dat");
  EXPECT_FALSE(copy_file("a.dat", "keep.dat"));
  // Resets the refusal so later steps and tests rename normally.
  refusing_files::refuse_nothing();
  EXPECT_EQ(read_bytes(folder / "keep.dat"), "KEEP");
  // no temporary copy is left beside the files
  int files = 0;
  for (auto& e : fs::directory_iterator(folder)) files += e.is_regular_file();
  // Only a.dat and keep.dat may remain after all the refusals above.
  EXPECT_EQ(files, 2);
}

TEST_F(ProgramFolder, AFolderIsNoFile) {
  fs::create_directories(folder / "Dir");
  // A folder answers like a missing file: it does not exist as a file and its size is -1. Erasing
  // it reports success, as for a missing name, yet leaves the folder in place.
  EXPECT_FALSE(file_exists("Dir"));
  EXPECT_EQ(file_size("Dir"), -1);
  EXPECT_FALSE(create_empty_file("Dir"));
  EXPECT_TRUE(erase_file("Dir"));
  EXPECT_TRUE(fs::is_directory(folder / "Dir"));
}

TEST_F(ProgramFolder, ExistsSizeCreateErase) {
  EXPECT_FALSE(file_exists("x.txt"));
  EXPECT_EQ(file_size("x.txt"), -1);
  EXPECT_TRUE(erase_file("x.txt"));  // a missing file is gone already
  write_bytes(folder / "x.txt", "12345");
  EXPECT_TRUE(file_exists("x.txt"));
  EXPECT_EQ(file_size("x.txt"), 5);
  // Creating an empty file over an existing one empties it, here from 5 bytes to 0.
  EXPECT_TRUE(create_empty_file("x.txt"));
  EXPECT_EQ(file_size("x.txt"), 0);
  // truncate_file returns nothing and creates a missing file. Its failure stops the program
  // instead, as the next test shows.
  truncate_file("y.txt");
  EXPECT_TRUE(file_exists("y.txt"));
  EXPECT_TRUE(erase_file("x.txt"));
  EXPECT_FALSE(fs::exists(folder / "x.txt"));
  // Names of the system: backslashes, and case ignored when the spelling is not on disk.
  write_bytes(folder / "Database" / "map.map", "m");
  EXPECT_TRUE(file_exists("Database\\map.map"));
  // The all-capitals spelling still finds the file, because that spelling is not on disk and the
  // lookup then ignores case.
  EXPECT_TRUE(file_exists("DATABASE\\MAP.MAP"));
  // A missing parent folder is not created, so the call fails.
  EXPECT_FALSE(create_empty_file("NoFolder\\z.txt"));
}

TEST_F(ProgramFolder, TruncateOfAnUncreatableFileStopsTheProgram) {
  try {
    // The stop comes back here as a ProgramEnded exception carrying the exit code, which must not
    // be zero.
    truncate_file("NoFolder\\z.txt");
    FAIL() << "went on";
  } catch (const ProgramEnded& e) {
    EXPECT_NE(e.code, 0);
  }
}

TEST_F(ProgramFolder, AtomicWriteKeepsTheOldFileWhenItCannotWrite) {
  write_bytes(folder / "boot", "old");
  // The write succeeds over an existing file, and the new bytes, CRLF included, replace the old
  // ones.
  EXPECT_TRUE(write_file_atomically("boot", "new\r\n"));
  EXPECT_EQ(read_bytes(folder / "boot"), "new\r\n");
  fs::create_directories(folder / "Dir");
  // A folder as the target and a missing parent folder both make the write report false.
  EXPECT_FALSE(write_file_atomically("Dir", "x"));
  EXPECT_FALSE(write_file_atomically("NoFolder\\f", "x"));
}

// ---------------------------------------------------------------- leftovers of ended writers

// The id of a process that has ended: a child that exits at once.
long ended_process_id() {
  // The child leaves at once with _exit. waitpid then reaps it, so the returned id no longer names
  // a running process or an unreaped one.
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<long>(child);
}

TEST_F(ProgramFolder, TheWritersNameTheirTemporaryFilesAsTheCleanUpKnowsThem) {
  const long self = static_cast<long>(::getpid());
  ASSERT_TRUE(write_file_atomically("boot", "1\r\n"));
  // last_rename_from gives the source of the last rename, which is the temporary that the write
  // moved into place.
  const std::string atomic = fs::path(refusing_files::last_rename_from()).filename().string();
  EXPECT_EQ(atomic.rfind("boot.tmp", 0), 0u) << atomic;
  // The maker id parsed back from the temporary name must be this process. The start-up clean-up
  // relies on that to decide whether the writer has ended.
  EXPECT_EQ(temporary_names::atomic_write_maker(atomic), self) << atomic;
  // copy_file uses the same temporary naming as the atomic write, with the destination name as the
  // stem.
  ASSERT_TRUE(copy_file("boot", "boot2"));
  const std::string copy = fs::path(refusing_files::last_rename_from()).filename().string();
  EXPECT_EQ(copy.rfind("boot2.tmp", 0), 0u) << copy;
  EXPECT_EQ(temporary_names::atomic_write_maker(copy), self) << copy;
}

TEST_F(ProgramFolder, StartUpRemovesWhatEndedWritersLeftAndNothingElse) {
  const std::string ended = std::to_string(ended_process_id());
  const std::string running = std::to_string(static_cast<long>(::getppid()));  // the test runner
  // A temporary carrying this process's own id is treated as left by an earlier run, and its case
  // below expects removal.
  const std::string own = std::to_string(static_cast<long>(::getpid()));  // an earlier run with this id
  // A writer that has ended and is not reaped yet (its parent still runs):
  // it has ended, and what it left goes.
  const pid_t unreaped = ::fork();
  if (unreaped == 0) ::_exit(0);
  ASSERT_GT(unreaped, 0);
  siginfo_t info{};
  // WNOWAIT observes the exit without reaping, leaving a zombie. Its files must count as left by
  // an ended writer.
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(unreaped), &info, WEXITED | WNOWAIT), 0);  // ended, not reaped
  const std::string zombie = std::to_string(static_cast<long>(unreaped));
  // Removed shapes are "<name>.tmp<id>_<n>" and "<name>.tmp~<id>" in folders the program writes,
  // plus Backup's ".<backup name with day_month_year>.kvp.part<id>". Any extra suffix, missing
  // number, missing leading dot, missing year, or other folder keeps the file.
  struct Case {
    std::string path;  // from the temporary root; "Teldrum" is the program folder
    bool removed;
  } cases[] = {
      {"Teldrum/boot.tmp" + ended + "_1", true},
      {"Teldrum/database.dat.tmp" + ended + "_12", true},
      {"Teldrum/custom_db.dat.tmp~" + ended, true},
      {"Teldrum/boot.tmp" + own + "_3", true},
      {"Teldrum/Database/map.map.tmp" + ended + "_2", true},
      {"Teldrum/Database/map.map.tmp~" + ended, true},
      {"Teldrum/Database/nikos_papas_1.dat.tmp" + ended + "_7", true},
      {"Teldrum/Database/Νίκος_Παπάς_2.dat.tmp" + ended + "_8", true},
      {"Teldrum/User/default/Financial/finance_7_3_2009.dat.tmp" + ended + "_1", true},
      {"Teldrum/User/Γιώργος/Financial/finance_1_3_2009.dat.tmp" + ended + "_4", true},
      {"Teldrum/Cache/finance_printout.html.tmp" + ended + "_5", true},
      {"Teldrum/KavroPack/script.txt.tmp" + ended + "_6", true},
      {"Backup/.bu_td_7_3_2009.kvp.part" + ended, true},
      {"Backup/.full_bu_td_17_11_2010.kvp.part" + ended, true},
      {"Backup/.bu_td_8_3_2009.kvp.part" + zombie, true},
      {"Teldrum/boot.tmp" + zombie + "_9", true},
      // a writer that still runs keeps its file
      {"Teldrum/boot.tmp" + running + "_1", false},
      {"Teldrum/Database/map.map.tmp~" + running, false},
      {"Backup/.bu_td_7_3_2009.kvp.part" + running, false},
      // the user's files, the system's own and names of other shapes
      {"Teldrum/boot", false},
      {"Teldrum/notes.tmp", false},
      {"Teldrum/notes.tmp" + ended, false},
      {"Teldrum/notes.tmp" + ended + "_", false},
      {"Teldrum/notes.tmp_" + ended, false},
      {"Teldrum/notes.tmp~", false},
      {"Teldrum/notes.tmp~" + ended + "x", false},
      {"Teldrum/.tmp" + ended + "_1", false},
      {"Teldrum/notes.tmp" + ended + "_1.txt", false},
      {"Teldrum/Database/nikos_papas_1.dat", false},
      {"Teldrum/Art/logo.rux.tmp" + ended + "_1", false},       // not a folder the system writes
      {"Teldrum/User/default/notes.txt.tmp" + ended + "_1", false},  // not a ledger folder
      {"Backup/bu_td_7_3_2009.kvp", false},
      {"Backup/.photos.zip.part" + ended, false},
      {"Backup/.bu_td_7_3.kvp.part" + ended, false},
      {"Backup/.bu_td_7_3_2009_.kvp.part" + ended, false},
      {"Backup/bu_td_7_3_2009.kvp.part" + ended, false},
      {"Backup/notes.txt.tmp" + ended + "_1", false},
  };
  // Every case gets the same contents, so only the name and place decide its fate.
  for (const Case& c : cases) write_bytes(root / c.path, "half written");
  // Names of the shape that are no plain files stay too.
  fs::create_directories(folder / ("boot.tmp" + ended + "_2"));
  write_bytes(root / "Outside" / "target", "not the program's");
  // A link with a removable name stays, and its target outside the program folder keeps its
  // contents.
  fs::create_symlink(root / "Outside" / "target", folder / "Database" / ("map.map.tmp" + ended + "_3"));
  // A ledger folder reached through a link is the program's too: its
  // writes go there.
  fs::create_directory_symlink(root / "Outside", folder / "User" / "linked");
  write_bytes(root / "Outside" / "Financial" / ("finance_1_1_2009.dat.tmp" + ended + "_1"), "outside");
  fs::create_directories(root / "Ledger");
  fs::create_directories(folder / "User" / "maria");
  // Here the Financial folder itself is a link. The temporary inside it goes, while the finished
  // ledger file beside it stays.
  fs::create_directory_symlink(root / "Ledger", folder / "User" / "maria" / "Financial");
  write_bytes(root / "Ledger" / ("finance_2_1_2009.dat.tmp" + ended + "_1"), "outside");
  write_bytes(root / "Ledger" / "finance_2_1_2009.dat", "the user's");

  int expected = 0;
  for (const Case& c : cases) expected += c.removed ? 1 : 0;
  // The 16 cases marked removed, plus the 2 temporaries behind links, give 18. The two clean-up
  // functions split the work, so their counts are summed.
  EXPECT_EQ(remove_leftover_temporaries() + remove_packer_leftovers(), expected + 2);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(root / c.path), !c.removed) << c.path;
  EXPECT_TRUE(fs::is_directory(folder / ("boot.tmp" + ended + "_2")));
  EXPECT_TRUE(fs::is_symlink(folder / "Database" / ("map.map.tmp" + ended + "_3")));
  EXPECT_EQ(read_bytes(root / "Outside" / "target"), "not the program's");
  EXPECT_FALSE(fs::exists(root / "Outside" / "Financial" / ("finance_1_1_2009.dat.tmp" + ended + "_1")));
  EXPECT_FALSE(fs::exists(root / "Ledger" / ("finance_2_1_2009.dat.tmp" + ended + "_1")));
  EXPECT_EQ(read_bytes(root / "Ledger" / "finance_2_1_2009.dat"), "the user's");
  ::waitpid(unreaped, nullptr, 0);

  // Nothing left to remove, and no folder at all is no failure.
  EXPECT_EQ(remove_leftover_temporaries() + remove_packer_leftovers(), 0);
  // With the Backup and User folders gone, each function finds nothing and returns 0 rather than
  // failing.
  fs::remove_all(root / "Backup");
  fs::remove_all(folder / "User");
  EXPECT_EQ(remove_packer_leftovers(), 0);
  EXPECT_EQ(remove_leftover_temporaries(), 0);
}

// ---------------------------------------------------------------- the log

TEST_F(ProgramFolder, LogWritesTheDateOnTheFirstLineOfEachDay) {
  // The fixture's day is 7/3/2009 and its clock 12:0:0, written without zero padding. Only the
  // first line of a day carries the date; the second line gets only the time.
  write_log_line("one");
  write_log_line("two");
  // Changing the day makes the next line carry the new date again.
  set_today(8, 3, 2009);
  write_log_line("three");
  std::string log = read_bytes(folder / "log");
  EXPECT_EQ(log, "7/3/2009 - 12:0:0 - one\r\n12:0:0 - two\r\n8/3/2009 - 12:0:0 - three\r\n");
}

// ---------------------------------------------------------------- outside programs

TEST_F(ProgramFolder, RunInFolderRunsHiddenThereAndComesBack) {
  fs::create_directories(folder / "Tools dir");
  std::string seen_cwd;
  host::RunRequest seen;
  // The handler records the request and the current folder at the moment of the call. It reports a
  // start with exit code 4.
  host::set_run_handler([&](const host::RunRequest& r) {
    seen = r;
    seen_cwd = fs::current_path().string();
    host::RunResult res;
    res.started = true;
    res.exit_code = 4;
    return res;
  });
  std::string before = fs::current_path().string();
  // The quoted program loses its quotes and the rest becomes one argument. The folder name with a
  // blank shows the path is not split.
  EXPECT_TRUE(run_in_folder(program_folder() + "Tools dir", "\"prog.exe\" arg"));
  EXPECT_EQ(seen_cwd, (folder / "Tools dir").string());
  EXPECT_EQ(seen.program, "prog.exe");
  EXPECT_EQ(seen.args, std::vector<std::string>{"arg"});
  EXPECT_EQ(seen.show, host::Show::Hidden);
  EXPECT_TRUE(seen.wait);
  EXPECT_EQ(last_run_exit_code(), 4);
  // The previous current folder is restored after the run.
  EXPECT_EQ(fs::current_path().string(), before);
  // A non-zero exit code from a started program shows no box; only a failed start does.
  EXPECT_TRUE(boxes().empty());
}

TEST_F(ProgramFolder, RunInFolderThatCannotStartShowsItsBox) {
  // A default RunResult counts as not started. answers queues the reply given to the box this
  // failure shows.
  host::set_run_handler([](const host::RunRequest&) { return host::RunResult(); });
  answers("ok");
  EXPECT_FALSE(run_in_folder(program_folder(), "nothing.exe"));
  auto b = boxes();
  ASSERT_EQ(b.size(), 1u);
  // The caption names the program taken from the command line, and the text is a single blank.
  EXPECT_NE(b[0].find("caption=\"Problem Calling nothing.exe\" text=\" \""), std::string::npos) << b[0];
}

TEST_F(ProgramFolder, RunInAMissingFolderStopsTheProgram) {
  // The handler fails the test if reached. A missing folder must stop the program before anything
  // is started.
  host::set_run_handler([](const host::RunRequest&) {
    ADD_FAILURE() << "started";
    return host::RunResult();
  });
  try {
    run_in_folder(program_folder() + "Missing", "x.exe");
    FAIL() << "went on";
  } catch (const ProgramEnded& e) {
    EXPECT_NE(e.code, 0);
  }
}

TEST_F(ProgramFolder, QuotingAndSplittingAreEachOthersInverse) {
  // Every path, as the program and as an argument of one command line,
  // comes back from the split exactly as it went in.
  const std::string paths[] = {
      "plain",
      "C:\\Program Files\\Teldrum\\KavroPack\\KavroPack.exe",
      "/tmp/My \"quoted\" folder/KavroPack/KavroPack.exe",
      "a\"b",
      "\"",
      "\"\"",
      "ends in a quote\"",
      "\"starts with one",
      "back\\\"slash before a quote",
      "two\\\\\"before",
      "ends in a backslash\\",
      "ends in two\\\\",
      "\\\\server\\share",
      "tab\there and  blanks ",
      cp("Επαφές του Γιάννη/\"Αρχεία\" (παλιά), 2009\\x.exe"),
      "semi;colon && $(id) `id` | > <",
      "",
  };
  for (const std::string& program : paths) {
    if (program.empty()) continue;  // a command line always names a program
    // The empty path is skipped only as the program; as an argument it must come back as one empty
    // word. Backslash runs before quotes and at the end must come through unchanged.
    for (const std::string& arg : paths) {
      SCOPED_TRACE(program + " | " + arg);
      const std::string line = quote_command_program(program) + " " + quote_command_argument(arg);
      EXPECT_EQ(host::split_command_line(line), (std::vector<std::string>{program, arg}));
    }
    // The program alone, quoted, must also split back to exactly one word.
    EXPECT_EQ(host::split_command_line(quote_command_program(program)), std::vector<std::string>{program});
  }
}

// The browser gets the target as one argument; the OK box that waits for
// its return shows only when it was started, and otherwise a box says that
// no program could open the page and names it (unless the caller tells).
TEST_F(ProgramFolder, BrowserGetsTheTargetAsOneArgumentThenAnOkBox) {
  struct Case {
    std::string target;
    bool started;
    // Only the last case sets caller_tells. That case passes false as the second argument, and
    // then no box follows a failed start.
    bool caller_tells = false;
  } cases[] = {{"C:\\Program Files\\page one.html", true},
               {"ends in a backslash\\", true},
               {"with \"quotes\" inside", false},
               {"http://www.velmo.example/products/kavropack.html", false},
               {"http://www.velmo.example/products/kavropack.html", false, true}};
  for (const Case& c : cases) {
    host::transcript_clear();
    host::RunRequest seen;
    host::set_run_handler([&](const host::RunRequest& r) {
      seen = r;
      host::RunResult res;
      res.started = c.started;
      return res;
    });
    answers("ok");
    EXPECT_EQ(c.caller_tells ? open_in_browser(c.target, false) : open_in_browser(c.target), c.started) << c.target;
    EXPECT_EQ(seen.program, browser_path());
    EXPECT_EQ(seen.args, std::vector<std::string>{c.target});
    EXPECT_TRUE(seen.wait);
    // Unlike run_in_folder, the browser is not started hidden, and the call waits for it.
    EXPECT_NE(seen.show, host::Show::Hidden);
    // When started, the box asks for OK to return. Otherwise it says no program could open the
    // page and appends the target as given.
    const std::string text =
        c.started ? cp("Πατήστε OK για επιστροφή..")
                  : cp("Κανένα πρόγραμμα δεν μπόρεσε να ανοίξει τη σελίδα..\nΗ σελίδα βρίσκεται στο:\n") + c.target;
    auto b = boxes();
    if (c.caller_tells && !c.started) {
      // The b[0] in the failure message is evaluated only when the check fails, and then b is not
      // empty.
      EXPECT_TRUE(b.empty()) << b[0];
      continue;
    }
    ASSERT_EQ(b.size(), 1u) << c.target;
    EXPECT_NE(b[0].find("text=" + host::transcript_quote(text)), std::string::npos) << b[0];
  }
}

// Nothing on the search path: the browser for a page, and the command
// interpreter for the local help page, start nothing, and the page box
// names the page.
TEST_F(ProgramFolder, NoProgramOnThePathTellsThatThePageWasNotOpened) {
  write_bytes(folder / "openoffice.html", "<html></html>");
  const std::string address = maker_page_address("/products/kavropack.html");
  const std::string help_page = host::utf8_to_cp1253((folder / "openoffice.html").string());
  auto page_box = [](const std::string& where) {
    return "box caption=\" \" text=" +
           host::transcript_quote(cp("Κανένα πρόγραμμα δεν μπόρεσε να ανοίξει τη σελίδα..\nΗ σελίδα βρίσκεται στο:\n") +
                                  where) +
           " buttons=OK icon=! answer=ok";
  };
  // With the search path emptied, neither the browser nor the command interpreter can be found.
  const EmptySearchPath nothing_installed(root / "empty");
  answers("ok");
  EXPECT_FALSE(open_in_browser(address));
  EXPECT_EQ(boxes(), std::vector<std::string>{page_box(address)});
  host::transcript_clear();
  // "yes" answers the question about the missing editor and asks for the help page; "ok" closes
  // the box saying the page could not be opened.
  answers("yes ok");
  EXPECT_EQ(document_editor_path(), "C:\\Windows\\notepad.exe");
  auto b = boxes();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NE(b[0].find("Could not detect Open Office"), std::string::npos) << b[0];
  EXPECT_EQ(b[1], page_box(help_page));
  // One run was tried for the help page, although nothing started.
  EXPECT_EQ(runs().size(), 1u) << "the help page was tried";
}

TEST_F(ProgramFolder, MissingEditorOffersTheLocalPageAndFallsBackToNotepad) {
  // With nothing on the PATH no word processor is found.
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // The old PATH is restored right after the two calls and before any ASSERT, so an early return
  // cannot leave PATH changed.
  setenv("PATH", (root / "empty").c_str(), 1);
  std::vector<host::RunRequest> started;
  host::set_run_handler([&](const host::RunRequest& r) {
    started.push_back(r);
    host::RunResult res;
    res.started = true;
    return res;
  });
  // Each call shows one YES/NO question: the first is answered no, the second yes. Both calls
  // still return the notepad path.
  answers("no yes");
  std::string first = document_editor_path();
  std::string second = document_editor_path();
  setenv("PATH", path.c_str(), 1);

  EXPECT_EQ(first, "C:\\Windows\\notepad.exe");
  EXPECT_EQ(second, "C:\\Windows\\notepad.exe");
  auto b = boxes();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NE(b[0].find("buttons=YES/NO icon=I"), std::string::npos) << b[0];
  EXPECT_NE(b[0].find("Could not detect Open Office"), std::string::npos);
  // Only the YES started the page, through the command interpreter, not waited for.
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].program, "cmd");
  // "cmd /c" with the page path has the system open the page with its own program. The call does
  // not wait and starts minimized.
  EXPECT_EQ(started[0].args, (std::vector<std::string>{"/c", program_folder() + "openoffice.html"}));
  EXPECT_FALSE(started[0].wait);
  EXPECT_EQ(started[0].show, host::Show::Minimized);
}

}  // namespace
}  // namespace backup_test
