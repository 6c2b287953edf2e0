// Picture transforms and effects: small pictures placed by the tests, the
// cells each transform leaves, the boxes and the window pixels, the cached
// bitmaps dropped, and bad rectangles that must change nothing outside the
// picture they name.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "picture_fixture.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"
#include "pictures/transforms.h"

namespace {

// Exercises each picture transform and effect on small pictures that place writes straight into
// picture memory and registers. pixels_of then reads the result back through the rectangle the
// slot holds after the call, so a resize is read at its new size. Most tests surround the picture
// with a frame of kSentinel cells and check it afterwards, so a write outside the picture's cells
// fails. Many also prepare cached bitmaps first and check that they are dropped. rgb packs red
// into the low byte and blue into the third; block_average and the lambdas inside the tests
// recompute the expected colours. The last tests pass every transform through a fast draw after
// its bitmaps exist, and through rectangles that are empty, inverted or run past the memory.
Colour rgb(int r, int g, int b) { return Colour(r) | Colour(g) << 8 | Colour(b) << 16; }
int R(Colour c) { return int(c & 0xFF); }
int G(Colour c) { return int((c >> 8) & 0xFF); }
int B(Colour c) { return int((c >> 16) & 0xFF); }

// Places a picture of w x h pixels (row by row) at origin (ox, oy) and
// registers it.
void place(const std::string& name, int ox, int oy, int w, int h, const std::vector<Colour>& px) {
  // Pixels go at origin + 1 + offset, so the registered rectangle (ox, oy, ox + w, oy + h) covers
  // cells ox + 1 to ox + w, the same convention the table uses.
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) set_picture_cell(ox + 1 + i, oy + 1 + j, px[size_t(j) * w + i]);
  register_picture(info(name, ox, oy, ox + w, oy + h));
}

// The picture's pixels, row by row, as its slot now says.
std::vector<Colour> pixels_of(const std::string& name) {
  // The rectangle is read when pixels_of is called, so it reflects any size change the transform
  // made.
  const RUX_INFO r = picture_slot(locate_picture(name));
  std::vector<Colour> out;
  // Rows run from top + 1 to bottom and columns from left + 1 to right, which gives the same
  // row-by-row order that place takes.
  for (int y = r.top + 1; y <= r.bottom; ++y)
    for (int x = r.left + 1; x <= r.right; ++x) out.push_back(picture_cell(x, y));
  return out;
}

// Each channel mixes the pixel's column, row and seed, so neighbouring pixels differ and each seed
// gives a different picture for the two-source tests.
std::vector<Colour> patterned(int w, int h, int seed = 0) {
  std::vector<Colour> px;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) px.push_back(rgb((i * 37 + seed) & 0xFF, (j * 53 + 7 * seed) & 0xFF, (i * j * 11 + 3) & 0xFF));
  return px;
}

// The window's pixels, read through the device context the library draws on.
const host::Surface& window() { return *window_dc()->surface; }

class TransformsTest : public PictureTest {
 protected:
  // A frame of sentinel cells around a picture's rectangle.
  static void frame(int ox, int oy, int w, int h, Colour c) {
    for (int x = ox; x <= ox + w + 1; ++x) {
      set_picture_cell(x, oy, c);
      set_picture_cell(x, oy + h + 1, c);
    }
    for (int y = oy; y <= oy + h + 1; ++y) {
      set_picture_cell(ox, y, c);
      set_picture_cell(ox + w + 1, y, c);
    }
  }
  // Checks the same cells frame writes, corners included, and is true only if every one still
  // holds c.
  static bool frame_intact(int ox, int oy, int w, int h, Colour c) {
    for (int x = ox; x <= ox + w + 1; ++x)
      if (picture_cell(x, oy) != c || picture_cell(x, oy + h + 1) != c) return false;
    for (int y = oy; y <= oy + h + 1; ++y)
      if (picture_cell(ox, y) != c || picture_cell(ox + w + 1, y) != c) return false;
    return true;
  }
};

// A transform that writes outside its picture replaces this value in the frame.
constexpr Colour kSentinel = 0x5A5A5A;
const Colour A = rgb(1, 2, 3), Bc = rgb(40, 50, 60), C = rgb(200, 100, 0), D = rgb(9, 8, 7);

TEST_F(TransformsTest, Mirroring) {
  struct Case {
    const char* title;
    int w, h;
    std::vector<Colour> in;
    const char* mode;
    std::vector<Colour> out;
  } cases[] = {
      {"3 x 1 across", 3, 1, {A, Bc, C}, "HORIZONTALY", {C, Bc, A}},
      {"4 x 1 across", 4, 1, {A, Bc, C, D}, "HORIZONTALY", {D, C, Bc, A}},
      {"any case of the word", 4, 1, {A, Bc, C, D}, "horizontaly", {D, C, Bc, A}},
      {"2 x 2 across", 2, 2, {A, Bc, C, D}, "Horizontaly", {Bc, A, D, C}},
      {"1 x 2 down", 1, 2, {A, Bc}, "VERTICALY", {Bc, A}},
      {"2 x 3 down", 2, 3, {A, Bc, C, D, A, C}, "verticaly", {A, C, C, D, A, Bc}},
      {"colours", 1, 1, {rgb(255, 0, 10)}, "COLOR", {rgb(0, 255, 245)}},
      {"colours of two", 2, 1, {rgb(0, 0, 0), rgb(1, 2, 3)}, "color", {rgb(255, 255, 255), rgb(254, 253, 252)}},
      {"an unknown word", 3, 1, {A, Bc, C}, "HORIZONTALLY", {A, Bc, C}},
      {"an empty word", 3, 1, {A, Bc, C}, "", {A, Bc, C}},
  };
  // Each case places a framed picture at (50, 60), prepares its bitmaps and mirrors it; the mode
  // word is matched in any letter case. "COLOR" inverts each channel, turning (255, 0, 10) into
  // (0, 255, 245). An unknown or empty word leaves the pixels as they were, yet the bitmaps are
  // still dropped.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    fresh_picture_system();
    frame(50, 60, c.w, c.h, kSentinel);
    place("pic", 50, 60, c.w, c.h, c.in);
    prepare_picture_bitmaps("pic");
    mirror_picture("pic", c.mode);
    EXPECT_EQ(pixels_of("pic"), c.out);
    EXPECT_TRUE(frame_intact(50, 60, c.w, c.h, kSentinel));
    EXPECT_FALSE(picture_slot_bitmaps(1)->ready_exists);  // dropped in every case
  }
  // Only that the call returns for a name that is not in the table.
  mirror_picture("nothing", "COLOR");  // a name not in the table
}

