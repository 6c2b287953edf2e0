// The BMP reader through load_picture: one table of files that the tests
// write as bytes, the boxes each one shows in order, what is registered and
// which cells of picture_memory it fills.
#include <string>
#include <vector>

#include "picture_files.h"
#include "picture_fixture.h"
#include "pictures/bmp_reader.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"

namespace {

using namespace picture_files::bmp;

// The load position: a picture's pixel (x, y), counted from 1, lands in memory cell (OX + x, OY +
// y), so column OX and column OX + width + 1 are the empty borders checked further down.
constexpr int OX = 10, OY = 20;  // load position

// The texts of the boxes shown so far, in order.
std::vector<std::string> boxes(const std::string& caption) {
  std::vector<std::string> out;
  // Builds the exact line prefix for a box with this caption. A line counts only if it starts with
  // that prefix (rfind at 0), and the text kept runs up to " buttons=". It stays in its quoted
  // form, which is why expected texts go through quoted().
  const std::string head = "box caption=" + host::transcript_quote(caption) + " text=";
  for (const auto& l : host::transcript_lines())
    if (l.rfind(head, 0) == 0) out.push_back(l.substr(head.size(), l.find(" buttons=") - head.size()));
  return out;
}
// Applies the transcript's own quoting to expected texts, so they compare directly with the raw
// substrings that boxes() cuts out.
std::vector<std::string> quoted(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const auto& t : texts) out.push_back(host::transcript_quote(t));
  return out;
}

bool memory_is_empty() {
  const Colour* cells = picture_memory_cells();
  // Scans every cell of picture memory. The width is widened to size_t before the multiply, so the
  // product is taken in size_t.
  for (size_t k = 0; k < size_t(PICTURE_MEMORY_WIDTH) * PICTURE_MEMORY_HEIGHT; ++k)
    if (cells[k] != 0) return false;
  return true;
}

// One row of the table. boxes lists every "Bmp Files" box in the order shown. loads false means
// nothing is registered and memory stays zero. The answered sizes are the header values even for
// refused files, e.g. width -5 reads back as -5.
struct BmpCase {
  const char* title;
  BmpSpec spec;
  std::vector<std::string> boxes;  // "Bmp Files" texts, in order
  bool loads;
  int answered_width, answered_height;  // the getters after the read
};

std::vector<BmpCase> bmp_cases() {
  // The size limit is inclusive: 2048 x 769 loads while 2049 x 1 and 1 x 770 are refused. One file
  // can raise several boxes, with the size box first, then compression, then bit count. 16 and 32
  // bit, top-down and zero or negative width files are refused with no box. Truncated pixel data
  // shows the read box.
  const std::string big = "This BMP file is very large (";
  return {
      {"2 x 2, rows bottom-up with 2 padding bytes", {2, 2}, {}, true, 2, 2},
      {"3 x 1, 3 padding bytes", {3, 1}, {}, true, 3, 1},
      {"4 x 1, no padding", {4, 1}, {}, true, 4, 1},
      {"5 x 3", {5, 3}, {}, true, 5, 3},
      {"exactly 2048 x 769", {2048, 769}, {}, true, 2048, 769},
      {"2049 x 1", {2049, 1}, {big + "2049x1)"}, false, 2049, 1},
      {"1 x 770", {1, 770}, {big + "1x770)"}, false, 1, 770},
      {"3000 x 200", {3000, 200}, {big + "3000x200)"}, false, 3000, 200},
      {"1 bit", {8, 8, 1, 0, 40, 0, false}, {"Cannot load 1 bit bmp files !"}, false, 8, 8},
      {"4 bit", {8, 8, 4, 0, 40, 0, false}, {"Cannot load 4 bit bmp files !"}, false, 8, 8},
      {"8 bit", {8, 8, 8, 0, 40, 0, false}, {"Cannot load 8 bit bmp files !"}, false, 8, 8},
      {"8 bit RLE", {8, 8, 8, 1, 40, 0, false}, {"Cannot load compressed bmp files !", "Cannot load 8 bit bmp files !"},
       false, 8, 8},
      {"24 bit with bit fields", {2, 2, 24, 3}, {"Cannot load compressed bmp files !"}, false, 2, 2},
      {"3000 x 1000, 8 bit", {3000, 1000, 8, 0, 40, 0, false}, {big + "3000x1000)", "Cannot load 8 bit bmp files !"},
       false, 3000, 1000},
      {"3000 x 1000, 8 bit RLE",
       {3000, 1000, 8, 1, 40, 0, false},
       {big + "3000x1000)", "Cannot load compressed bmp files !", "Cannot load 8 bit bmp files !"},
       false, 3000, 1000},
      {"16 bit: no box", {4, 4, 16, 0, 40, 0, false}, {}, false, 4, 4},
      {"32 bit: no box", {4, 4, 32, 0, 40, 0, false}, {}, false, 4, 4},
      {"top-down (negative height): no box", {4, -3}, {}, false, 4, -3},
      {"width 0", {0, 3}, {}, false, 0, 3},
      {"negative width", {-5, 3, 24, 0, 40, 0, false}, {}, false, -5, 3},
      {"written with a 124-byte header", {3, 2, 24, 0, 124}, {}, true, 3, 2},
      {"written with a 108-byte header", {5, 1, 24, 0, 108}, {}, true, 5, 1},
      {"last padding byte missing", {2, 2, 24, 0, 40, 1}, {"Could not read bmp file case.bmp"}, false, 2, 2},
      {"half the rows missing", {3, 4, 24, 0, 40, 24}, {"Could not read bmp file case.bmp"}, false, 3, 4},
      {"no pixel rows", {3, 4, 24, 0, 40, 0, false}, {"Could not read bmp file case.bmp"}, false, 3, 4},
  };
}

