// RuxFiles: picture transforms and effects.
#include "pictures/transforms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "pictures/picture_drawing.h"
#include "platform/kavrounit.h"
#include "platform/msgbox.h"

namespace {

constexpr std::int64_t kMemW = PICTURE_MEMORY_WIDTH, kMemH = PICTURE_MEMORY_HEIGHT;
constexpr unsigned kBoxOkInformation = 0x40;  // OK button, information icon

// The selected picture: pixel (i, j) is cell (x1 + 1 + i, y1 + 1 + j).
struct Pic {
  // x1 and y1 are the cells just before the picture's first column and row, and w and h are its
  // size in pixels, so pixel 0 lies at cell x1 + 1.
  std::int64_t x1 = 0, y1 = 0, w = 0, h = 0;
};

// A range of pixel indices, lo .. hi inclusive; empty when lo > hi.
struct Range {
  // The default lo 0 and hi -1 make a new Range empty, with size 0.
  std::int64_t lo = 0, hi = -1;
  bool empty() const { return lo > hi; }
  std::int64_t size() const { return empty() ? 0 : hi - lo + 1; }
};

// The width and height are worked out in 64 bits, so a region spanning nearly the whole int range
// cannot overflow. The picture's pixel 0 still maps to cell x1 + 1.
Pic selected() {
  const PictureRegion r = current_region();
  return Pic{r.x1, r.y1, std::int64_t(r.x2) - r.x1 + 1, std::int64_t(r.y2) - r.y1 + 1};
}

// Indices 0 .. n - 1 whose cell base + 1 + k lies in 1 .. limit.
Range inside(std::int64_t base, std::int64_t n, std::int64_t limit) {
  // Example: base -3, n 10, limit 5 gives lo 3 (cell -3 + 1 + 3 = 1) and hi min(9, 7) = 7 (cell
  // 5). A picture wholly outside the memory gives lo > hi, an empty range.
  return Range{std::max<std::int64_t>(0, -base), std::min<std::int64_t>(n - 1, limit - base - 1)};
}
Range columns_inside(const Pic& p) { return inside(p.x1, p.w, kMemW); }
Range rows_inside(const Pic& p) { return inside(p.y1, p.h, kMemH); }

// Column x of the memory (x within 1 .. 2348); element k is row k + 1.
Colour* column(std::int64_t x) { return picture_memory_cells() + (x - 1) * kMemH; }

int red(Colour c) { return int(c & 0xFF); }
int green(Colour c) { return int((c >> 8) & 0xFF); }
int blue(Colour c) { return int((c >> 16) & 0xFF); }

// Calls f(cell) for every cell of the picture inside the memory, columns
// outer.
template <typename F>
void for_each_cell(const Pic& p, F f) {
  const Range cols = columns_inside(p), rows = rows_inside(p);
  // A picture wholly outside the memory in either direction is left untouched.
  if (cols.empty() || rows.empty()) return;
  for (std::int64_t i = cols.lo; i <= cols.hi; ++i) {
    Colour* col = column(p.x1 + 1 + i);
    // Element k of a column is row k + 1, so col[p.y1 + j] is cell p.y1 + 1 + j, pixel j.
    for (std::int64_t j = rows.lo; j <= rows.hi; ++j) f(col[p.y1 + j]);
  }
}

// One generator is shared by random_unit and drop_picture_pixels. It keeps its default seed until
// seed_from_clock is first called.
std::mt19937_64& generator() {
  static std::mt19937_64 g;
  return g;
}
void seed_from_clock() { generator().seed(std::uint64_t(tick_count())); }
// Uniform in [0, 1).
double random_unit() { return double(generator()() >> 11) * 0x1.0p-53; }

// The match ignores case, so "screen" and "Screen" both pick the window instead of a picture.
bool is_screen(std::string_view target) { return ascii_upper(target) == "SCREEN"; }

// A window position far outside the window, with room for the +1 of the
// hole filling.
int clamp_to_int(std::int64_t v) { return int(std::clamp<std::int64_t>(v, -2000000000, 2000000000)); }

// The union of two index ranges as at most two disjoint ones.
std::vector<Range> unite(Range a, Range b) {
  std::vector<Range> out;
  // After the swaps a holds the non-empty range, or both are empty and no range is returned.
  if (a.empty()) std::swap(a, b);
  if (a.empty()) return out;
  if (b.empty()) return {a};
  if (b.lo < a.lo) std::swap(a, b);
  // Overlapping or touching ranges merge: {5, 9} and {10, 12} give {5, 12}, while {5, 9} and {12,
  // 14} stay two ranges.
  if (b.lo <= a.hi + 1) return {Range{a.lo, std::max(a.hi, b.hi)}};
  return {a, b};
}

// Channel sums over rectangles of memory cells, from a table of running
// sums over one rectangle of the memory (cells outside it count as black).
class BoxSums {
 public:
  // The rectangle is clipped to the memory. Entry at(i, j) holds the channel sums of columns x0_
  // .. x0_ + i - 1 by rows y0_ .. y0_ + j - 1, and row 0 and column 0 stay zero. A rectangle
  // wholly outside the memory gives w_ or h_ of 0, so every average is black.
  BoxSums(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
    x0_ = std::max<std::int64_t>(1, x1);
    y0_ = std::max<std::int64_t>(1, y1);
    const std::int64_t xe = std::min(kMemW, x2), ye = std::min(kMemH, y2);
    w_ = std::max<std::int64_t>(0, xe - x0_ + 1);
    h_ = std::max<std::int64_t>(0, ye - y0_ + 1);
    sums_.assign(size_t((w_ + 1) * (h_ + 1)), Sum{});
    for (std::int64_t i = 1; i <= w_; ++i) {
      const Colour* col = column(x0_ + i - 1);
      Sum run{};
      for (std::int64_t j = 1; j <= h_; ++j) {
        // Element y0_ + j - 2 is row y0_ + j - 1, the j-th row of the table.
        const Colour c = col[y0_ + j - 2];
        run.r += red(c);
        run.g += green(c);
        run.b += blue(c);
        const Sum& left = at(i - 1, j);
        // Each entry is the entry to its left plus this column's running sum down to row j, which
        // makes it a two-dimensional prefix sum.
        at(i, j) = Sum{left.r + run.r, left.g + run.g, left.b + run.b};
      }
    }
  }
  // The average colour of the cells x1 .. x2 by y1 .. y2 (non-empty).
  Colour average(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) const {
    // The corners are clamped to the table. Parts of the square outside it add nothing, yet they
    // still count in the divisor n, so they darken the average as black cells would.
    const std::int64_t a = std::clamp<std::int64_t>(x1 - x0_, 0, w_), b = std::clamp<std::int64_t>(x2 - x0_ + 1, 0, w_);
    const std::int64_t c = std::clamp<std::int64_t>(y1 - y0_, 0, h_), d = std::clamp<std::int64_t>(y2 - y0_ + 1, 0, h_);
    const Sum &s11 = at(b, d), &s01 = at(a, d), &s10 = at(b, c), &s00 = at(a, c);
    // n is the full requested area, including cells outside the memory. It is 128-bit so the
    // product of two 64-bit spans cannot overflow.
    const unsigned __int128 n = (unsigned __int128)(x2 - x1 + 1) * (unsigned __int128)(y2 - y1 + 1);
    auto mean = [&](std::uint32_t total) { return int((unsigned __int128)total / n); };
    // The unsigned differences may wrap midway, but the four-corner combination wraps back to the
    // exact box sum, since that sum fits in 32 bits.
    return make_colour(mean(s11.r - s01.r - s10.r + s00.r), mean(s11.g - s01.g - s10.g + s00.g),
                       mean(s11.b - s01.b - s10.b + s00.b));
  }

