// Text_Memory: the commands, the save file and the FAST TEXT suggestion.
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui/flash.h"
#include "gui/objects.h"
#include "gui/start.h"
#include "gui/text_memory.h"
#include "gui_fixture.h"
#include "host/display.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "tests/platform/line_ends.h"

namespace {

namespace fs = std::filesystem;

// Tests the Text_Memory store: its commands (ADD, CLEAR, FREE, VIEW, SAVE, LOAD, named in any
// letter case), its save file, and the FAST TEXT suggestion that completes a typed text from a
// stored entry. The fixture makes a fresh temporary directory the current one, so every file named
// in a command lands there, and it resets the store before and after each test. SetUp gives GUI
// parameter 5, the minimum matched length for suggestions, the value 3; suggestion cases then
// change it. Message boxes are checked through the host transcript, with scripted answers so the
// headless host can close them.
class TextMemoryTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    text_memory_reset();
    set_gui_parameter(5, 3);
    // The process id in the name keeps parallel runs apart, and remove_all clears anything left by
    // an aborted run before the directory is made again.
    dir_ = fs::temp_directory_path() / ("text_memory_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The working directory is restored before the test directory is deleted, so the process never
    // sits in a removed directory.
    fs::current_path(old_);
    fs::remove_all(dir_);
    text_memory_reset();
    start_module_reset();
    GuiFixture::TearDown();
  }
  static void add_all(const std::vector<std::string>& texts) {
    // Each text goes through the ADD command, so entries get the numbers 1, 2, … in the order
    // given.
    for (const auto& t : texts) text_memory_command("ADD", t);
  }
  static std::string read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f << bytes;
  }
  static std::string last_box() {
    // Walks the transcript from the end and returns the latest line starting with "box ", or an
    // empty string when there is none, which then fails any box comparison.
    const auto& lines = host::transcript_lines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if (it->rfind("box ", 0) == 0) return *it;
    return std::string();
  }
  fs::path dir_, old_;
};

// Code page 1253 texts of the examples.
const std::string kPapadopoulos = "Παπαδόπουλος"_cp;
const std::string kPapageorgiou = "Παπαγεωργίου"_cp;
// The typed text is in small letters while the entries start with a capital, so the first cases
// also depend on case folding.
const std::string kPapa = "παπα"_cp;
// The entry starts with a capital carrying a tonos and the typed text with the plain capital, so
// this pair needs accent removal before comparing.
const std::string kAnta = "Άντα"_cp;
const std::string kAnt = "Αντ"_cp;

// minimum is the value given to GUI parameter 5; expected is what is left of the winning entry
// after the matched run.
struct SuggestionCase {
  const char* what;
  std::vector<std::string> entries;
  std::string typed;
  int minimum;
  std::string expected;
};

// Worked case: with entries "mnop" and "ymnz" and the typed text "xymn", the ending "ymn" matches
// the start of "ymnz" in 3 letters, while "mn" would match only 2 letters of "mnop", so the
// suggestion is "z". With "abc" and "xxa", one matched letter gives nothing even when the minimum
// is 1.
TEST_F(TextMemoryTest, SuggestionsFollowTheScanOfTheExamples) {
  const std::vector<SuggestionCase> cases = {
      {"both match from the first letter; the walk stops at the first",
       {kPapadopoulos, kPapageorgiou}, kPapa, 3, "δόπουλος"_cp},
      {"the same with the order turned", {kPapageorgiou, kPapadopoulos}, kPapa, 3, "γεωργίου"_cp},
      {"the longest matched ending wins", {"mnop", "ymnz"}, "xymn", 3, "z"},
      {"the longest ending wins also when found last", {"ymnz", "mnop"}, "xymn", 3, "z"},
      {"a mismatch is not retried against the first letter", {"mnp"}, "mmn", 3, ""},
      {"a typed text equal to the entry gets nothing", {"abcd"}, "abcd", 3, ""},
      {"a typed text longer than the entry gets nothing", {"abcd"}, "abcdef", 3, ""},
      {"a capital with tonos matches its plain capital", {kAnta}, kAnt, 3, "α"_cp},
      {"small and capital letters match alike", {"Hello"}, "hEL", 3, "lo"},
      {"shorter than the minimum length", {kPapadopoulos}, "πα"_cp, 3, ""},
      {"the same two letters with a minimum of 2", {kPapadopoulos}, "πα"_cp, 2, "παδόπουλος"_cp},
      {"one matched letter is not enough", {"abc"}, "xxa", 1, ""},
      {"the run must reach the end of the typed text", {"abcdef"}, "abcx", 3, ""},
      {"empty entries are passed over", {"", "abcd"}, "ab", 2, "cd"},
      {"equal scores: the first found", {"xab1", "xab2"}, "zxab", 3, "1"},
      {"an empty store gives nothing", {}, "abc", 3, ""},
  };
  for (const SuggestionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The store is reset for each case so that entries from earlier cases cannot win.
    text_memory_reset();
    add_all(c.entries);
    set_gui_parameter(5, c.minimum);
    EXPECT_EQ(fast_text_suggestion(c.typed), c.expected);
  }
}

