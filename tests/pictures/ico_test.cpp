// The ICO and CUR reader through load_picture: one table of icon and cursor
// files that the tests write as bytes; the writer; the bit helpers.
#include <functional>
#include <string>
#include <vector>

#include "picture_files.h"
#include "picture_fixture.h"
#include "pictures/ico_reader.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"

namespace {

using namespace picture_files::ico;

// Both numbers are the load position; a file pixel (x, y), counted from 1, is expected at picture
// memory cell (OX + x, OY + y), so the cell at OX + w + 1 lies just past the right edge.
constexpr int OX = 30, OY = 40;  // load position

// The size of the image's parts, for cutting files at chosen places.
int image_start() { return 22; }

// Returns the text of each transcript box with this caption, still in its quoted form, cut before
// " buttons="; when that word is missing, find gives npos and substr keeps the rest of the line.
std::vector<std::string> boxes(const std::string& caption) {
  std::vector<std::string> out;
  const std::string head = "box caption=" + host::transcript_quote(caption) + " text=";
  for (const auto& l : host::transcript_lines())
    if (l.rfind(head, 0) == 0) out.push_back(l.substr(head.size(), l.find(" buttons=") - head.size()));
  return out;
}

// One file to load at (OX, OY); box names the one box expected and loads whether a slot must be
// registered.
struct IcoCase {
  const char* title;
  const char* file;
  IcoSpec spec;
  std::string box;  // the "Ico Files" box, '' for none
  bool loads;
};

// pal8 is the byte length of a 256-entry palette of four bytes each. The cases whose titles say
// cut expect the short-file box, except the palette image cut in its pixel bytes, which registers
// nothing and shows no box. The 0 x 0, 16-bit and 2-bit entries are refused without any box.
std::vector<IcoCase> ico_cases() {
  const std::string short_box = "Could not read ico file case.ico";
  const int pal8 = 256 * 4;
  return {
      {"1 bit, 16 x 16", "case.ico", {1, 16, 16, 1}, "", true},
      {"1 bit, 13 x 5 (last byte partly used)", "case.ico", {1, 13, 5, 1}, "", true},
      {"4 bits, 16 x 16", "case.ico", {1, 16, 16, 4}, "", true},
      {"4 bits, odd width", "case.ico", {1, 7, 3, 4}, "", true},
      {"8 bits, 32 x 32", "case.ico", {1, 32, 32, 8}, "", true},
      {"24 bits, 32 x 32 (no padding)", "case.ico", {1, 32, 32, 24}, "", true},
      {"24 bits, 30 x 30 (2 padding bytes)", "case.ico", {1, 30, 30, 24}, "", true},
      {"32 bits, 30 x 30", "case.ico", {1, 30, 30, 32}, "", true},
      {"255 x 255, 24 bits", "case.ico", {1, 255, 255, 24}, "", true},
      {"a cursor, 32 x 32, 1 bit", "case.cur", {2, 32, 32, 1}, "", true},
      {"several images: the first entry's", "case.ico", {1, 10, 6, 24, 0, true}, "", true},
      {"0 x 0 entry (256 x 256)", "case.ico", {1, 0, 0, 24}, "", false},
      {"16 bits", "case.ico", {1, 16, 16, 16}, "", false},
      {"2 bits", "case.ico", {1, 16, 16, 2}, "", false},
      {"cut in the directory", "case.ico", {1, 16, 16, 24, 16 * 16 * 3 + 64 + 40 + 12}, short_box, false},
      {"cut in the image header", "case.ico", {1, 16, 16, 24, 16 * 16 * 3 + 64 + 20}, short_box, false},
      {"cut in the palette", "case.ico", {1, 16, 16, 8, 16 * 16 + 64 + pal8 / 2}, short_box, false},
      {"palette image cut in its pixel bytes", "case.ico", {1, 16, 16, 8, 64 + 8 * 16 + 3}, "", false},
      {"palette image cut in its last padding", "case.ico", {1, 6, 2, 8, 8 + 1}, short_box, false},
      {"24 bits cut in the rows", "case.ico", {1, 16, 16, 24, 64 + 100}, short_box, false},
      {"24 bits cut in the last padding", "case.ico", {1, 30, 30, 24, 120 + 1}, short_box, false},
  };
}

class IcoTest : public PictureTest {};

// Each case starts from a fresh picture system and an empty transcript, so the box counts below
// are for that case alone.
TEST_F(IcoTest, IconsAndCursorsLoadOrAreRefused) {
  for (const auto& c : ico_cases()) {
    SCOPED_TRACE(c.title);
    fresh_picture_system();
    host::transcript_clear();
    write_bytes(c.file, ico_bytes(c.spec));
    // One scripted answer when a box is expected, none otherwise.
    answer_boxes(c.box.empty() ? 0 : 1);
    set_load_position(OX, OY);
    load_picture(c.file);
    if (c.box.empty()) {
      EXPECT_EQ(transcript_count("box "), 0);
    } else {
      EXPECT_EQ(boxes("Ico Files"), std::vector<std::string>{host::transcript_quote(c.box)});
      EXPECT_EQ(transcript_count("buttons=OK icon=!"), 1);
    }
    // A refused file leaves the table empty and the cell where its first pixel would land still 0.
    if (!c.loads) {
      EXPECT_EQ(picture_count(), 0);
      EXPECT_EQ(get_picture_memory_pixel(OX + 1, OY + 1), 0u);
      continue;
    }
    ASSERT_EQ(picture_count(), 1);
    const RUX_INFO r = picture_slot(1);
    // The slot name is the file's stem in capitals.
    EXPECT_EQ(r.name, "CASE");
    // right - left equals the width, so right is one past the last column.
    EXPECT_EQ(r.right - r.left, c.spec.w);
    EXPECT_EQ(r.bottom - r.top, c.spec.h);
    int wrong = 0;
    for (int x = 1; x <= c.spec.w; ++x)
      for (int y = 1; y <= c.spec.h; ++y) {
        // Images of 8 bits or fewer are checked against the palette colour of their index, the
        // others against the pattern.
        const Colour want = c.spec.bits <= 8 ? palette_colour(index_at(x, y, c.spec.bits)) : pattern(x, y);
        wrong += get_picture_memory_pixel(OX + x, OY + y) != want;
      }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(get_picture_memory_pixel(OX + c.spec.w + 1, OY + 1), 0u);
  }
  // The last case is refused for its cut padding, yet the 30 of its directory entry stays as the
  // width.
  EXPECT_EQ(get_ico_width(), 30);  // the last file's entry
}

TEST_F(IcoTest, BitOrderOfThePaletteImages) {
  // A 16 x 16 one-bit icon whose first row in the file starts with 0x80:
  // the bottom row starts with one white pixel and seven black ones.
  IcoSpec s{1, 16, 16, 1};
  std::string f = ico_bytes(s);
  // Rows start after the 22 bytes before the image, the 40-byte header and a two-entry palette of
  // 8 bytes; 16 rows of 4 bytes each are zeroed.
  const size_t rows = size_t(image_start() + 40 + 8);
  for (size_t k = rows; k < rows + 16 * 4; ++k) f[k] = '\0';
  f[rows] = '\x80';
  write_bytes("one.ico", f);
  ASSERT_TRUE(load_ico_file("one.ico"));
  EXPECT_EQ(get_ico_pixel(1, 16), 0xFFFFFFu);
  for (int x = 2; x <= 16; ++x) EXPECT_EQ(get_ico_pixel(x, 16), 0u) << x;
  // A 4-bit icon whose first byte is 0x1F: entry 1 on the left, 15 on the
  // right.
  s.bits = 4;
  f = ico_bytes(s);
  // 64 bytes skip the 16-entry palette; the high nibble is the left pixel.
  f[size_t(image_start() + 40 + 64)] = '\x1F';
  write_bytes("four.ico", f);
  ASSERT_TRUE(load_ico_file("four.ico"));
  EXPECT_EQ(get_ico_pixel(1, 16), palette_colour(1));
  EXPECT_EQ(get_ico_pixel(2, 16), palette_colour(15));
}

// The buffer is cleared between the loads so the second one must write every compared pixel
// itself.
TEST_F(IcoTest, ThirtyTwoBitsMatchTwentyFour) {
  write_bytes("a.ico", ico_bytes({1, 20, 9, 24}));
  write_bytes("b.ico", ico_bytes({1, 20, 9, 32}));
  ASSERT_TRUE(load_ico_file("a.ico"));
  std::vector<Colour> first;
  for (int x = 1; x <= 20; ++x)
    for (int y = 1; y <= 9; ++y) first.push_back(get_ico_pixel(x, y));
  for (int x = 1; x <= 20; ++x)
    for (int y = 1; y <= 9; ++y) set_ico_pixel(x, y, 0);
  ASSERT_TRUE(load_ico_file("b.ico"));
  std::vector<Colour> second;
  for (int x = 1; x <= 20; ++x)
    for (int y = 1; y <= 9; ++y) second.push_back(get_ico_pixel(x, y));
  EXPECT_EQ(first, second);
}

// A 0 x 0 entry is refused and leaves the size 0; a missing file shows its box and keeps the 5 x 7
// of the load before.
TEST_F(IcoTest, EmptyEntryAndMissingFile) {
  write_bytes("big.ico", ico_bytes({1, 0, 0, 24}));
  EXPECT_FALSE(load_ico_file("big.ico"));
  EXPECT_EQ(get_ico_width(), 0);
  EXPECT_EQ(get_ico_height(), 0);
  write_bytes("small.ico", ico_bytes({1, 5, 7, 24}));
  ASSERT_TRUE(load_ico_file("small.ico"));
  answer_boxes(1);
  EXPECT_FALSE(load_ico_file("gone.ico"));
  EXPECT_EQ(boxes("Ico Files"), std::vector<std::string>{host::transcript_quote("Could not open ico file gone.ico")});
  EXPECT_EQ(get_ico_width(), 5);
  EXPECT_EQ(get_ico_height(), 7);
}

TEST_F(IcoTest, SavedIconLoadsBackWithTheSamePixels) {
  set_ico_width(16);
  set_ico_height(16);
  for (int x = 1; x <= 16; ++x)
    for (int y = 1; y <= 16; ++y) set_ico_pixel(x, y, pattern(x, y));
  save_ico_file("saved.ico");
  const std::string f = read_bytes("saved.ico");
  // 6-byte header, 16-byte directory entry, 40-byte header, 16 rows of 48 colour bytes (16 pixels
  // x 3) and 16 mask rows of 4 bytes.
  EXPECT_EQ(f.size(), size_t(6 + 16 + 40 + 16 * 48 + 16 * 4));
  EXPECT_EQ(f.substr(0, 6), std::string("\0\0\1\0\1\0", 6));
  for (int x = 1; x <= 16; ++x)
    for (int y = 1; y <= 16; ++y) set_ico_pixel(x, y, 0);
  set_load_position(OX, OY);
  load_picture("saved.ico");
  // The saved file loads through load_picture under the name of its stem.
  ASSERT_EQ(locate_picture("saved"), 1);
  int wrong = 0;
  for (int x = 1; x <= 16; ++x)
    for (int y = 1; y <= 16; ++y) wrong += get_picture_memory_pixel(OX + x, OY + y) != pattern(x, y);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(transcript_count("box "), 0);
}

TEST_F(IcoTest, SavedOddSizeHasPaddedRows) {
  // 30 x 3: colour rows of 90 + 2 bytes, mask rows of 4 + 0 bytes.
  set_ico_width(30);
  set_ico_height(3);
  for (int x = 1; x <= 30; ++x)
    for (int y = 1; y <= 3; ++y) set_ico_pixel(x, y, pattern(x, y));
  save_ico_file("odd.ico");
  // 6 + 16 + 40 + 276 + 12 = 350 bytes.
  EXPECT_EQ(read_bytes("odd.ico").size(), size_t(6 + 16 + 40 + 3 * 92 + 3 * 4));
  ASSERT_TRUE(load_ico_file("odd.ico"));
  EXPECT_EQ(get_ico_pixel(30, 3), pattern(30, 3));
  EXPECT_EQ(get_ico_pixel(1, 1), pattern(1, 1));
}

// A folder that does not exist makes the save show its box.
TEST_F(IcoTest, SaveThatCannotCreateItsFileSaysSo) {
  answer_boxes(1);
  save_ico_file("no such folder/x.ico");
  EXPECT_EQ(boxes("Ico Files"),
            std::vector<std::string>{host::transcript_quote("Could not save ico file no such folder/x.ico")});
}

TEST_F(IcoTest, BitHelpers) {
  // 0xA5 is 10100101, so entry k holds bit k: entry 7 is the top bit.
  byte_to_bits(0xA5);
  const int want[8] = {1, 0, 1, 0, 0, 1, 0, 1};  // entries 7 .. 0
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bit_array_entry(7 - i), want[i]) << i;
  EXPECT_EQ(bits_to_byte(), 0xA5);
  byte_to_bits(0x01);
  // Reversing eight entries moves bit 0 to entry 7, which turns 0x01 into 0x80.
  reverse_bit_array(8);
  EXPECT_EQ(bit_array_entry(7), 1);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bit_array_entry(i), 0);
  EXPECT_EQ(bits_to_byte(), 0x80);
  reverse_bit_array(100);  // the whole array, nothing past it
  reverse_bit_array(-3);
  EXPECT_EQ(bit_array_entry(16), 0);

  struct {
    int a, n, result;
  } powers[] = {{2, 0, 1}, {2, 7, 128}, {2, 8, 0}, {3, 5, 243}, {3, 6, 729 & 0xFF}, {7, -2, 1}, {5, 2000000001, 5}};
  for (const auto& p : powers) EXPECT_EQ(byte_power(p.a, p.n), p.result) << p.a << "^" << p.n;

  struct {
    int n, bits8, bytes4;
  } pads[] = {{0, 0, 0}, {1, 7, 3}, {8, 0, 0}, {13, 3, 3}, {90, 6, 2}, {96, 0, 0}, {-1, 1, 1}};
  for (const auto& p : pads) {
    EXPECT_EQ(pad_bits_to_8(p.n), p.bits8) << p.n;
    EXPECT_EQ(pad_bytes_to_4(p.n), p.bytes4) << p.n;
  }
}

// The buffer takes cells 1 .. 256 on each axis; a write outside is dropped and a read there
// answers 0.
TEST_F(IcoTest, BufferCellsOutsideAnswerZero) {
  set_ico_pixel(256, 256, 0x123456);
  EXPECT_EQ(get_ico_pixel(256, 256), 0x123456u);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 1}, {1, 0}, {257, 1}, {1, 257}}) {
    set_ico_pixel(x, y, 1);
    EXPECT_EQ(get_ico_pixel(x, y), 0u);
  }
}

}  // namespace