 private:
  struct Sum {
    // 32 bits hold the sum of a channel over the whole memory.
    std::uint32_t r = 0, g = 0, b = 0;
  };
  // The table is stored row by row, with a stride of w_ + 1 entries.
  Sum& at(std::int64_t i, std::int64_t j) { return sums_[size_t(j * (w_ + 1) + i)]; }
  const Sum& at(std::int64_t i, std::int64_t j) const { return sums_[size_t(j * (w_ + 1) + i)]; }
  std::int64_t x0_, y0_, w_, h_;
  std::vector<Sum> sums_;
};

}  // namespace

// Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2, because floor
// is -3 and -3 is odd. NaN and infinities give 0. The clamp keeps the conversion to 64 bits in
// range.
std::int64_t round_half_even(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::clamp(v, -9.0e18, 9.0e18);
  const double f = std::floor(v);
  const double diff = v - f;
  std::int64_t n = std::int64_t(f);
  if (diff > 0.5 || (diff == 0.5 && (n % 2) != 0)) ++n;
  return n;
}

void scale_picture_channels(std::string_view name, std::string_view channel, double percent) {
  const int index = select_picture(name);
  if (index == 0) return;
  const std::string word = ascii_upper(channel);
  // The channel word ignores case. An unknown word scales no channel, but the picture's bitmaps
  // are still freed.
  const bool all = word == "ALL";
  const bool on_r = all || word == "RED", on_g = all || word == "GREEN", on_b = all || word == "BLUE";
  const double factor = percent / 100.0;
  auto scaled = [&](int v, bool on) -> int {
    if (!on) return v;
    double s = double(v) * factor;
    // Results are capped to 0 .. 255 before rounding. For example, 200 at 150 percent is 300 and
    // becomes 255, a negative percent gives 0, and NaN fails every comparison and so falls to 0.
    if (s >= 255) s = 255;
    if (s <= 0 || std::isnan(s)) s = 0;
    return int(round_half_even(s));
  };
  for_each_cell(selected(), [&](Colour& c) {
    c = make_colour(scaled(red(c), on_r), scaled(green(c), on_g), scaled(blue(c), on_b));
  });
  free_picture_bitmaps_by_index(index);
}

