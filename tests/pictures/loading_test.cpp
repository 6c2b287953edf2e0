// Picture loading: dispatch by file type, the import of bitmaps with its
// partial load, duplicates, and the region of a picture's opaque pixels.
#include <set>
#include <string>
#include <vector>

#include "picture_fixture.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"

namespace {

// Adds nothing to PictureTest, so each test starts with a fresh picture system, a headless 640 x
// 480 window and an empty temporary current folder.
class LoadingTest : public PictureTest {};

// Builds a w x h surface in which the pixel at 0-based (x, y) holds (x + 1) | ((y + 1) << 12), so
// each pixel carries its own 1-based column and row. For example, (2, 0) holds 3 | 1 << 12 =
// 0x1003. The values stay distinct while x + 1 stays below 4096, which holds for the 3000-wide
// bitmap below.
PictureBitmap bitmap(int w, int h) {
  auto b = std::make_unique<host::Surface>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->pixels[size_t(y) * w + x] = Colour((x + 1) | ((y + 1) << 12));
  return b;
}

// The extension is matched in any case ("logo.RUX"), and picture names are found in any case
// ("LOGO"). A backslash in the name still reaches the file Art/mark.rux. The picture's cell (1, 1)
// lands one cell past the load position, so a load position of (3, 4) paints (4, 5). BK(1,2,3)
// reads as 0x030201, with red in the low byte.
TEST_F(LoadingTest, LoadPictureDispatchesByFileType) {
  write_bytes("logo.rux", "*format=rux*[BK(1,2,3)][LENGTH(2)][WIDTH(1)]}");
  std::filesystem::create_directory("Art");
  write_bytes("Art/mark.rux", "*format=rux*[BK(4,5,6)][LENGTH(1)][WIDTH(1)]}");
  set_load_position(3, 4);
  load_picture("logo.RUX");
  EXPECT_EQ(locate_picture("LOGO"), 1);
  EXPECT_EQ(get_picture_memory_pixel(4, 5), 0x030201u);
  set_load_position(20, 4);
  load_picture("Art\\mark.rux");
  EXPECT_NE(locate_picture("ART\\MARK"), 0);
  EXPECT_EQ(get_picture_memory_pixel(21, 5), 0x060504u);
  // Neither successful load may show a message box.
  EXPECT_EQ(transcript_count("box "), 0);

  // The type quoted in the error is the text after the last dot, kept in its own case ("Png"). It
  // is the whole name when there is no dot, and empty when the name ends in a dot.
  struct {
    const char* file;
    const char* shown_type;
  } unknown[] = {{"x.gif", "gif"}, {"noext", "noext"}, {"a.b.Png", "Png"}, {"trailing.", ""}};
  for (const auto& u : unknown) {
    SCOPED_TRACE(u.file);
    host::transcript_clear();
    // One scripted answer for the error box that each unknown type shows.
    answer_boxes(1);
    const int before = picture_count();
    load_picture(u.file);
    EXPECT_TRUE(transcript_mentions(std::string(" Cannot open files of filetype \"") + u.shown_type + "\""));
    EXPECT_TRUE(transcript_mentions("Error"));
    EXPECT_EQ(picture_count(), before);
  }
}

TEST_F(LoadingTest, RefusedReadersRegisterNothing) {
  // A short BMP, missing icons and cursors and a missing JPEG: each reader
  // may explain itself in a box, and nothing is registered.
  write_bytes("pic.bmp", "BM");
  // Two answers per file, so a reader that shows a box finds one waiting for it.
  for (const char* f : {"pic.bmp", "pic.rle", "icon.ico", "arrow.cur", "missing.jpg", "photo.JPEG"}) {
    answer_boxes(2);
    load_picture(f);
    EXPECT_EQ(picture_count(), 0) << f;
  }
}

// The 99, 99 arguments do not move the copy, which starts one cell past the load position: (10,
// 20) puts source pixel (0, 0) at (11, 21). Columns 10 and 16 stay empty, so exactly 5 columns are
// written. Importing does not register a picture, and a null handle reports width 0.
TEST_F(LoadingTest, ImportCopiesTheBitmapAtTheLoadPosition) {
  set_load_position(10, 20);
  const ImportSize s = import_bitmap_handle(bitmap(5, 3), 99, 99);
  EXPECT_EQ(s.width, 5);
  EXPECT_EQ(s.height, 3);
  EXPECT_EQ(picture_count(), 0);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(get_picture_memory_pixel(11 + i, 21 + j), Colour((i + 1) | ((j + 1) << 12)));
  EXPECT_EQ(get_picture_memory_pixel(10, 21), 0u);
  EXPECT_EQ(get_picture_memory_pixel(16, 21), 0u);
  EXPECT_EQ(import_bitmap_handle(nullptr).width, 0);
}

// Loaded at x = 100, only 2248 of the 3000 columns fit, because the last copied column is 100 +
// 2248 = 2348 and it holds source column 2248. All 10 rows fit, so the reported height stays 10.
// One box answer is scripted for the warning.
TEST_F(LoadingTest, ImportOfAnOversizedBitmapWarnsAndLoadsThePartThatFits) {
  set_load_position(100, 0);
  answer_boxes(1);
  const ImportSize s = import_bitmap_handle(bitmap(3000, 10));
  EXPECT_TRUE(transcript_mentions(
      "A picture that is being load on RuxFiles subsystem (3000,10) is larger than current setting for memory size .. "
      "Going for partial load.."));
  EXPECT_TRUE(transcript_mentions("RuxFiles"));
  EXPECT_EQ(s.width, 2248);
  EXPECT_EQ(s.height, 10);
  EXPECT_EQ(get_picture_memory_pixel(2348, 1), Colour(2248 | (1 << 12)));
  EXPECT_EQ(get_picture_memory_pixel(101, 10), Colour(1 | (10 << 12)));

  // A load position past the memory's edge loads nothing.
  fresh_picture_system();
  // (2348, 1424) is the memory's last cell, as the clipped copy above and the huge .rux box in the
  // reader tests show. The first cell would land at (2349, 1425), so nothing is copied and the
  // size reports 0 x 0.
  set_load_position(2348, 1424);
  answer_boxes(1);
  const ImportSize none = import_bitmap_handle(bitmap(4, 4));
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, 0);
}

