// RuxFiles: picture drawing and the cached bitmaps.
#include "pictures/picture_drawing.h"

#include <algorithm>
#include <cstdint>

#include "platform/kavrounit.h"

namespace {

// The low 24 bits of a Colour. Drawn pixels are stored cut to them, so the transparent-colour test
// in prepare_picture_bitmaps compares the same bits. The masked bitmap uses this value where a
// window pixel is kept.
constexpr Colour kColourBits = 0x00FFFFFFu;

struct ScreenBuffer {
  bool active = false;
  Surface bitmap;
  DC dc;
  int left = 0, top = 0, right = 0, bottom = 0;
};
ScreenBuffer g_buffer;

// Null when there is no window DC or it has no surface, so callers skip drawing with one test.
Surface* window_surface() {
  DC* dc = window_dc();
  return (dc && dc->surface) ? dc->surface : nullptr;
}

// Draws the selected picture with its pixel (i, j) at (ox + i, oy + j) on the
// surface. The window-edge test of put_pixel (0 .. window size, inclusive)
// applies when edge_test is set; the surface's own edges always do. Loops
// run only over the visible part.
void plot_region(Surface& s, std::int64_t ox, std::int64_t oy, bool skip_transparent, bool edge_test) {
  const PictureRegion r = current_region();
  const std::int64_t w = std::int64_t(r.x2) - r.x1 + 1, h = std::int64_t(r.y2) - r.y1 + 1;
  // With edge_test the last column may be window_width() itself, matching the inclusive window
  // test; the surface's bound still wins when smaller.
  std::int64_t max_x = s.width - 1, max_y = s.height - 1;
  if (edge_test) {
    max_x = std::min<std::int64_t>(max_x, window_width());
    max_y = std::min<std::int64_t>(max_y, window_height());
  }
  // Only offsets with ox + i in 0 .. max_x are visited. For ox = -3, w = 10 and a surface 8 wide,
  // i runs 3 .. 9 and lands on columns 0 .. 6.
  const std::int64_t i0 = std::max<std::int64_t>(0, -ox), i1 = std::min<std::int64_t>(w - 1, max_x - ox);
  const std::int64_t j0 = std::max<std::int64_t>(0, -oy), j1 = std::min<std::int64_t>(h - 1, max_y - oy);
  if (i0 > i1 || j0 > j1) return;
  // Transparent pixels are skipped only when the caller asks and transparency is on; otherwise
  // they are drawn like any colour.
  const bool test = skip_transparent && transparency_on();
  const Colour transparent = get_transparent_colour();
  for (std::int64_t i = i0; i <= i1; ++i) {
    const std::int64_t cx = std::int64_t(r.x1) + 1 + i;
    const std::int64_t wx = ox + i;
    for (std::int64_t j = j0; j <= j1; ++j) {
      const Colour c = picture_cell(cx, std::int64_t(r.y1) + 1 + j);
      if (test && c == transparent) continue;
      s.pixels[size_t(oy + j) * s.width + size_t(wx)] = s.mono ? mono_of(c) : (c & kColourBits);
    }
  }
  // Reached only when part of the picture was in range, since the empty case returned above.
  s.generation++;
}

// One row of a masked blit: the window's pixel where the mask is 1, the
// picture's (black at masked pixels) where it is 0.
// Blocks of eight of a fixed count, so that the compiler makes vector code of
// them at every optimisation level that vectorizes.
void masked_row(Colour* __restrict dst, const Colour* __restrict src, const Colour* __restrict mask, int n) {
  // The tail loop takes what is left after whole blocks: n = 19 runs two blocks of eight, then
  // three single pixels.
  int i = 0;
  for (; i + 8 <= n; i += 8)
    for (int k = 0; k < 8; ++k) dst[i + k] = (dst[i + k] & mask[i + k]) | src[i + k];
  for (; i < n; ++i) dst[i] = (dst[i] & mask[i]) | src[i];
}

void plot_on_window(std::int64_t ox, std::int64_t oy) {
  if (Surface* s = window_surface()) plot_region(*s, ox, oy, true, true);
}

// Resets both cached bitmaps and their flags, so the next prepare_picture_bitmaps builds them
// again and reads transparency_on afresh.
void drop(PictureBitmaps& b) {
  b.ready = Surface();
  b.masked = Surface();
  b.ready_exists = false;
  b.masked_exists = false;
}

// Offsets that centre the selected picture in the window.
void centre_offsets(std::int64_t& ox, std::int64_t& oy) {
  const PictureRegion r = current_region();
  // With integer halves, a 640-wide window and x1 = 10, x2 = 109 give ox = 320 - 49 - 10 = 261,
  // and the picture is plotted on columns 272 .. 371.
  ox = window_width() / 2 - (std::int64_t(r.x2) - r.x1) / 2 - r.x1;
  oy = window_height() / 2 - (std::int64_t(r.y2) - r.y1) / 2 - r.y1;
}

// A step that moves on (a picture one pixel wide tiles with step 1).
std::int64_t tile_step(std::int64_t step) { return std::max<std::int64_t>(1, step); }

template <typename Tile>
void tile_window(Tile tile) {
  const PictureRegion r = current_region();
  // The steps are x2 - x1 and y2 - y1, at least 1. For x1 = 0, x2 = 9 tiles start at tx = 1, 10,
  // 19 and so on, each plotted one column further right.
  const std::int64_t sx = tile_step(std::int64_t(r.x2) - r.x1), sy = tile_step(std::int64_t(r.y2) - r.y1);
  const std::int64_t ww = window_width(), wh = window_height();
  std::int64_t tx = 1, ty = 1;
  // tile is called at least once, even in a window of no size. tx goes back to 1 on each new row
  // once it reaches the window width, and tiling stops once ty reaches the window height.
  do {
    tile(tx, ty);
    tx += sx;
    if (tx >= ww) {
      tx = 1;
      ty += sy;
    }
  } while (ty < wh);
}

}  // namespace