void replace_picture_colour(std::string_view name, Colour old_colour, Colour new_colour) {
  const int index = select_picture(name);
  if (index == 0) return;
  bool changed = false;
  for_each_cell(selected(), [&](Colour& c) {
    if (c == old_colour) {
      c = new_colour;
      changed = true;
    }
  });
  // The picture's bitmaps are freed only when at least one cell matched the old colour.
  if (changed) free_picture_bitmaps_by_index(index);
}

void mirror_picture(std::string_view name, std::string_view mode) {
  const int index = select_picture(name);
  if (index == 0) return;
  const std::string word = ascii_upper(mode);
  const Pic p = selected();
  const Range cols = columns_inside(p), rows = rows_inside(p);
  if (!cols.empty() && !rows.empty()) {
    // The mode words are matched as spelled, ignoring case. Any other word leaves the cells alone,
    // but the bitmaps are still freed.
    if (word == "HORIZONTALY") {
      // Pixel i pairs with W - 1 - i. A partner outside the memory reads
      // black, so the pixel inside becomes black.
      for (std::int64_t i = cols.lo; i <= cols.hi; ++i) {
        // Example: with w 5, pixel 0 pairs with 4 and 1 with 3. Pixel 2 is its own partner and
        // stays put. Swapping only when i < partner moves each pair once.
        const std::int64_t partner = p.w - 1 - i;
        Colour* a = column(p.x1 + 1 + i);
        if (partner < cols.lo || partner > cols.hi) {
          std::fill(a + (p.y1 + rows.lo), a + (p.y1 + rows.hi + 1), Colour(0));
        } else if (i < partner) {
          Colour* b = column(p.x1 + 1 + partner);
          std::swap_ranges(a + (p.y1 + rows.lo), a + (p.y1 + rows.hi + 1), b + (p.y1 + rows.lo));
        }
      }
    } else if (word == "VERTICALY") {
      for (std::int64_t i = cols.lo; i <= cols.hi; ++i) {
        Colour* col = column(p.x1 + 1 + i);
        for (std::int64_t j = rows.lo; j <= rows.hi; ++j) {
          // Rows pair the same way, h - 1 - j, within each column.
          const std::int64_t partner = p.h - 1 - j;
          if (partner < rows.lo || partner > rows.hi)
            col[p.y1 + j] = 0;
          else if (j < partner)
            std::swap(col[p.y1 + j], col[p.y1 + partner]);
        }
      }
    } else if (word == "COLOR") {
      // Each channel is inverted, so 0 becomes 255 and 200 becomes 55.
      for_each_cell(p, [](Colour& c) { c = make_colour(255 - red(c), 255 - green(c), 255 - blue(c)); });
    }
  }
  free_picture_bitmaps_by_index(index);
}

Colour average_colour(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
  // An empty rectangle gives black rather than dividing by zero.
  if (x2 < x1 || y2 < y1) return make_colour(0, 0, 0);
  std::uint64_t r = 0, g = 0, b = 0;
  // Only cells inside the memory are summed, but the divisor n covers the whole rectangle.
  // Example: x 0 .. 1 by y 1 .. 1 with cell (1, 1) at red 200 gives red 100.
  const std::int64_t c0 = std::max<std::int64_t>(1, x1), c1 = std::min(kMemW, x2);
  const std::int64_t r0 = std::max<std::int64_t>(1, y1), r1 = std::min(kMemH, y2);
  for (std::int64_t x = c0; x <= c1; ++x) {
    const Colour* col = column(x);
    for (std::int64_t y = r0; y <= r1; ++y) {
      // Element y - 1 of a column is row y.
      r += red(col[y - 1]);
      g += green(col[y - 1]);
      b += blue(col[y - 1]);
    }
  }
  const unsigned __int128 n = (unsigned __int128)(x2 - x1 + 1) * (unsigned __int128)(y2 - y1 + 1);
  return make_colour(int(r / n), int(g / n), int(b / n));
}

