// The .rux reader: file texts the tests write as bytes, the cells they
// paint, the settings they leave and the messages they show.
#include <string>
#include <vector>

#include "picture_fixture.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"
#include "tests/platform/line_ends.h"

namespace {

// Picture cell (x, y), counted from 1, lands on memory cell (OX + x, OY + y).
constexpr int OX = 100, OY = 200;  // load position
// Values set before every case. A case that expects them after the read shows that the file left
// those settings alone.
constexpr int S1 = 77, S2 = 88;    // settings before the file
constexpr Colour S3 = 0x999999;
// The current .rux colour before each case, so a P before any colour command paints with it.
constexpr Colour kPrevious = 0x00AA00;  // the colour the previous file left

// A cell with c == 0 is not listed among the painted cells. It is checked separately as a cell
// that must stay empty.
struct Cell {
  int x, y;  // picture coordinates (from 1): cell (OX + x, OY + y)
  Colour c;
};

// s1 and s2 are LENGTH and WIDTH, which also set the registered record's right and bottom. s3 is
// the BK colour.
struct RuxCase {
  const char* title;
  std::string text;       // the file's bytes
  int s1, s2;             // settings 1 and 2 after the read
  Colour s3;              // setting 3 after the read
  std::vector<Cell> cells;  // every non-zero cell near the picture
  bool registered;
  std::string message;    // the box's text, '' for none
};

// Colours are 0xBBGGRR, because the reader puts red in the low byte. So BK(0,0,255) is blue,
// 0xFF0000.
const Colour kBlue = 0xFF0000, kRed = 0x0000FF;

std::vector<RuxCase> cases() {
  const std::string head = "*format=rux*";
  // The id after '=' must be "rux", "rux1" or "rux2" in small letters and at most 39 characters
  // long. In rux2, an i item sums the character codes of each list entry: "22" gives 50 + 50 =
  // 100, "A" gives 65, and " \r\n" gives 32 + 13 + 10 = 55. BK after WIDTH shows that the box is
  // filled when WIDTH arrives, with the BK colour held at that time (S3).
  return {
      {"rux blue box", head + "\r\n[BK(0,0,255)]\r\n[LENGTH(3)]\r\n[WIDTH(2)]\r\n}\r\n", 3, 2, kBlue,
       {{1, 1, kBlue}, {2, 1, kBlue}, {3, 1, kBlue}, {1, 2, kBlue}, {2, 2, kBlue}, {3, 2, kBlue}}, true, ""},
      {"commands in small letters", head + "[bk(0,0,255)][length(3)][width(2)]}", 3, 2, kBlue,
       {{1, 1, kBlue}, {2, 1, kBlue}, {3, 1, kBlue}, {1, 2, kBlue}, {2, 2, kBlue}, {3, 2, kBlue}}, true, ""},
      {"id in capitals refused", "*format=RUX*[BK(0,0,255)][LENGTH(3)][WIDTH(2)]}", S1, S2, S3, {}, false,
       "Could not open file case.rux,it contains an invalid id"},
      {"id longer than 39 refused", "*k=rux" + std::string(40, '1') + "*[C(1,1,1)][P(1,1)]}", S1, S2, S3, {}, false,
       "Could not open file case.rux,it contains an invalid id"},
      {"colour left from the previous file", head + "[P(1,1)]}", S1, S2, S3, {{1, 1, kPrevious}}, true, ""},
      {"BK after WIDTH fills with the older BK", head + "[LENGTH(3)][WIDTH(2)][BK(1,2,3)]}", 3, 2, 0x030201,
       {{1, 1, S3}, {2, 1, S3}, {3, 1, S3}, {1, 2, S3}, {2, 2, S3}, {3, 2, S3}}, true, ""},
      {"rux1 diagonal", "*format=rux1*[LENGTH(2)][WIDTH(2)]&c255,0,0p1,1p2,2}", 2, 2, S3,
       {{1, 1, kRed}, {2, 1, S3}, {1, 2, S3}, {2, 2, kRed}}, true, ""},
      {"rux1 digits join across a blank", "*f=rux1*&c0,0,9p1 2,3}", S1, S2, S3, {{12, 3, 0x090000}}, true, ""},
      {"rux1 ignores other letters and signs", "*f=rux1*&c1,1,1i22,A p-3,4}", S1, S2, S3,
       {{3, 4, 0x7A0101}}, true, ""},
      {"rux1 missing values are 0", "*f=rux1*&c5,6,7p5}", S1, S2, S3, {{5, 0, 0x070605}}, true, ""},
      {"rux1 more than 14 values", "*f=rux1*&c1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17p1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16}",
       S1, S2, S3, {{1, 2, 0x030201}}, true, ""},
      {"rux1 end of file ends the last item", "*f=rux1*&c3,3,3p4,4", S1, S2, S3, {{4, 4, 0x030303}}, true, ""},
      {"rux1 head: } ends nothing, [ is ordinary", "*f=rux1*[LENGTH(1)]}[[WIDTH(9)][WIDTH(1)]&p1,1}", 1, 1, S3,
       {{1, 1, kPrevious}}, true, ""},
      {"rux2 items", "*f=rux2*&c1,1,1i22,Ap3,4}", S1, S2, S3, {{100, 65, 0x010101}, {3, 4, 0x010101}}, true, ""},
      {"rux2 i counts blanks and line breaks", "*f=rux2*&c2,2,2i \r\n,1}", S1, S2, S3, {{32 + 13 + 10, 49, 0x020202}},
       true, ""},
      {"a file holding only }", "}", S1, S2, S3, {}, false, ""},
      {"} before the header", "text}*format=rux*[BK(1,1,1)][LENGTH(1)][WIDTH(1)]}", S1, S2, S3, {}, false, ""},
      {"header cut off after its id", "*format=rux", S1, S2, S3, {}, false, ""},
      {"header cut off in its key", "*format", S1, S2, S3, {}, false, ""},
      {"no header at all", "[BK(1,1,1)][LENGTH(1)][WIDTH(1)]", S1, S2, S3, {}, false, ""},
      {"key holding } and [", "*a}[b=rux*[C(1,1,1)][P(1,1)]}", S1, S2, S3, {{1, 1, 0x010101}}, true, ""},
      {"} inside a command ends the body", head + "[C(9,9,9)][P(1,1)][P(2}[P(3,3)]", S1, S2, S3, {{1, 1, 0x090909}},
       true, ""},
      {"end of file right after a command", head + "[C(9,9,9)][P(2,2)]", S1, S2, S3, {{2, 2, 0x090909}}, true, ""},
      {"text between commands is dropped", head + "[C(0,0,200)]P(5,5)\r\n[P(2,1)]}", S1, S2, S3,
       {{2, 1, 0xC80000}}, true, ""},
      {"a stray ] carries out the text since the last ]", head + "[C(0,0,200)]P(5,5)]}", S1, S2, S3,
       {{5, 5, 0xC80000}}, true, ""},
      {"colour components cut to their bits", head + "[C(257,256,1)][P(1,1)]}", S1, S2, S3, {{1, 1, 0x010001}}, true,
       ""},
      {"a negative P lands left of the picture", head + "[C(1,2,3)][P(-5,3)][P(-100,-300)]}", S1, S2, S3,
       {{-5, 3, 0x030201}}, true, ""},
      {"a long run of digits reads as 0", head + "[C(4,4,4)][P(99999999999,1)]}", S1, S2, S3, {{0, 1, 0x040404}}, true,
       ""},
      {"rux1 long run of digits reads as 0", "*f=rux1*&c4,4,4p99999999999999999999,5}", S1, S2, S3,
       {{0, 5, 0x040404}}, true, ""},
      {"unknown commands and empty arguments", head + "[FOO(1,2)][C()][P(1,1)][LENGTH(x)]}", 0, S2, S3, {{1, 1, 0}},
       true, ""},
  };
}

// Adds prepare(), which gives every case the same starting state, and painted(), which lists what
// a read drew.
class RuxReaderTest : public PictureTest {
 protected:
  void prepare() {
    // The picture system is reset before the sentinel settings are set, so nothing from an earlier
    // case remains. Clearing the transcript makes the message checks see only this case's boxes.
    fresh_picture_system();
    set_load_position(OX, OY);
    set_picture_setting(1, S1);
    set_picture_setting(2, S2);
    set_picture_setting(3, std::int32_t(S3));
    set_rux_current_colour(kPrevious);
    host::transcript_clear();
  }
  // Every non-zero cell of the box around the picture's origin.
  static std::vector<std::string> painted() {
    // Scans from 120 cells left to 130 cells right and from 20 above to 130 below the origin. The
    // loops run with x outer and y inner, so that the list matches the order in which the test
    // builds its expected list.
    std::vector<std::string> out;
    for (int x = OX - 120; x <= OX + 130; ++x)
      for (int y = OY - 20; y <= OY + 130; ++y)
        if (Colour c = get_picture_memory_pixel(x, y))
          out.push_back(std::to_string(x - OX) + "," + std::to_string(y - OY) + "=" + std::to_string(c));
    return out;
  }
};

TEST_F(RuxReaderTest, FileTextsToCellsAndSettings) {
  for (const auto& c : cases()) {
    SCOPED_TRACE(c.title);
    prepare();
    write_bytes("case.rux", c.text);
    // A box is answered only when the case expects one. Any other box has no scripted answer.
    answer_boxes(c.message.empty() ? 0 : 1);
    load_rux_picture("case");
    EXPECT_EQ(get_picture_setting(1), c.s1);
    EXPECT_EQ(get_picture_setting(2), c.s2);
    EXPECT_EQ(Colour(get_picture_setting(3)), c.s3);
    std::vector<std::string> want;
    // The expected list is built in the same x-outer, y-inner order as painted(), so the two lists
    // compare element by element.
    for (int x = -120; x <= 130; ++x)
      for (int y = -20; y <= 130; ++y)
        for (const Cell& cell : c.cells)
          if (cell.x == x && cell.y == y && cell.c)
            want.push_back(std::to_string(x) + "," + std::to_string(y) + "=" + std::to_string(cell.c));
    EXPECT_EQ(painted(), want);
    for (const Cell& cell : c.cells)
      if (!cell.c) {
        EXPECT_EQ(get_picture_memory_pixel(OX + cell.x, OY + cell.y), 0u);
      }
    // A registered record always starts at the load position and spans the LENGTH and WIDTH read,
    // as shown in settings 1 and 2.
    const int slot = locate_picture("case");
    EXPECT_EQ(slot != 0, c.registered);
    if (slot) {
      const RUX_INFO r = picture_slot(slot);
      EXPECT_EQ(r.left, OX);
      EXPECT_EQ(r.top, OY);
      EXPECT_EQ(r.right, OX + c.s1);
      EXPECT_EQ(r.bottom, OY + c.s2);
    }
    if (c.message.empty())
      EXPECT_EQ(transcript_count("RUXFiles Error"), 0);
    else
      EXPECT_TRUE(transcript_mentions(c.message));
  }
}

TEST_F(RuxReaderTest, MissingFileShowsItsBoxAndRegistersNothing) {
  prepare();
  answer_boxes(1);
  // The box names the file with ".rux" added, and the settings stay as they were before the read.
  load_rux_picture("Art\\nothing");
  EXPECT_TRUE(transcript_mentions("Could not open file Art\\nothing.rux"));
  EXPECT_TRUE(transcript_mentions("RUXFiles Error"));
  EXPECT_EQ(locate_picture("Art\\nothing"), 0);
  EXPECT_EQ(get_picture_setting(1), S1);
}

TEST_F(RuxReaderTest, NameWithAFolderOpensThroughTheHostPath) {
  prepare();
  std::filesystem::create_directory("Art");
  write_bytes("Art/dezur_logo.rux", "*format=rux*[C(1,1,1)][P(1,1)]}");
  // The name is given with a backslash and in mixed case, yet the file Art/dezur_logo.rux is
  // opened. The record is found again under the name in capitals.
  load_rux_picture("art\\DEZUR_LOGO");
  EXPECT_EQ(get_picture_memory_pixel(OX + 1, OY + 1), 0x010101u);
  EXPECT_EQ(locate_picture("ART\\DEZUR_LOGO"), 1);
}

TEST_F(RuxReaderTest, TheColourCarriesOverBetweenFiles) {
  prepare();
  // Each file leaves its colour for the next one, across all three dialects. The rux2 list
  // "\x01\x01,\x02" sums to (1 + 1, 2) = (2, 2), the same cell the rux1 file painted. So the cell
  // still shows (10, 20, 30), and the current colour is unchanged.
  write_bytes("first.rux", "*f=rux*[C(10,20,30)]}");
  write_bytes("second.rux", "*f=rux1*&p2,2}");
  write_bytes("third.rux", "*f=rux2*&i\x01\x01,\x02}");
  load_rux_picture("first");
  load_rux_picture("second");
  load_rux_picture("third");
  EXPECT_EQ(get_picture_memory_pixel(OX + 2, OY + 2), make_colour(10, 20, 30));
  EXPECT_EQ(get_picture_memory_pixel(OX + 2, OY + 2), rux_current_colour());
}

TEST_F(RuxReaderTest, AHugeBoxIsClippedToTheMemoryAndEnds) {
  prepare();
  // The settings keep the huge LENGTH while the fill stops at the memory's last cell, (2348,
  // 1424). The cells on the load position's own row and column stay empty.
  write_bytes("huge.rux", "*format=rux*[BK(5,5,5)][LENGTH(2000000000)][WIDTH(2147483647)]}");
  load_rux_picture("huge");
  EXPECT_EQ(get_picture_setting(1), 2000000000);
  EXPECT_EQ(get_picture_memory_pixel(OX + 1, OY + 1), 0x050505u);
  EXPECT_EQ(get_picture_memory_pixel(2348, 1424), 0x050505u);
  EXPECT_EQ(get_picture_memory_pixel(OX, OY + 1), 0u);
  EXPECT_EQ(get_picture_memory_pixel(OX + 1, OY), 0u);

  // Below the memory's first cell the box starts at cell 1.
  prepare();
  // At load position (-50, -60), LENGTH 52 and WIDTH 62 reach cells up to (2, 2). Only the part
  // from cell 1 onward is filled, so (3, 2) stays empty.
  set_load_position(-50, -60);
  write_bytes("neg.rux", "*format=rux*[BK(6,6,6)][LENGTH(52)][WIDTH(62)]}");
  load_rux_picture("neg");
  EXPECT_EQ(get_picture_memory_pixel(1, 1), 0x060606u);
  EXPECT_EQ(get_picture_memory_pixel(2, 2), 0x060606u);
  EXPECT_EQ(get_picture_memory_pixel(3, 2), 0u);
}

// A file without end (zero bytes past what the case writes, a hole that
// takes no disk space) ends the reading after 128 MiB, as the end of the
// file does: in the text before the header, and in a list of a compact
// dialect.
TEST_F(RuxReaderTest, AFileWithoutEndIsReadUpToTheReadersBound) {
  // registered and cell give the expected result for each endless file.
  struct Case {
    const char* title;
    std::string head;
    bool registered;
    Colour cell;  // cell (1, 1) afterwards
  };
  // With no header, the bound ends the read with nothing registered. The endless i list still
  // keeps its earlier p item, cell (1, 1) in 0x090807. Neither case shows an error box.
  const std::vector<Case> cases = {
      {"no header", "", false, 0},
      {"an i list that never ends", "*format=rux2*&c7,8,9p1,1i", true, 0x090807},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    prepare();
    ASSERT_TRUE(line_ends::write_endless("endless.rux", c.head));
    load_rux_picture("endless");
    EXPECT_EQ(locate_picture("endless") != 0, c.registered);
    EXPECT_EQ(get_picture_memory_pixel(OX + 1, OY + 1), c.cell);
    EXPECT_EQ(transcript_count("RUXFiles Error"), 0);
  }
}

TEST_F(RuxReaderTest, LoadPositionAdjustmentsMoveOnlyTheRecord) {
  prepare();
  // Settings 6 and 7 shift the registered record by (4, -2), giving left OX + 4 and right OX + 4 +
  // 3. The cells are painted where they would be without the shift.
  set_picture_setting(6, 4);
  set_picture_setting(7, -2);
  write_bytes("adj.rux", "*format=rux*[LENGTH(3)][WIDTH(2)]}");
  load_rux_picture("adj");
  const RUX_INFO r = picture_slot(locate_picture("adj"));
  EXPECT_EQ(r.left, OX + 4);
  EXPECT_EQ(r.top, OY - 2);
  EXPECT_EQ(r.right, OX + 7);
  EXPECT_EQ(r.bottom, OY);
}

// Blanks and tabs before the number are skipped, but anything after it gives 0. '$' starts a
// hexadecimal number and '%' a binary one. A value outside 32 bits gives 0, except that $FFFFFFFF
// wraps to -1. Leading zeros do not count toward the length.
TEST(RuxNumber, ReadsAsTheNumberReaderDoes) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"12", 12},          {" 12", 12},        {"\t-7", -7},       {"+5", 5},
      {"12 ", 0},          {"1a", 0},          {"", 0},            {" ", 0},
      {"-", 0},            {"$FF", 255},       {"$ff", 255},       {"%101", 5},
      {"%102", 0},         {"$", 0},           {"2147483647", 2147483647},
      {"2147483648", 0},   {"-2147483648", -2147483647 - 1},        {"-2147483649", 0},
      {"$FFFFFFFF", -1},   {"$100000000", 0},  {"00000000000000000000000012", 12},
      {"99999999999999999999999999", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(rux_number(c.text), c.value) << '"' << c.text << '"';
}

