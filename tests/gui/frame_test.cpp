// The window frame painter and the window region, on a synthetic skin whose
// every piece has its own size and colour.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../platform/headless_window.h"
#include "gui/frame.h"
#include "gui/start.h"
#include "host/display.h"
#include "pictures/picture_queries.h"
#include "pictures/picture_table.h"

namespace {

const Colour kT = 0x00007B7B;  // (123, 123, 0)

struct Piece {
  const char* name;
  int w, h;
  Colour c;
};

// Active and inactive pieces of the same size, in different colours.
const Piece kPieces[] = {
    {"upleft", 6, 10, 0x000010},      {"up2left", 6, 10, 0x000011},        {"upmiddle", 3, 10, 0x000020},
    {"up2middle", 3, 10, 0x000021},   {"uptransection", 9, 10, 0x000030},  {"up2transection", 9, 10, 0x000031},
    {"middleleft", 4, 3, 0x000040},   {"middle2left", 4, 3, 0x000041},     {"downleft", 5, 7, 0x000050},
    {"down2left", 5, 7, 0x000051},    {"upright", 5, 10, 0x000060},        {"middleright", 5, 3, 0x000070},
    {"downright", 5, 7, 0x000080},    {"downmiddle", 3, 4, 0x000090},      {"upmiddle2", 2, 10, 0x0000A0},
    {"btnminimize", 7, 4, 0x0000B0},  {"btnmaximize", 8, 4, 0x0000C0},     {"btnexit", 9, 4, 0x0000D0},
};

class FrameTest : public HeadlessWindow {
 protected:
  void SetUp() override {
    HeadlessWindow::SetUp();
    frame_module_reset();
    reset_pictures();
    set_transparent_colour(kT);
    set_font("arial", "greek", 15, 0, 0, 0);
    set_gui_colour(1, 0x00E0E0E0);
    set_gui_colour(4, 0x00FFFFFF);
    load(kPieces);
  }
  template <size_t N>
  void load(const Piece (&pieces)[N]) {
    int x = 1;
    for (const Piece& p : pieces) add(p.name, x, 1, p.w, p.h, p.c);
    cache_window_piece_sizes();
  }
  int x_ = 1;
  void add(const std::string& name, int, int oy, int w, int h, Colour c) {
    for (int i = 1; i <= w; ++i)
      for (int j = 1; j <= h; ++j) set_picture_cell(x_ + i, oy + j, c);
    register_picture(RUX_INFO{name, x_, oy, x_ + w, oy + h});
    cells_[name] = x_;
    x_ += w + 2;
  }
  // Sets one pixel of a registered piece.
  void poke(const std::string& name, int i, int j, Colour c) { set_picture_cell(cells_[name] + 1 + i, 2 + j, c); }
  host::Surface frame(int active, int x, int y, int w, int h, const std::string& title = "") {
    fill_window(0x00FF00FF);
    draw_window(title, active, x, y, w, h);
    return host::framebuffer();
  }
  std::map<std::string, int> cells_;
};

TEST_F(FrameTest, ActiveAndInactiveDifferExactlyInTheFivePieces) {
  const std::map<Colour, Colour> pairs = {{0x10, 0x11}, {0x20, 0x21}, {0x30, 0x31}, {0x40, 0x41}, {0x50, 0x51}};
  host::Surface a = frame(1, 0, 0, 639, 479, "Title");
  host::Surface b = frame(0, 0, 0, 639, 479, "Title");
  int swapped = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      Colour ca = a.get(x, y), cb = b.get(x, y);
      if (ca == cb) {
        EXPECT_EQ(pairs.count(ca), 0u) << x << "," << y;
        continue;
      }
      auto it = pairs.find(ca);
      ASSERT_NE(it, pairs.end()) << x << "," << y;
      EXPECT_EQ(cb, it->second) << x << "," << y;
      ++swapped;
    }
  EXPECT_GT(swapped, 0);
  // any active value other than 1 draws the inactive set
  host::Surface c = frame(7, 0, 0, 639, 479, "Title");
  EXPECT_EQ(c.pixels, b.pixels);
}