void resize_picture(std::string_view name, int new_width, int new_height) {
  const int index = select_picture(name);
  if (index == 0) return;
  const PictureRegion region = current_region();
  const Pic p = selected();
  // W' and H' are the region's spans, x2 - x1 and y2 - y1, one less than the picture's width and
  // height. The scale factors divide these spans by the new size.
  const double wq = double(region.x2) - region.x1, hq = double(region.y2) - region.y1;  // W', H'
  double nw = new_width, nh = new_height, sx = 0, sy = 0;
  bool resize = true;
  // A zero side is filled in from the other one to keep the aspect ratio. Example: wq 199, hq 99,
  // new width 100, new height 0 gives sx = sy = 1.99 and nh = round(99 / 1.99 = 49.75) = 50.
  if (new_width == 0 && new_height == 0) {
    print_centered("Resize to 0 ?");
    resize = false;
  } else if (new_width == 0) {
    sy = hq / nh;
    sx = sy;
    nw = double(round_half_even(wq / sx));
  } else if (new_height == 0) {
    sx = wq / nw;
    sy = sx;
    nh = double(round_half_even(hq / sy));
  } else {
    sx = wq / nw;
    sy = hq / nh;
  }
  // Only shrinking, and to at least one pixel.
  if (resize && (nw > wq || nh > hq || nw < 1 || nh < 1 || !std::isfinite(sx) || !std::isfinite(sy)))
    resize = false;
  if (resize) {
    const std::int64_t w = std::int64_t(nw), h = std::int64_t(nh);
    // New pixels (k, l) whose cell lies in the memory; each block starts at
    // or after the cell it is written to, so the rows go top to bottom and
    // the columns left to right in place.
    const Range ks = inside(p.x1, w, kMemW), ls = inside(p.y1, h, kMemH);
    // New pixel (k, l) averages cells round(fx) .. round(fx + sx) by round(fy) .. round(fy + sy).
    // With sx 2, pixel 3 starts at cell x1 + 7, which is at or after its target cell x1 + 4.
    double fy = double(p.y1 + 1) + double(ls.lo) * sy;
    for (std::int64_t l = ls.lo; l <= ls.hi; ++l) {
      double fx = double(p.x1 + 1) + double(ks.lo) * sx;
      for (std::int64_t k = ks.lo; k <= ks.hi; ++k) {
        set_picture_cell(p.x1 + 1 + k, p.y1 + 1 + l,
                         average_colour(round_half_even(fx), round_half_even(fy), round_half_even(fx + sx),
                                        round_half_even(fy + sy)));
        fx += sx;
      }
      fy += sy;
    }
    // The rest of the old area turns black.
    const Range cols = columns_inside(p), rows = rows_inside(p);
    if (!rows.empty()) {
      // Columns from the new width onward go black over all rows. Then, in every column, rows from
      // the new height onward go black.
      for (std::int64_t i = std::max(cols.lo, w); i <= cols.hi; ++i) {
        Colour* col = column(p.x1 + 1 + i);
        std::fill(col + (p.y1 + rows.lo), col + (p.y1 + rows.hi + 1), Colour(0));
      }
      for (std::int64_t i = cols.lo; i <= cols.hi; ++i) {
        Colour* col = column(p.x1 + 1 + i);
        for (std::int64_t j = std::max(rows.lo, h); j <= rows.hi; ++j) col[p.y1 + j] = 0;
      }
    }
    // The picture's table entry, if found, gets its right and bottom edges moved to left + w and
    // top + h through clamp_edge.
    const int slot = locate_picture(name);
    if (slot > 0) {
      const RUX_INFO info = picture_slot(slot);
      set_picture_slot_extent(slot, clamp_edge(std::int64_t(info.left) + w), clamp_edge(std::int64_t(info.top) + h));
    }
  }
  free_picture_bitmaps_by_index(index);
}

void set_rotation_quality(int quality) {
  // A negative quality is reported and still stored. Values above 3 are reported and lowered to 3.
  if (quality < 0) {
    show_message_box("RuxFiles", "Wrong Argument For Rotation Quality , Rotation Quality off!", kBoxOkInformation);
  } else if (quality > 3) {
    show_message_box("RuxFiles",
                     "A so high Rotation Quality is not supported by this version of RUXFiles , Rotation Quality "
                     "set to maximum possible!",
                     kBoxOkInformation);
    quality = 3;
  }
  store_rotation_quality(quality);
}