void draw_picture(std::string_view name, int x, int y) {
  if (select_picture(name) == 0) return;
  plot_on_window(std::int64_t(x) + 1, std::int64_t(y) + 1);
}

void draw_picture_by_index(int index, int x, int y) {
  if (select_picture_index(index) == 0) return;
  // Unlike draw_picture, this draws transparent pixels too and clips only to the window surface.
  if (Surface* s = window_surface()) plot_region(*s, std::int64_t(x) + 1, std::int64_t(y) + 1, false, false);
}

void draw_picture_in_place(std::string_view name) {
  if (select_picture(name) == 0) return;
  const PictureRegion r = current_region();
  // The picture lands where it sits in picture memory: pixel (i, j) at window (x1 + 1 + i, y1 + 1
  // + j).
  plot_on_window(std::int64_t(r.x1) + 1, std::int64_t(r.y1) + 1);
}

void draw_picture_centred(std::string_view name) {
  if (select_picture(name) == 0) return;
  std::int64_t ox, oy;
  centre_offsets(ox, oy);
  const PictureRegion r = current_region();
  plot_on_window(ox + r.x1 + 1, oy + r.y1 + 1);
}

void blit_picture_centred(std::string_view name) {
  if (select_picture(name) == 0) return;
  std::int64_t ox, oy;
  centre_offsets(ox, oy);
  const PictureRegion r = current_region();
  // blit_picture adds 1 itself, so passing ox + x1 puts the picture where draw_picture_centred
  // would.
  blit_picture(name, int(ox + r.x1), int(oy + r.y1));
}

