#include "gui/frame.h"

#include <algorithm>
#include <optional>

#include "gui/start.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"
#include "pictures/picture_table.h"
#include "platform/kavrounit.h"

namespace {

WindowPieceSizes cache;
TitlePieceSizes title_sizes;
Region region_given;
int regions_given = 0;

std::int32_t size_x(std::string_view p) { return picture_attribute(p, "SIZEX"); }
std::int32_t size_y(std::string_view p) { return picture_attribute(p, "SIZEY"); }

struct PieceSet {
  const char* corner;       // upper-left corner
  const char* top;          // top edge tile
  const char* transection;  // where the top edge meets the control zone
  const char* left;         // left edge tile
  const char* lower_left;   // lower-left corner
};
const PieceSet kActive{"upleft", "upmiddle", "uptransection", "middleleft", "downleft"};
const PieceSet kInactive{"up2left", "up2middle", "up2transection", "middle2left", "down2left"};

// How one piece is put on the window: by name with its transparent pixels
// skipped, or by slot index copied whole.
struct Piece {
  std::string_view name;
  int index = 0;
  bool whole = false;
  void draw(std::int64_t x, std::int64_t y) const {
    if (x < -0x40000000 || x > 0x40000000 || y < -0x40000000 || y > 0x40000000) return;
    if (whole)
      draw_picture_by_index(index, int(x), int(y));
    else
      draw_picture(name, int(x), int(y));
  }
};

Piece piece(std::string_view name, bool whole) { return Piece{name, whole ? locate_picture(name) : 0, whole}; }

// Tiles from `from` while the position stays below `end`, stepping by
// `step`. A step of 0 or less draws one tile and ends; tiles that would lie
// wholly outside 0 .. limit are not drawn, so huge frames cost no more than
// the window.
template <typename Draw>
void tile_up(std::int64_t from, std::int64_t end, std::int64_t step, std::int64_t limit, Draw&& draw) {
  if (from >= end) return;
  if (step <= 0) {
    draw(from);
    return;
  }
  if (from + step + 1 < 0) from += ((-(step + 1) - from) / step) * step;
  end = std::min(end, limit + 1);
  for (std::int64_t p = from; p < end; p += step) draw(p);
}

template <typename Draw>
void tile_down(std::int64_t from, std::int64_t limit_low, std::int64_t step, std::int64_t limit, Draw&& draw) {
  if (from <= limit_low) return;
  if (step <= 0) {
    draw(from);
    return;
  }
  if (from > limit + 1) from -= ((from - limit - 1) / step) * step;
  for (std::int64_t p = from; p > limit_low && p + step + 1 >= 0; p -= step) draw(p);
}

struct FrameStyle {
  bool edges_whole = true;        // edge and zone tiles copied whole
  bool fixed_background = false;  // (208, 219, 241) instead of colour 1
  bool title_colour = true;       // colour 4, else the current text colour
  bool abbreviate = true;
  bool second_fill = false;       // a second fill below the title bar
  bool centre_controls = false;   // controls centred in the height of upmiddle2
};

int clamp32(std::int64_t v) {
  return int(std::clamp<std::int64_t>(v, -0x7FFFFFFF, 0x7FFFFFFF));
}

void paint_frame(const std::string& title, int active, int x0, int y0, int w0, int h0, const FrameStyle& st) {
  const PieceSet& set = active == 1 ? kActive : kInactive;
  const std::int64_t x = x0, y = y0, w = w0, h = h0;
  const std::int64_t ww = window_width(), wh = window_height();

  // 1. The set's own sizes.
  cache.corner_w = size_x(set.corner);
  cache.corner_h = size_y(set.corner);
  cache.top_w = size_x(set.top);
  cache.top_h = size_y(set.top);
  cache.transection_w = size_x(set.transection);
  cache.middleleft_w = size_x(set.left);
  cache.middleleft_h = size_y(set.left);
  const std::int64_t WUL = cache.corner_w, HUL = cache.corner_h, WT = cache.top_w, HT = cache.top_h;
  const std::int64_t WTR = cache.transection_w, WL = cache.middleleft_w, HL = cache.middleleft_h;
  const std::int64_t HDL = size_y(set.lower_left);
  set_line_style(1, 1, 1);
  const Colour background = st.fixed_background ? make_colour(208, 219, 241) : gui_colour(1);

  // 2. Background.
  fill_rectangle(clamp32(x + WL), clamp32(y + HT), clamp32(x + w - cache.middleright_w + 1),
                 clamp32(y + h - cache.downmiddle_h), background, background);

  // 3, 4. Left corners and edge.
  draw_picture(set.corner, x0, y0);
  draw_picture(set.lower_left, x0, clamp32(y + h - HDL));
  const Piece left = piece(set.left, st.edges_whole);
  tile_up(y + HUL, y + h - HDL, HL, wh, [&](std::int64_t yy) { left.draw(x, yy); });

  // 5, 6. Right corners and edge.
  draw_picture("upright", clamp32(x + w - cache.upright_w), y0);
  draw_picture("downright", clamp32(x + w - cache.downright_w), clamp32(y + h - cache.downright_h));
  const Piece right = piece("middleright", st.edges_whole);
  tile_up(y + cache.upright_h, y + h - cache.downright_h, cache.middleright_h, wh,
          [&](std::int64_t yy) { right.draw(x + w - cache.upright_w, yy); });

  // 7. Bottom edge.
  const Piece bottom = piece("downmiddle", st.edges_whole);
  tile_up(x + cache.downleft_w, x + w - cache.downright_w, cache.downmiddle_w, ww,
          [&](std::int64_t xx) { bottom.draw(xx, y + h - cache.downmiddle_h); });

  // 8. Control zone, tiled from the right towards the left.
  const std::int64_t zx = x + w - cache.upright_w - cache.upmiddle2_w;
  const std::int64_t limit = zx - cache.exit_w - 2 - cache.maximize_w - 2 - cache.minimize_w - 2 - cache.upmiddle2_w;
  draw_picture(set.transection, clamp32(limit - WTR + 4), y0);
  const Piece zone = piece("upmiddle2", st.edges_whole);
  tile_down(zx, limit, cache.upmiddle2_w, ww, [&](std::int64_t xx) { zone.draw(xx, y); });

  // 9. Top edge.
  const std::int64_t end = limit - WTR + 4;
  const Piece top = piece(set.top, false);
  tile_up(x + WUL, end, WT, ww, [&](std::int64_t xx) { top.draw(xx, y); });

  // 10. Title.
  const Colour old_text = text_colour();
  const std::int64_t tx = x + WUL + 6;
  const std::int64_t ty = y - 4 + (HT - text_width("A")) / 2;
  if (st.title_colour) set_text_colour(gui_colour(4));
  const std::string shown = st.abbreviate ? gui_abbreviate_text(title, clamp32(end - tx - 4)) : title;
  draw_text_at(clamp32(tx), clamp32(ty), shown);
  set_text_colour(old_text);

  // 11. A line in the background colour just under the title bar.
  draw_line(clamp32(x + WL + 2), clamp32(y + HT + 1), clamp32(x + w - cache.middleright_w - 1), clamp32(y + HT + 1),
            background);
  if (st.second_fill)
    fill_rectangle(clamp32(x + WL + 2), clamp32(y + HT + 2), clamp32(x + w - cache.middleright_w - 1),
                   clamp32(y + HT + 4), background, background);

  // 12. Controls.
  const std::int64_t bx = x + w - cache.exit_w - 2 - cache.maximize_w - 2 - cache.minimize_w - 2 - cache.upmiddle2_w;
  std::int64_t by = y + 2;
  if (st.centre_controls) by = y + (size_y("upmiddle2") - cache.exit_h) / 2;
  draw_picture("btnminimize", clamp32(bx + 2), clamp32(by));
  draw_picture("btnmaximize", clamp32(bx + 4 + cache.minimize_w), clamp32(by));
  draw_picture("btnexit", clamp32(bx + 6 + cache.minimize_w + cache.maximize_w), clamp32(by));
}

// The count of transparent pixels at the start of a picture's first row
// (along = true) or first column, at most `most`.
int leading_transparent(std::string_view name, bool along, std::int32_t most) {
  if (select_picture(name) == 0) return 0;
  const std::int64_t x1 = picture_attribute(name, "X"), y1 = picture_attribute(name, "Y");
  const Colour t = get_transparent_colour();
  int n = 0;
  for (std::int32_t i = 0; i < most; ++i) {
    Colour c = along ? picture_cell(x1 + 1 + i, y1 + 1) : picture_cell(x1 + 1, y1 + 1 + i);
    if (c != t) break;
    ++n;
  }
  return n;
}

void add_part(Region& r, const std::optional<Region>& part) {
  if (!part) return;
  for (const Rect& rc : part->rects) r.add(rc);
}

void add_rect(Region& r, std::int64_t l, std::int64_t t, std::int64_t rt, std::int64_t b) {
  Rect rc{clamp32(l), clamp32(t), clamp32(rt), clamp32(b)};
  if (!rc.empty()) r.add(rc);
}

}  // namespace