// '(', ',', ')' and '.' separate parts, and an empty part between two commas still counts. Only 15
// parts are kept. After the 98-digit part, the expected parts are empty. Values are read only for
// the parts listed, so text such as "BK" or "x" reads as 0.
TEST(RuxSplit, PartsOfCommandTexts) {
  const struct {
    std::string text;
    std::vector<std::string> parts;  // parts 1..n, the rest empty
    std::vector<std::int32_t> values;
  } cases[] = {
      {"P(12,7)", {"P", "12", "7", ""}, {0, 12, 7, 0}},
      {"1.5", {"1", "5"}, {1, 5}},
      {"", {}, {}},
      {"BK(1,,3)x", {"BK", "1", "", "3", "x"}, {0, 1, 0, 3, 0}},
      {"a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o"},
       {}},
      {"C(" + std::string(98, '1') + ",5)", {"C", std::string(98, '1')}, {0, 0}},
  };
  for (const auto& c : cases) {
    split_rux_command(c.text);
    for (int i = 1; i <= 15; ++i) {
      const std::string want = i <= int(c.parts.size()) ? c.parts[i - 1] : "";
      EXPECT_EQ(rux_command_part(i), want) << c.text << " part " << i;
      const std::int32_t v = i <= int(c.values.size()) ? c.values[i - 1] : 0;
      // Values are compared only where the case lists them, or where there are no parts at all, so
      // every value must then be 0.
      if (!c.values.empty() || c.parts.empty()) {
        EXPECT_EQ(rux_command_value(i), v) << c.text << " value " << i;
      }
    }
  }
}

TEST(RuxColour, TakesTheLowBitsOfEachComponent) {
  // Each component keeps its low 8 bits, with red in the low byte. So 0x1FF green becomes 0xFF,
  // and -1 red becomes 0xFF.
  EXPECT_EQ(rux_colour(255, 0, 0), 0x0000FFu);
  EXPECT_EQ(rux_colour(0, 0, 255), 0xFF0000u);
  EXPECT_EQ(rux_colour(0, 0x1FF, 0), 0x01FF00u);
  EXPECT_EQ(rux_colour(-1, 0, 0), 0x0000FFu);
}

}  // namespace
