// RuxFiles: picture loading and import.
#include "pictures/picture_loading.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pictures/bmp_reader.h"
#include "pictures/ico_reader.h"
#include "pictures/picture_queries.h"
#include "pictures/rux_reader.h"
#include "platform/kavrounit.h"

namespace {

// Owned here from put_bitmap_on_clipboard until the next call replaces it. import_from_clipboard
// reads it without taking it, so the same bitmap can be imported again.
PictureBitmap g_clipboard_bitmap;

using Getter = Colour (*)(int, int);

// The loop range [lo, hi] of offsets k = 1 .. n whose cell base + k lies in
// 1 .. limit.
void clip_range(std::int64_t base, std::int64_t n, std::int64_t limit, std::int64_t& lo, std::int64_t& hi) {
  // For base = -2, n = 5 and limit 100, lo = 3 and hi = 5, which are the offsets of cells 1 .. 3.
  // hi below lo means nothing fits.
  lo = std::max<std::int64_t>(1, 1 - base);
  hi = std::min<std::int64_t>(n, limit - base);
}

// Reader pixel (i, j), counted from 1, goes to cell (load_x + i, load_y + j); only cells inside
// the memory are written.
void copy_reader_pixels(int w, int h, Getter pixel) {
  const std::int64_t ox = load_position_x(), oy = load_position_y();
  std::int64_t i0, i1, j0, j1;
  clip_range(ox, w, PICTURE_MEMORY_WIDTH, i0, i1);
  clip_range(oy, h, PICTURE_MEMORY_HEIGHT, j0, j1);
  for (std::int64_t j = j0; j <= j1; ++j)
    for (std::int64_t i = i0; i <= i1; ++i) set_picture_cell(ox + i, oy + j, pixel(int(i), int(j)));
}

void register_at_load_position(std::string_view name, std::int64_t w, std::int64_t h) {
  RUX_INFO info;
  info.name = std::string(name);
  info.left = load_position_x();
  info.top = load_position_y();
  // The edges are the load position and that position plus the size, each passed through
  // clamp_edge.
  info.right = clamp_edge(std::int64_t(info.left) + w);
  info.bottom = clamp_edge(std::int64_t(info.top) + h);
  register_picture(info);
}

void load_with_ico_reader(std::string_view name, std::string_view extension) {
  // The path is the name plus the extension, and the entry is registered under the bare name.
  // Nothing is copied or registered unless the reader answers true.
  if (!load_ico_file(std::string(name) + std::string(extension))) return;
  const int w = get_ico_width(), h = get_ico_height();
  copy_reader_pixels(w, h, get_ico_pixel);
  register_at_load_position(name, w, h);
}

void load_with_bmp_reader(std::string_view name, std::string_view extension) {
  if (!load_bmp_file(std::string(name) + std::string(extension))) return;
  const int w = get_bmp_width(), h = get_bmp_height();
  copy_reader_pixels(w, h, get_bmp_pixel);
  register_at_load_position(name, w, h);
}

// The warning and clipping of a bitmap that does not fit from the load
// position.
void fit_to_memory(int& w, int& h) {
  const std::int64_t lx = load_position_x(), ly = load_position_y();
  // Warns once and trims each dimension that overflows to the room left from the load position,
  // never below 0. For example, lx = 900, a width of 200 and a memory 1024 wide give w = 124.
  if (lx + w > PICTURE_MEMORY_WIDTH || ly + h > PICTURE_MEMORY_HEIGHT) {
    message_box("RuxFiles",
                "A picture that is being load on RuxFiles subsystem (" + int_to_text(w) + "," + int_to_text(h) +
                    ") is larger than current setting for memory size .. Going for partial load..",
                "OK", "!", "");
    if (lx + w > PICTURE_MEMORY_WIDTH) w = int(std::max<std::int64_t>(0, PICTURE_MEMORY_WIDTH - lx));
    if (ly + h > PICTURE_MEMORY_HEIGHT) h = int(std::max<std::int64_t>(0, PICTURE_MEMORY_HEIGHT - ly));
  }
}

// Cells (load_x + 1 + i, load_y + 1 + j) := the surface's pixel (i, j), for
// i < w, j < h, clipped to the memory and to the surface.
void copy_surface(const Surface& s, int w, int h) {
  const std::int64_t ox = load_position_x(), oy = load_position_y();
  std::int64_t i0, i1, j0, j1;
  clip_range(ox, std::min(w, s.width), PICTURE_MEMORY_WIDTH, i0, i1);
  clip_range(oy, std::min(h, s.height), PICTURE_MEMORY_HEIGHT, j0, j1);
  // Writes the cell array directly, column by column: cell (cx, cy) sits at (cx - 1) *
  // PICTURE_MEMORY_HEIGHT + cy - 1. The ranges also stop at the surface's own size, whose pixel (i
  // - 1, j - 1) is read by rows.
  Colour* cells = picture_memory_cells();
  for (std::int64_t i = i0; i <= i1; ++i) {
    const std::int64_t column = (ox + i - 1) * PICTURE_MEMORY_HEIGHT;
    for (std::int64_t j = j0; j <= j1; ++j)
      cells[column + oy + j - 1] = s.pixels[size_t(j - 1) * s.width + size_t(i - 1)];
  }
}

}  // namespace