TEST_F(FrameTest, PiecesStandWhereThePainterPutsThem) {
  const int x = 20, y = 30, w = 400, h = 300;
  host::Surface s = frame(1, x, y, w, h);
  // corners: a piece drawn at (x, y) covers x + 1 .. x + SIZEX + 1
  EXPECT_EQ(s.get(x + 1, y + 1), 0x10u);
  EXPECT_EQ(s.get(x, y), 0x00FF00FFu);
  EXPECT_EQ(s.get(x + w - 4 + 1, y + 1), 0xA0u);       // upright at x + w - SIZEX, its first column
  EXPECT_EQ(s.get(x + w - 4 + 2, y + 1), 0x60u);       // under the control zone's last tile
  EXPECT_EQ(s.get(x + w + 1, y + 1), 0x60u);           // ... reaching one past x + w
  EXPECT_EQ(s.get(x + 1, y + h - 6 + 1), 0x40u);       // downleft at y + h - SIZEY, its first row
  EXPECT_EQ(s.get(x + 1, y + h - 6 + 3), 0x50u);       // below the left edge's last tile
  EXPECT_EQ(s.get(x + w + 1, y + h + 1), 0x80u);       // downright
  // edges
  EXPECT_EQ(s.get(x + 2, y + 100), 0x40u);
  EXPECT_EQ(s.get(x + w, y + 100), 0x70u);
  EXPECT_EQ(s.get(x + 200, y + h), 0x90u);
  // the line under the title bar and the background
  EXPECT_EQ(s.get(x + 100, y + 9 + 1), 0x00E0E0E0u);
  EXPECT_EQ(s.get(x + 100, y + 100), 0x00E0E0E0u);
  // controls at y + 2, from the right: exit ends at x + w + 1 - SIZEX(upmiddle2)
  const int exit_right = x + w + 1 - 1;
  EXPECT_EQ(s.get(exit_right, y + 3), 0xD0u);
  EXPECT_EQ(s.get(exit_right - 8, y + 3), 0xD0u);
  EXPECT_EQ(s.get(exit_right - 9 - 1 - 7, y + 3), 0xC0u);
  // the control zone and the top edge
  const int zx = x + w - 4 - 1, limit = zx - 8 - 2 - 7 - 2 - 6 - 2 - 1;
  EXPECT_EQ(s.get(limit + 2, y + 8), 0xA0u);
  EXPECT_EQ(s.get(x + 100, y + 8), 0x20u);
  EXPECT_EQ(s.get(limit - 8 + 4 + 4, y + 8), 0x30u);  // the transection, where no top tile reaches
}

TEST_F(FrameTest, TransparentPixelsOfCornersAreSkippedAndTilesCopiedWhole) {
  poke("upleft", 0, 0, kT);
  poke("middleleft", 0, 0, kT);
  host::Surface s = frame(1, 0, 0, 300, 200);
  EXPECT_EQ(s.get(1, 1), 0x00FF00FFu);        // skipped
  EXPECT_EQ(s.get(1, 9 + 1), kT);             // the tile's first row, copied with the colour
}

TEST_F(FrameTest, ZeroSizedAndMissingPiecesStillEnd) {
  reset_pictures();
  x_ = 1;
  const Piece tiny[] = {{"upleft", 1, 1, 1}, {"upmiddle", 1, 1, 2},    {"uptransection", 1, 1, 3},
                        {"middleleft", 1, 1, 4}, {"downleft", 1, 1, 5}, {"middleright", 1, 1, 6},
                        {"downmiddle", 1, 1, 7}, {"upmiddle2", 1, 1, 8}};
  load(tiny);
  frame(1, 0, 0, 639, 479, "x");
  frame(0, 0, 0, 639, 479, "x");
  reset_pictures();
  cache_window_piece_sizes();
  frame(1, 0, 0, 639, 479, "x");
  SUCCEED();
}

TEST_F(FrameTest, FramesBeyondTheWindowStayInsideTheFramebuffer) {
  constexpr Colour kUntouched = 0x00FF00FF, kBack = 0x00E0E0E0;
  struct Probe {
    int x, y;
    Colour c;
  };
  struct Case {
    int x, y, w, h;
    std::vector<Probe> probes;
    int untouched_beyond;  // the pixels right of or below it stay as they were (-1: all of them)
  };
  const std::vector<Case> cases = {
      // all of the window lies inside the background
      {-100000, -100000, 2000000000, 2000000000, {{0, 0, kBack}, {320, 240, kBack}, {639, 479, kBack}}, 640},
      // the upper-left corner, the left and top edges; the rest runs on past the window
      {0, 0, 2147483000, 2147483000,
       {{0, 0, kUntouched}, {1, 1, 0x10}, {2, 100, 0x40}, {639, 5, 0x20}, {320, 240, kBack}, {639, 479, kBack}}, 640},
      // wholly above and left of the window
      {-2147483000, -2147483000, 10, 10, {}, -1},
      // only the lower-right corner and the ends of the right and bottom edges
      {-2147483000, -2147483000, 2147483010, 2147483010,
       {{3, 3, kBack}, {9, 0, 0x70}, {9, 2, 0x70}, {0, 9, 0x90}, {3, 9, 0x90}, {11, 11, 0x80}}, 11},
      {600, 450, 5000, 5000,
       {{599, 460, kUntouched}, {601, 451, 0x10}, {602, 470, 0x40}, {630, 475, kBack}, {100, 100, kUntouched}}, 640},
      // a frame of negative size: its upper-left corner and nothing far from it
      {0, 0, -50, -50, {{1, 1, 0x10}, {300, 300, kUntouched}}, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.w) + "x" +
                 std::to_string(c.h));
    host::Surface s = frame(1, c.x, c.y, c.w, c.h, "A long title that does not fit anywhere");
    for (const Probe& p : c.probes) EXPECT_EQ(s.get(p.x, p.y), p.c) << "at " << p.x << "," << p.y;
    int touched = 0;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if ((x > c.untouched_beyond || y > c.untouched_beyond) && s.get(x, y) != kUntouched) ++touched;
    EXPECT_EQ(touched, 0);
  }
  // a frame over the whole window keeps the pixels the window can show
  host::Surface s = frame(1, 0, 0, 640, 480);
  EXPECT_EQ(s.get(1, 1), 0x10u);
  EXPECT_EQ(s.get(639, 479), 0x80u);
}