TEST_F(LoadingTest, ClipboardImportShowsAndRegisters) {
  // With nothing on the clipboard, the import registers nothing.
  import_from_clipboard("clip");
  EXPECT_EQ(picture_count(), 0);
  put_bitmap_on_clipboard(bitmap(4, 3));
  set_load_position(7, 8);
  // The clipboard import also registers the picture under the given name and shows it. The record
  // runs from left 7 to right 7 + 4 = 11 and to bottom 8 + 3 = 11. The window's pixel (4, 3) holds
  // the bitmap's last pixel.
  import_from_clipboard("clip");
  ASSERT_EQ(locate_picture("CLIP"), 1);
  const RUX_INFO r = picture_slot(1);
  EXPECT_EQ(r.left, 7);
  EXPECT_EQ(r.right, 11);
  EXPECT_EQ(r.bottom, 11);
  EXPECT_EQ(get_picture_memory_pixel(8, 9), Colour(1 | (1 << 12)));
  EXPECT_EQ(get_pixel(4, 3), Colour(4 | (3 << 12)));
  // Empties the clipboard so that later tests start without a bitmap on it.
  put_bitmap_on_clipboard(nullptr);
}

TEST_F(LoadingTest, ImportFromADeviceContext) {
  host::Surface s(6, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) s.pixels[y * 6 + x] = Colour(x * 16 + y);
  host::DC dc;
  dc.surface = &s;
  set_load_position(30, 40);
  // Each cell checked here, memory (30 + x, 40 + y), holds surface pixel (x, y), up to (4, 3).
  // Window pixel (4, 3) holds the same value. As with the other bitmap imports, no record is
  // registered.
  import_from_dc(&dc, 4, 3);
  EXPECT_EQ(get_picture_memory_pixel(31, 41), Colour(1 * 16 + 1));
  EXPECT_EQ(get_picture_memory_pixel(34, 43), Colour(4 * 16 + 3));
  EXPECT_EQ(get_pixel(4, 3), Colour(4 * 16 + 3));
  EXPECT_EQ(picture_count(), 0);
}