void prepare_picture_bitmaps(std::string_view name) {
  const int index = select_picture(name);
  PictureBitmaps* b = picture_slot_bitmaps(index);
  // Built once. While ready exists nothing is rebuilt, so the masked bitmap follows
  // transparency_on as it was at the first call after the last drop.
  if (!b || b->ready_exists) return;
  const PictureRegion r = current_region();
  const std::int64_t w = std::int64_t(r.x2) - r.x1 + 1, h = std::int64_t(r.y2) - r.y1 + 1;
  if (w > PICTURE_MEMORY_WIDTH || h > PICTURE_MEMORY_HEIGHT) {
    // No picture is larger than the memory it lives in.
    message_box(" ", "Error Creating Bitmap" + std::string(name), "OK", "", "");
  } else if (w > 0 && h > 0) {
    b->ready = Surface(int(w), int(h));
    plot_region(b->ready, 0, 0, false, false);
  }
  // Marked as made even after the size message or for a picture of no size, so the check and
  // message are not repeated on each blit.
  b->ready_exists = true;
  if (transparency_on()) {
    Surface& ready = b->ready;
    b->masked = Surface(ready.width, ready.height, true);
    const Colour transparent = get_transparent_colour() & kColourBits;
    // Each pixel equal to the transparent colour gets mask kColourBits and ready 0, so
    // masked_row's (dst & mask) | src keeps the window's pixel there.
    for (size_t k = 0; k < ready.pixels.size(); ++k) {
      if (ready.pixels[k] == transparent) {
        b->masked.pixels[k] = kColourBits;
        ready.pixels[k] = 0;
      }
    }
    b->masked_exists = true;
  }
}

void blit_picture(std::string_view name, int x, int y) {
  prepare_picture_bitmaps(name);
  const int index = locate_picture(name);
  PictureBitmaps* b = picture_slot_bitmaps(index);
  Surface* win = window_surface();
  if (!b || !win || !b->ready_exists) return;
  const Surface& ready = b->ready;
  const std::int64_t dx = std::int64_t(x) + 1, dy = std::int64_t(y) + 1;
  // These are the half-open ranges of bitmap columns and rows that fall in the window. For x = -6
  // (dx = -5), a bitmap 20 wide and a window 100 wide, columns 5 .. 19 go to window columns 0 ..
  // 14.
  const std::int64_t i0 = std::max<std::int64_t>(0, -dx), i1 = std::min<std::int64_t>(ready.width, win->width - dx);
  const std::int64_t j0 = std::max<std::int64_t>(0, -dy), j1 = std::min<std::int64_t>(ready.height, win->height - dy);
  if (i0 >= i1 || j0 >= j1) return;
  // The mask is used only when it exists and has the ready bitmap's size; otherwise rows are
  // copied as they are, transparent pixels included.
  const bool masked = b->masked_exists && b->masked.width == ready.width && b->masked.height == ready.height;
  for (std::int64_t j = j0; j < j1; ++j) {
    const Colour* src = ready.row(int(j));
    Colour* dst = win->row(int(dy + j)) + dx;
    if (!masked) {
      std::copy(src + i0, src + i1, dst + i0);
    } else {
      // The window's pixel where the mask is 1, the picture's where it is 0.
      masked_row(dst + i0, src + i0, b->masked.row(int(j)) + i0, int(i1 - i0));
    }
  }
  win->generation++;
}

void free_picture_bitmaps_by_index(int index) {
  // Slot numbers below 1 and slots without bitmaps are ignored.
  if (PictureBitmaps* b = picture_slot_bitmaps(index); b && index >= 1) drop(*b);
}

void free_picture_bitmaps(std::string_view name) { free_picture_bitmaps_by_index(select_picture(name)); }

void unload_picture(std::string_view name) {
  // Binary search is off for the lookup and delete and back on at the end, on both paths.
  set_binary_search(false);
  const int index = select_picture(name);
  if (index < 1) {
    write_debug_log("Could not unload RUX `" + std::string(name) + "` , " + int_to_text(index));
  } else {
    // Deleting a cached bitmap cannot fail here, so neither of the lines
    // "Could not DeleteObject DC ready/masked" is ever written.
    if (PictureBitmaps* b = picture_slot_bitmaps(index)) drop(*b);
    const PictureRegion r = current_region();
    // The cells the picture covers, x1 + 1 .. x2 + 1 by y1 + 1 .. y2 + 1, are clipped to the
    // memory and blackened before the entry is deleted.
    const std::int64_t c0 = std::max<std::int64_t>(1, std::int64_t(r.x1) + 1);
    const std::int64_t c1 = std::min<std::int64_t>(PICTURE_MEMORY_WIDTH, std::int64_t(r.x2) + 1);
    const std::int64_t r0 = std::max<std::int64_t>(1, std::int64_t(r.y1) + 1);
    const std::int64_t r1 = std::min<std::int64_t>(PICTURE_MEMORY_HEIGHT, std::int64_t(r.y2) + 1);
    const Colour black = make_colour(0, 0, 0);
    for (std::int64_t cx = c0; cx <= c1; ++cx)
      for (std::int64_t cy = r0; cy <= r1; ++cy) set_picture_cell(cx, cy, black);
    delete_picture(name);
  }
  set_binary_search(true);
}