TEST_F(TextMemoryTest, TenCandidateSlotsAndTheTenthReplaced) {
  // Eleven entries match; the best (score 11, the others 12) comes
  // last, after the ten slots are full, and takes the tenth slot.
  std::vector<std::string> entries;
  // Eleven q's come before "ab", so counting from 1 the run "ab" starts at 12 and "qab" at 11; the
  // lower start is the better score.
  const std::string typed = "qqqqqqqqqqqab";  // the run "ab" starts at 12
  // "ab0" to "ab9" all score 12 and fill the ten slots before "qab!" is added.
  for (int i = 0; i < 10; ++i) entries.push_back("ab" + std::to_string(i));
  entries.push_back("qab!");  // "qab" from 11
  add_all(entries);
  EXPECT_EQ(fast_text_suggestion(typed), "!");
  // Only the first of the ten is kept among equals when nothing better comes.
  text_memory_reset();
  // With two equal scores and nothing better added, the first entry added wins, giving "0".
  add_all({"ab0", "ab1"});
  EXPECT_EQ(fast_text_suggestion(typed), "0");
}

TEST_F(TextMemoryTest, AddFillsUpToTheLimitThenReplacesTheLast) {
  // Fills the store exactly, using the lower-case spelling of the command.
  for (int i = 1; i <= TEXT_MEMORY_SIZE; ++i) text_memory_command("add", "t" + std::to_string(i));
  EXPECT_EQ(text_memory_count(), TEXT_MEMORY_SIZE);
  // Once the store is full, each ADD overwrites the last entry, so "extra2" replaces "extra" and
  // entry 1023 still holds "t1023".
  text_memory_command("Add", "extra");
  text_memory_command("ADD", "extra2");
  EXPECT_EQ(text_memory_count(), TEXT_MEMORY_SIZE);
  EXPECT_EQ(text_memory_entry(TEXT_MEMORY_SIZE), "extra2");
  EXPECT_EQ(text_memory_entry(TEXT_MEMORY_SIZE - 1), "t1023");
  // Entry numbers start at 1; 0 and any number above the size both give an empty string.
  EXPECT_EQ(text_memory_entry(0), "");
  EXPECT_EQ(text_memory_entry(TEXT_MEMORY_SIZE + 1), "");
  text_memory_command("CLEAR");
  EXPECT_EQ(text_memory_count(), 0);
  EXPECT_EQ(text_memory_entry(1), "");
  // An unknown command is ignored and adds nothing.
  text_memory_command("nonsense", "x");
  EXPECT_EQ(text_memory_count(), 0);
}

