// Flash files: the table written byte for byte, read back, and malformed
// files refused with the table left as it was.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gui/flash.h"
#include "gui/objects.h"
#include "gui/toolkit_state.h"
#include "gui_fixture.h"
#include "host/transcript.h"
#include "platform/cp_text.h"
#include "tests/platform/line_ends.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch folder under the system temp directory, removed again in
// TearDown, so the files a test writes never outlive it.
class FlashFiles : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // The process id keeps two test processes running at once from sharing one folder.
    folder = fs::temp_directory_path() / ("flash_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    fs::remove_all(folder);
    GuiFixture::TearDown();
  }
  std::string path(const std::string& name) const { return (folder / name).string(); }
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void write(const std::string& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
  }
  // Message boxes are found only through the host transcript: a box counts as shown when any
  // recorded line contains the whole caption-and-text string.
  static bool box_shown(const std::string& caption_and_text) {
    for (const std::string& l : host::transcript_lines())
      if (l.find(caption_and_text) != std::string::npos) return true;
    return false;
  }
  fs::path folder;
};

// Greek bytes of code page 1253.
const std::string kGreekName = "Ονομα"_cp;     // a name in capitals and small letters
const std::string kGreekValue = "Αθήνα 2"_cp;  // a value with an accented letter

// Every line, the last one included, ends in CR LF, the line end the writer produces; an empty
// list gives an empty string.
std::string lines(const std::vector<std::string>& ls) {
  std::string s;
  for (const std::string& l : ls) s += l + "\r\n";
  return s;
}

const std::vector<std::string> kGoldenLines = {
    "4", "8", "6",
    // slot 1
    kGreekName, "LAYER", kGreekValue, "click.wav", "SELECT", "extra", "win", "lbl", "10", "20", "30", "40", "7", "2",
    // slot 2, emptied
    "", "", "", "", "", "", "", "", "0", "0", "0", "0", "0", "0",
    // slot 3: negative edges, a value whose line breaks became blanks
    "neg", "DATA", "a b c d", "", "", "", "", "", "-5", "-6", "-1", "-2000000000", "0", "0",
    // slot 4
    "frame", "BORDER", "Group", "", "", "", "", "", "5", "5", "50", "50", "0", "15",
};
const std::string kGolden = lines(kGoldenLines);

// Slot order matters here. "gone" fills slot 2 and is deleted last, so the file keeps an emptied
// slot between the others, and the border takes slot 4 after everything it overlaps. ICONLABEL is
// set straight on the slot because a LAYER gets none from create_object.
void build_golden_screen() {
  reset_objects(0);
  create_object(kGreekName, "LAYER", kGreekValue, "win", "click.wav", "SELECT", 10, 20, 30, 40);
  set_object_property(kGreekName, "EXTRA1", "extra", 0);
  set_object_property(kGreekName, "EXTRA2", "", 7);
  object_slot(1)->ICONLABEL = "lbl";
  create_object("gone", "DATA", "x", "", "", "", 1, 1, 2, 2);
  // The value mixes CR LF, LF alone and CR alone; slot 3 of the golden file shows each of them
  // written as one space, giving "a b c d".
  create_object("neg", "DATA", "a\r\nb\nc\rd", "", "", "", -5, -6, -1, -2000000000);
  create_object("frame", "BORDER", "Group", "", "", "", 5, 5, 50, 50);
  delete_object("gone", "NAME");
}