TEST_F(TransformsTest, MainMenuLogoMirrorsWithTheSharedColumn) {
  // The start-up: the logo at the load position, its copy at (x0 + SIZEX,
  // y0) - one column less than the width, so the copy's first column
  // overwrites the logo's last - then the copy mirrored.
  const int x0 = 300, y0 = 40, w = 5, h = 2;
  const Colour L[w] = {rgb(10, 0, 0), rgb(20, 0, 0), rgb(30, 0, 0), rgb(40, 0, 0), rgb(50, 0, 0)};
  std::vector<Colour> px;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) px.push_back(L[i] | Colour(j) << 16);
  place("dezur_logo", x0, y0, w, h, px);
  // sizex is one less than the width here: 4 for 5 pixels.
  const int sizex = picture_attribute("dezur_logo", "sizex");
  ASSERT_EQ(sizex, w - 1);
  // The copy's first cell is x0 + 5, the logo's last cell, so the logo ends in L[0]. The expected
  // rows show the copy also ends in L[0]; mirrored, it reads L[0] L[3] L[2] L[1] L[0].
  duplicate_picture("dezur_logo", "dezur_logo_inv", x0 + sizex, y0);
  mirror_picture("dezur_logo_inv", "horizontaly");

  // Builds one row from column indices into L, with the row number in the blue byte so the two
  // rows differ.
  auto row = [&](const std::vector<int>& columns, int j) {
    std::vector<Colour> out;
    for (int i : columns) out.push_back(L[i] | Colour(j) << 16);
    return out;
  };
  const std::vector<Colour> logo_row0 = row({0, 1, 2, 3, 0}, 0), logo_row1 = row({0, 1, 2, 3, 0}, 1);
  const std::vector<Colour> inv_row0 = row({0, 3, 2, 1, 0}, 0), inv_row1 = row({0, 3, 2, 1, 0}, 1);
  std::vector<Colour> logo = logo_row0, inv = inv_row0;
  logo.insert(logo.end(), logo_row1.begin(), logo_row1.end());
  inv.insert(inv.end(), inv_row1.begin(), inv_row1.end());
  EXPECT_EQ(pixels_of("dezur_logo"), logo);
  EXPECT_EQ(pixels_of("dezur_logo_inv"), inv);

  // The main menu draws them at the left and the right edge.
  fill_window(0x777777);
  blit_picture("dezur_logo", 20, 200);
  // The right edge position is taken from sizex, as the menu computes it; the copy's pixels then
  // occupy right_x + 1 to right_x + w.
  const int right_x = window_width() - picture_attribute("dezur_logo_inv", "sizex") - 20;
  blit_picture("dezur_logo_inv", right_x, 200);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      EXPECT_EQ(window().get(21 + i, 201 + j), logo[size_t(j * w + i)]) << i << "," << j;
      EXPECT_EQ(window().get(right_x + 1 + i, 201 + j), inv[size_t(j * w + i)]) << i << "," << j;
      // The two mirror each other.
      EXPECT_EQ(window().get(21 + i, 201 + j), window().get(right_x + w - i, 201 + j));
    }
  // The columns just before and just after the copy keep the fill colour, so the blit wrote
  // exactly w columns.
  EXPECT_EQ(window().get(right_x, 201), 0x777777u);
  EXPECT_EQ(window().get(right_x + w + 1, 201), 0x777777u);
}