void draw_rotated_picture(std::string_view name, int x, int y, int degrees) {
  if (select_picture(name) == 0) return;
  const PictureRegion region = current_region();
  const Pic p = selected();
  const double a = double(degrees) * std::numbers::pi / 180.0;
  const double ca = std::cos(a), sa = std::sin(a);
  // The centre uses the integer half of the span. Example: x1 10 and x2 20 give cx = 11 + 5 = 16.
  const double cx = double(p.x1 + 1 + (std::int64_t(region.x2) - region.x1) / 2);
  const double cy = double(p.y1 + 1 + (std::int64_t(region.y2) - region.y1) / 2);
  auto turn = [&](double i, double j, double& nx, double& ny) {
    // A standard rotation by a about (cx, cy). The drawn position is x or y plus the turned memory
    // cell position, not an offset from the picture's corner.
    nx = cx + ca * (i - cx) - sa * (j - cy);
    ny = cy + sa * (i - cx) + ca * (j - cy);
  };
  const Range cols = columns_inside(p), rows = rows_inside(p);
  if (cols.empty() || rows.empty()) return;
  double px, py;
  // px and py start at the turned first corner of the picture. py then follows each previous
  // pixel, while px keeps this starting value.
  turn(double(p.x1 + 1), double(p.y1 + 1), px, py);
  const int quality = rotation_quality();
  for (std::int64_t i = p.x1 + 1 + cols.lo; i <= p.x1 + 1 + cols.hi; ++i) {
    const Colour* col = column(i);
    for (std::int64_t j = p.y1 + 1 + rows.lo; j <= p.y1 + 1 + rows.hi; ++j) {
      double nx, ny;
      turn(double(i), double(j), nx, ny);
      const Colour c = col[j - 1];
      const int dx = clamp_to_int(std::int64_t(x) + round_half_even(nx));
      const int dy = clamp_to_int(std::int64_t(y) + round_half_even(ny));
      put_pixel(dx, dy, c);
      // A turned position more than one pixel from px or py is treated as a gap, and the pixel
      // right of it, below it, or both are drawn as well.
      const bool far_x = std::fabs(px - nx) > 1, far_y = std::fabs(py - ny) > 1;
      // Quality 1 fills gaps with the same colour. Qualities 2 and 3 fill them with the average of
      // the source cell and its next neighbours. Any other value draws no fill.
      if (quality == 1) {
        if (far_x && far_y) put_pixel(dx + 1, dy + 1, c);
        if (far_x) put_pixel(dx + 1, dy, c);
        if (far_y) put_pixel(dx, dy + 1, c);
      } else if (quality == 2 || quality == 3) {
        if (far_x && far_y) put_pixel(dx + 1, dy + 1, average_colour(i, j, i + 1, j + 1));
        if (far_x) put_pixel(dx + 1, dy, average_colour(i, j, i + 1, j));
        if (far_y) put_pixel(dx, dy + 1, average_colour(i, j, i, j + 1));
      }
      py = ny;
    }
  }
}

void blend_pictures(std::string_view first, std::string_view second, std::string_view destination, int percent,
                    int block) {
  if (select_picture(first) == 0) return;
  const Pic a = selected();
  if (select_picture(second) == 0) return;
  const Pic b = selected();
  const int index = select_picture(destination);
  if (index == 0) return;
  const Pic d = selected();
  // Only the overlap of the two sources' sizes is blended, and it is cut further to the
  // destination's size.
  const std::int64_t wm = std::min(a.w, b.w), hm = std::min(a.h, b.h);
  // Only the destination's own pixels inside the memory are written.
  const Range is = inside(d.x1, std::min(wm, d.w), kMemW), js = inside(d.y1, std::min(hm, d.h), kMemH);
  const std::int64_t pc = percent;
  auto mix = [&](Colour ca, Colour cb) {
    // Each term truncates. Example: percent 25, va 200 and vb 100 give 75 * 200 / 100 + 100 * 25 /
    // 100 = 150 + 25 = 175.
    auto ch = [&](int va, int vb) { return int((100 - pc) * va / 100 + vb * pc / 100); };
    return make_colour(ch(red(ca), red(cb)), ch(green(ca), green(cb)), ch(blue(ca), blue(cb)));
  };
  if (!is.empty() && !js.empty()) {
    // Block 0 mixes single pixels. A positive block mixes the averages of (block + 1) by (block +
    // 1) squares whose corner is the pixel, so block 1 uses 2 by 2 squares.
    if (block == 0) {
      for (std::int64_t i = is.lo; i <= is.hi; ++i)
        for (std::int64_t j = js.lo; j <= js.hi; ++j)
          set_picture_cell(d.x1 + 1 + i, d.y1 + 1 + j,
                           mix(picture_cell(a.x1 + 1 + i, a.y1 + 1 + j), picture_cell(b.x1 + 1 + i, b.y1 + 1 + j)));
    } else if (block < 0) {
      // Every average is over an empty square: black.
      for (std::int64_t i = is.lo; i <= is.hi; ++i)
        for (std::int64_t j = js.lo; j <= js.hi; ++j) set_picture_cell(d.x1 + 1 + i, d.y1 + 1 + j, mix(0, 0));
    } else {
      // The squares' sums come from running sums of the sources as they are
      // before the call, so any block size costs the same.
      const BoxSums sa(a.x1 + 1 + is.lo, a.y1 + 1 + js.lo, a.x1 + 1 + is.hi + block, a.y1 + 1 + js.hi + block);
      // The tables cover every square the loop will ask for, from the first pixel's corner to the
      // last pixel's corner plus block. Writing the destination cannot change them, even where it
      // overlaps a source.
      const BoxSums sb(b.x1 + 1 + is.lo, b.y1 + 1 + js.lo, b.x1 + 1 + is.hi + block, b.y1 + 1 + js.hi + block);
      for (std::int64_t i = is.lo; i <= is.hi; ++i)
        for (std::int64_t j = js.lo; j <= js.hi; ++j) {
          const std::int64_t ax = a.x1 + 1 + i, ay = a.y1 + 1 + j, bx = b.x1 + 1 + i, by = b.y1 + 1 + j;
          set_picture_cell(d.x1 + 1 + i, d.y1 + 1 + j,
                           mix(sa.average(ax, ay, ax + block, ay + block), sb.average(bx, by, bx + block, by + block)));
        }
    }
  }
  free_picture_bitmaps_by_index(index);
}

