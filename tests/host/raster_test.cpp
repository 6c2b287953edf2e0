// The rasterizer: exact pixel sets of the primitives, the device interface's
// edge rules, clipping with any coordinates, block transfers and regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "host/surface.h"

using namespace host;

namespace {

using Pixels = std::set<std::pair<int, int>>;
// Nonzero so that `inked` can tell it from the background 0. Its top byte is zero, and the
// set_pixel case below shows that bits 24-31 are dropped, so the value reads back unchanged.
constexpr Colour kInk = 0x00112233;

// The pixels that differ from the background colour 0.
Pixels inked(const Surface& s) {
  // A set of coordinates, so comparisons ignore the order in which a primitive wrote its pixels.
  Pixels p;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.get(x, y) != 0) p.insert({x, y});
  return p;
}

// Half-open like `Rect`: the right column and bottom row are left out. For example, (1, 1, 4, 3)
// gives columns 1..3 of rows 1..2, six pixels. Nothing is produced when l >= r or t >= b.
Pixels rect_pixels(int l, int t, int r, int b) {
  Pixels p;
  for (int y = t; y < b; ++y)
    for (int x = l; x < r; ++x) p.insert({x, y});
  return p;
}

// A fresh background-0 surface for each call, so the result holds only this line's pixels.
Pixels line_pixels(int w, int h, int x1, int y1, int x2, int y2, int width) {
  Surface s(w, h);
  draw_line(s, x1, y1, x2, y2, kInk, width);
  return inked(s);
}