TEST_F(TransformsTest, ChannelScaling) {
  struct Case {
    const char* channel;
    double percent;
    Colour in, out;
  } cases[] = {
      {"red", 200, rgb(100, 50, 50), rgb(200, 50, 50)},
      {"red", 200, rgb(200, 50, 50), rgb(255, 50, 50)},   // clamped
      {"RED", 50, rgb(3, 0, 0), rgb(2, 0, 0)},            // 1.5 to 2
      {"RED", 50, rgb(5, 0, 0), rgb(2, 0, 0)},            // 2.5 to 2 (halves to even)
      {"red", 50, rgb(7, 0, 0), rgb(4, 0, 0)},            // 3.5 to 4
      {"Green", 150, rgb(10, 11, 12), rgb(10, 16, 12)},   // 16.5 to 16
      {"blue", 10, rgb(10, 11, 12), rgb(10, 11, 1)},      // 1.2 to 1
      {"ALL", 50, rgb(1, 3, 255), rgb(0, 2, 128)},        // 0.5, 1.5, 127.5
      {"all", -100, rgb(1, 3, 255), rgb(0, 0, 0)},        // clamped at 0
      {"all", 1000, rgb(1, 0, 30), rgb(10, 0, 255)},
      {"purple", 300, rgb(10, 20, 30), rgb(10, 20, 30)},  // no channel
  };
  // The named channel, or all three for ALL, is multiplied by percent / 100, rounded half to even
  // and clamped to 0..255. "purple" names no channel, so nothing changes.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.channel) + " " + std::to_string(c.percent));
    fresh_picture_system();
    frame(10, 10, 2, 1, kSentinel);
    place("p", 10, 10, 2, 1, {c.in, c.in});
    scale_picture_channels("p", c.channel, c.percent);
    EXPECT_EQ(pixels_of("p"), (std::vector<Colour>{c.out, c.out}));
    EXPECT_TRUE(frame_intact(10, 10, 2, 1, kSentinel));
  }
  // Ties go to the even neighbour: 0.5 gives 0, 1.5 gives 2 and -2.5 gives -2. A value just above
  // a tie rounds up.
  EXPECT_EQ(round_half_even(0.5), 0);
  EXPECT_EQ(round_half_even(1.5), 2);
  EXPECT_EQ(round_half_even(-2.5), -2);
  EXPECT_EQ(round_half_even(2.5000001), 3);
}

// Replacing C, which the picture does not hold, keeps the bitmaps. Replacing A changes both of its
// cells and drops them.
TEST_F(TransformsTest, ColourReplacementDropsBitmapsOnlyWhenSomethingChanged) {
  place("p", 0, 0, 3, 1, {A, Bc, A});
  prepare_picture_bitmaps("p");
  replace_picture_colour("p", C, D);
  EXPECT_TRUE(picture_slot_bitmaps(1)->ready_exists);
  replace_picture_colour("p", A, D);
  EXPECT_EQ(pixels_of("p"), (std::vector<Colour>{D, Bc, D}));
  EXPECT_FALSE(picture_slot_bitmaps(1)->ready_exists);
}

// Each channel is averaged over the inclusive box with truncating division: blue (30 + 255) / 2 =
// 142.
TEST_F(TransformsTest, AverageColour) {
  set_picture_cell(5, 5, rgb(10, 20, 30));
  set_picture_cell(6, 5, rgb(11, 0, 255));
  EXPECT_EQ(average_colour(5, 5, 6, 5), rgb(10, 10, 142));
  EXPECT_EQ(average_colour(5, 5, 5, 5), rgb(10, 20, 30));
  // With the black row counted, the average is over four cells: red (10 + 11) / 4 = 5, green 20 /
  // 4 = 5, blue 285 / 4 = 71.
  EXPECT_EQ(average_colour(5, 5, 6, 6), rgb(5, 5, 71));      // the black row counts
  // A box with x1 > x2 holds no cells and gives 0.
  EXPECT_EQ(average_colour(6, 5, 5, 5), 0u);                 // empty
  EXPECT_EQ(average_colour(-3, -3, 5, 5), rgb(0, 0, 0));     // cells outside count as black
  EXPECT_EQ(average_colour(PICTURE_MEMORY_WIDTH, PICTURE_MEMORY_HEIGHT, 1LL << 40, 1LL << 40), 0u);
}

// The block average of the original pixels, over cells (x1..x2, y1..y2) of
// a picture at origin (ox, oy).
Colour block_average(const std::vector<Colour>& px, int w, int ox, int oy, int x1, int y1, int x2, int y2) {
  // Sums each channel over the inclusive box and divides with truncation. The box must lie within
  // the w-wide picture, as it does in every Resizing case.
  long r = 0, g = 0, b = 0, n = 0;
  for (int x = x1; x <= x2; ++x)
    for (int y = y1; y <= y2; ++y, ++n) {
      const int i = x - ox - 1, j = y - oy - 1;
      const Colour c = px[size_t(j * w + i)];
      r += R(c);
      g += G(c);
      b += B(c);
    }
  return rgb(int(r / n), int(g / n), int(b / n));
}