TEST_F(FrameTest, AbbreviatedTitles) {
  const int a = text_width("A");
  ASSERT_GT(a, 0);
  const std::string fits = "Teldrum";
  EXPECT_EQ(gui_abbreviate_text(fits, text_width(fits)), fits);
  const std::string long_title = "abcdefghijklmnopqrstuvwxyz";
  const int tw = text_width(long_title);
  const int width = tw - 3 * a;  // three widths of A too wide: 3 + 2 characters go
  EXPECT_EQ(gui_abbreviate_text(long_title, width), long_title.substr(0, long_title.size() - 5) + "..");
  EXPECT_EQ(gui_abbreviate_text("abc", text_width("abc") - 1), "..");
  EXPECT_EQ(gui_abbreviate_text("abcdef", -100000), "..");
  // Letters narrower than "A": the cut goes on until the text fits.
  for (const std::string title :
       {std::string(40, 'i'), std::string(30, 'l') + "Teldrum", std::string("Mi") + std::string(30, 'i')}) {
    SCOPED_TRACE(title);
    const int width = text_width(title) / 2;
    const std::string shown = gui_abbreviate_text(title, width);
    EXPECT_LE(text_width(shown), width);
    EXPECT_EQ(shown.substr(shown.size() - 2), "..");
  }
}

// ---------------------------------------------------------------- region

TEST_F(FrameTest, RegionFollowsTheActivePieces) {
  // two transparent pixels at the start of middleleft's first row, a
  // transparent first row of upmiddle, a transparent corner pixel
  poke("middleleft", 0, 0, kT);
  poke("middleleft", 1, 0, kT);
  poke("upmiddle", 0, 0, kT);
  poke("upleft", 0, 0, kT);
  poke("upright", 4, 0, kT);
  set_window_region();
  ASSERT_EQ(window_region_count(), 1);
  const host::Region& r = *last_window_region();
  const int ww = 640, wh = 480;
  struct P {
    int x, y;
    bool in;
  } points[] = {
      {2, 100, false},  {3, 100, true},      // body from lx + 1 = 3
      {639, 100, true}, {640, 100, false},   // to the window's width
      {1, 1, false},    {2, 1, true},        // upleft's opaque pixels at (1, 1)
      {10, 2, false},   {10, 3, true},       // title bar from ty + 2 = 3
      {ww - 4 + 4, 1, false}, {ww - 4 + 3, 1, true},  // upright's pixels at (ww - SIZEX, 1)
      {1, wh - 6 - 1, true},                 // downleft at (1, wh - SIZEY - 1)
      {4, wh - 1, true}, {ww - 4 - 1, wh - 1, true}, {ww - 4, wh - 1, false},  // bottom band
      {ww - 1, wh - 6, true},                // step 9: H(downmiddle) 3 < H(downleft) 6
      {ww - 1, wh - 2, false},               // ... up to wh - H(middleleft)
      {0, 0, false},
  };
  for (const P& p : points) EXPECT_EQ(r.contains(p.x, p.y), p.in) << p.x << "," << p.y;
}

TEST_F(FrameTest, RegionWithoutTheLowerBand) {
  reset_pictures();
  x_ = 1;
  const Piece even[] = {{"upleft", 6, 10, 1},     {"upmiddle", 3, 10, 2},  {"middleleft", 4, 3, 4},
                        {"downleft", 5, 4, 5},    {"upright", 5, 10, 6},   {"middleright", 5, 3, 7},
                        {"downright", 5, 4, 8},   {"downmiddle", 3, 4, 9}};
  load(even);
  set_window_region();
  const host::Region& r = *last_window_region();
  // H(downmiddle) = H(downleft): nothing covers the lower-right corner
  EXPECT_FALSE(r.contains(639, 478));
  EXPECT_TRUE(r.contains(635, 478 - 4));
  EXPECT_TRUE(r.contains(4, 479));
}

TEST_F(FrameTest, NoPiecesKeepTheRectangle) {
  reset_pictures();
  set_window_region();
  // the body rectangle alone still makes an outline
  ASSERT_EQ(window_region_count(), 1);
  EXPECT_TRUE(last_window_region()->contains(1, 0));
  EXPECT_FALSE(last_window_region()->contains(0, 0));
}

}  // namespace