// FREE prints TEXT_MEMORY_SIZE minus the count (1024 on an empty store, 1022 after two entries),
// and VIEW prints each entry centred.
TEST_F(TextMemoryTest, FreeAndViewPrintAtTheTextCursor) {
  struct PrintCase {
    const char* what;
    std::vector<std::string> entries;
    const char* command;
    std::vector<std::string> expected_lines;  // print_line for FREE, print_centered for VIEW
    bool centred;
  };
  const std::vector<PrintCase> cases = {
      {"free on an empty store", {}, "FREE", {"Free text memory is : 1024"}, false},
      {"free after two", {"a", "b"}, "free", {"Free text memory is : 1022"}, false},
      {"view lists the entries centred", {"one", "δύο"_cp}, "VIEW", {"one", "δύο"_cp}, true},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(c.what);
    text_memory_reset();
    add_all(c.entries);
    // Colour, clearing and cursor are set the same way before both drawings, so the framebuffers
    // can match only if the command printed exactly the expected lines.
    set_text_colour(make_colour(200, 10, 10));
    clear_window();
    set_text_cursor(20, 30);
    text_memory_command(c.command);
    const std::vector<Colour> got = host::framebuffer().pixels;
    const int y_after = text_cursor_y();
    clear_window();
    set_text_cursor(20, 30);
    for (const auto& l : c.expected_lines) c.centred ? print_centered(l) : print_line(l);
    EXPECT_TRUE(host::framebuffer().pixels == got);
    EXPECT_EQ(y_after, text_cursor_y());
    // The command must move the text cursor down, so an empty drawing cannot pass.
    EXPECT_GT(y_after, 30);
  }
}

// The save file holds the count, then each entry followed by CRLF, byte for byte, including code
// page 1253 bytes and empty entries; LOAD brings back the same entries.
TEST_F(TextMemoryTest, SaveAndLoadRoundTripGreekBytes) {
  const std::vector<std::string> entries = {kPapadopoulos, "", "plain", "ΆΈΉΊΌΎΏ"_cp};
  add_all(entries);
  text_memory_command("SAVE", "memory.txt");
  std::string expected = "4\r\n";
  for (const auto& e : entries) expected += e + "\r\n";
  EXPECT_EQ(read_file(dir_ / "memory.txt"), expected);
  text_memory_reset();
  text_memory_command("load", "memory.txt");
  ASSERT_EQ(text_memory_count(), 4);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(text_memory_entry(k), entries[k - 1]);
}

TEST_F(TextMemoryTest, SaveWritesALineBreakAsABlank) {
  add_all({"two\nlines", "cr\r"});
  text_memory_command("SAVE", "m.txt");
  // Each CR or LF inside an entry is written as one blank, so "two\nlines" becomes "two lines" and
  // "cr\r" becomes "cr ".
  EXPECT_EQ(read_file(dir_ / "m.txt"), "2\r\ntwo lines\r\ncr \r\n");
  // The store itself keeps what was added.
  EXPECT_EQ(text_memory_entry(1), "two\nlines");
}

// Only entries 1 up to the size of entries are checked; later numbers are left unchecked.
struct LoadCase {
  const char* what;
  std::string file;
  int count;
  std::vector<std::string> entries;  // 1..n after the load
};