TEST_F(TransformsTest, Resizing) {
  struct Case {
    int nw, nh;
    int out_w, out_h;  // 0: nothing resized
    int step;          // the block step of the result
  } cases[] = {
      {2, 0, 2, 2, 2}, {0, 2, 2, 2, 2}, {2, 2, 2, 2, 2}, {1, 1, 1, 1, 4}, {4, 4, 4, 4, 1}, {4, 0, 4, 4, 1},
      {5, 5, 0, 0, 0}, {6, 0, 0, 0, 0}, {0, 5, 0, 0, 0}, {-2, 2, 0, 0, 0}, {2, -2, 0, 0, 0}, {0, -3, 0, 0, 0},
      {-4, 0, 0, 0, 0}, {-1, -1, 0, 0, 0},
  };
  // One 0 size keeps the aspect, so 2 by 0 gives 2 by 2. Sizes of 5 or more, and negative sizes,
  // leave the picture as it was. The step listed for each result equals (5 - 1) / new size: 2, 4
  // or 1.
  const int ox = 100, oy = 100, w = 5, h = 5;
  const std::vector<Colour> px = patterned(w, h);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nw) + " x " + std::to_string(c.nh));
    fresh_picture_system();
    frame(ox, oy, w, h, kSentinel);
    place("p", ox, oy, w, h, px);
    prepare_picture_bitmaps("p");
    resize_picture("p", c.nw, c.nh);
    // The bitmaps are dropped for every case, including those that resize nothing.
    EXPECT_FALSE(picture_slot_bitmaps(1)->ready_exists);
    EXPECT_TRUE(frame_intact(ox, oy, w, h, kSentinel));
    const RUX_INFO r = picture_slot(1);
    if (c.out_w == 0) {
      EXPECT_EQ(r.right, ox + w);
      EXPECT_EQ(r.bottom, oy + h);
      EXPECT_EQ(pixels_of("p"), px);
      continue;
    }
    EXPECT_EQ(r.left, ox);
    EXPECT_EQ(r.right, ox + c.out_w);
    EXPECT_EQ(r.bottom, oy + c.out_h);
    for (int l = 0; l < c.out_h; ++l)
      for (int k = 0; k < c.out_w; ++k) {
        const int x1 = ox + 1 + k * c.step, y1 = oy + 1 + l * c.step;
        // New cell (k, l) is the average of the (step + 1) square that starts at (k * step, l *
        // step). For a 2 by 2 result, cell (1, 0) averages columns ox + 3 to ox + 5 and rows oy +
        // 1 to oy + 3.
        EXPECT_EQ(picture_cell(ox + 1 + k, oy + 1 + l), block_average(px, w, ox, oy, x1, y1, x1 + c.step, y1 + c.step))
            << k << "," << l;
      }
    // The rest of the old area is black.
    for (int x = ox + 1; x <= ox + w; ++x)
      for (int y = oy + 1; y <= oy + h; ++y)
        if (x > ox + c.out_w || y > oy + c.out_h) {
          EXPECT_EQ(picture_cell(x, y), 0u) << x << "," << y;
        }
  }
}

TEST_F(TransformsTest, ResizeToNothingAsksOnTheWindow) {
  // Only the window changing shows the message was drawn; the picture must stay as it was.
  place("p", 0, 0, 5, 5, patterned(5, 5));
  fill_window(0x336699);
  const host::Surface before = window();
  resize_picture("p", 0, 0);
  EXPECT_NE(window().pixels, before.pixels);  // "Resize to 0 ?" printed
  EXPECT_EQ(pixels_of("p"), patterned(5, 5));
}

TEST_F(TransformsTest, OnePixelPicturesCannotShrink) {
  // The 1 by 1 picture keeps its single pixel and its right edge 8 for every size asked, including
  // sizes that would enlarge it.
  for (auto [nw, nh] : std::vector<std::pair<int, int>>{{1, 1}, {1, 0}, {0, 1}, {3, 3}, {-1, 0}, {0, -1}}) {
    fresh_picture_system();
    place("dot", 7, 7, 1, 1, {C});
    resize_picture("dot", nw, nh);
    EXPECT_EQ(pixels_of("dot"), std::vector<Colour>{C}) << nw << "," << nh;
    EXPECT_EQ(picture_slot(1).right, 8);
  }
}

TEST_F(TransformsTest, RotationQuality) {
  const std::string off = "Wrong Argument For Rotation Quality , Rotation Quality off!";
  const std::string high =
      "A so high Rotation Quality is not supported by this version of RUXFiles , Rotation Quality set to maximum "
      "possible!";
  struct {
    int asked;
    std::string box;
    int stored;
  } cases[] = {{7, high, 3}, {4, high, 3}, {-1, off, -1}, {-50, off, -50}, {0, "", 0}, {1, "", 1}, {3, "", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    host::transcript_clear();
    // The boxes are given one answer only in the cases that expect a box.
    answer_boxes(c.box.empty() ? 0 : 1);
    set_rotation_quality(c.asked);
    EXPECT_EQ(rotation_quality(), c.stored);
    if (c.box.empty()) {
      EXPECT_EQ(transcript_count("box "), 0);
    } else {
      EXPECT_TRUE(transcript_mentions(c.box));
      EXPECT_EQ(transcript_count("box caption=\"RuxFiles\""), 1);
      EXPECT_EQ(transcript_count("buttons=OK icon=I"), 1);
    }
  }
}

TEST_F(TransformsTest, RotationAtZeroDegreesDrawsEveryCellAtItsOwnPlace) {
  // A 4 x 3 picture at cells 101 .. 104 by 51 .. 53, drawn with the offset
  // (-90, -40): window columns 11 .. 14, rows 11 .. 13.
  const std::vector<Colour> px = patterned(4, 3, 1);
  place("p", 100, 50, 4, 3, px);
  struct {
    int quality;
    bool extra_column;  // the column right of the picture is drawn too
    bool averaged;      // in averaged colours
  } cases[] = {{0, false, false}, {-1, false, false}, {1, true, false}, {2, true, true}, {3, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quality);
    store_rotation_quality(c.quality);
    fill_window(0x010101);
    draw_rotated_picture("p", -90, -40, 0);
    int changed = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) changed += window().get(x, y) != 0x010101u;
    EXPECT_EQ(changed, c.extra_column ? 15 : 12);
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 4; ++i) EXPECT_EQ(window().get(11 + i, 11 + j), px[size_t(j * 4 + i)]);
      const Colour last = px[size_t(j * 4 + 3)];
      // Cell 105 beside the picture is black, so the average halves.
      const Colour want = c.averaged ? rgb(R(last) / 2, G(last) / 2, B(last) / 2) : last;
      if (c.extra_column) {
        EXPECT_EQ(window().get(15, 11 + j), want);
      }
    }
  }
  EXPECT_EQ(pixels_of("p"), px);  // the memory is not changed
}