void cache_window_piece_sizes() {
  cache.minimize_w = size_x("btnminimize");
  cache.minimize_h = size_y("btnminimize");
  cache.maximize_w = size_x("btnmaximize");
  cache.maximize_h = size_y("btnmaximize");
  cache.exit_w = size_x("btnexit");
  cache.exit_h = size_y("btnexit");
  cache.upright_w = size_x("upright");
  cache.upright_h = size_y("upright");
  cache.downright_w = size_x("downright");
  cache.downright_h = size_y("downright");
  cache.middleright_w = size_x("middleright");
  cache.middleright_h = size_y("middleright");
  cache.middleleft_w = size_x("middleleft");
  cache.middleleft_h = size_y("middleleft");
  cache.downleft_w = size_x("downleft");
  cache.downleft_h = size_y("downleft");
  cache.downmiddle_w = size_x("downmiddle");
  cache.downmiddle_h = size_y("downmiddle");
  cache.upmiddle2_w = size_x("upmiddle2");
}

const WindowPieceSizes& window_piece_sizes() { return cache; }
void set_title_piece_sizes(const TitlePieceSizes& t) { title_sizes = t; }
const TitlePieceSizes& title_piece_sizes() { return title_sizes; }

void draw_window(const std::string& title, int active, int x, int y, int w, int h) {
  paint_frame(title, active, x, y, w, h, FrameStyle{});
}