TEST_F(FlashFiles, GoldenRoundTrip) {
  build_golden_screen();
  ASSERT_EQ(object_at_point(15, 25), 1);  // created last, the border lies under nothing in the map
  flash_objects(path("golden"));
  EXPECT_EQ(read(path("golden")), kGolden);

  // Fills the table with something else first, so the read must replace that table rather than add
  // to it.
  reset_objects(0);
  create_object("something else", "LAYER", "1", "", "", "", 0, 0, 600, 400);
  // Set so the read can be seen to clear the hover.
  toolkit_state().hovered_object = 1;
  const std::int32_t base_before = generation_base();
  ASSERT_TRUE(deflash_objects(path("golden")));
  // The read moves the generation base on as a reset does: 250 further, or back to 0 once it has
  // reached 50000. From 4750, for example, it must become 5000.
  EXPECT_EQ(generation_base(), base_before == 50000 || base_before > 50000 ? 0 : base_before + 250);
  EXPECT_EQ(object_count(), 4);
  EXPECT_EQ(object_data(1).NAME, kGreekName);
  EXPECT_EQ(object_data(1).VALUE, kGreekValue);
  EXPECT_EQ(object_data(1).ICONLABEL, "lbl");
  EXPECT_EQ(object_data(1).EXTRA2, 7);
  EXPECT_EQ(object_data(1).KIND, KIND_LAYER);
  // The emptied slot comes back empty with kind 0 but still counts among the four.
  EXPECT_EQ(object_data(2).NAME, "");
  EXPECT_EQ(object_data(2).KIND, 0);
  EXPECT_EQ(object_data(3).Y2, -2000000000);
  EXPECT_EQ(object_data(3).VALUE, "a b c d");
  EXPECT_EQ(object_data(4).KIND, KIND_BORDER);
  EXPECT_EQ(toolkit_state().focused_object, 0);
  EXPECT_EQ(toolkit_state().hovered_object, 0);
  // read back, the border is painted over the lower slots that share its pixels
  EXPECT_EQ(object_at_point(15, 25), 4);
  // Nothing in the file covers (300, 300), so the replaced object's area now reads as empty.
  EXPECT_EQ(object_at_point(300, 300), 0);
  // writing the restored table again gives the same bytes
  flash_objects(path("again"));
  EXPECT_EQ(read(path("again")), kGolden);
}

// A table with no objects writes the three header lines alone, with count 0; reading that file
// empties a filled table and its hit map.
TEST_F(FlashFiles, EmptyTable) {
  reset_objects(0);
  flash_objects(path("empty"));
  EXPECT_EQ(read(path("empty")), "0\r\n8\r\n6\r\n");
  create_object("x", "LAYER", "1", "", "", "", 1, 1, 9, 9);
  EXPECT_TRUE(deflash_objects(path("empty")));
  EXPECT_EQ(object_count(), 0);
  EXPECT_EQ(object_at_point(5, 5), 0);
}

TEST_F(FlashFiles, AnOldHeaderWarnsAndReadsOn) {
  std::string file = kGolden;
  // The first "\r\n8\r\n" is the header's second line, between "4" and "6", so the file becomes
  // "4\r\n9\r\n6\r\n..." with every slot untouched.
  file.replace(file.find("\r\n8\r\n"), 5, "\r\n9\r\n");
  write(path("old"), file);
  // Scripts an OK answer in the headless host, so the box the read raises gets answered and the
  // read goes on.
  host::headless::set_script("answer ok\n");
  EXPECT_TRUE(deflash_objects(path("old")));
  EXPECT_TRUE(box_shown("caption=\"KavroGUI Error\" text=\"It appears that Flash_KavroGUI runs old code.. Update to "
                        "the newest KavroGUI , Incorect reading..\" buttons=OK icon=!"));
  EXPECT_EQ(object_count(), 4);
  EXPECT_EQ(object_data(4).NAME, "frame");
}

// A path inside a folder that does not exist cannot be opened for writing; the test checks only
// that this box is recorded.
TEST_F(FlashFiles, AFileThatCannotBeWrittenShowsTheBox) {
  host::headless::set_script("answer ok\n");
  flash_objects(path("no such folder/file"));
  EXPECT_TRUE(box_shown("caption=\"KavroGUI Error\" text=\"Error Deflashing data \" buttons=OK icon=!"));
}

// Splits on CR LF, swaps the line at the 1-based index and rejoins through lines, so the file
// keeps its trailing CR LF. It expects every line, the last included, to end in CR LF.
std::string replace_line(const std::string& file, int line, const std::string& with) {
  std::vector<std::string> ls;
  size_t start = 0;
  while (start < file.size()) {
    size_t e = file.find("\r\n", start);
    ls.push_back(file.substr(start, e - start));
    start = e + 2;
  }
  ls[line - 1] = with;
  return lines(ls);
}

// A header of n followed by n identical DATA slots of kind 0; 250 fills the table exactly and 251
// is one too many.
std::string many_slots(int n) {
  std::string s = std::to_string(n) + "\r\n8\r\n6\r\n";
  for (int i = 0; i < n; ++i) s += lines({"o", "DATA", "", "", "", "", "", "", "1", "1", "1", "1", "0", "0"});
  return s;
}

struct MalformedCase {
  const char* what;
  bool create;  // whether the file exists at all
  std::string bytes;
};