TEST_F(TransformsTest, RotationByAQuarterTurn) {
  // About the centre cell (102, 52): cell (i, j) lands at
  // (102 - (j - 52), 52 + (i - 102)).
  const std::vector<Colour> px = patterned(3, 3, 2);
  place("p", 100, 50, 3, 3, px);
  store_rotation_quality(0);
  fill_window(0x010101);
  draw_rotated_picture("p", -90, -40, 90);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const int cx = 101 + i, cy = 51 + j;
      // A cell lands at its rotated position minus the offset (90, 40): cell (101, 51) rotates to
      // (103, 51) and is drawn at (13, 11).
      EXPECT_EQ(window().get(102 - (cy - 52) - 90, 52 + (cx - 102) - 40), px[size_t(j * 3 + i)]) << i << "," << j;
    }
}

TEST_F(TransformsTest, Blending) {
  const std::vector<Colour> a = patterned(3, 2, 0), b = patterned(3, 2, 5);
  struct Case {
    int percent, block;
  } cases[] = {{0, 0}, {100, 0}, {50, 0}, {30, 0}, {0, 1}, {25, 1}, {100, 2}, {40, -1}, {150, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.percent) + "% block " + std::to_string(c.block));
    fresh_picture_system();
    place("a", 100, 100, 3, 2, a);
    place("b", 200, 100, 3, 2, b);
    frame(300, 100, 3, 2, kSentinel);
    place("d", 300, 100, 3, 2, std::vector<Colour>(6, C));
    prepare_picture_bitmaps("d");
    blend_pictures("a", "b", "d", c.percent, c.block);
    EXPECT_FALSE(picture_slot_bitmaps(locate_picture("d"))->ready_exists);
    EXPECT_TRUE(frame_intact(300, 100, 3, 2, kSentinel));
    std::vector<Colour> want;
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 3; ++i) {
        auto avg = [&](int ox) {
          if (c.block < 0) return Colour(0);
          long r = 0, g = 0, bl = 0, n = 0;
          for (int x = ox + 1 + i; x <= ox + 1 + i + c.block; ++x)
            for (int y = 101 + j; y <= 101 + j + c.block; ++y, ++n) {
              // The squares reach past the sources' edges: black there
              // (and the frame of d is far away).
              const Colour cell = picture_cell(x, y);
              r += R(cell);
              g += G(cell);
              bl += B(cell);
            }
          return rgb(int(r / n), int(g / n), int(bl / n));
        };
        const Colour ca = avg(100), cb = avg(200);
        // The & 0xFF keeps the low byte of a sum that 150% can push below 0 or past 255.
        auto ch = [&](int va, int vb) { return ((100 - c.percent) * va / 100 + vb * c.percent / 100) & 0xFF; };
        want.push_back(rgb(ch(R(ca), R(cb)), ch(G(ca), G(cb)), ch(B(ca), B(cb))));
      }
    if (c.percent == 0 && c.block == 0) {
      EXPECT_EQ(want, a);
    }
    if (c.percent == 100 && c.block == 0) {
      EXPECT_EQ(want, b);
    }
    EXPECT_EQ(pixels_of("d"), want);
  }
}

TEST_F(TransformsTest, BlendWritesOnlyTheDestinationsOwnPixels) {
  // The sources are 4 by 4 and d is 2 by 1: only d's two cells are written, taken from the first
  // row of a.
  place("a", 100, 100, 4, 4, patterned(4, 4, 1));
  place("b", 200, 100, 4, 4, patterned(4, 4, 2));
  frame(300, 100, 2, 1, kSentinel);
  place("d", 300, 100, 2, 1, {D, D});
  blend_pictures("a", "b", "d", 0, 0);
  EXPECT_TRUE(frame_intact(300, 100, 2, 1, kSentinel));
  const std::vector<Colour> a = patterned(4, 4, 1);
  EXPECT_EQ(pixels_of("d"), (std::vector<Colour>{a[0], a[1]}));
  // A missing source leaves d as it was.
  blend_pictures("a", "missing", "d", 100, 0);
  EXPECT_EQ(pixels_of("d"), (std::vector<Colour>{a[0], a[1]}));
}

TEST_F(TransformsTest, Difference) {
  place("p", 100, 100, 3, 3, patterned(3, 3));
  place("q", 200, 100, 2, 1, {rgb(10, 10, 10), rgb(0, 0, 0)});
  place("r", 300, 100, 2, 1, {rgb(20, 10, 10), rgb(0, 0, 0)});
  std::vector<Colour> inverse;
  // Each channel is pushed to 0 or 255 on the side away from the original, so every channel
  // differs by at least 128.
  for (Colour c : patterned(3, 3)) inverse.push_back(rgb(255 - R(c) < R(c) ? 0 : 255, G(c) > 127 ? 0 : 255, B(c) > 127 ? 0 : 255));
  place("inv", 400, 100, 3, 3, inverse);
  place("dot", 500, 100, 1, 1, {rgb(0, 0, 0)});
  struct {
    const char *a, *b;
    int threshold;
    int score;
  } cases[] = {
      {"p", "p", 0, 0},      {"q", "q", -1, 255},  // every pair differs by more than -1
      {"q", "r", 9, 127},    {"q", "r", 10, 0},   {"p", "inv", 120, 255},  // saturates
      {"q", "dot", 5, 255},  // the second's size: (10,10,10) against (0,0,0)
      {"dot", "q", 5, 255},  // not shorter: the second's size, reading past the first
      {"dot", "p", 0, 255},  // narrower and shorter: the first's size
      {"p", "missing", 0, 0}, {"missing", "p", 0, 0},
  };
  // The score is 255 times the share of pixel pairs that differ by more than the threshold,
  // truncated. q and r differ only in their first pixel, by 10, so threshold 9 gives 255 * 1 / 2 =
  // 127 and threshold 10 gives 0. A missing name on either side scores 0.
  for (const auto& c : cases)
    EXPECT_EQ(int(picture_difference(c.a, c.b, c.threshold)), c.score) << c.a << " " << c.b << " " << c.threshold;
}