void load_picture(std::string_view file_name) {
  // The extension is what follows the last dot, so "a.b.bmp" gives base "a.b" and extension "bmp".
  // With no dot the whole name is the extension and the base is empty.
  const size_t dot = file_name.rfind('.');
  std::string ext, base;
  if (dot == std::string_view::npos) {
    ext = std::string(file_name);
  } else {
    ext = std::string(file_name.substr(dot + 1));
    base = std::string(file_name.substr(0, dot));
  }
  // The extension is compared in upper case, so "bmp" and "BMP" go the same way; the RLE path
  // keeps the extension's own case in the path.
  const std::string kind = ascii_upper(ext);
  if (kind == "RUX") {
    load_rux_picture(base);
  } else if (kind == "BMP") {
    load_bmp_picture(base);
  } else if (kind == "RLE") {
    // A run-length bitmap: the file as named, through the BMP reader.
    load_with_bmp_reader(base, "." + ext);
  } else if (kind == "ICO") {
    load_ico_picture(base);
  } else if (kind == "CUR") {
    load_cur_picture(base);
  } else if (kind == "JPG" || kind == "JPEG") {
    // The JPEG path gets the full file name and strips the extension itself.
    load_jpeg_picture(file_name);
  } else {
    message_box("Error", " Cannot open files of filetype \"" + ext + "\"", "OK", "!", "APPLICATION");
  }
}

void load_rux_picture(std::string_view name) {
  if (!load_rux_file(name)) return;
  const std::int64_t s1 = get_picture_setting(1), s2 = get_picture_setting(2);
  const std::int64_t s6 = get_picture_setting(6), s7 = get_picture_setting(7);
  RUX_INFO info;
  info.name = std::string(name);
  // The edges are the load position moved by settings 6 and 7, plus settings 1 and 2 for right and
  // bottom, all read after load_rux_file and each clamped. The entry goes in through
  // insert_picture.
  info.left = clamp_edge(load_position_x() + s6);
  info.top = clamp_edge(load_position_y() + s7);
  info.right = clamp_edge(load_position_x() + s6 + s1);
  info.bottom = clamp_edge(load_position_y() + s7 + s2);
  insert_picture(info);
}

void load_bmp_picture(std::string_view name) { load_with_bmp_reader(name, ".bmp"); }
void load_ico_picture(std::string_view name) { load_with_ico_reader(name, ".ico"); }
void load_cur_picture(std::string_view name) { load_with_ico_reader(name, ".cur"); }

void load_jpeg_picture(std::string_view file_name) {
  const std::string base = strip_extension(file_name);
  read_jpeg_size(file_name);
  PictureBitmap bitmap = load_jpeg_bitmap(file_name);
  if (!bitmap) return;
  // The entry gets the size that import_bitmap_handle reports after trimming, under the name
  // without its extension.
  const ImportSize copied = import_bitmap_handle(std::move(bitmap));
  register_at_load_position(base, copied.width, copied.height);
}

// The two trailing ints are not used. A null or empty bitmap writes nothing and returns a default
// ImportSize; otherwise the answer is the size left after fit_to_memory.
ImportSize import_bitmap_handle(PictureBitmap bitmap, int, int) {
  ImportSize r;
  if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) return r;
  int w = bitmap->width, h = bitmap->height;
  fit_to_memory(w, h);
  copy_surface(*bitmap, w, h);
  r.width = w;
  r.height = h;
  return r;
}

void put_bitmap_on_clipboard(PictureBitmap bitmap) { g_clipboard_bitmap = std::move(bitmap); }

