// Picture drawing: the cached bitmaps against pixel-by-pixel drawing, the
// unloading and its log lines, centred and buffered drawing.
#include <string>
#include <vector>

#include "picture_fixture.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"

namespace {

// Used both as the border colour of test pictures and as the transparent colour when the switch is
// on.
const Colour kKey = 0x007B7B;  // (123, 123, 0)

// Copies the whole window so that draw and blit results can be compared cell for cell.
std::vector<Colour> window_pixels() { return host::framebuffer().pixels; }

// A background on which every pixel differs from its neighbours.
void paint_pattern() {
  host::Surface& fb = host::framebuffer();
  // Colour is (x * 7 + y * 131) masked to 24 bits: (1, 0) gives 7 and (0, 1) gives 131.
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x) fb.pixels[size_t(y) * fb.width + x] = Colour((x * 7 + y * 131) & 0xFFFFFF);
}

// A picture of w x h pixels at cells (ox + 1 .., oy + 1 ..), with a border of
// the key colour and a distinct colour inside.
void make_picture(const std::string& name, int ox, int oy, int w, int h, Colour salt = 0) {
  // Inner colours are 0x010203 * (1 + i + 3j) xor salt. For example, i = j = 1 gives 0x050A0F. The
  // border is kKey. The registered rectangle follows the loader's form, from ox, oy to ox + w, oy
  // + h.
  for (int i = 0; i < w; ++i)
    for (int j = 0; j < h; ++j) {
      const bool border = i == 0 || j == 0 || i == w - 1 || j == h - 1;
      set_picture_memory_pixel(ox + 1 + i, oy + 1 + j, border ? kKey : Colour(0x010203 * (1 + i + 3 * j)) ^ salt);
    }
  insert_picture(info(name, ox, oy, ox + w, oy + h));
}

void set_switch(bool on) {
  if (on)
    set_transparent_colour(kKey);
  else
    clear_transparent_colour();
}

class DrawingTest : public PictureTest {};

// The switch state when the first blit builds the cache, the switch before the second blit,
// whether memory cells are then changed, and whether the cache is freed after that change.
struct CacheCase {
  const char* title;
  bool on_at_preparation;
  bool on_afterwards;
  bool change_pixels;
  bool free_after_change;
};

// A blit must repeat what draw_picture showed when the cache was built. Later changes to the
// switch or the pixels do not show unless the cache is freed.
TEST_F(DrawingTest, BlitMatchesDrawOverTheCacheCases) {
  const CacheCase cases[] = {
      {"off, stays off", false, false, false, false},
      {"on, stays on", true, true, false, false},
      {"off at preparation, on afterwards", false, true, false, false},
      {"on at preparation, off afterwards", true, false, false, false},
      {"pixels changed, cache dropped", true, true, true, true},
      {"pixels changed, cache dropped, switch now off", true, false, true, true},
      {"pixels changed, cache kept", true, true, true, false},
      {"pixels changed, cache kept, off", false, false, true, false},
  };
  // The spots include negative positions and ones running past the 640 x 480 window, so clipping
  // is compared too.
  struct Spot {
    int x, y;
  } spots[] = {{20, 30}, {-3, -2}, {636, 476}, {630, -5}};
  for (const auto& c : cases) {
    for (const Spot s : spots) {
      SCOPED_TRACE(std::string(c.title) + " at " + std::to_string(s.x) + "," + std::to_string(s.y));
      fresh_picture_system();
      make_picture("pic", 40, 50, 9, 6);
      set_switch(c.on_at_preparation);
      // What the first blit snapshots: the pixels and the switch of now.
      paint_pattern();
      // Direct drawing gives the reference; the blit after it builds the cache and must match it.
      draw_picture("pic", s.x, s.y);
      std::vector<Colour> at_preparation = window_pixels();
      paint_pattern();
      blit_picture("pic", s.x, s.y);
      EXPECT_EQ(window_pixels(), at_preparation);

      set_switch(c.on_afterwards);
      // The snapshot stays the expectation unless the cache is freed. In that case a fresh draw,
      // with the new pixels and the current switch, gives the expected result.
      std::vector<Colour> expected = at_preparation;
      if (c.change_pixels) {
        // Recolours the picture's top row, cells 41..49 on row 51, and turns one inner cell into
        // the key colour.
        for (int i = 1; i <= 9; ++i) set_picture_memory_pixel(40 + i, 51, 0x0000EE);
        set_picture_memory_pixel(45, 53, kKey);
        if (c.free_after_change) {
          free_picture_bitmaps("pic");
          paint_pattern();
          draw_picture("pic", s.x, s.y);
          expected = window_pixels();
        }
      }
      paint_pattern();
      blit_picture("pic", s.x, s.y);
      EXPECT_EQ(window_pixels(), expected);
    }
  }
}