TEST_F(LoadingTest, DuplicateCopiesAndRegisters) {
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 2; ++j) set_picture_memory_pixel(i, j, Colour(i * 10 + j));
  insert_picture(info("src", 0, 0, 4, 2));
  // The source record (0, 0, 4, 2) covers cells 1..4 by 1..2. The copy keeps that size at the new
  // corner, giving 50, 60, 54, 62, and cell (55, 61) past its right edge stays empty. Duplicating
  // an unknown name registers nothing.
  duplicate_picture("src", "copy", 50, 60);
  const int slot = locate_picture("COPY");
  ASSERT_NE(slot, 0);
  const RUX_INFO r = picture_slot(slot);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 60);
  EXPECT_EQ(r.right, 54);
  EXPECT_EQ(r.bottom, 62);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(get_picture_memory_pixel(50 + i, 60 + j), Colour(i * 10 + j));
  EXPECT_EQ(get_picture_memory_pixel(55, 61), 0u);
  duplicate_picture("none", "other", 0, 0);
  EXPECT_EQ(locate_picture("other"), 0);
}

TEST_F(LoadingTest, DuplicateAtSizeXCopiesThroughItsOwnFreshCells) {
  // The start-up's mirrored logo: the copy starts on the logo's last column.
  for (int i = 1; i <= 4; ++i) set_picture_memory_pixel(i, 1, Colour(i));
  insert_picture(info("logo", 0, 0, 4, 1));
  // The copy at 3 covers cells 4..7 and overlaps the source's cell 4. Copying left to right, cell
  // 4 gets 1, 5 gets 2 and 6 gets 3. Cell 7 then reads source cell 4, which by now already holds
  // 1, so the row ends 1, 2, 3, 1.
  duplicate_picture("logo", "logo_inv", 3, 0);
  EXPECT_EQ(get_picture_memory_pixel(4, 1), 1u);
  EXPECT_EQ(get_picture_memory_pixel(5, 1), 2u);
  EXPECT_EQ(get_picture_memory_pixel(6, 1), 3u);
  EXPECT_EQ(get_picture_memory_pixel(7, 1), 1u);
}

TEST_F(LoadingTest, DuplicateOfAHugeRecordEnds) {
  // A record of about 2e9 by 2e9 cells: the duplicate must finish and still register the copy, so
  // the copying has to stay within the memory's bounds.
  insert_picture(info("huge", 0, 0, 2000000000, 2000000000));
  duplicate_picture("huge", "copy", 10, 10);
  EXPECT_NE(locate_picture("copy"), 0);
}

TEST_F(LoadingTest, StripExtension) {
  // Only the text after the last dot is removed. The folder part before a backslash stays, and a
  // name without a dot comes back unchanged.
  EXPECT_EQ(strip_extension("a.b.jpg"), "a.b");
  EXPECT_EQ(strip_extension("Art\\wait.jpg"), "Art\\wait");
  EXPECT_EQ(strip_extension("none"), "none");
}

// ---------------------------------------------------------------- regions

// Opaque where the mask says 1; the rest has the transparent colour.
void make_masked_picture(const std::string& name, int ox, int oy, const std::vector<std::string>& rows) {
  // The width is taken from the first row, so rows must not be empty. Each '#' gets 0x112233 and
  // every other character gets the transparent 0x007B7B. The record spans ox..ox + w, so mask cell
  // (i, j) sits at (ox + 1 + i, oy + 1 + j).
  const int h = int(rows.size()), w = int(rows[0].size());
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) set_picture_memory_pixel(ox + 1 + i, oy + 1 + j, rows[j][i] == '#' ? 0x112233 : 0x007B7B);
  insert_picture(info(name, ox, oy, ox + w, oy + h));
}