TEST_F(TransformsTest, GreyAndEdges) {
  const Colour px = rgb(10, 20, 30);
  // Channels 1, 2 and 3 copy red, green or blue into all three channels.
  for (auto [channel, v] : std::vector<std::pair<int, int>>{{1, 10}, {2, 20}, {3, 30}}) {
    fresh_picture_system();
    place("g", 0, 0, 1, 1, {px});
    grey_from_channel("g", channel);
    EXPECT_EQ(pixels_of("g"), std::vector<Colour>{rgb(v, v, v)});
  }
  fresh_picture_system();
  place("g", 0, 0, 1, 1, {px});
  prepare_picture_bitmaps("g");
  // Channel 4 leaves the pixel as it was but still drops the bitmaps.
  grey_from_channel("g", 4);
  EXPECT_EQ(pixels_of("g"), std::vector<Colour>{px});
  EXPECT_FALSE(picture_slot_bitmaps(1)->ready_exists);

  const Colour W = rgb(255, 255, 255);
  struct {
    std::vector<Colour> in;
    int threshold;
    std::vector<Colour> out;
  } edges[] = {
      {{A, A, C}, 0, {W, 0, C}},
      {{rgb(10, 0, 0), rgb(15, 0, 0), rgb(30, 0, 0)}, 5, {W, 0, rgb(30, 0, 0)}},
      {{rgb(10, 0, 0), rgb(15, 0, 0), rgb(30, 0, 0)}, 15, {W, W, rgb(30, 0, 0)}},
      {{C}, 0, {C}},
  };
  // Each pixel except the last is compared with its right neighbour: white when they differ by no
  // more than the threshold, black otherwise. The last column keeps its colour, so 10, 15, 30 at
  // threshold 5 becomes white, black, 30.
  for (const auto& e : edges) {
    fresh_picture_system();
    frame(10, 10, int(e.in.size()), 1, kSentinel);
    place("e", 10, 10, int(e.in.size()), 1, e.in);
    edge_map_picture("e", e.threshold);
    EXPECT_EQ(pixels_of("e"), e.out);
    EXPECT_TRUE(frame_intact(10, 10, int(e.in.size()), 1, kSentinel));
  }
}

TEST_F(TransformsTest, Scanlines) {
  struct {
    int gap;
    std::vector<int> black_rows;
  } cases[] = {
      {2, {0, 3, 6}}, {0, {0, 1, 2, 3, 4, 5, 6}}, {3, {0, 4}}, {6, {0}}, {10, {0}}, {-3, {0, 1, 2, 3, 4, 5, 6}},
  };
  // Gap g blackens every (g + 1)th row from row 0. A gap of 0 or below blackens every row, and a
  // gap of 6 or more leaves only row 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    fresh_picture_system();
    frame(10, 10, 2, 7, kSentinel);
    place("s", 10, 10, 2, 7, std::vector<Colour>(14, C));
    draw_black_scanlines("s", c.gap);
    std::vector<Colour> want(14, C);
    for (int r : c.black_rows) want[size_t(r * 2)] = want[size_t(r * 2 + 1)] = 0;
    EXPECT_EQ(pixels_of("s"), want);
    EXPECT_TRUE(frame_intact(10, 10, 2, 7, kSentinel));
    // The line width is back at 1 after each call.
    EXPECT_EQ(line_width(), 1);
  }
  // On the window.
  fill_window(0x00FF00);
  // Any letter case of SCREEN draws on the window, where the rows start at y 1; with gap 20, row
  // 11 stays green.
  draw_black_scanlines("SCREEN", 0);
  EXPECT_EQ(window().get(100, 1), 0u);
  EXPECT_EQ(window().get(100, 200), 0u);
  fill_window(0x00FF00);
  draw_black_scanlines("screen", -5);
  EXPECT_EQ(window().get(100, 300), 0u);
  fill_window(0x00FF00);
  draw_black_scanlines("Screen", 20);
  EXPECT_EQ(window().get(100, 1), 0u);
  EXPECT_EQ(window().get(100, 11), 0x00FF00u);
  EXPECT_EQ(line_width(), 1);
}

TEST_F(TransformsTest, Smoothing) {
  const std::vector<Colour> px = patterned(3, 3, 4);
  frame(10, 10, 3, 3, kSentinel);
  place("m", 10, 10, 3, 3, px);
  smooth_picture("m", 99);
  std::vector<Colour> want = px;
  // Each pixel outside the last row and column becomes the truncated mean of three halves: with
  // its right, lower and diagonal neighbours.
  auto ch = [](int p, int r, int d, int rd) { return ((p + r) / 2 + (p + d) / 2 + (p + rd) / 2) / 3; };
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const Colour p = px[size_t(j * 3 + i)], r = px[size_t(j * 3 + i + 1)], d = px[size_t((j + 1) * 3 + i)],
                   rd = px[size_t((j + 1) * 3 + i + 1)];
      want[size_t(j * 3 + i)] = rgb(ch(R(p), R(r), R(d), R(rd)), ch(G(p), G(r), G(d), G(rd)), ch(B(p), B(r), B(d), B(rd)));
    }
  EXPECT_EQ(pixels_of("m"), want);
  EXPECT_TRUE(frame_intact(10, 10, 3, 3, kSentinel));

  fill_window(rgb(90, 90, 90));
  window_dc()->surface->set(50, 50, rgb(0, 0, 0));
  // On the window, the pixel at (49, 49) has halves 90, 90 and 45, giving 75; the pixel at (50,
  // 50) has three halves of 45.
  smooth_picture("SCREEN", 0);
  EXPECT_EQ(window().get(50, 50), rgb(45, 45, 45));  // p black: (0 + 45 + 45) / 3 ... of halves
  EXPECT_EQ(window().get(49, 49), rgb(75, 75, 75));  // its diagonal neighbour was black
  EXPECT_EQ(window().get(300, 300), rgb(90, 90, 90));
}