class BmpTest : public PictureTest {};

TEST_F(BmpTest, FilesLoadOrExplainThemselves) {
  for (const auto& c : bmp_cases()) {
    SCOPED_TRACE(c.title);
    // A fresh system and a cleared transcript for each case, so box counts and slot numbers start
    // over.
    fresh_picture_system();
    host::transcript_clear();
    write_bytes("case.bmp", bmp_bytes(c.spec));
    // Readies answers for exactly the number of boxes this case expects.
    answer_boxes(int(c.boxes.size()));
    set_load_position(OX, OY);
    load_picture("case.bmp");
    EXPECT_EQ(boxes("Bmp Files"), quoted(c.boxes));
    // Rules out boxes under any other caption.
    EXPECT_EQ(transcript_count("box "), int(c.boxes.size()));
    EXPECT_EQ(get_bmp_width(), c.answered_width);
    EXPECT_EQ(get_bmp_height(), c.answered_height);
    if (!c.loads) {
      EXPECT_EQ(picture_count(), 0);
      EXPECT_TRUE(memory_is_empty());
      continue;
    }
    // The picture is registered under its file name without the extension, in slot 1.
    ASSERT_EQ(locate_picture("case"), 1);
    // For 2 x 2 at (10, 20) the rectangle is left 10, top 20, right 12, bottom 22.
    const RUX_INFO r = picture_slot(1);
    EXPECT_EQ(r.left, OX);
    EXPECT_EQ(r.top, OY);
    EXPECT_EQ(r.right, OX + c.spec.width);
    EXPECT_EQ(r.bottom, OY + c.spec.height);
    // Mismatches are counted rather than expected one by one, so a 2048 x 769 case (about 1.57
    // million cells) fails with a single line.
    int wrong = 0;
    for (int x = 1; x <= c.spec.width; ++x)
      for (int y = 1; y <= c.spec.height; ++y) wrong += get_picture_memory_pixel(OX + x, OY + y) != pattern(x, y);
    EXPECT_EQ(wrong, 0);
    // Nothing around the picture.
    for (int y = OY; y <= OY + c.spec.height + 1; ++y) {
      // Runs from OY through OY + height + 1, so a copy shifted or spilled by one column shows up
      // on either side.
      EXPECT_EQ(get_picture_memory_pixel(OX, y), 0u);
      EXPECT_EQ(get_picture_memory_pixel(OX + c.spec.width + 1, y), 0u);
    }
  }
}

TEST_F(BmpTest, TwoByTwoAsWrittenByHand) {
  // Bottom row first: blue, green; then the top row: red, white; each row
  // 6 bytes and 2 padding bytes.
  std::string f = bmp_bytes({2, 2, 24, 0, 40, 0, false});
  // The stored rows give picture row 2 first, then row 1, each 6 pixel bytes plus 2 padding bytes
  // (AA BB, CC DD) that must not be read as pixels.
  f += std::string("\xFF\x00\x00" "\x00\xFF\x00" "\xAA\xBB", 8);
  f += std::string("\x00\x00\xFF" "\xFF\xFF\xFF" "\xCC\xDD", 8);
  // 70 = 54 header bytes from bmp_bytes plus 2 rows of 8.
  ASSERT_EQ(f.size(), 70u);
  write_bytes("hand.bmp", f);
  ASSERT_TRUE(load_bmp_file("hand.bmp"));
  // The three stored bytes go straight into the value, so FF 00 00 reads as 0xFF0000.
  EXPECT_EQ(get_bmp_pixel(1, 2), 0xFF0000u);  // blue
  EXPECT_EQ(get_bmp_pixel(2, 2), 0x00FF00u);  // green
  EXPECT_EQ(get_bmp_pixel(1, 1), 0x0000FFu);  // red
  EXPECT_EQ(get_bmp_pixel(2, 1), 0xFFFFFFu);
  EXPECT_EQ(transcript_count("box "), 0);
}