TEST_F(TextMemoryTest, LoadTakesTheCountAndClampsIt) {
  // The file claims 5000 entries and holds 1030 lines; only the first 1024 are read, and the check
  // after the loop shows entry 1024 is "e1024".
  std::string big = "5000\r\n";
  for (int i = 1; i <= 1030; ++i) big += "e" + std::to_string(i) + "\r\n";
  std::string exactly = "1024\n";
  for (int i = 1; i <= 1024; ++i) exactly += "x\n";
  // The store is pre-filled with old1 to old4, so these cases show that the loaded count replaces
  // the old count while entries beyond the loaded lines keep their old text, as in "old3" and
  // "old4" after a load of two.
  std::vector<LoadCase> cases = {
      {"two lines over a fuller store", "2\r\nfirst\r\nsecond\r\n", 2, {"first", "second", "old3", "old4"}},
      {"LF line ends", "1\nonly\n", 1, {"only", "old2"}},
      {"blanks around the count", "  2 \r\na\r\nb\r\n", 2, {"a", "b"}},
      {"lines missing at the end load empty", "3\r\na\r\n", 3, {"a", "", ""}},
      {"a negative count loads none", "-7\r\na\r\n", 0, {"old1", "old2"}},
      {"zero", "0\r\n", 0, {"old1"}},
      {"a count above 1024 loads 1024", big, 1024, {"e1", "e2"}},
      {"a count beyond 64 bits is above 1024 too", "99999999999999999999999\r\nq\r\n", 1024, {"q", ""}},
      // A line past the reader's bound ends the file there.
      {"a line past the line bound", "3\r\na\r\n" + std::string(TEXT_LINE_BYTES + 1, 'x') + "\r\nc\r\n", 3,
       {"a", "", ""}},
      {"a line as long as the line bound", "2\r\n" + std::string(TEXT_LINE_BYTES, 'x') + "\r\nc\r\n", 2,
       {std::string(TEXT_LINE_BYTES, 'x'), "c"}},
  };
  for (const line_ends::Style& style : line_ends::styles())
    cases.push_back({style.name, line_ends::joined({"3", "a", "", "c"}, style), 3, {"a", "", "c"}});
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    text_memory_reset();
    add_all({"old1", "old2", "old3", "old4"});
    write_file(dir_ / "load.txt", c.file);
    text_memory_command("LOAD", "load.txt");
    EXPECT_EQ(text_memory_count(), c.count);
    for (size_t k = 0; k < c.entries.size(); ++k) EXPECT_EQ(text_memory_entry(int(k) + 1), c.entries[k]) << k + 1;
  }
  text_memory_reset();
  write_file(dir_ / "load.txt", big);
  text_memory_command("LOAD", "load.txt");
  EXPECT_EQ(text_memory_entry(1024), "e1024");
  // Zero bytes without end after the count: the reading ends at the bound.
  ASSERT_TRUE(line_ends::write_endless((dir_ / "load.txt").string(), "2\r\na\r\n"));
  text_memory_command("LOAD", "load.txt");
  EXPECT_EQ(text_memory_count(), 2);
  EXPECT_EQ(text_memory_entry(1), "a");
  EXPECT_EQ(text_memory_entry(2), "");
}

TEST_F(TextMemoryTest, FilesThatCannotBeUsedGiveTheirBoxAndChangeNothing) {
  fs::create_directories(dir_ / "folder");
  struct BoxCase {
    const char* what;
    const char* command;
    std::string file;
    std::string contents;  // written first when not empty
    const char* text;
  };
  const std::vector<BoxCase> cases = {
      {"a missing file", "LOAD", "missing.txt", "", "Could not load Text_Memory"},
      {"a count that is not a number", "LOAD", "bad.txt", "two\r\na\r\nb\r\n", "Could not load Text_Memory"},
      {"an empty file", "LOAD", "empty.txt", "", "Could not load Text_Memory"},
      {"a folder cannot be loaded", "LOAD", "folder", "", "Could not load Text_Memory"},
      {"a file in a missing folder cannot be saved", "SAVE", "nowhere/m.txt", "", "Could not save Text_Memory"},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    text_memory_reset();
    add_all({"keep1", "keep2"});
    // A case with no contents writes no file, so the missing-file case really has no file.
    if (!c.contents.empty()) write_file(dir_ / c.file, c.contents);
    // The empty-file case also has no contents, so it is written here explicitly as a zero-byte
    // file.
    if (std::string(c.what) == "an empty file") write_file(dir_ / c.file, "");
    host::transcript_clear();
    // A single "answer ok" closes the one box each failing command shows.
    host::headless::set_script("answer ok\n");
    text_memory_command(c.command, c.file);
    EXPECT_EQ(last_box(), "box caption=" + host::transcript_quote(" ") + " text=" + host::transcript_quote(c.text) +
                              " buttons=OK icon=! answer=ok");
    // A failed LOAD or SAVE leaves the two entries and the count as they were.
    EXPECT_EQ(text_memory_count(), 2);
    EXPECT_EQ(text_memory_entry(1), "keep1");
    EXPECT_EQ(text_memory_entry(2), "keep2");
  }
}