TEST_F(TransformsTest, BlackDots) {
  place("d", 10, 10, 4, 4, std::vector<Colour>(16, C));
  // 0% leaves every pixel and 100% blackens every pixel, both on a picture and on the window.
  scatter_black_dots("d", 0);
  EXPECT_EQ(pixels_of("d"), std::vector<Colour>(16, C));
  scatter_black_dots("d", 100);
  EXPECT_EQ(pixels_of("d"), std::vector<Colour>(16, 0));
  fill_window(0x00FF00);
  scatter_black_dots("SCREEN", 0);
  EXPECT_EQ(window().get(100, 100), 0x00FF00u);
  scatter_black_dots("screen", 100);
  EXPECT_EQ(window().get(100, 100), 0u);
  EXPECT_EQ(window().get(1, 1), 0u);
}

TEST_F(TransformsTest, FallingPixelsLeaveTheWindowAsItWas) {
  place("f", 10, 10, 6, 4, std::vector<Colour>(24, C));
  // Speeds of 20 and up, speed 2, and speeds of 1 or below each behave differently. Every run
  // starts from a freshly filled window with one marked pixel at (103, 450), below the picture.
  for (int speed : {20, 50, 2, 1, 0, -3}) {
    SCOPED_TRACE(speed);
    fill_window(0x203040);
    window_dc()->surface->set(103, 450, 0x999999);
    const host::Surface before = window();
    drop_picture_pixels("f", 100, 400, speed);
    if (speed >= 20) {
      // Every pixel has fallen out of the window before the last frame.
      EXPECT_EQ(window().pixels, before.pixels);
    } else if (speed == 2) {
      // Slow pixels may still be on their way; nothing beside their columns
      // changed.
      for (int y = 0; y < 480; ++y) {
        EXPECT_EQ(window().get(100, y), before.get(100, y));
        EXPECT_EQ(window().get(107, y), before.get(107, y));
      }
    } else {
      // Nothing moves: the picture stays where it was blitted.
      EXPECT_EQ(window().get(101, 401), C);
      EXPECT_EQ(window().get(106, 404), C);
      EXPECT_EQ(window().get(107, 404), 0x203040u);
    }
  }
  drop_picture_pixels("f", -1000000, -2000000000, 3);  // ends
  drop_picture_pixels("f", 2000000000, 2000000000, 3);
}

// Every transform that changes a picture's pixels: the next fast draw shows
// the change, through cached bitmaps made before it.
struct Change {
  const char* title;
  // Applies one transform to p; the title names the instance.
  std::function<void()> apply;
};
// Named by its title in test output.
void PrintTo(const Change& c, std::ostream* os) { *os << c.title; }

// Parameterised on Change, so each transform runs through the same two blits.
class NextBlitShowsTheChange : public TransformsTest, public ::testing::WithParamInterface<Change> {};

// The first blit creates p's ready bitmap, and the transform must change its pixels. The second
// blit must show the new pixels at p's rectangle after the transform, so a resize to 2 by 1 is
// compared at its new size. The cell just right of the picture keeps the fill colour.
TEST_P(NextBlitShowsTheChange, AfterTheTransform) {
  place("p", 200, 200, 4, 3, patterned(4, 3, 3));
  place("other", 300, 200, 4, 3, patterned(4, 3, 9));
  fill_window(0x010203);
  blit_picture("p", 10, 10);
  ASSERT_TRUE(picture_slot_bitmaps(locate_picture("p"))->ready_exists);
  const std::vector<Colour> before = pixels_of("p");
  GetParam().apply();
  const std::vector<Colour> after = pixels_of("p");
  ASSERT_NE(after, before) << "the transform changed nothing";
  fill_window(0x010203);
  blit_picture("p", 10, 10);
  const RUX_INFO r = picture_slot(locate_picture("p"));
  const int w = r.right - r.left, h = r.bottom - r.top;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) EXPECT_EQ(window().get(11 + i, 11 + j), after[size_t(j * w + i)]) << i << "," << j;
  EXPECT_EQ(window().get(11 + w, 11), 0x010203u);
}