// Every case must fail and leave the table, hit map, generation base, focus, hover and active
// window exactly as they were set up before it.
TEST_F(FlashFiles, MalformedFilesLeaveTheTableAsItWas) {
  // Slot line numbers count the 3 header lines plus 14 per earlier slot. So 3 + 28 + 9 = 40 is
  // slot 3's X1 ("-5"), 41 is its Y1, 3 + 14 × 4 = 59 is slot 4's KIND and 3 + 14 = 17 is slot 1's
  // KIND. The last case uses the length constructor so its NUL bytes stay in the string.
  const std::vector<MalformedCase> cases = {
      {"missing", false, ""},
      {"empty file", true, ""},
      {"a header that is no number", true, replace_line(kGolden, 2, "eight")},
      {"a count that is no number", true, replace_line(kGolden, 1, "4x")},
      {"251 slots", true, many_slots(251)},
      {"-1 slots", true, "-1\r\n8\r\n6\r\n"},
      {"truncated", true, kGolden.substr(0, kGolden.size() - 8)},
      {"a line too many", true, kGolden + "x\r\n"},
      {"a letter in a number", true, replace_line(kGolden, 3 + 14 * 2 + 9, "1O")},
      {"a number beyond 32 bits", true, replace_line(kGolden, 3 + 14 * 2 + 10, "4294967296")},
      {"kind 99", true, replace_line(kGolden, 3 + 14 * 4, "99")},
      {"kind -1", true, replace_line(kGolden, 3 + 14, "-1")},
      {"no lines at all", true, std::string("\0\0\xFF garbage", 11)},
  };
  // First shows that a full file of 250 slots is accepted, so the refusal of 251 slots below is
  // about the count and not about the slot lines.
  ASSERT_TRUE(deflash_objects([&] {
    write(path("ok"), many_slots(250));
    return path("ok");
  }()));
  EXPECT_EQ(object_count(), 250);

  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_objects(0);
    create_object("kept", "LAYER", "v", "", "", "", 10, 10, 20, 20);
    create_object("kept2", "TEXTBOX", "t", "", "", "", 30, 30, 90, 0);
    // Hover and active window are set by hand so that any reset done by a failing read would show.
    toolkit_state().hovered_object = 2;
    toolkit_state().active_window_name = "w";
    const std::int32_t base = generation_base();
    const std::string p = path("bad");
    // Removed first so the missing case really has no file, whatever the previous case wrote.
    fs::remove(p);
    if (c.create) write(p, c.bytes);
    EXPECT_FALSE(deflash_objects(p));
    EXPECT_EQ(generation_base(), base);
    EXPECT_EQ(object_count(), 2);
    EXPECT_EQ(object_value("kept"), "v");
    EXPECT_EQ(object_value("kept2"), "t");
    EXPECT_EQ(object_at_point(15, 15), 1);
    EXPECT_EQ(object_at_point(35, 35), 2);
    // Slot 1 holds the focus because the first object created takes it.
    EXPECT_EQ(toolkit_state().focused_object, 1);
    EXPECT_EQ(toolkit_state().hovered_object, 2);
    EXPECT_EQ(toolkit_state().active_window_name, "w");
  }
}

// The golden file with every kind of line end reads as the golden table:
// written again, it gives the golden bytes.
TEST_F(FlashFiles, EveryLineEndReads) {
  // Reading accepts every line end, and writing always produces CR LF: whatever style the file
  // used, writing the table again gives the golden bytes.
  for (const line_ends::Style& style : line_ends::styles()) {
    SCOPED_TRACE(style.name);
    reset_objects(0);
    write(path("ends"), line_ends::joined(kGoldenLines, style));
    ASSERT_TRUE(deflash_objects(path("ends")));
    EXPECT_EQ(object_count(), 4);
    flash_objects(path("again"));
    EXPECT_EQ(read(path("again")), kGolden);
  }
}

// These are the fourteen slot lines of one object, with LF alone between lines and no line end
// after the final "2". Y2 is the twelfth slot line, "4".
TEST_F(FlashFiles, LinesEndedByLineFeedAloneAndALastLineWithoutEndRead) {
  std::string lf = "1\n8\n6\nn\nLAYER\nv\n\n\n\n\n\n1\n2\n3\n4\n0\n2";
  write(path("lf"), lf);
  ASSERT_TRUE(deflash_objects(path("lf")));
  EXPECT_EQ(object_count(), 1);
  EXPECT_EQ(object_value("n"), "v");
  EXPECT_EQ(object_data(1).Y2, 4);
}

}  // namespace