// With an empty typed text and a minimum of 0, each non-empty entry raises a "TYPED OVERFLOW" box
// (two here, hence two scripted answers), the whole store is saved to debug_fast.txt in the save
// format, and the suggestion is empty.
TEST_F(TextMemoryTest, EmptyTypedTextWithMinimumZeroReportsAndSavesForEachEntry) {
  add_all({"abc", "", "def"});
  set_gui_parameter(5, 0);
  host::transcript_clear();
  host::headless::set_script("answer ok\nanswer ok\n");
  EXPECT_EQ(fast_text_suggestion(""), "");
  int boxes = 0;
  for (const auto& l : host::transcript_lines())
    if (l.find("YOU HAVE DETECTED A BUG!!FAST TEXT SYSTEM - TYPED OVERFLOW") != std::string::npos) ++boxes;
  EXPECT_EQ(boxes, 2);  // the two non-empty entries
  EXPECT_EQ(read_file(dir_ / "debug_fast.txt"), "3\r\nabc\r\n\r\ndef\r\n");
}

TEST_F(TextMemoryTest, AccentRemovalTouchesOnlyTheSevenCapitals) {
  std::string all;
  // Byte 0 is left out; bytes 1 to 255 are each tested once.
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::string r = gui_remove_greek_accents(all);
  ASSERT_EQ(r.size(), all.size());
  const std::pair<unsigned char, unsigned char> mapped[] = {{0xA2, 0xC1}, {0xB8, 0xC5}, {0xBA, 0xC9}, {0xBC, 0xCF},
                                                            {0xBF, 0xD9}, {0xBE, 0xD5}, {0xB9, 0xC7}};
  // Every byte maps to itself except the seven "from" bytes in mapped, which map to their "to"
  // bytes.
  for (int c = 1; c < 256; ++c) {
    unsigned char want = static_cast<unsigned char>(c);
    for (auto [from, to] : mapped)
      if (c == from) want = to;
    EXPECT_EQ(static_cast<unsigned char>(r[c - 1]), want) << c;
  }
}

// The toolkit's own files (the Text_Memory save file, the session
// statistics, a flash file) with a symbolic link at their name, to a file
// outside or to a name that leads nowhere: the file takes the link's place
// and holds what was written; outside nothing is written or made.
TEST_F(TextMemoryTest, TheToolkitsOwnFilesTakeTheLinksPlace) {
  // file is the name the toolkit writes to, write produces that file, and starts is the prefix the
  // written file must have.
  struct Writer {
    const char* file;
    std::function<void()> write;
    const char* starts;  // how the written file starts
  };
  const Writer writers[] = {
      {"memory.txt", [] { text_memory_command("SAVE", "memory.txt"); }, "1\r\nkept\r\n"},
      {"KavroGUI_stats.dat", [] { write_session_log(); }, "KavroGUI SESSION START"},
      {"window_ready", [] {
         // With no objects, the flash file starts with a count line of 0.
         reset_objects(0);
         flash_objects("window_ready");
       }, "0\r\n"},
  };
  // A sibling of the test directory, so anything written there has escaped the directory the
  // toolkit writes in.
  const fs::path outside = dir_ / ".." / ("text_memory_outside_" + std::to_string(::getpid()));
  for (const Writer& w : writers) {
    for (bool to_file : {true, false}) {
      SCOPED_TRACE(std::string(w.file) + (to_file ? ", a link to a file outside" : ", a link that leads nowhere"));
      fs::remove_all(outside);
      fs::create_directories(outside);
      const fs::path target = outside / (to_file ? "users.txt" : "made.txt");
      // The target exists with known text, so any write through the link would show as changed
      // contents.
      if (to_file) std::ofstream(target, std::ios::binary) << "the user's";
      fs::remove(dir_ / w.file);
      fs::create_symlink(target, dir_ / w.file);
      text_memory_reset();
      add_all({"kept"});
      w.write();
      EXPECT_FALSE(fs::is_symlink(dir_ / w.file));
      // rfind with position 0 checks only that the file starts with the expected prefix; the file
      // contents are printed when the check fails.
      EXPECT_EQ(read_file(dir_ / w.file).rfind(w.starts, 0), 0u) << read_file(dir_ / w.file);
      if (to_file) EXPECT_EQ(read_file(target), "the user's");
      else EXPECT_FALSE(fs::exists(target));
      // The outside directory must hold only the file made here, or nothing when the link led
      // nowhere.
      EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), to_file ? 1 : 0);
    }
  }
  fs::remove_all(outside);
}

}  // namespace