void draw_window_frame_v1(const std::string& title, int active, int x, int y, int w, int h) {
  cache_window_piece_sizes();
  FrameStyle st;
  st.edges_whole = false;
  st.fixed_background = true;
  st.title_colour = false;
  paint_frame(title, active, x, y, w, h, st);
}

void draw_window_frame_v2(const std::string& title, int active, int x, int y, int w, int h) {
  FrameStyle st;
  st.abbreviate = false;
  st.second_fill = true;
  paint_frame(title, active, x, y, w, h, st);
}

void draw_window_frame_v3(const std::string& title, int active, int x, int y, int w, int h) {
  FrameStyle st;
  st.second_fill = true;
  st.centre_controls = true;
  paint_frame(title, active, x, y, w, h, st);
}

std::string gui_abbreviate_text(const std::string& text, int width) {
  const int tw = text_width(text);
  if (tw <= width) return text;
  const int a = text_width("A");
  if (a <= 0) return "..";
  const std::int64_t n = (std::int64_t(tw) - width) / a;
  std::int64_t k = std::int64_t(text.size()) - n - 2;
  if (k <= 1) return "..";
  // The cut above counts every character as wide as "A"; where narrower
  // ones went, the rest is still too wide, and characters go one at a time
  // until it fits. Widths are the sums of the characters' advances, so the
  // prefix's width goes down by the width of the character that goes.
  const int dots = text_width("..");
  std::int64_t prefix = text_width(std::string_view(text).substr(0, size_t(k)));
  while (prefix + dots > width) {
    if (--k <= 1) return "..";
    prefix -= text_width(std::string_view(text).substr(size_t(k), 1));
  }
  return text.substr(0, size_t(k)) + "..";
}

void set_window_region() {
  if (window_handle() == 0) return;
  const std::int64_t ww = window_width(), wh = window_height();
  const std::int64_t lx = leading_transparent("middleleft", true, size_x("middleleft"));
  Region r;
  add_rect(r, lx + 1, size_y("upleft"), ww, wh - size_y("downleft"));
  add_part(r, region_from_opaque_pixels("upleft", 1, 1));
  add_part(r, region_from_opaque_pixels("downleft", 1, clamp32(wh - size_y("downleft") - 1)));
  const std::int64_t ty = leading_transparent("upmiddle", false, size_y("upmiddle"));
  add_rect(r, size_x("upleft"), ty + 2, ww - size_x("upright"), size_y("upmiddle"));
  add_part(r, region_from_opaque_pixels("upright", clamp32(ww - size_x("upright")), 1));
  add_rect(r, size_x("downleft"), wh - size_y("downmiddle"), ww - size_x("downright"), wh);
  if (size_y("downmiddle") < size_y("downleft"))
    add_rect(r, size_x("middleleft"), wh - size_y("downleft"), ww, wh - size_y("middleleft"));
  // An outline with nothing in it would hide the window: keep the rectangle.
  if (r.empty()) return;
  region_given = r;
  ++regions_given;
  set_window_shape_region(&r);
}

int window_region_count() { return regions_given; }
const Region* last_window_region() { return regions_given ? &region_given : nullptr; }

void frame_module_reset() {
  cache = WindowPieceSizes();
  title_sizes = TitlePieceSizes();
  region_given = Region();
  regions_given = 0;
}