void fill_picture_box(std::string_view name, int x, int y, Colour c) {
  if (select_picture(name) == 0) return;
  const PictureRegion r = current_region();
  const std::int64_t w = std::int64_t(r.x2) - r.x1 + 1, h = std::int64_t(r.y2) - r.y1 + 1;
  const std::int64_t reach = std::max(1, line_width());
  // Only the columns a line can touch are drawn.
  const std::int64_t i0 = std::max<std::int64_t>(0, -reach - (std::int64_t(x) + 1));
  const std::int64_t i1 = std::min<std::int64_t>(w - 1, window_width() + reach - (std::int64_t(x) + 1));
  const std::int64_t y_end = std::min<std::int64_t>(std::int64_t(y) + h + 1, std::int64_t(window_height()) + reach + 1);
  // y_end >= y + 1 unless the box starts below the window's reach.
  if (std::int64_t(y) + 1 > y_end) return;
  // Each picture column gets one vertical line, from y + 1 down to y_end.
  for (std::int64_t i = i0; i <= i1; ++i)
    draw_line(int(std::int64_t(x) + 1 + i), y + 1, int(std::int64_t(x) + 1 + i), int(y_end), c);
}

void erase_move_trail(std::string_view name, int x, int y, int dx, int dy) {
  if (select_picture(name) == 0) return;
  const PictureRegion r = current_region();
  const std::int64_t w = std::int64_t(r.x2) - r.x1 + 1, h = std::int64_t(r.y2) - r.y1 + 1;
  // The old box spans columns x + 1 .. x + w and rows top .. bottom; the new box is the same size
  // moved by (dx, dy).
  const std::int64_t top = std::int64_t(y) + 1, bottom = std::int64_t(y) + h;  // inclusive rows
  const std::int64_t new_left = std::int64_t(x) + dx + 1, new_right = std::int64_t(x) + dx + w;
  const std::int64_t new_top = std::int64_t(y) + dy + 1, new_bottom = std::int64_t(y) + dy + h;
  const std::int64_t ww = window_width(), wh = window_height();
  const std::int64_t c0 = std::max<std::int64_t>(std::int64_t(x) + 1, -1), c1 = std::min<std::int64_t>(std::int64_t(x) + w, ww + 1);
  // Draws black down column cx between rows from and to, clipped to -1 .. window height + 1.
  auto column = [&](std::int64_t cx, std::int64_t from, std::int64_t to) {
    from = std::max<std::int64_t>(from, -1);
    to = std::min<std::int64_t>(to, wh + 1);
    if (from <= to) draw_line(int(cx), int(from), int(cx), int(to + 1), make_colour(0, 0, 0));
  };
  for (std::int64_t cx = c0; cx <= c1; ++cx) {
    // A column outside the new box is erased whole, and so is every column when the boxes share no
    // rows. Otherwise only the rows above new_top and below new_bottom are erased. For w = h = 10
    // at (0, 0) moved by (3, 0), columns 1 .. 3 are erased and columns 4 .. 10 are left.
    if (cx < new_left || cx > new_right || new_bottom < top || new_top > bottom) {
      column(cx, top, bottom);
    } else {
      if (top < new_top) column(cx, top, std::min(bottom, new_top - 1));
      if (bottom > new_bottom) column(cx, std::max(top, new_bottom + 1), bottom);
    }
  }
}

