/*
 * Tests the drawing and text routines against a headless window: each test draws through the
 * public calls, then reads the host framebuffer or queries the context and compares with worked
 * values. lit_pixels turns the surface into a set of non-black coordinates, so a whole shape is
 * checked as one set regardless of drawing order. The Drawing fixture opens a 16×12 window before
 * every test, and tests that need more room reopen a larger one. Cases inside one test share the
 * window, so blank() clears it between them.
 */
#include <algorithm>
#include <array>
#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "tests/platform/headless_window.h"

namespace {

using Points = std::set<std::pair<int, int>>;

// Every window pixel that is not black.
Points lit_pixels() {
  Points p;
  const host::Surface& s = host::framebuffer();
  // Scans the full surface row by row, so anything drawn in colour 0 is indistinguishable from
  // untouched pixels and never shows up in the set.
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.get(x, y) != 0) p.insert({x, y});
  return p;
}

class Drawing : public HeadlessWindow {
 protected:
  void SetUp() override { open(16, 12); }
  // Writes zeros straight into the host surface rather than through a drawing call, so the cursor,
  // colours and line style of the context stay as they were.
  void blank() { host::fill_surface(host::framebuffer(), 0); }
};

constexpr Colour W = 0xFFFFFF;

TEST_F(Drawing, ColourValues) {
  // Red sits in the lowest byte, green in the next and blue in the third, so 123,123,0 gives
  // 0x7B7B; blue 257 keeps only 1 in its byte, while green 256 shifted by 8 carries into the blue
  // byte as 0x10000.
  EXPECT_EQ(make_colour(123, 123, 0), 0x00007B7Bu);
  EXPECT_EQ(make_colour(255, 255, 255), 0x00FFFFFFu);
  EXPECT_EQ(make_colour(0, 0, 257), 0x00010000u);
  EXPECT_EQ(make_colour(0, 256, 0), 0x00010000u);
  // Negative components keep their sign through the remainder (division
  // truncates toward zero), so they set every bit above their byte.
  EXPECT_EQ(make_colour(-1, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(make_colour(0, -1, 0), 0xFFFFFF00u);
  EXPECT_EQ(make_colour(0, 0, -256), 0x00000000u);
  EXPECT_EQ(make_colour(-257, 0, 0), 0xFFFFFFFFu);
  // -2 keeps its sign through the remainder and shifted by 16 sets the top bytes, giving
  // 0xFFFE0000; -256 leaves remainder 0 and so no bits at all.
  EXPECT_EQ(make_colour(0, 0, -2), 0xFFFE0000u);
  EXPECT_EQ(red_of(0x00123456), 0x56);
  EXPECT_EQ(green_of(0x00123456), 0x34);
  EXPECT_EQ(blue_of(0x00123456), 0x12);
  EXPECT_EQ(colour_to_hex(18, 52, 86), "#123456");
  // 300 is reduced to 300 - 256 = 44, which is 0x2C.
  EXPECT_EQ(colour_to_hex(300, 0, 0), "#2C0000");
}

TEST_F(Drawing, OnePixelLinesLeaveOutTheirEndPoint) {
  struct Case {
    int x1, y1, x2, y2;
    Points expected;
  } cases[] = {
      {2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
      {4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}}},
      {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
      {5, 5, 5, 5, {}},
      // clipped at and beyond the edges: only the visible part shows
      {-5, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}}},
      {13, 11, 40, 11, {{13, 11}, {14, 11}, {15, 11}}},
      {0, -100, 0, 2, {{0, 0}, {0, 1}}},
      {-20, -20, -1, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
    blank();
    set_line_style(1, 1, 1);
    draw_line(c.x1, c.y1, c.x2, c.y2, W);
    EXPECT_EQ(lit_pixels(), c.expected);
  }
}

TEST_F(Drawing, RectangleOutlineIsInclusive) {
  blank();
  // Both corners are part of the outline, so x runs 2..5 and y 2..4 inclusive.
  draw_rectangle(2, 2, 5, 4, W);
  Points expected;
  for (int x = 2; x <= 5; ++x) expected.insert({x, 2}), expected.insert({x, 4});
  for (int y = 2; y <= 4; ++y) expected.insert({2, y}), expected.insert({5, y});
  EXPECT_EQ(lit_pixels(), expected);
}

TEST_F(Drawing, FilledRectangleAndReversedCorners) {
  blank();
  // The first colour is the outline and the second the inside: the corner (6,5) carries the
  // outline colour, and (7,3) just past it stays black.
  fill_rectangle(2, 2, 6, 5, 0x0000FF, 0x00FF00);
  EXPECT_EQ(get_pixel(3, 3), 0x00FF00u);  // inside
  EXPECT_EQ(get_pixel(6, 5), 0x0000FFu);  // outline corner
  EXPECT_EQ(get_pixel(7, 3), 0u);
  blank();
  // With the corners swapped nothing is filled, and the black outline is invisible to lit_pixels,
  // so the window stays empty.
  fill_rectangle(6, 5, 2, 2, 0, 0x00FF00);  // reversed: no fill, black outline
  EXPECT_TRUE(lit_pixels().empty());
}

TEST_F(Drawing, CircleLiesInItsBoxWithoutRightAndBottomEdge) {
  blank();
  // Centre 6 and radius 4 give the box 2..10, and the right and bottom edges are dropped, so the
  // extremes are 2 and 9 on both axes.
  draw_circle(6, 6, 4, W);
  Points p = lit_pixels();
  ASSERT_FALSE(p.empty());
  int minx = 99, maxx = -1, miny = 99, maxy = -1;
  for (auto [x, y] : p) minx = std::min(minx, x), maxx = std::max(maxx, x), miny = std::min(miny, y), maxy = std::max(maxy, y);
  EXPECT_EQ(minx, 2);
  EXPECT_EQ(maxx, 9);
  EXPECT_EQ(miny, 2);
  EXPECT_EQ(maxy, 9);
  blank();
  draw_circle(-1, 5, 3, W);  // centre outside the window: nothing
  EXPECT_TRUE(lit_pixels().empty());
}

TEST_F(Drawing, PixelsAtTheEdges) {
  blank();
  put_pixel(-1, 5, W);
  put_pixel(16, 5, W);  // x = window_width passes the test; the window clips it
  put_pixel(0, 0, W);
  EXPECT_EQ(lit_pixels(), (Points{{0, 0}}));
  // Reading outside the window returns all bits set rather than a colour.
  EXPECT_EQ(get_pixel(-1, 5), 0xFFFFFFFFu);
  EXPECT_EQ(get_pixel(16, 0), 0xFFFFFFFFu);
  EXPECT_TRUE(outside_window(-1, 0));
  // The test admits x equal to the width and y equal to the height, so only 17 and beyond count as
  // outside.
  EXPECT_FALSE(outside_window(16, 12));
  EXPECT_TRUE(outside_window(17, 0));
}

TEST_F(Drawing, ClearWindowCoversEveryPixel) {
  // Odd sizes and one-pixel-wide windows check that clearing and filling reach the last row and
  // column.
  for (auto [w, h] : std::vector<std::pair<int, int>>{{640, 480}, {641, 479}, {3, 1}, {1, 3}, {17, 9}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    open(w, h);
    set_background_colour(0x00336699);
    // A non-zero cursor makes the reset to 0,0 by clear_window observable.
    set_text_cursor(2, 1);
    clear_window();
    const host::Surface& s = host::framebuffer();
    int wrong = 0;
    for (Colour c : s.pixels) wrong += c != 0x00336699;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(text_cursor_x(), 0);
    EXPECT_EQ(text_cursor_y(), 0);
    EXPECT_EQ(window_width(), w);
    EXPECT_EQ(window_height(), h);
    EXPECT_EQ(line_width(), 1);

    fill_window(0x00010203);
    wrong = 0;
    for (Colour c : s.pixels) wrong += c != 0x00010203;
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(Drawing, TextCursorMovesAsPrinted) {
  open(640, 480);
  set_font("arial", "greek", 15, 0, 0, 0);
  // The face name comes back upper-cased and the word "greek" selects charset 161.
  EXPECT_EQ(font_face_name(), "ARIAL");
  EXPECT_EQ(font_charset(), 161);
  int h = text_height("\xC1");
  EXPECT_EQ(h, 15);
  EXPECT_EQ(text_width(""), 0);
  set_text_cursor(5, 10);
  print_line("\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1");  // kalimera
  EXPECT_EQ(text_cursor_x(), 5);
  // print_line keeps x and moves y down by the text height plus one pixel.
  EXPECT_EQ(text_cursor_y(), 10 + h + 1);
  // A text wider than the window draws nothing but still moves the cursor.
  std::string wide(400, 'W');
  print_centered(wide);
  EXPECT_EQ(text_cursor_y(), 10 + 2 * (h + 1));
  set_text_cursor(-1, 10);  // refused
  EXPECT_EQ(text_cursor_x(), 5);
  set_text_cursor(640, 480);  // the edge values themselves pass
  EXPECT_EQ(text_cursor_x(), 640);
}

TEST_F(Drawing, PrintLineBelowTheWindowWrapsToTheTop) {
  open(640, 480);
  set_text_cursor(7, 470);
  // From y 470 one line of text takes the cursor past 480, so the next print_line finds it
  // outside.
  print_line("a");  // drawn; y is now past the bottom
  ASSERT_GT(text_cursor_y(), 480);
  print_line("lost");  // nothing drawn, y back to 0
  EXPECT_EQ(text_cursor_y(), 0);
  EXPECT_EQ(text_cursor_x(), 7);
}

TEST_F(Drawing, PrintLineOutsideResetsEachCoordinateByItself) {
  // The cursor falls outside when the window rectangle shrinks under it.
  const struct {
    int x, y, want_x, want_y;
  } cases[] = {{30, 10, 0, 10}, {5, 25, 5, 0}, {30, 25, 0, 0}, {15, 10, 15, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    open(40, 30);
    set_text_cursor(c.x, c.y);
    set_window_rect(0, 0, 20, 20);
    print_line("a");
    EXPECT_EQ(text_cursor_x(), c.want_x);
    if (c.want_x == c.x && c.want_y == c.y)
      EXPECT_GT(text_cursor_y(), c.y);  // inside: printed, y moved down
    else
      EXPECT_EQ(text_cursor_y(), c.want_y);
  }
}

TEST_F(Drawing, PrintCenteredCentresAndDrawTextAtTestsItsStartPoint) {
  open(200, 60);
  set_font("arial", "greek", 15, 0, 0, 0);
  set_text_colour(W);
  auto lit_columns = [] {
    const host::Surface& s = host::framebuffer();
    int lo = s.width, hi = -1;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (s.get(x, y) != 0) lo = std::min(lo, x), hi = std::max(hi, x);
    return std::pair<int, int>(lo, hi);
  };
  blank();
  set_text_cursor(3, 5);
  print_centered("MMMM");
  auto [lo, hi] = lit_columns();
  // The text starts at half the window width minus half its width; the lit columns may begin up to
  // three pixels later because of the glyphs' side bearing.
  const int start = 200 / 2 - text_width("MMMM") / 2;
  EXPECT_GE(lo, start);
  EXPECT_LE(lo, start + 3);
  EXPECT_LE(hi, start + text_width("MMMM"));
  // Centring moves only the drawing position, not the cursor's x.
  EXPECT_EQ(text_cursor_x(), 3);
  // A start point outside the window draws nothing, though the text would
  // reach into it.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 5}, {-30, 5}, {5, -1}, {201, 5}, {5, 61}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    blank();
    draw_text_at(x, y, "MMMMMMMM");
    // A second value of -1 means no column was lit at all.
    EXPECT_EQ(lit_columns().second, -1);
  }
  blank();
  draw_text_at(0, 0, "M");
  EXPECT_NE(lit_columns().second, -1);
}

TEST_F(Drawing, FillWindowLeavesTheContextsBackgroundColour) {
  open(40, 30);
  set_background_colour(0x00336699);
  fill_window(0x00010203);
  EXPECT_EQ(get_pixel(20, 15), 0x00010203u);
  // fill_window paints with its own colour and leaves the background colour of the context
  // unchanged.
  EXPECT_EQ(read_background_colour(), 0x00336699u);
  EXPECT_EQ(line_width(), 1);
}

TEST_F(Drawing, RestoreScreenAreaCopiesFromTheCopysCorner) {
  blank();
  put_pixel(0, 0, 0x00112233);
  put_pixel(1, 1, 0x00445566);
  save_screen();
  blank();
  // The block comes from the saved copy's top-left corner, so saved (0,0) lands at (5,4) and saved
  // (1,1) at (6,5).
  restore_screen_area(5, 4, 7, 6);
  EXPECT_EQ(get_pixel(5, 4), 0x00112233u);
  EXPECT_EQ(get_pixel(6, 5), 0x00445566u);
  EXPECT_EQ(lit_pixels().size(), 2u);
  // Corners far apart: the block's size does not fit an int.
  for (auto [x1, y1, x2, y2] : std::vector<std::array<int, 4>>{{INT_MIN, 0, 5, 5},
                                                              {0, INT_MIN, 5, INT_MAX},
                                                              {INT_MAX, INT_MAX, INT_MIN, INT_MIN}}) {
    blank();
    restore_screen_area(x1, y1, x2, y2);
  }
  blank();
  // A block far larger than the window still copies the part that fits, starting at the corner.
  restore_screen_area(0, 0, INT_MAX, INT_MAX);
  EXPECT_EQ(get_pixel(0, 0), 0x00112233u);
}

TEST_F(Drawing, FontWordsAndFaces) {
  set_font("Times New Roman", "klingon", 20, 700, 1, 900);
  EXPECT_EQ(font_face_name(), "Times New Roman");
  // A charset word that is not recognised gives 1, and a face name is kept as written.
  EXPECT_EQ(font_charset(), 1);
  set_font("arial", "russian", 15, 0, 0, 0);
  EXPECT_EQ(font_charset(), 204);
}

TEST_F(Drawing, BackgroundModeWords) {
  // The mode words are matched regardless of case, and an unknown word leaves transparent (1).
  set_background_mode("opaque");
  EXPECT_EQ(background_mode(), 2);
  set_background_mode("Transparent");
  EXPECT_EQ(background_mode(), 1);
  set_background_mode("sideways");
  EXPECT_EQ(background_mode(), 1);
}

TEST_F(Drawing, OpaqueTextFillsItsCell) {
  open(200, 40);
  set_font("arial", "greek", 15, 0, 0, 0);
  set_background_mode("OPAQUE");
  set_background_colour(0x00FF0000);
  set_text_colour(0x000000FF);
  host::fill_surface(host::framebuffer(), 0);
  draw_text_at(10, 5, "\xD3\xF9");
  int w = text_width("\xD3\xF9"), h = text_height("\xD3\xF9");
  const host::Surface& s = host::framebuffer();
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      // Opaque mode must paint every pixel of the text's width-by-height cell starting at (10,5)
      // and nothing outside it.
      bool in = x >= 10 && x < 10 + w && y >= 5 && y < 5 + h;
      if (!in) ASSERT_EQ(s.get(x, y), 0u) << x << "," << y;
      else ASSERT_NE(s.get(x, y), 0u) << x << "," << y;
    }
}

}  // namespace