TEST_F(BmpTest, RefusedFilesLeaveTheBufferAsItWas) {
  write_bytes("a.bmp", bmp_bytes({3, 2}));
  ASSERT_TRUE(load_bmp_file("a.bmp"));
  const Colour kept = get_bmp_pixel(3, 2);
  // A 32-bit file and a top-down file read no pixels and show nothing.
  write_bytes("b.bmp", bmp_bytes({3, 2, 32, 0, 40, 0, false}) + std::string(24, '\x7F'));
  // Refused with no box, and the pixel read from a.bmp is still there.
  EXPECT_FALSE(load_bmp_file("b.bmp"));
  EXPECT_EQ(get_bmp_pixel(3, 2), kept);
  write_bytes("c.bmp", bmp_bytes({3, -2}));
  EXPECT_FALSE(load_bmp_file("c.bmp"));
  // The header of a refused file is still recorded: the height reads -2.
  EXPECT_EQ(get_bmp_height(), -2);
  EXPECT_EQ(get_bmp_pixel(3, 2), kept);
  EXPECT_EQ(transcript_count("box "), 0);
  // A missing file: the box, and the getters answer the file before.
  answer_boxes(1);
  EXPECT_FALSE(load_bmp_file("missing.bmp"));
  EXPECT_EQ(boxes("Bmp Files"), quoted({"Could not open bmp file missing.bmp"}));
  // After a failed open the getters still answer earlier files: width 3 from a.bmp, height -2 from
  // c.bmp.
  EXPECT_EQ(get_bmp_width(), 3);
  EXPECT_EQ(get_bmp_height(), -2);
  EXPECT_EQ(get_bmp_pixel(3, 2), kept);
  // A file shorter than its header: the read box, the header record stays.
  host::transcript_clear();
  answer_boxes(1);
  write_bytes("short.bmp", bmp_bytes({7, 7}).substr(0, 30));
  EXPECT_FALSE(load_bmp_file("short.bmp"));
  EXPECT_EQ(boxes("Bmp Files"), quoted({"Could not read bmp file short.bmp"}));
  // The file is cut at 30 bytes, inside the headers, so width stays 3 and no partial header is
  // recorded.
  EXPECT_EQ(get_bmp_width(), 3);
}

TEST_F(BmpTest, BoxesAreTaskModalExclamations) {
  write_bytes("big.bmp", bmp_bytes({3000, 200, 24, 0, 40, 0, false}));
  answer_boxes(1);
  load_picture("big.bmp");
  ASSERT_EQ(transcript_count("box "), 1);
  // Every box so far shows an OK button and the "!" icon.
  EXPECT_EQ(transcript_count("buttons=OK icon=!"), 1);
}

TEST_F(BmpTest, PixelOffsetBeyondTheFileIsAShortFile) {
  std::string f = bmp_bytes({2, 1});
  // Bytes 10 and 11 are the low two bytes of the little-endian pixel offset, here 0x1000. That
  // points past the end of the file, so the read box appears and nothing is registered.
  f[10] = '\x00';
  f[11] = '\x10';  // 4096
  write_bytes("far.bmp", f);
  answer_boxes(1);
  load_picture("far.bmp");
  EXPECT_EQ(boxes("Bmp Files"), quoted({"Could not read bmp file far.bmp"}));
  EXPECT_EQ(picture_count(), 0);
  // An offset inside the headers means right after them.
  f = bmp_bytes({2, 1});
  f[10] = '\x04';
  f[11] = '\x00';
  write_bytes("near.bmp", f);
  ASSERT_TRUE(load_bmp_file("near.bmp"));
  // Offset 4 lies inside the 54 header bytes, yet the pixels are still read correctly, starting
  // right after the headers.
  EXPECT_EQ(get_bmp_pixel(2, 1), pattern(2, 1));
}

TEST_F(BmpTest, BufferCellsOutsideAnswerZero) {
  // Cell (2048, 769) is the last one held; cells are counted from 1.
  set_bmp_pixel(2048, 769, 0x123456);
  EXPECT_EQ(get_bmp_pixel(2048, 769), 0x123456u);
  // Writes outside 1..2048 x 1..769 have no effect and reads there answer 0, including for zero
  // and negative coordinates.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {2049, 1}, {1, 770}, {-5, -5}}) {
    set_bmp_pixel(x, y, 0xFFFFFF);
    EXPECT_EQ(get_bmp_pixel(x, y), 0u);
  }
}

TEST_F(BmpTest, LargePictureNearTheMemoryEdgeIsClipped) {
  // 2048 x 769 placed so that it runs past the memory's right and bottom
  // edges: the part inside is copied, nothing wraps around.
  write_bytes("wide.bmp", bmp_bytes({2048, 769}));
  set_load_position(PICTURE_MEMORY_WIDTH - 100, PICTURE_MEMORY_HEIGHT - 50);
  load_picture("wide.bmp");
  // Picture pixel (100, 50) lands in the last memory cell, so the rest of the picture is cut off
  // there.
  EXPECT_EQ(get_picture_memory_pixel(PICTURE_MEMORY_WIDTH, PICTURE_MEMORY_HEIGHT), pattern(100, 50));
  // Cell (1, 1) stays zero, so nothing past the right or bottom edge wraps around to the start.
  EXPECT_EQ(get_picture_memory_pixel(1, 1), 0u);
  // The column just left of the picture, at its bottom row, stays empty.
  EXPECT_EQ(get_picture_memory_pixel(PICTURE_MEMORY_WIDTH - 100, PICTURE_MEMORY_HEIGHT), 0u);
}

}  // namespace