// The last argument names each instance after its title.
INSTANTIATE_TEST_SUITE_P(
    AllTransforms, NextBlitShowsTheChange,
    ::testing::Values(Change{"scale", [] { scale_picture_channels("p", "ALL", 50); }},
                      Change{"replace", [] { replace_picture_colour("p", picture_cell(201, 201), 0x00ABCDEF); }},
                      Change{"mirror_across", [] { mirror_picture("p", "HORIZONTALY"); }},
                      Change{"mirror_down", [] { mirror_picture("p", "VERTICALY"); }},
                      Change{"invert", [] { mirror_picture("p", "COLOR"); }},
                      Change{"resize", [] { resize_picture("p", 2, 1); }},
                      Change{"blend", [] { blend_pictures("other", "p", "p", 50, 0); }},
                      Change{"grey", [] { grey_from_channel("p", 2); }},
                      Change{"edges", [] { edge_map_picture("p", 10); }},
                      Change{"dots", [] { scatter_black_dots("p", 100); }},
                      Change{"scanlines", [] { draw_black_scanlines("p", 1); }},
                      Change{"smooth", [] { smooth_picture("p", 0); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.title); });

// Pictures whose rectangles are empty, negative or run far past the memory:
// nothing outside the picture's own cells changes, and every routine ends.
TEST_F(TransformsTest, BadRectanglesChangeNothingOutsideThePicture) {
  struct Bad {
    const char* name;
    // The rectangle registered under name. It may be empty (ZERO), inverted (NEGATIVE), far past
    // the memory (HUGE, PAST) or start far before it (LEFTTOP).
    RUX_INFO rect;
  } bad[] = {
      {"ZERO", info("ZERO", 500, 500, 500, 505)},
      {"NEGATIVE", info("NEGATIVE", 600, 600, 590, 590)},
      {"HUGE", info("HUGE", 2300, 1400, 2000000000, 2000000000)},
      {"LEFTTOP", info("LEFTTOP", -2000000000, -2000000000, 5, 5)},
      {"PAST", info("PAST", 2340, 10, 2360, 20)},
  };
  // Each call uses the bad picture as target, source or both. SRC is a valid 3 by 3 picture at
  // (1000, 1000).
  const std::vector<std::function<void(const char*)>> transforms = {
      [](const char* n) { scale_picture_channels(n, "ALL", 300); },
      [](const char* n) { replace_picture_colour(n, 0x010101, 0x020202); },
      [](const char* n) { mirror_picture(n, "HORIZONTALY"); },
      [](const char* n) { mirror_picture(n, "VERTICALY"); },
      [](const char* n) { mirror_picture(n, "COLOR"); },
      [](const char* n) { resize_picture(n, 3, 0); },
      [](const char* n) { resize_picture(n, -7, 3); },
      [](const char* n) { blend_pictures("SRC", "SRC", n, 50, 0); },
      [](const char* n) { blend_pictures("SRC", n, n, 50, 1000000); },
      [](const char* n) { blend_pictures(n, n, n, 50, 3); },
      [](const char* n) { grey_from_channel(n, 2); },
      [](const char* n) { picture_difference(n, "SRC", -1); },
      [](const char* n) { picture_difference(n, n, 0); },
      [](const char* n) { edge_map_picture(n, 0); },
      [](const char* n) { scatter_black_dots(n, 50); },
      [](const char* n) { draw_black_scanlines(n, 0); },
      [](const char* n) { draw_black_scanlines(n, -1); },
      [](const char* n) { smooth_picture(n, 0); },
      [](const char* n) { draw_rotated_picture(n, 0, 0, 33); },
      [](const char* n) { drop_picture_pixels(n, 10, 10, 200); },
  };
  Colour* cells = picture_memory_cells();
  const size_t n_cells = size_t(PICTURE_MEMORY_WIDTH) * PICTURE_MEMORY_HEIGHT;
  std::vector<Colour> start(n_cells);
  // Fills memory with varied values, so a stray write changes at least some cell.
  for (size_t k = 0; k < n_cells; ++k) start[k] = Colour(k * 2654435761u) & 0xFFFFFF;
  for (const auto& b : bad) {
    for (size_t t = 0; t < transforms.size(); ++t) {
      SCOPED_TRACE(std::string(b.name) + " transform " + std::to_string(t));
      fresh_picture_system();
      // Memory returns to the same start for every run, so before holds a known state.
      std::copy(start.begin(), start.end(), cells);
      place("SRC", 1000, 1000, 3, 3, patterned(3, 3));
      register_picture(b.rect);
      const std::vector<Colour> before(cells, cells + n_cells);
      store_rotation_quality(2);
      answer_boxes(4);  // a fast draw of a picture larger than the memory explains itself
      transforms[t](b.name);
      // Column by column, every cell but the picture's own (as its
      // rectangle was before) is as it was.
      const std::int64_t x0 = std::int64_t(b.rect.left) + 1, x1 = b.rect.right;
      // Only the picture's own cells may change: columns left + 1 to right, and rows clamped to
      // 1..1424. An inverted or empty rectangle leaves no column exempt, because x0 > x1 or y0 >
      // y1 sends every column to the full comparison.
      const std::int64_t y0 = std::max<std::int64_t>(1, std::int64_t(b.rect.top) + 1);
      const std::int64_t y1 = std::min<std::int64_t>(PICTURE_MEMORY_HEIGHT, b.rect.bottom);
      int changed_columns = 0;
      for (std::int64_t x = 1; x <= PICTURE_MEMORY_WIDTH; ++x) {
        const Colour* now = cells + (x - 1) * PICTURE_MEMORY_HEIGHT;
        const Colour* was = before.data() + (x - 1) * PICTURE_MEMORY_HEIGHT;
        bool same;
        if (x < x0 || x > x1 || y0 > y1) {
          same = std::equal(now, now + PICTURE_MEMORY_HEIGHT, was);
        } else {
          // Within the picture's columns, the rows above y0 and below y1 must still match.
          same = std::equal(now, now + (y0 - 1), was) &&
                 std::equal(now + y1, now + PICTURE_MEMORY_HEIGHT, was + y1);
        }
        changed_columns += !same;
      }
      EXPECT_EQ(changed_columns, 0);
    }
  }
}

}  // namespace