void grey_from_channel(std::string_view name, int channel) {
  const int index = select_picture(name);
  if (index == 0) return;
  // Channel 1 is red, 2 is green and 3 is blue. Other values leave the cells unchanged, but the
  // bitmaps are still freed.
  if (channel >= 1 && channel <= 3) {
    for_each_cell(selected(), [&](Colour& c) {
      const int v = channel == 1 ? red(c) : channel == 2 ? green(c) : blue(c);
      c = make_colour(v, v, v);
    });
  }
  free_picture_bitmaps_by_index(index);
}

std::uint8_t picture_difference(std::string_view first, std::string_view second, int threshold) {
  if (select_picture(first) == 0) return 0;
  const Pic a = selected();
  if (select_picture(second) == 0) return 0;
  const Pic b = selected();
  // The first picture's size is used only when it is smaller in both directions. Otherwise the
  // second's size is used: 10 by 20 against 15 by 15 compares 15 by 15.
  const bool first_smaller = a.w < b.w && a.h < b.h;
  const std::int64_t wm = first_smaller ? a.w : b.w, hm = first_smaller ? a.h : b.h;
  if (wm <= 0 || hm <= 0) return 0;
  // Pairs where either picture's cell lies in the memory are compared; in
  // every other pair both cells read black.
  auto clip = [](Range r, std::int64_t n) { return Range{std::max<std::int64_t>(r.lo, 0), std::min(r.hi, n - 1)}; };
  // Uniting the two pictures' inside ranges counts each pair once, even where both are inside the
  // memory.
  const std::vector<Range> is = unite(clip(inside(a.x1, wm, kMemW), wm), clip(inside(b.x1, wm, kMemW), wm));
  const std::vector<Range> js = unite(clip(inside(a.y1, hm, kMemH), hm), clip(inside(b.y1, hm, kMemH), hm));
  unsigned __int128 count = 0, compared = 0;
  const std::int64_t t = threshold;
  for (const Range& ir : is)
    for (const Range& jr : js) {
      compared += (unsigned __int128)ir.size() * jr.size();
      for (std::int64_t i = ir.lo; i <= ir.hi; ++i)
        for (std::int64_t j = jr.lo; j <= jr.hi; ++j) {
          const Colour ca = picture_cell(a.x1 + 1 + i, a.y1 + 1 + j), cb = picture_cell(b.x1 + 1 + i, b.y1 + 1 + j);
          // Each channel that differs by more than the threshold counts once, so one pixel adds 0
          // to 3.
          count += std::abs(red(ca) - red(cb)) > t;
          count += std::abs(green(ca) - green(cb)) > t;
          count += std::abs(blue(ca) - blue(cb)) > t;
        }
    }
  const unsigned __int128 pixels = (unsigned __int128)wm * (unsigned __int128)hm;
  // Pairs outside the memory are black against black, a difference of 0. That counts only when the
  // threshold is negative, and then adds 3 per pair.
  if (t < 0) count += 3 * (pixels - compared);
  // The score is counted channels times 255 per pixel, capped at 255. Example: 100 pixels with all
  // channels differing give 300 * 255 / 100 = 765, which becomes 255.
  const unsigned __int128 score = count * 255 / pixels;
  return std::uint8_t(score > 255 ? 255 : unsigned(score));
}