void expect_covers_exactly(const host::Region& r, int x, int y, const std::vector<std::string>& rows) {
  // The check runs from -1 to the size on both axes. The one-cell ring around the mask must also
  // lie outside the region, so the region may not spread past the picture.
  for (int j = -1; j <= int(rows.size()); ++j)
    for (int i = -1; i <= int(rows[0].size()); ++i) {
      const bool opaque = j >= 0 && i >= 0 && j < int(rows.size()) && i < int(rows[0].size()) && rows[j][i] == '#';
      EXPECT_EQ(r.contains(x + i, y + j), opaque) << i << "," << j;
    }
  // The rectangles do not overlap.
  for (size_t a = 0; a < r.rects.size(); ++a)
    for (size_t b = a + 1; b < r.rects.size(); ++b) {
      const host::Rect p = r.rects[a], q = r.rects[b];
      // Rectangles are half-open (right and bottom excluded), so touching edges do not count as an
      // overlap.
      EXPECT_TRUE(p.right <= q.left || q.right <= p.left || p.bottom <= q.top || q.bottom <= p.top);
    }
}

TEST_F(LoadingTest, RegionOfOpaquePixels) {
  set_transparent_colour(0x007B7B);
  clear_transparent_colour();  // compared whether the switch is on or not
  // A fully opaque 10 x 10 picture gives one rectangle at the requested origin: left 30 and right
  // 30 + 10 = 40, top 40 and bottom 50.
  const std::vector<std::string> full(10, std::string(10, '#'));
  make_masked_picture("full", 0, 0, full);
  auto r = region_from_opaque_pixels("full", 30, 40);
  ASSERT_TRUE(r.has_value());
  ASSERT_EQ(r->rects.size(), 1u);
  EXPECT_EQ(r->rects[0].left, 30);
  EXPECT_EQ(r->rects[0].top, 40);
  EXPECT_EQ(r->rects[0].right, 40);
  EXPECT_EQ(r->rects[0].bottom, 50);

  // Five full rows of 8 and a sixth row of 7 need exactly two rectangles.
  std::vector<std::string> notch(5, std::string(8, '#'));
  notch.push_back("#######.");
  make_masked_picture("notch", 20, 0, notch);
  r = region_from_opaque_pixels("notch", 0, 0);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->rects.size(), 2u);
  expect_covers_exactly(*r, 0, 0, notch);

  const std::vector<std::string> shapes = {
      "..##..#.",
      ".####.##",
      "########",
      "#.#.#.#.",
      "...##...",
  };
  make_masked_picture("shapes", 40, 0, shapes);
  r = region_from_opaque_pixels("shapes", 5, 7);
  ASSERT_TRUE(r.has_value());
  expect_covers_exactly(*r, 5, 7, shapes);

  // A picture with no opaque pixel, and an unknown name, both give no region rather than an empty
  // one.
  make_masked_picture("empty", 60, 0, std::vector<std::string>(3, "...."));
  EXPECT_FALSE(region_from_opaque_pixels("empty", 0, 0).has_value());
  EXPECT_FALSE(region_from_opaque_pixels("unknown", 0, 0).has_value());
}

TEST_F(LoadingTest, RegionOfAPictureLargerThan641x481) {
  set_transparent_colour(0x007B7B);
  // 700 x 500 exceeds 641 x 481 on both axes. The edge columns alternate opaque and clear row by
  // row, and the last row is fully clear, so the region has to follow the mask to its far corner.
  std::vector<std::string> rows(500, std::string(700, '#'));
  for (int j = 0; j < 500; ++j) rows[j][699] = rows[j][0] = (j % 2) ? '.' : '#';
  rows[499] = std::string(700, '.');
  make_masked_picture("big", 100, 100, rows);
  auto r = region_from_opaque_pixels("big", 0, 0);
  ASSERT_TRUE(r.has_value());
  expect_covers_exactly(*r, 0, 0, rows);
}

}  // namespace