TEST_F(DrawingTest, BlitPutsPixelsWhereDrawPutsThem) {
  make_picture("p", 0, 0, 5, 3);
  set_switch(true);
  paint_pattern();
  const std::vector<Colour> before = window_pixels();
  blit_picture("p", 10, 20);
  // The inside pixels land at (10 + 1 + i, 20 + 1 + j); the border keeps the window.
  EXPECT_EQ(get_pixel(11, 21), before[21 * 640 + 11]);
  EXPECT_EQ(get_pixel(13, 22), get_picture_memory_pixel(3, 2));
  EXPECT_EQ(get_pixel(12, 22), get_picture_memory_pixel(2, 2));
  // Column 16 lies past the 5-wide picture, whose columns are 11..15.
  EXPECT_EQ(get_pixel(16, 22), before[22 * 640 + 16]);
}

TEST_F(DrawingTest, NamesNotInTheTableDrawNothing) {
  paint_pattern();
  const std::vector<Colour> before = window_pixels();
  draw_picture("none", 1, 1);
  blit_picture("none", 1, 1);
  // Index 0 matches no slot, so it draws nothing, just like an unknown name.
  draw_picture_by_index(0, 1, 1);
  fill_picture_box("none", 1, 1, 0xFFFFFF);
  draw_picture_centred("none");
  blit_picture_centred("none");
  tile_picture("none");
  EXPECT_EQ(window_pixels(), before);
}

TEST_F(DrawingTest, DrawByIndexIgnoresTransparency) {
  make_picture("p", 0, 0, 4, 4);
  set_switch(true);
  paint_pattern();
  draw_picture_by_index(locate_picture("p"), 100, 100);
  // The border's key colour is drawn even though the switch is on.
  EXPECT_EQ(get_pixel(101, 101), kKey);
  EXPECT_EQ(get_pixel(102, 102), get_picture_memory_pixel(2, 2));
}

TEST_F(DrawingTest, UnloadClearsCellsDeletesAndLogs) {
  make_picture("a", 0, 0, 3, 3, 0x100000);
  make_picture("b", 10, 0, 4, 4, 0x200000);
  make_picture("c", 20, 0, 5, 2, 0x300000);
  clear_transparent_colour();
  // Bitmaps of all three.
  for (const char* n : {"a", "b", "c"}) blit_picture(n, 0, 0);
  // Each blit above built that picture's cache while the switch was off.
  set_picture_memory_pixel(21, 1, 0xABCDEF);  // C's cache keeps its snapshot
  unload_picture("b");
  EXPECT_TRUE(binary_search_on());
  EXPECT_EQ(picture_count(), 2);
  EXPECT_EQ(locate_picture("b"), 0);
  // b's cells, columns 11..14 and rows 1..4, are zeroed on unload.
  for (int x = 11; x <= 14; ++x)
    for (int y = 1; y <= 4; ++y) EXPECT_EQ(get_picture_memory_pixel(x, y), 0u);
  // C moved to slot 2 with its own bitmaps: it still blits its snapshot.
  paint_pattern();
  blit_picture("c", 200, 200);
  EXPECT_NE(get_pixel(201, 201), 0xABCDEFu);
  // (201, 201) shows c's key border because the cache was built with the switch off; the later
  // write to cell (21, 1) does not appear.
  EXPECT_EQ(get_pixel(201, 201), kKey);
  // A successful unload writes no log.
  EXPECT_FALSE(file_exists("rux_debug.log"));

  unload_picture("Nope");
  EXPECT_TRUE(binary_search_on());
  // An unknown name logs one line, ending in CR LF, and leaves binary search on.
  EXPECT_EQ(read_bytes("rux_debug.log"), "Could not unload RUX `Nope` , 0\r\n");
}

TEST_F(DrawingTest, CentredDrawingAndBlitting) {
  make_picture("wide", 0, 0, 100, 3);
  clear_transparent_colour();
  paint_pattern();
  draw_picture_centred("wide");
  // 640 div 2 - 99 div 2 + 1 = 272; 480 div 2 - 2 div 2 + 1 = 240.
  EXPECT_EQ(get_pixel(272, 240), get_picture_memory_pixel(1, 1));
  // The last cell (100, 3) lands at 272 + 99 = 371 and 240 + 2 = 242.
  EXPECT_EQ(get_pixel(371, 242), get_picture_memory_pixel(100, 3));
  const std::vector<Colour> drawn = window_pixels();
  paint_pattern();
  blit_picture_centred("wide");
  EXPECT_EQ(window_pixels(), drawn);
  // In place: cell coordinates as window coordinates.
  paint_pattern();
  draw_picture_in_place("wide");
  EXPECT_EQ(get_pixel(1, 1), get_picture_memory_pixel(1, 1));
  EXPECT_EQ(get_pixel(100, 3), get_picture_memory_pixel(100, 3));
}