// Distance of (px, py) from the segment (x1, y1)-(x2, y2).
double segment_distance(double px, double py, double x1, double y1, double x2, double y2) {
  // Projects the point onto the segment as parameter t. A zero-length segment uses t = 0, so the
  // distance is to (x1, y1): (3, 4) from (0, 0)-(0, 0) is 5.
  const double dx = x2 - x1, dy = y2 - y1, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / len2 : 0;
  // Clamping measures points beyond an end from that end point. For (5, 2) against (0, 0)-(4, 0),
  // t = 20/16 = 1.25 becomes 1, giving sqrt(1 + 4) ≈ 2.24.
  t = std::clamp(t, 0.0, 1.0);
  const double ex = x1 + t * dx - px, ey = y1 + t * dy - py;
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

// ------------------------------------------------------------ pixels and rectangles

TEST(SurfaceBasics, SetGetClipAndMono) {
  // Width 4, height 3, colour (not mono), every pixel starting at 0x00ABCDEF.
  Surface s(4, 3, false, 0x00ABCDEF);
  EXPECT_EQ(s.pixels.size(), 12u);
  EXPECT_EQ(get_pixel(s, 3, 2), 0x00ABCDEFu);
  // Any out-of-range read, including extreme ints, yields `kOutsidePixel` rather than wrapping
  // into the buffer.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {INT_MIN, INT_MAX}})
    EXPECT_EQ(get_pixel(s, x, y), kOutsidePixel);
  const auto gen = s.generation;
  set_pixel(s, 1, 1, 0xFF000042);  // bits 24-31 are not stored
  EXPECT_EQ(get_pixel(s, 1, 1), 0x42u);
  EXPECT_GT(s.generation, gen);
  // These writes outside the surface carry no expectation; the test only needs them to return.
  set_pixel(s, 4, 1, 1);
  set_pixel(s, INT_MIN, INT_MIN, 1);

  // On a mono surface a colour becomes 0 or 0xFFFFFF by the sum of its channels. The cases bracket
  // that split: 0x7F * 3 = 381 goes to 0 and 384 to white, one full channel (255) to 0 and two
  // (510) to white.
  Surface m(3, 1, true, 0x00808080);  // 0x80 * 3 = 384: nearer to white
  EXPECT_EQ(m.get(0, 0), 0x00FFFFFFu);
  const std::pair<Colour, Colour> mono_cases[] = {
      {0, 0}, {0x007F7F7F, 0}, {0x00808080, 0x00FFFFFF}, {0x000000FF, 0}, {0x00FFFFFF, 0x00FFFFFF}, {0x0000FFFF, 0x00FFFFFF}};
  for (auto [in, out] : mono_cases) {
    set_pixel(m, 1, 0, in);
    EXPECT_EQ(m.get(1, 0), out) << std::hex << in;
  }
  // 0x12 + 0x34 + 0x56 = 156 is far below the split, so every pixel stays 0 and none count as
  // inked.
  fill_rect(m, {0, 0, 3, 1}, 0x00123456);
  EXPECT_EQ(inked(m).size(), 0u);
}

TEST(SurfaceBasics, BadSizesGiveEmptySurfaces) {
  // A negative side gives a 0-wide surface with no storage.
  Surface a(-5, 10);
  EXPECT_EQ(a.width, 0);
  EXPECT_TRUE(a.pixels.empty());
  // INT_MAX by INT_MAX is too large, so the surface comes out empty. The drawing calls after it
  // must do nothing.
  Surface b(INT_MAX, INT_MAX);
  EXPECT_EQ(b.width * b.height, 0);
  draw_line(b, 0, 0, 10, 10, 1, 5);
  fill_rect(b, {0, 0, 10, 10}, 1);
  draw_ellipse(b, 0, 0, 10, 10, 1, 1);
  // Resizing an emptied surface still works, and the new pixels take the given fill value 7.
  b.resize(5, 2, 7);
  EXPECT_EQ(b.get(4, 1), 7u);
}

// Rectangles are not reordered: a reversed or zero-sized one fills nothing. Others are clipped to
// the 10 x 6 surface, even with INT_MIN/INT_MAX corners.
TEST(FillRect, EdgesAndClipping) {
  struct Case {
    Rect r;
    Pixels want;
  } cases[] = {
      {{1, 1, 4, 3}, rect_pixels(1, 1, 4, 3)},            // right and bottom exclusive
      {{4, 3, 1, 1}, {}},                                   // reversed corners fill nothing
      {{4, 1, 1, 3}, {}},
      {{2, 2, 2, 5}, {}},                                   // zero width
      {{-3, -3, 2, 2}, rect_pixels(0, 0, 2, 2)},            // before the top left
      {{8, 5, 20, 20}, rect_pixels(8, 5, 10, 6)},           // beyond the bottom right
      {{10, 0, 12, 6}, {}},                                 // wholly outside
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, rect_pixels(0, 0, 10, 6)},
      {{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, {}},
  };
  for (const auto& c : cases) {
    // A new surface per case, so pixels from one case cannot leak into the next.
    Surface s(10, 6);
    fill_rect(s, c.r, kInk);
    EXPECT_EQ(inked(s), c.want) << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom;
  }
  Surface s(3, 3);
  fill_surface(s, kInk);
  EXPECT_EQ(inked(s), rect_pixels(0, 0, 3, 3));
}

// ------------------------------------------------------------ lines

TEST(ThinLine, ExactPixelsWithoutEndPoint) {
  // The start point is drawn and the end point is not, so a reversed line covers a different set:
  // 1→5 gives x 1..4, 5→1 gives x 5..2. Where the ideal line passes exactly half-way, the pixel
  // stays on the start's row. In "shallow", x = 1 lies at y = 0.5 and takes row 0; reversed, x = 3
  // lies at y = 1.5 and takes row 2.
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    Pixels want;
  } cases[] = {
      {"horizontal", 1, 2, 5, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {"horizontal reversed", 5, 2, 1, 2, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
      {"vertical", 3, 1, 3, 4, {{3, 1}, {3, 2}, {3, 3}}},
      {"vertical reversed", 3, 4, 3, 1, {{3, 4}, {3, 3}, {3, 2}}},
      {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      {"diagonal reversed", 3, 3, 0, 0, {{3, 3}, {2, 2}, {1, 1}}},
      {"anti-diagonal", 4, 0, 1, 3, {{4, 0}, {3, 1}, {2, 2}}},
      {"shallow", 0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {"shallow reversed", 4, 2, 0, 0, {{4, 2}, {3, 2}, {2, 1}, {1, 1}}},
      {"shallow rising", 0, 4, 4, 2, {{0, 4}, {1, 4}, {2, 3}, {3, 3}}},
      {"steep", 0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
      {"steep left", 5, 0, 4, 3, {{5, 0}, {5, 1}, {4, 2}}},
      {"one step", 2, 2, 3, 2, {{2, 2}}},
      {"zero length", 5, 5, 5, 5, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(line_pixels(8, 8, c.x1, c.y1, c.x2, c.y2, 1), c.want) << c.name;
  // Widths below 1 draw as 1.
  EXPECT_EQ(line_pixels(8, 8, 1, 2, 5, 2, 0), line_pixels(8, 8, 1, 2, 5, 2, 1));
  // Zero and negative widths, down to INT_MIN, draw as a width of 1.
  EXPECT_EQ(line_pixels(8, 8, 1, 2, 5, 2, INT_MIN), line_pixels(8, 8, 1, 2, 5, 2, 1));
}

TEST(ThinLine, EveryLineIsConnectedAndEndsBesideItsEndPoint) {
  // Every end point of a 13 x 13 grid, drawn from its centre (6, 6), so all octants and slopes are
  // covered.
  for (int x2 = 0; x2 <= 12; ++x2)
    for (int y2 = 0; y2 <= 12; ++y2) {
      Pixels p = line_pixels(13, 13, 6, 6, x2, y2, 1);
      // One pixel per step along the longer axis. To (12, 8) that is max(6, 2) = 6 pixels, since
      // the end point itself is left out.
      const int n = std::max(std::abs(x2 - 6), std::abs(y2 - 6));
      ASSERT_EQ((int)p.size(), n) << x2 << "," << y2;
      EXPECT_FALSE(p.count({x2, y2}));
      // A zero-length line (n = 0) draws nothing, so the start pixel is checked only when n > 0.
      if (n > 0) { EXPECT_TRUE(p.count({6, 6})); }
      for (auto [x, y] : p) {  // within half a pixel of the ideal line
        EXPECT_LE(segment_distance(x, y, 6, 6, x2, y2), 0.75) << x2 << "," << y2;
      }
    }
}

// Drawing on a small surface equals the same drawing on a large one, cut:
// clipping neither loses nor moves pixels, whatever the edge crossed.
TEST(Clipping, SmallSurfaceShowsTheCutOfALargeOne) {
  struct Seg {
    int x1, y1, x2, y2;
  } segs[] = {
      {-5, 3, 15, 3},  {3, -5, 3, 15},  {-7, -2, 14, 9},  {14, 9, -7, -2},  {-20, 11, 25, -6},
      {2, 2, 30, 4},   {9, -10, 0, 40}, {-3, -3, -1, 8},  {10, 0, 10, 8},   {0, 8, 10, 8},
      {12, 12, 30, 30}, {-1, -1, 10, 8}, {5, 4, -40, 1},  {4, 20, 6, -30},
  };
  // Shifted by 50, every end point lies between 10 and 90. A width-17 pen reaches 8.5 further,
  // which is still inside the 110 x 108 surface. So the big surface clips nothing and its window
  // at (50, 50) is the reference.
  const int W = 10, H = 8, off = 50;
  for (int width : {1, 2, 3, 6, 17}) {
    for (const auto& g : segs) {
      Surface small(W, H), big(W + 2 * off, H + 2 * off);
      draw_line(small, g.x1, g.y1, g.x2, g.y2, kInk, width);
      draw_line(big, g.x1 + off, g.y1 + off, g.x2 + off, g.y2 + off, kInk, width);
      Pixels want;
      // Crop the big drawing to the small surface's area and shift it back to the origin.
      for (auto [x, y] : inked(big))
        if (x >= off && x < off + W && y >= off && y < off + H) want.insert({x - off, y - off});
      EXPECT_EQ(inked(small), want) << g.x1 << "," << g.y1 << "->" << g.x2 << "," << g.y2 << " w" << width;
    }
    // Ellipses too.
    for (const auto& g : segs) {
      Surface small(W, H), big(W + 2 * off, H + 2 * off);
      // The same coordinates read as ellipse boxes, including reversed and far-outside ones.
      draw_ellipse(small, g.x1, g.y1, g.x2, g.y2, kInk, width);
      draw_ellipse(big, g.x1 + off, g.y1 + off, g.x2 + off, g.y2 + off, kInk, width);
      Pixels want;
      for (auto [x, y] : inked(big))
        if (x >= off && x < off + W && y >= off && y < off + H) want.insert({x - off, y - off});
      EXPECT_EQ(inked(small), want) << "ellipse " << g.x1 << "," << g.y1 << "," << g.x2 << "," << g.y2;
    }
  }
}

TEST(Clipping, HugeCoordinates) {
  Surface s(16, 9);
  // With equal steps on both axes, the pixels on the surface are exactly (i, i), down to the 9th
  // row.
  draw_line(s, INT_MIN, INT_MIN, INT_MAX, INT_MAX, kInk, 1);  // the exact diagonal
  Pixels diag;
  for (int i = 0; i < 9; ++i) diag.insert({i, i});
  EXPECT_EQ(inked(s), diag);

  s = Surface(16, 9);
  draw_line(s, INT_MIN, 3, INT_MAX, 3, kInk, 1);
  EXPECT_EQ(inked(s), rect_pixels(0, 3, 16, 4));

  s = Surface(16, 9);
  // Drawn bottom-up from INT_MAX, it still fills column 5 from row 0 to row 8.
  draw_line(s, 5, INT_MAX, 5, INT_MIN, kInk, 1);
  EXPECT_EQ(inked(s), rect_pixels(5, 0, 6, 9));

  // A nearly horizontal line four billion pixels long: one pixel per column,
  // near the middle of its rise.
  s = Surface(16, 9);
  // Columns 0..15 lie about 2^31 steps into a run of 2^32 pixels, half-way up a rise of 5, where
  // the ideal y is about 2.5.
  draw_line(s, INT_MIN, 0, INT_MAX, 5, kInk, 1);
  Pixels p = inked(s);
  EXPECT_EQ(p.size(), 16u);
  for (auto [x, y] : p) { EXPECT_TRUE(y == 2 || y == 3) << x << "," << y; }

  // Extreme coordinates and widths, with no expectation: each call only has to return.
  for (int width : {1, 2, 1000, INT_MAX}) {
    Surface t(16, 9);
    draw_line(t, INT_MAX, INT_MAX, INT_MAX, INT_MAX, kInk, width);
    draw_line(t, INT_MIN, INT_MAX, INT_MAX, INT_MIN, 0x10, width);
    draw_ellipse(t, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0x20, width);
    draw_ellipse(t, INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0x20, width);
    draw_ellipse(t, INT_MAX - 1, 0, INT_MAX, 9, 0x20, width);
  }
  Surface t(16, 9);
  draw_line(t, 8, 4, 8, 4, kInk, INT_MAX);  // a dot wider than everything
  // The dot's round pen covers every pixel of the 16 x 9 surface.
  EXPECT_EQ(inked(t), rect_pixels(0, 0, 16, 9));
}

// For an odd width w, (w - 1) / 2 rows lie on each side of the line. For an even width, the extra
// row goes above. Width 4 at y 5 covers rows 3..6, and width 8 at y 10 covers rows 6..13.
TEST(WideLine, HorizontalStrokesCoverExactlyTheirWidth) {
  struct Case {
    int width, y;
    int top, bottom;  // rows covered, bottom exclusive
  } cases[] = {{2, 5, 4, 6}, {3, 5, 4, 7}, {4, 5, 3, 7}, {5, 5, 3, 8}, {8, 10, 6, 14}};
  for (const auto& c : cases) {
    Pixels p = line_pixels(40, 20, 10, c.y, 30, c.y, c.width);
    std::set<int> rows;
    for (auto [x, y] : p) rows.insert(y);
    EXPECT_EQ(*rows.begin(), c.top) << "width " << c.width;
    EXPECT_EQ(*rows.rbegin(), c.bottom - 1) << "width " << c.width;
    EXPECT_EQ((int)rows.size(), c.width);
    // Both end points are drawn, and the round ends reach past them.
    EXPECT_TRUE(p.count({10, c.y}) && p.count({30, c.y}));
    // The round cap at (10, y) reaches at least column 9.
    EXPECT_TRUE(p.count({9, c.y}));
  }
  // A width of 3: a 3 x 9 block with one row above and below the line.
  EXPECT_EQ(line_pixels(12, 12, 2, 5, 8, 5, 3), rect_pixels(1, 4, 10, 7));
}

// Pixels whose distance lies within 0.01 of half the width are left unchecked; every other pixel
// must be inside or outside exactly.
TEST(WideLine, CoversThePixelsWithinHalfItsWidthOfTheSegment) {
  struct Seg {
    int x1, y1, x2, y2;
  } segs[] = {{5, 5, 30, 17}, {30, 17, 5, 5}, {8, 30, 20, 2}, {3, 20, 35, 21}, {18, 18, 18, 18}, {10, 4, 11, 30},
                {10, 4, 10, 30}, {30, 33, 30, 6}, {4, 10, 30, 10}, {33, 25, 6, 25}};
  for (int width : {2, 3, 5, 8, 11}) {
    const double r = width / 2.0;
    for (const auto& g : segs) {
      Pixels p = line_pixels(40, 40, g.x1, g.y1, g.x2, g.y2, width);
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
          const double d = segment_distance(x, y, g.x1, g.y1, g.x2, g.y2);
          if (d < r - 0.01) { EXPECT_TRUE(p.count({x, y})) << x << "," << y << " w" << width; }
          if (d > r + 0.01) { EXPECT_FALSE(p.count({x, y})) << x << "," << y << " w" << width; }
        }
      // The end points are drawn even for the zero-length segment at (18, 18), which becomes a
      // round dot.
      EXPECT_TRUE(p.count({g.x1, g.y1}) && p.count({g.x2, g.y2}));
    }
  }
}

// Clearing the window draws one line of twice the window's height through its
// middle, filling it one line of the window's height: both cover every pixel.
TEST(WideLine, WindowFillingLinesCoverTheWholeWindow) {
  // Odd and even heights and one-pixel sides. At 480 high, the line sits on row 240, and a pen of
  // 480 covers 240 rows above it and 239 below. At 479 high, row 239 gets 239 rows on each side.
  // The line ends at x = w, so leaving out its end point loses no column inside the surface.
  const std::pair<int, int> sizes[] = {{640, 480}, {641, 479}, {3, 1}, {1, 3}, {1, 1}, {2, 2}, {7, 5}, {1, 2}, {2, 1}};
  for (auto [w, h] : sizes) {
    for (int factor : {2, 1}) {
      Surface s(w, h, false, 0);
      // Both pens are checked for each size: twice the height and exactly the height.
      draw_line(s, 0, h / 2, w, h / 2, kInk, factor * h);
      size_t missing = 0;
      for (Colour c : s.pixels) missing += c != kInk;
      EXPECT_EQ(missing, 0u) << w << "x" << h << " pen " << factor << " x height";
    }
  }
}

// ------------------------------------------------------------ ellipses

TEST(Ellipse, LiesInItsBoxWithoutRightAndBottomEdge) {
  struct Case {
    int l, t, r, b;
  } cases[] = {{0, 0, 11, 11}, {2, 2, 12, 8}, {1, 1, 9, 9}, {3, 1, 4, 9}, {0, 4, 13, 5}, {1, 0, 3, 2}};
  for (const auto& c : cases) {
    Surface s(16, 16);
    draw_ellipse(s, c.l, c.t, c.r, c.b, kInk, 1);
    Pixels p = inked(s);
    ASSERT_FALSE(p.empty());
    int minx = 99, maxx = -1, miny = 99, maxy = -1;
    for (auto [x, y] : p) {
      minx = std::min(minx, x), maxx = std::max(maxx, x);
      miny = std::min(miny, y), maxy = std::max(maxy, y);
      // Mirror images across the box's centre lines belong too.
      EXPECT_TRUE(p.count({c.l + c.r - 1 - x, y})) << x << "," << y;
      EXPECT_TRUE(p.count({x, c.t + c.b - 1 - y})) << x << "," << y;
    }
    EXPECT_EQ(minx, c.l);
    EXPECT_EQ(maxx, c.r - 1);
    EXPECT_EQ(miny, c.t);
    EXPECT_EQ(maxy, c.b - 1);
    // The same box given with its corners swapped draws the same.
    Surface t(16, 16);
    // Unlike `fill_rect`, which draws nothing for reversed corners, ellipse boxes are normalised.
    draw_ellipse(t, c.r, c.b, c.l, c.t, kInk, 1);
    EXPECT_EQ(inked(t), p);
  }
  Surface s(4, 4);
  // A box with equal left and right draws nothing.
  draw_ellipse(s, 1, 1, 1, 3, kInk, 1);  // no width
  EXPECT_TRUE(inked(s).empty());
}

TEST(Ellipse, CircleOutlineIsThinAndClosed) {
  // draw_circle(5, 5, 5) gives the box (0, 0, 10, 10).
  Surface s(12, 12);
  draw_ellipse(s, 0, 0, 11, 11, kInk, 1);
  const Pixels p = inked(s);
  // The outline of a radius-5 circle centred on (5, 5): rows of the top half.
  const Pixels top = {{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {2, 1}, {8, 1}, {1, 2}, {9, 2}};
  for (auto q : top) { EXPECT_TRUE(p.count(q)) << q.first << "," << q.second; }
  // The centre and (5, 1), just inside the top row, stay empty, so the outline is not filled.
  EXPECT_FALSE(p.count({5, 5}));
  EXPECT_FALSE(p.count({5, 1}));
  for (auto [x, y] : p) {
    EXPECT_LT(x, 11);
    EXPECT_LT(y, 11);
    int n = 0;  // each pixel of a closed thin outline has two or three 8-neighbours on it
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) n += (dx || dy) && p.count({x + dx, y + dy});
    EXPECT_GE(n, 2) << x << "," << y;
    EXPECT_LE(n, 3) << x << "," << y;
    // Each outline pixel lies within 0.75 of the ideal radius 5.
    const double d = std::hypot(x - 5.0, y - 5.0);
    EXPECT_NEAR(d, 5.0, 0.75);
  }
}

TEST(Ellipse, WidePenIsARingCentredOnTheOutline) {
  for (int width : {2, 3, 5}) {
    Surface s(30, 30);
    // Pixels 5..25 in each axis, so the centre is (15, 15) and the radius is 10.
    draw_ellipse(s, 5, 5, 26, 26, kInk, width);  // centre (15, 15), radius 10
    const Pixels p = inked(s);
    const double r = width / 2.0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) {
        const double d = std::fabs(std::hypot(x - 15.0, y - 15.0) - 10.0);
        // The margin of 0.6 is looser than the line test's 0.01, to allow for the curve's
        // rounding.
        if (d < r - 0.6) { EXPECT_TRUE(p.count({x, y})) << x << "," << y << " w" << width; }
        if (d > r + 0.6) { EXPECT_FALSE(p.count({x, y})) << x << "," << y << " w" << width; }
      }
  }
}

// ------------------------------------------------------------ block transfers

TEST(BitBlt, RasterOperationsOnColourSurfaces) {
  struct Case {
    Rop rop;
    Colour want;
  } cases[] = {{Rop::Copy, 0x00F0F00F}, {Rop::And, 0x00F0000F}, {Rop::Or, 0x00FFF0FF}, {Rop::Xor, 0x000FF0F0}};
  for (const auto& c : cases) {
    Surface src(4, 4, false, 0x00F0F00F), dst(4, 4, false, 0x00FF00FF);
    DC sdc{&src}, ddc{&dst};
    const auto gen = dst.generation;
    // Destination x, y, width, height, then the source and its x, y: only the 2 x 2 block at (1,
    // 1) changes.
    bit_blt(ddc, 1, 1, 2, 2, sdc, 0, 0, c.rop);
    EXPECT_GT(dst.generation, gen);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool in = x >= 1 && x < 3 && y >= 1 && y < 3;
        EXPECT_EQ(dst.get(x, y), in ? c.want : 0x00FF00FFu) << (int)c.rop << " " << x << "," << y;
      }
  }
}

TEST(BitBlt, ClipsToBothSurfaces) {
  Surface src(5, 5), dst(6, 6);
  // Each source value 1 + x + 10y is nonzero and unique, so the copied position can be read off
  // the destination.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) src.set(x, y, 1 + x + 10 * y);
  DC sdc{&src}, ddc{&dst};
  bit_blt(ddc, -1, 4, 10, 10, sdc, 2, 0, Rop::Copy);
  // Destination columns 0..1 get source columns 3..4 (dst x=-1 is dropped);
  // rows 4..5 get source rows 0..1.
  Pixels want;
  for (int y = 4; y < 6; ++y)
    for (int x = 0; x < 2; ++x) {
      want.insert({x, y});
      // For example, destination (1, 5) holds 1 + 4 + 10 = 15, from source (4, 1).
      EXPECT_EQ(dst.get(x, y), (Colour)(1 + (x + 3) + 10 * (y - 4)));
    }
  EXPECT_EQ(inked(dst), want);
  // Extreme positions, sizes and a negative width under Xor carry no expectation: the calls only
  // have to return.
  for (auto args : std::vector<std::vector<int>>{
           {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0}, {0, 0, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
           {INT_MAX, 0, 5, 5, 0, 0}, {0, 0, 5, 5, INT_MAX, INT_MAX}, {0, 0, -5, 5, 0, 0}})
    bit_blt(ddc, args[0], args[1], args[2], args[3], sdc, args[4], args[5], Rop::Xor);
  // A context without a surface, used as destination and then as source. Both calls only have to
  // return.
  DC none{};
  bit_blt(none, 0, 0, 5, 5, sdc, 0, 0, Rop::Copy);
  bit_blt(ddc, 0, 0, 5, 5, none, 0, 0, Rop::Copy);
}

TEST(BitBlt, OverlappingCopyWithinOneSurface) {
  struct Case {
    int sx, sy, dx, dy;
  } cases[] = {{0, 0, 1, 1}, {1, 1, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 0}};
  for (const auto& c : cases) {
    Surface s(4, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 4; ++x) s.set(x, y, 1 + y * 4 + x);
    // Kept as the reference so that overlapping copies in every direction can be checked against
    // the original values.
    const Surface before = s;
    DC dc{&s};
    bit_blt(dc, c.dx, c.dy, 3, 4, dc, c.sx, c.sy, Rop::Copy);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(s.get(c.dx + x, c.dy + y), before.get(c.sx + x, c.sy + y))
            << c.sx << "," << c.sy << "->" << c.dx << "," << c.dy << " at " << x << "," << y;
  }
}

TEST(BitBlt, MonochromeConversions) {
  // Colour to mono: white where the source equals the source context's background.
  Surface colour(3, 1), mono(3, 1, true);
  colour.set(0, 0, 0x00123456);
  colour.set(1, 0, 0x00ABCDEF);
  colour.set(2, 0, 0x00FFFFFF);
  DC cdc{&colour}, mdc{&mono};
  // Only source pixels equal to this background become white in the mono copy; the others become
  // 0.
  cdc.bk_colour = 0x00123456;
  bit_blt(mdc, 0, 0, 3, 1, cdc, 0, 0, Rop::Copy);
  EXPECT_EQ(mono.get(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(mono.get(1, 0), 0u);
  EXPECT_EQ(mono.get(2, 0), 0u);

  // Mono to colour: 0 gives the destination's text colour, 1 its background.
  Surface out(3, 1, false, 0x00777777);
  DC odc{&out};
  odc.text_colour = 0x000000AA;
  odc.bk_colour = 0x00BB0000;
  bit_blt(odc, 0, 0, 3, 1, mdc, 0, 0, Rop::Copy);
  // Mono white (pixel 0) takes the destination's background; the two black pixels take its text
  // colour.
  EXPECT_EQ(out.get(0, 0), 0x00BB0000u);
  EXPECT_EQ(out.get(1, 0), 0x000000AAu);
  EXPECT_EQ(out.get(2, 0), 0x000000AAu);

  // The masking pair: AND with a mono mask, then OR (paint) the picture.
  Surface screen(3, 1, false, 0x00445566);
  DC sdc{&screen};
  sdc.text_colour = 0;
  sdc.bk_colour = 0x00FFFFFF;
  // With text 0 and background white, the mask becomes white (keep) or 0 (clear), so And keeps
  // 0x445566 at pixel 0 and clears pixel 1.
  bit_blt(sdc, 0, 0, 3, 1, mdc, 0, 0, Rop::And);
  EXPECT_EQ(screen.get(0, 0), 0x00445566u);
  EXPECT_EQ(screen.get(1, 0), 0u);

  // Mono to mono stays 0 / 0xFFFFFF under every operation.
  Surface m2(3, 1, true, 0x00FFFFFF);
  DC m2dc{&m2};
  // White Xor the mask (white, 0, 0) gives (0, white, white).
  bit_blt(m2dc, 0, 0, 3, 1, mdc, 0, 0, Rop::Xor);
  EXPECT_EQ(m2.get(0, 0), 0u);
  EXPECT_EQ(m2.get(1, 0), 0x00FFFFFFu);
}

// ------------------------------------------------------------ regions

TEST(Region, UnionKeepsRectanglesDisjoint) {
  Region r;
  EXPECT_TRUE(r.empty());
  // These overlap one another, and {7, 7, 7, 20} has zero width, so it adds nothing.
  const Rect adds[] = {{0, 0, 10, 10}, {5, 5, 15, 15}, {2, 2, 4, 4}, {-3, 8, 20, 9}, {7, 7, 7, 20}, {12, 0, 14, 3}};
  Pixels want;
  for (const Rect& a : adds) {
    r.add(a);
    for (auto q : rect_pixels(a.left, a.top, a.right, a.bottom)) want.insert(q);
  }
  size_t area = 0;
  for (size_t i = 0; i < r.rects.size(); ++i) {
    const Rect& a = r.rects[i];
    EXPECT_FALSE(a.empty());
    // The areas sum to the union's pixel count only because the rectangles are disjoint and
    // non-empty.
    area += (size_t)(a.right - a.left) * (a.bottom - a.top);
    for (size_t j = i + 1; j < r.rects.size(); ++j) {
      const Rect& b = r.rects[j];
      EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) << i << " " << j;
    }
  }
  EXPECT_EQ(area, want.size());
  for (int y = -5; y < 20; ++y)
    for (int x = -5; x < 22; ++x) { EXPECT_EQ(r.contains(x, y), (bool)want.count({x, y})) << x << "," << y; }
  // The left edge -3 and the right edge 20 come from {-3, 8, 20, 9}; the bottom 15 comes from {5,
  // 5, 15, 15}.
  const Rect b = r.bounds();
  EXPECT_EQ(b.left, -3);
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.right, 20);
  EXPECT_EQ(b.bottom, 15);
  EXPECT_TRUE(Region{}.bounds().empty());
}

TEST(Generation, BumpedByDrawingThatTouchesTheSurface) {
  Surface s(8, 8);
  auto g = s.generation;
  // Reports whether the generation moved since the last check, then takes the current value as the
  // new baseline.
  auto bumped = [&] {
    bool b = s.generation != g;
    g = s.generation;
    return b;
  };
  fill_rect(s, {0, 0, 2, 2}, 1);
  EXPECT_TRUE(bumped());
  draw_line(s, 0, 0, 5, 5, 1, 1);
  EXPECT_TRUE(bumped());
  draw_line(s, 0, 0, 5, 5, 1, 3);
  EXPECT_TRUE(bumped());
  draw_ellipse(s, 0, 0, 5, 5, 1, 1);
  EXPECT_TRUE(bumped());
  fill_surface(s, 2);
  EXPECT_TRUE(bumped());
  set_pixel(s, 1, 1, 3);
  EXPECT_TRUE(bumped());
  fill_rect(s, {20, 20, 30, 30}, 1);  // nothing inside
  // A call that touches no pixel leaves the generation unchanged.
  EXPECT_FALSE(bumped());
}