void import_from_clipboard(std::string_view name) {
  if (!g_clipboard_bitmap || g_clipboard_bitmap->width <= 0 || g_clipboard_bitmap->height <= 0) return;
  const Surface& s = *g_clipboard_bitmap;
  int w = s.width, h = s.height;
  // The size shown is the one before trimming; the copy, the window and the entry use the trimmed
  // size.
  print_centered("Found size " + int_to_text(w) + "," + int_to_text(h));
  fit_to_memory(w, h);
  copy_surface(s, w, h);
  if (DC* dc = window_dc(); dc && dc->surface) {
    // The same pixels are also painted on the window from (1, 1) through put_pixel.
    for (int i = 0; i < w; ++i)
      for (int j = 0; j < h; ++j) put_pixel(1 + i, 1 + j, s.pixels[size_t(j) * s.width + i]);
  }
  register_at_load_position(name, w, h);
}

void import_from_dc(const DC* dc, int w, int h) {
  if (!dc || !dc->surface) return;
  const std::int64_t ox = load_position_x(), oy = load_position_y();
  // Beyond both the memory and the window nothing is written.
  const std::int64_t wmax = std::min<std::int64_t>(w, std::max<std::int64_t>(PICTURE_MEMORY_WIDTH - ox, window_width()));
  const std::int64_t hmax = std::min<std::int64_t>(h, std::max<std::int64_t>(PICTURE_MEMORY_HEIGHT - oy, window_height()));
  for (std::int64_t i = 1; i <= wmax; ++i)
    for (std::int64_t j = 1; j <= hmax; ++j) {
      // Each pixel read from the DC's surface goes both to window (i, j) and to cell (ox + i, oy +
      // j).
      const Colour c = get_pixel(*dc->surface, int(i), int(j));
      put_pixel(int(i), int(j), c);
      set_picture_cell(ox + i, oy + j, c);
    }
}

void duplicate_picture(std::string_view source, std::string_view new_name, int dx, int dy) {
  if (select_picture(source) == 0) return;
  const PictureRegion r = current_region();
  const std::int64_t w = std::int64_t(r.x2) - r.x1 + 1, h = std::int64_t(r.y2) - r.y1 + 1;
  // Offsets whose destination cell lies in the memory; writes elsewhere
  // would be dropped, so the copy is the same.
  const std::int64_t i0 = std::max<std::int64_t>(0, -std::int64_t(dx));
  const std::int64_t i1 = std::min<std::int64_t>(w - 1, std::int64_t(PICTURE_MEMORY_WIDTH) - dx - 1);
  const std::int64_t j0 = std::max<std::int64_t>(0, -std::int64_t(dy));
  const std::int64_t j1 = std::min<std::int64_t>(h - 1, std::int64_t(PICTURE_MEMORY_HEIGHT) - dy - 1);
  // Source pixel (i, j) at cell (x1 + 1 + i, y1 + 1 + j) goes to cell (dx + 1 + i, dy + 1 + j),
  // and the new entry's left and top are dx and dy.
  for (std::int64_t i = i0; i <= i1; ++i)
    for (std::int64_t j = j0; j <= j1; ++j)
      set_picture_cell(std::int64_t(dx) + 1 + i, std::int64_t(dy) + 1 + j,
                       picture_cell(std::int64_t(r.x1) + 1 + i, std::int64_t(r.y1) + 1 + j));
  RUX_INFO info;
  info.name = std::string(new_name);
  info.left = dx;
  info.top = dy;
  info.right = clamp_edge(dx + w);
  info.bottom = clamp_edge(dy + h);
  register_picture(info);
}