void move_picture(std::string_view name, int x, int y, int new_x, int new_y) {
  erase_move_trail(name, x, y, new_x - x, new_y - y);
  blit_picture(name, new_x, new_y);
}

void tile_picture(std::string_view name) {
  if (select_picture(name) == 0) return;
  tile_window([](std::int64_t tx, std::int64_t ty) { plot_on_window(tx + 1, ty + 1); });
}

void tile_picture_buffered(std::string_view name) {
  if (select_picture(name) == 0) return;
  begin_screen_buffer();
  // Selected again after the buffer is begun, right before the tiles read current_region.
  select_picture(name);
  tile_window([](std::int64_t tx, std::int64_t ty) {
    // Tiles go into whichever buffer is active, without the transparency or window test. If begin
    // found no window, nothing is drawn. The tiles leave the buffer's rectangle empty, so
    // end_screen_buffer copies the whole window.
    if (g_buffer.active) plot_region(g_buffer.bitmap, tx + 1, ty + 1, false, false);
  });
  end_screen_buffer();
}

void begin_screen_buffer() {
  if (g_buffer.active) return;
  DC* window = window_dc();
  if (!window || !window->surface) return;
  // The bitmap has the screen's size, at least 1 x 1, and starts as a copy of the window.
  g_buffer.bitmap = Surface(std::max(1, system_screen_width()), std::max(1, system_screen_height()));
  g_buffer.dc = DC();
  g_buffer.dc.surface = &g_buffer.bitmap;
  bit_blt(g_buffer.dc, 0, 0, window_width(), window_height(), *window, 0, 0, Rop::Copy);
  // The rectangle starts empty, left past right and top past bottom, so an end with nothing drawn
  // copies the whole window back.
  g_buffer.left = window_width();
  g_buffer.top = window_height();
  g_buffer.right = 0;
  g_buffer.bottom = 0;
  g_buffer.active = true;
}

DC* screen_buffer_dc() { return g_buffer.active ? &g_buffer.dc : nullptr; }

void draw_picture_to_buffer(std::string_view name, int x, int y) {
  if (select_picture(name) == 0 || !g_buffer.active) return;
  const PictureRegion r = current_region();
  const std::int64_t w = std::int64_t(r.x2) - r.x1 + 1, h = std::int64_t(r.y2) - r.y1 + 1;
  // Edges are held within plus or minus 2,000,000,000 so they fit in int.
  auto clamp = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, -2000000000, 2000000000)); };
  g_buffer.left = std::min(g_buffer.left, clamp(std::int64_t(x) + 1));
  g_buffer.top = std::min(g_buffer.top, clamp(std::int64_t(y) + 1));
  g_buffer.right = std::max(g_buffer.right, clamp(std::int64_t(x) + 1 + w));
  g_buffer.bottom = std::max(g_buffer.bottom, clamp(std::int64_t(y) + 1 + h));
  // Transparent pixels are skipped; only the buffer bitmap's edges clip.
  plot_region(g_buffer.bitmap, std::int64_t(x) + 1, std::int64_t(y) + 1, true, false);
}

void end_screen_buffer() {
  if (!g_buffer.active) return;
  // Without a window the buffer is dropped without a copy.
  if (DC* window = window_dc(); window && window->surface) {
    if (g_buffer.right > g_buffer.left && g_buffer.bottom > g_buffer.top)
      bit_blt(*window, g_buffer.left, g_buffer.top, g_buffer.right - g_buffer.left,
                    g_buffer.bottom - g_buffer.top, g_buffer.dc, g_buffer.left, g_buffer.top, Rop::Copy);
    else
      bit_blt(*window, 0, 0, window_width(), window_height(), g_buffer.dc, 0, 0, Rop::Copy);
  }
  // After the first test the buffer is always freed and made inactive, so the next begin makes a
  // fresh one.
  g_buffer.active = false;
  g_buffer.bitmap = Surface();
  g_buffer.dc = DC();
}