void edge_map_picture(std::string_view name, int threshold) {
  const int index = select_picture(name);
  if (index == 0) return;
  const Pic p = selected();
  const Range cols = columns_inside(p), rows = rows_inside(p);
  const Colour black = make_colour(0, 0, 0), white = make_colour(255, 255, 255);
  const std::int64_t t = threshold;
  // Left to right: the right neighbour is still unchanged when a column is
  // worked, so no copy is needed.
  if (!rows.empty()) {
    // The last column has no right neighbour and keeps its colours. Every other pixel becomes
    // black when any channel differs from its right neighbour by more than the threshold, and
    // white otherwise.
    for (std::int64_t i = cols.lo; i <= std::min(cols.hi, p.w - 2); ++i) {
      const std::int64_t x = p.x1 + 1 + i;
      for (std::int64_t j = rows.lo; j <= rows.hi; ++j) {
        const std::int64_t y = p.y1 + 1 + j;
        const Colour c = picture_cell(x, y), n = picture_cell(x + 1, y);
        const bool edge = std::abs(red(c) - red(n)) > t || std::abs(green(c) - green(n)) > t ||
                          std::abs(blue(c) - blue(n)) > t;
        set_picture_cell(x, y, edge ? black : white);
      }
    }
  }
  free_picture_bitmaps_by_index(index);
}

void scatter_black_dots(std::string_view target, int percent) {
  // Example: percent 30 gives threshold 0.7, so about 30 percent of the pixels turn black.
  const double threshold = (100.0 - percent) / 100.0;
  // The shared generator is reseeded from the tick count on every call.
  seed_from_clock();
  if (is_screen(target)) {
    begin_screen_buffer();
    DC* dc = screen_buffer_dc();
    if (!dc || !dc->surface) return;
    Surface& s = *dc->surface;
    const int ww = window_width(), wh = window_height();
    for (int x = 1; x <= ww; ++x)
      for (int y = 1; y <= wh; ++y)
        if (random_unit() > threshold) s.set(x, y, 0);
    end_screen_buffer();
    return;
  }
  const int index = select_picture(target);
  if (index == 0) return;
  for_each_cell(selected(), [&](Colour& c) {
    if (random_unit() > threshold) c = 0;
  });
  free_picture_bitmaps_by_index(index);
}

void draw_black_scanlines(std::string_view target, int gap) {
  // A negative gap counts as 0. Example: gap 2 gives step 3, so rows 1, 4, 7 and so on are drawn.
  const std::int64_t step = std::int64_t(std::max(gap, 0)) + 1;
  const Colour black = make_colour(0, 0, 0);
  if (is_screen(target)) {
    set_line_style(gap, gap, gap);
    const int ww = window_width(), wh = window_height();
    std::int64_t r = 1;
    // The loop is a do-while, so row 1 is drawn even when the window height is below 1.
    do {
      draw_line(1, int(r), ww, int(r), black);
      r += step;
    } while (r <= wh);
    // The line style is set to the gap only while the lines are drawn, and put back to 1, 1, 1
    // afterwards.
    set_line_style(1, 1, 1);
    return;
  }
  const int index = select_picture(target);
  if (index == 0) return;
  set_line_style(gap, gap, gap);
  const Pic p = selected();
  const Range cols = columns_inside(p), rows = rows_inside(p);
  if (!cols.empty() && !rows.empty()) {
    // Rows 0, step, 2 step, ... of the picture; the first one inside the
    // memory is found without walking those above it.
    std::int64_t j = rows.lo % step == 0 ? rows.lo : rows.lo + (step - rows.lo % step);
    for (; j <= rows.hi; j += step)
      for (std::int64_t i = cols.lo; i <= cols.hi; ++i) set_picture_cell(p.x1 + 1 + i, p.y1 + 1 + j, black);
  }
  set_line_style(1, 1, 1);
  free_picture_bitmaps_by_index(index);
}