std::optional<Region> region_from_opaque_pixels(std::string_view name, int x, int y) {
  if (select_picture(name) == 0) return std::nullopt;
  const PictureRegion r = current_region();
  // The picture's part inside picture_memory: pixel (i, j) is cell
  // (x1 + 1 + i, y1 + 1 + j).
  const std::int64_t i_first = std::max<std::int64_t>(0, -std::int64_t(r.x1));
  const std::int64_t j_first = std::max<std::int64_t>(0, -std::int64_t(r.y1));
  const std::int64_t W = std::min<std::int64_t>(std::int64_t(r.x2) - r.x1 + 1, PICTURE_MEMORY_WIDTH - std::int64_t(r.x1));
  const std::int64_t H = std::min<std::int64_t>(std::int64_t(r.y2) - r.y1 + 1, PICTURE_MEMORY_HEIGHT - std::int64_t(r.y1));
  if (W <= i_first || H <= j_first) return std::nullopt;
  const Colour transparent = get_transparent_colour();
  const std::int64_t cols = W - i_first, rows = H - j_first;
  // Each visible pixel has one flag, set once it belongs to a rectangle, so no pixel is taken
  // twice.
  std::vector<std::uint8_t> visited(size_t(cols * rows), 0);
  auto mark = [&](std::int64_t i, std::int64_t j) -> std::uint8_t& {
    return visited[size_t((j - j_first) * cols + (i - i_first))];
  };
  auto opaque = [&](std::int64_t i, std::int64_t j) {
    // The stored cell is compared with the transparent colour as returned, all 32 bits.
    return picture_cell(r.x1 + 1 + i, r.y1 + 1 + j) != transparent;
  };
  Region region;
  for (std::int64_t j = j_first; j < H; ++j) {
    for (std::int64_t i = i_first; i < W; ++i) {
      // Each unvisited opaque pixel starts a run that grows right over opaque unvisited pixels; e
      // ends one past it.
      if (!opaque(i, j) || mark(i, j)) continue;
      std::int64_t e = i;
      while (e < W && opaque(e, j) && !mark(e, j)) mark(e++, j) = 1;
      std::int64_t last = j;
      // Only a run that reaches the right edge W is grown downward, one row at a time, while every
      // pixel from i to W - 1 in the next row is opaque and unvisited. A fully opaque picture
      // gives a single rectangle.
      if (e == W) {
        for (std::int64_t k = j + 1; k < H; ++k) {
          bool joins = true;
          for (std::int64_t c = i; c < W && joins; ++c) joins = opaque(c, k) && !mark(c, k);
          if (!joins) break;
          for (std::int64_t c = i; c < W; ++c) mark(c, k) = 1;
          last = k;
        }
      }
      // The rectangles are disjoint by construction (each pixel is taken
      // once), so they join the region as they are.
      region.rects.push_back(Rect{int(x + i), int(y + j), int(x + e), int(y + last + 1)});
      // The scan resumes at e, the pixel after the run.
      i = e - 1;
    }
  }
  // nullopt when the picture has no opaque pixel.
  if (region.rects.empty()) return std::nullopt;
  return region;
}

void draw_jpeg_at(std::string_view file_name, int x, int y) {
  // The size is read first because draw_jpeg_file copies the size read_jpeg_size left.
  read_jpeg_size(file_name);
  draw_jpeg_file(file_name, x, y);
}

void draw_jpeg_centered(std::string_view file_name) {
  read_jpeg_size(file_name);
  // An 800-wide window and a 300-wide picture give x = 250.
  const int x = (window_width() - get_jpeg_width()) / 2;
  const int y = (window_height() - get_jpeg_height()) / 2;
  draw_jpeg_at(file_name, x, y);
}

void draw_jpeg_tiled(std::string_view file_name) {
  read_jpeg_size(file_name);
  const std::int64_t w = get_jpeg_width(), h = get_jpeg_height();
  // A picture of no size shows nothing; the file is decoded once for all
  // its tiles.
  if (w <= 0 || h <= 0) return;
  DC* window = window_dc();
  if (!window || !window->surface) return;
  PictureBitmap bitmap = load_jpeg_bitmap(file_name);
  if (!bitmap) return;
  DC memory;
  memory.surface = bitmap.get();
  const std::int64_t ww = window_width(), wh = window_height();
  std::int64_t j = 0;
  // Tiles start at (0, 0) and step by the picture's size. Each row gets at least one tile, and
  // another while the next would start inside the window: w = 300 in an 800-wide window puts tiles
  // at 0, 300 and 600.
  do {
    std::int64_t i = 0;
    for (;;) {
      bit_blt(*window, int(w * i), int(h * j), int(w), int(h), memory, 0, 0, Rop::Copy);
      if (!(w * (i + 1) < ww)) break;
      ++i;
    }
    ++j;
  } while (h * j < wh);
}

std::string strip_extension(std::string_view file_name) {
  const size_t dot = file_name.rfind('.');
  // "a.b.jpg" gives "a.b"; a name without a dot comes back whole.
  return std::string(dot == std::string_view::npos ? file_name : file_name.substr(0, dot));
}

Colour read_picture_memory(int x, int y) { return get_picture_memory_pixel(x, y); }