TEST_F(DrawingTest, FillBoxCoversWhatDrawCovers) {
  make_picture("p", 0, 0, 7, 5);
  set_switch(true);
  set_line_style(0, 0, 1);
  paint_pattern();
  const std::vector<Colour> before = window_pixels();
  // Fill colour 0 covers the full 7 x 5 rectangle, columns 31..37 and rows 41..45, border cells
  // included, and nothing around it.
  fill_picture_box("p", 30, 40, 0);
  for (int x = 29; x <= 39; ++x)
    for (int y = 39; y <= 47; ++y) {
      const bool in_box = x >= 31 && x <= 37 && y >= 41 && y <= 45;
      EXPECT_EQ(get_pixel(x, y), in_box ? 0u : before[y * 640 + x]) << x << "," << y;
    }
  // Key-coloured border cells stay transparent and show the fill's 0, while inner cells take
  // picture colours, so every cell differs from the background.
  draw_picture("p", 30, 40);
  for (int x = 31; x <= 37; ++x)
    for (int y = 41; y <= 45; ++y) EXPECT_NE(get_pixel(x, y), before[y * 640 + x]);
}

TEST_F(DrawingTest, MoveErasesTheTrail) {
  make_picture("p", 0, 0, 6, 4);
  clear_transparent_colour();
  set_line_style(0, 0, 1);
  paint_pattern();
  const std::vector<Colour> before = window_pixels();
  blit_picture("p", 50, 50);
  // Moves from (50, 50) to (53, 49). The old box spans columns 51..56 and rows 51..54; the new one
  // spans 54..59 and 50..53.
  move_picture("p", 50, 50, 53, 49);
  // Where the boxes overlap the picture wins. Old cells outside the new box become 0, and
  // everything else keeps the background.
  for (int x = 49; x <= 62; ++x)
    for (int y = 48; y <= 57; ++y) {
      const bool old_box = x >= 51 && x <= 56 && y >= 51 && y <= 54;
      const bool new_box = x >= 54 && x <= 59 && y >= 50 && y <= 53;
      Colour want = before[y * 640 + x];
      if (new_box)
        want = get_picture_memory_pixel(x - 53, y - 49);
      else if (old_box)
        want = 0;
      EXPECT_EQ(get_pixel(x, y), want) << x << "," << y;
    }
}

TEST_F(DrawingTest, ScreenBufferCopiesTheChangedBoxOrTheWholeWindow) {
  make_picture("p", 0, 0, 10, 10);
  clear_transparent_colour();
  paint_pattern();
  const std::vector<Colour> pattern = window_pixels();
  begin_screen_buffer();
  // The buffer's DC exists only between begin and end.
  ASSERT_NE(screen_buffer_dc(), nullptr);
  fill_window(0x00FF00);
  draw_picture_to_buffer("p", 5, 5);
  end_screen_buffer();
  EXPECT_EQ(screen_buffer_dc(), nullptr);
  // With a picture drawn into the buffer, the checked 30 x 30 corner shows green everywhere
  // outside the picture box at columns and rows 6..15.
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 30; ++y) {
      const bool box = x >= 6 && x <= 15 && y >= 6 && y <= 15;
      EXPECT_EQ(get_pixel(x, y), box ? get_picture_memory_pixel(x - 5, y - 5) : 0x00FF00u) << x << "," << y;
    }
  paint_pattern();
  begin_screen_buffer();
  fill_window(0x00FF00);
  end_screen_buffer();
  // With only fill_window between begin and end, the window keeps its pattern.
  EXPECT_EQ(window_pixels(), pattern);
}

TEST_F(DrawingTest, TilingEndsForOnePixelPictures) {
  make_picture("dot", 0, 0, 1, 1);
  set_picture_memory_pixel(1, 1, 0x0000AA);
  clear_transparent_colour();
  // A 1-pixel picture still finishes tiling and reaches the far corner (639, 479).
  tile_picture("dot");
  EXPECT_EQ(get_pixel(2, 2), 0x0000AAu);
  EXPECT_EQ(get_pixel(639, 479), 0x0000AAu);
  tile_picture_buffered("dot");
  make_picture("tile", 10, 10, 4, 3);
  paint_pattern();
  tile_picture("tile");
  // Steps of width - 1: the second tile's first column is over the first's last.
  EXPECT_EQ(get_pixel(2, 2), get_picture_memory_pixel(11, 11));
  EXPECT_EQ(get_pixel(5, 2), get_picture_memory_pixel(11, 11));
}

}  // namespace