// The second argument is ignored.
void smooth_picture(std::string_view target, int) {
  auto smooth = [](Colour p, Colour r, Colour d, Colour rd) {
    // Each channel is the mean of the pixel's halfway values with its right, lower and lower-right
    // neighbours. Example: 100, 50, 0 and 200 give (75 + 50 + 150) / 3 = 91.
    auto ch = [](int vp, int vr, int vd, int vrd) { return ((vp + vr) / 2 + (vp + vd) / 2 + (vp + vrd) / 2) / 3; };
    return make_colour(ch(red(p), red(r), red(d), red(rd)), ch(green(p), green(r), green(d), green(rd)),
                       ch(blue(p), blue(r), blue(d), blue(rd)));
  };
  if (is_screen(target)) {
    begin_screen_buffer();
    DC* dc = screen_buffer_dc();
    if (!dc || !dc->surface) return;
    Surface& s = *dc->surface;
    const int ww = window_width(), wh = window_height();
    // Every neighbour comes later in the walk, so each new value is made of
    // unchanged pixels; rows outer suits the surface's layout.
    for (int y = 1; y <= wh - 2; ++y)
      for (int x = 1; x <= ww - 2; ++x)
        if (s.inside(x + 1, y + 1)) s.set(x, y, smooth(s.get(x, y), s.get(x + 1, y), s.get(x, y + 1), s.get(x + 1, y + 1)));
    end_screen_buffer();
    return;
  }
  const int index = select_picture(target);
  if (index == 0) return;
  const Pic p = selected();
  const Range cols = columns_inside(p), rows = rows_inside(p);
  if (!cols.empty() && !rows.empty()) {
    // The picture's last column and last row have no full neighbourhood and keep their colours.
    for (std::int64_t i = cols.lo; i <= std::min(cols.hi, p.w - 2); ++i) {
      const std::int64_t x = p.x1 + 1 + i;
      for (std::int64_t j = rows.lo; j <= std::min(rows.hi, p.h - 2); ++j) {
        const std::int64_t y = p.y1 + 1 + j;
        set_picture_cell(x, y,
                         smooth(picture_cell(x, y), picture_cell(x + 1, y), picture_cell(x, y + 1),
                                picture_cell(x + 1, y + 1)));
      }
    }
  }
  free_picture_bitmaps_by_index(index);
}

void drop_picture_pixels(std::string_view name, int x, int y, int speed) {
  if (select_picture(name) == 0) return;
  // Drawing is opaque while the pixels fall, and every path out of this function sets it back to
  // transparent.
  set_background_mode("OPAQUE");
  const Pic p = selected();
  const std::int64_t ww = window_width(), wh = window_height();
  // The pixels that start inside the window: columns 0 .. window width,
  // rows 0 .. window height - 1.
  const Range is = inside(std::int64_t(x) + 1, p.w, ww + 1);
  const Range js = inside(std::int64_t(y) + 1, p.h, wh);
  if (is.empty() || js.empty()) {
    blit_picture(name, x, y);
    set_background_mode("TRANSPARENT");
    return;
  }
  // For each falling column, the window's pixels in rows 0 .. height are saved. This lets the
  // background be put back behind a pixel as it moves.
  const std::int64_t n_cols = is.size(), n_rows = js.size(), saved_rows = wh + 1;
  // The window's pixels under the falling columns, rows 0 .. window height.
  std::vector<Colour> saved(size_t(n_cols * saved_rows));
  for (std::int64_t i = 0; i < n_cols; ++i)
    for (std::int64_t r = 0; r < saved_rows; ++r)
      saved[size_t(i * saved_rows + r)] = get_pixel(int(x + 1 + is.lo + i), int(r));
  std::vector<std::int64_t> row(size_t(n_cols * n_rows));
  std::vector<Colour> colour(size_t(n_cols * n_rows));
  for (std::int64_t i = 0; i < n_cols; ++i)
    for (std::int64_t j = 0; j < n_rows; ++j) {
      // Each pixel starts at window row y + 1 + j and is tracked on its own.
      row[size_t(i * n_rows + j)] = std::int64_t(y) + 1 + js.lo + j;
      colour[size_t(i * n_rows + j)] = picture_cell(p.x1 + 1 + is.lo + i, p.y1 + 1 + js.lo + j);
    }
  blit_picture(name, x, y);
  seed_from_clock();
  // There are at most wh - y frames. Each frame moves every pixel that is still above the bottom
  // row.
  for (std::int64_t t = std::int64_t(y) + 1; t <= wh; ++t) {
    bool falling = false;
    for (std::int64_t i = 0; i < n_cols; ++i) {
      const int wx = int(x + 1 + is.lo + i);
      for (std::int64_t j = 0; j < n_rows; ++j) {
        std::int64_t& r = row[size_t(i * n_rows + j)];
        // A pixel at or below the bottom row has finished falling and is skipped.
        if (r >= wh) continue;
        // The saved background is restored where the pixel was, and then the pixel is drawn at its
        // new row.
        put_pixel(wx, int(r), saved[size_t(i * saved_rows + r)]);
        // A pixel moves down a random 0 .. speed - 1 rows. With speed below 2 nothing moves, so
        // the loop stops after one frame.
        if (speed > 1) r += std::int64_t(generator()() % std::uint64_t(speed));
        plot_unless_transparent(wx, int(r), colour[size_t(i * n_rows + j)]);
        falling = falling || r < wh;
      }
    }
    // Once nothing can move (all pixels gone, or a speed below 2), every
    // further frame would draw the same.
    if (!falling || speed <= 1) break;
  }
  set_background_mode("TRANSPARENT");
}
