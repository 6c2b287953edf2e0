// The rasterizer: pixels, spans, lines, ellipses, block transfers, regions.
//
// Every primitive clips its loop ranges to the surface before it loops, with
// 64-bit (and, where products of two coordinates meet, 128-bit) arithmetic,
// so any int coordinates are safe and cost no more than the visible part.
#include "host/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace host {
namespace {

using i64 = std::int64_t;
using i128 = __int128;

constexpr Colour kRgbMask = 0x00FFFFFFu;

Colour store_colour(const Surface& s, Colour c) { return s.mono ? mono_of(c) : (c & kRgbMask); }

// Fills columns [x0, x1] (inclusive, already clipped) of row y.
inline void span(Surface& s, i64 y, i64 x0, i64 x1, Colour c) {
  if (x1 < x0) return;
  std::fill_n(s.row((int)y) + x0, (size_t)(x1 - x0 + 1), c);
}

// Clips [x0, x1] to the surface's columns and fills it.
inline void clipped_span(Surface& s, i64 y, i64 x0, i64 x1, Colour c) {
  if (y < 0 || y >= s.height) return;
  x0 = std::max<i64>(x0, 0);
  x1 = std::min<i64>(x1, (i64)s.width - 1);
  span(s, y, x0, x1, c);
}

i64 floor_div(i128 a, i128 b) {  // b > 0
  i128 q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return (i64)q;
}

// ------------------------------------------------------------ thin lines
//
// The line steps along its major axis from the start point; at step i the
// minor coordinate is start + round(i * minor_delta / major_delta), halves
// rounded towards the start (as the classic Bresenham loop does). Steps 0 .. n-1 are drawn, step n (the end
// point) is not.
void thin_line(Surface& s, i64 x1, i64 y1, i64 x2, i64 y2, Colour c) {
  const i64 dx = x2 - x1, dy = y2 - y1;
  if (dx == 0 && dy == 0) return;
  const bool xmajor = std::llabs(dx) >= std::llabs(dy);
  // Major/minor coordinates, deltas and limits of the surface along them.
  const i64 ma0 = xmajor ? x1 : y1, mi0 = xmajor ? y1 : x1;
  const i64 dma = xmajor ? dx : dy, dmi = xmajor ? dy : dx;
  const i64 ma_lim = xmajor ? s.width : s.height, mi_lim = xmajor ? s.height : s.width;
  const i64 n = std::llabs(dma), m = std::llabs(dmi);
  const i64 sma = dma > 0 ? 1 : -1, smi = dmi > 0 ? 1 : (dmi < 0 ? -1 : 0);
  if (ma_lim <= 0 || mi_lim <= 0) return;

  // Steps whose major coordinate lies inside.
  i64 lo = 0, hi = n - 1;
  if (sma > 0) {
    lo = std::max(lo, -ma0);
    hi = std::min(hi, ma_lim - 1 - ma0);
  } else {
    lo = std::max(lo, ma0 - (ma_lim - 1));
    hi = std::min(hi, ma0);
  }
  if (lo > hi) return;

  // t(i): the minor offset (in units of smi) at step i; non-decreasing.
  auto t_of = [&](i64 i) -> i64 { return floor_div((i128)2 * i * m + n - 1, (i128)2 * n); };
  // Minor offsets whose coordinate lies inside.
  i64 tlo, thi;
  if (smi >= 0) {
    tlo = -mi0;
    thi = mi_lim - 1 - mi0;
  } else {
    tlo = mi0 - (mi_lim - 1);
    thi = mi0;
  }
  if (smi == 0) {
    if (mi0 < 0 || mi0 >= mi_lim) return;
  } else {
    // First step with t >= tlo, last step with t <= thi.
    if (t_of(hi) < tlo || t_of(lo) > thi) return;
    i64 a = lo, b = hi;
    while (a < b) {
      i64 mid = a + (b - a) / 2;
      if (t_of(mid) >= tlo) b = mid; else a = mid + 1;
    }
    const i64 first = a;
    a = lo, b = hi;
    while (a < b) {
      i64 mid = a + (b - a + 1) / 2;
      if (t_of(mid) <= thi) a = mid; else b = mid - 1;
    }
    lo = first;
    hi = a;
    if (lo > hi) return;
  }

  if (m == 0) {  // horizontal or vertical
    if (xmajor) {
      i64 xa = ma0 + sma * lo, xb = ma0 + sma * hi;
      span(s, mi0, std::min(xa, xb), std::max(xa, xb), c);
    } else {
      i64 ya = ma0 + sma * lo, yb = ma0 + sma * hi;
      for (i64 y = std::min(ya, yb); y <= std::max(ya, yb); ++y) s.row((int)y)[mi0] = c;
    }
    return;
  }
  // Incremental from step lo: num = 2*i*m + n - 1 = t * 2n + rem.
  const i128 num = (i128)2 * lo * m + n - 1;
  i64 t = floor_div(num, (i128)2 * n);
  i64 rem = (i64)(num - (i128)t * 2 * n);
  const i64 two_n = 2 * n, two_m = 2 * m;
  for (i64 i = lo; i <= hi; ++i) {
    const i64 ma = ma0 + sma * i, mi = mi0 + smi * t;
    if (xmajor) s.row((int)mi)[ma] = c; else s.row((int)ma)[mi] = c;
    rem += two_m;
    if (rem >= two_n) {
      rem -= two_n;
      ++t;
    }
  }
}

// ------------------------------------------------------------ wide lines
//
// A wide pen covers the pixels whose centres lie within width/2 of the
// segment (a stroke with round ends). Edges that fall exactly on a pixel
// centre follow the fill rule of the device interface: top and left edges
// are in, bottom and right edges out; this is done by sampling each pixel
// a hair right of and below its centre. A horizontal stroke of width w so
// covers exactly w rows.
constexpr double kHair = 1.0 / 1024.0;

void wide_line(Surface& s, i64 x1, i64 y1, i64 x2, i64 y2, Colour c, int width) {
  if (s.width <= 0 || s.height <= 0) return;
  const double r = width / 2.0;
  const double dx = (double)(x2 - x1), dy = (double)(y2 - y1);
  const double len2 = dx * dx + dy * dy;
  const double len = std::sqrt(len2);
  const double ymin = (double)std::min(y1, y2) - r - 1, ymax = (double)std::max(y1, y2) + r + 1;
  const i64 row0 = (i64)std::max(0.0, std::floor(ymin));
  const i64 row1 = (i64)std::min((double)s.height - 1, std::ceil(ymax));
  const double r2 = r * r;
  const double rl = r * len;
  const bool vertical = dx == 0;
  // Pixels px with lo <= px - x1 + hair <= hi, clipped to the row.
  auto emit = [&](i64 py, double lo, double hi) {
    double a = std::ceil((double)x1 + lo - kHair), b = std::floor((double)x1 + hi - kHair);
    a = std::max(a, 0.0);
    b = std::min(b, (double)s.width - 1);
    if (a <= b) span(s, py, (i64)a, (i64)b, c);
  };
  if (dy == 0 || vertical) {
    // Axis-aligned strokes (the window-clearing line among them): the row's
    // extent is the body's plus the reach of the nearer round end.
    const double ylo = std::min(0.0, dy), yhi = std::max(0.0, dy);
    const double xlo = std::min(0.0, dx), xhi = std::max(0.0, dx);
    for (i64 py = row0; py <= row1; ++py) {
      const double yr = (double)(py - y1) + kHair;
      const double off = yr < ylo ? ylo - yr : (yr > yhi ? yr - yhi : 0.0);
      if (off > r) continue;
      const double h = off == 0 ? r : std::sqrt(r2 - off * off);
      if (dy == 0) emit(py, xlo - h, xhi + h);
      else emit(py, -h, h);
    }
    return;
  }
  for (i64 py = row0; py <= row1; ++py) {
    const double yr = (double)(py - y1) + kHair;  // row sample, relative to the start point
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    // Round ends.
    if (std::fabs(yr) <= r) {
      double h = std::sqrt(r2 - yr * yr);
      lo = std::min(lo, -h);
      hi = std::max(hi, h);
    }
    const double ye = yr - dy;
    if (std::fabs(ye) <= r) {
      double h = std::sqrt(r2 - ye * ye);
      lo = std::min(lo, dx - h);
      hi = std::max(hi, dx + h);
    }
    // The body: |dx*yr - dy*x| <= r*len and 0 <= dx*x + dy*yr <= len2.
    if (len2 > 0) {
      double blo = -std::numeric_limits<double>::infinity(), bhi = -blo;
      bool ok = true;
      if (dy == 0) {
        ok = std::fabs(dx * yr) <= rl;
      } else {
        // -rl <= dx*yr - dy*x <= rl  <=>  x in [(dx*yr - rl)/dy, (dx*yr + rl)/dy] (sorted)
        double a = (dx * yr - rl) / dy, b = (dx * yr + rl) / dy;
        blo = std::min(a, b);
        bhi = std::max(a, b);
      }
      if (ok) {
        if (vertical) {
          ok = dy * yr >= 0 && dy * yr <= len2;
        } else {
          double a = (-dy * yr) / dx, b = (len2 - dy * yr) / dx;
          blo = std::max(blo, std::min(a, b));
          bhi = std::min(bhi, std::max(a, b));
        }
      }
      if (ok && blo <= bhi) {
        lo = std::min(lo, blo);
        hi = std::max(hi, bhi);
      }
    }
    if (lo <= hi) emit(py, lo, hi);
  }
}

// ------------------------------------------------------------ ellipses
//
// Measured in half pixels so that the centre of a box with an even side
// lies on a whole number: for the box (l, t, r, b) the centre is
// (l + r - 1, t + b - 1) / 2 and a pixel (x, y) lies in the ellipse of
// half-axes sa, sb (in half pixels) when
//   (2x - cx2)^2 * sb^2 + (2y - cy2)^2 * sa^2 <= sa^2 * sb^2.
// The outline of a one-pixel pen uses the half-axes (r - l, b - t): it lies
// in the box without its right and bottom edge.
struct Ellipse {
  i64 cx2, cy2, sa, sb;

  bool exact() const { return sa < (i64(1) << 31) && sb < (i64(1) << 31); }

  bool inside(i64 x, i64 y) const {
    i128 kx = (i128)2 * x - cx2, ky = (i128)2 * y - cy2;
    if (kx < 0) kx = -kx;
    if (ky < 0) ky = -ky;
    if (kx > sa || ky > sb) return false;
    // kx, ky, sa, sb < 2^32: each product below 2^64, the sum below 2^126.
    i128 sa2 = (i128)sa * sa, sb2 = (i128)sb * sb;
    i128 lhs = kx * kx * sb2 + ky * ky * sa2;
    return lhs <= sa2 * sb2;
  }

  // The columns [lo, hi] of row y inside the ellipse; false when none.
  bool row_span(i64 y, i64& lo, i64& hi) const {
    if (sa <= 0 || sb <= 0) return false;
    const double ky = (double)(2 * y - cy2);
    if (std::fabs(ky) > (double)sb) return false;
    const double q = ky / (double)sb;
    const double hw = (double)sa * std::sqrt(std::max(0.0, 1.0 - q * q));
    double a = std::ceil(((double)cx2 - hw) / 2.0), b = std::floor(((double)cx2 + hw) / 2.0);
    lo = (i64)a;
    hi = (i64)b;
    if (exact()) {
      // Rounding of the square root: settle the ends exactly.
      for (int k = 0; k < 3 && lo <= hi && !inside(lo, y); ++k) ++lo;
      for (int k = 0; k < 3 && inside(lo - 1, y); ++k) --lo;
      for (int k = 0; k < 3 && hi >= lo && !inside(hi, y); ++k) --hi;
      for (int k = 0; k < 3 && inside(hi + 1, y); ++k) ++hi;
    }
    return lo <= hi;
  }
};

// Fills row y with [a0, a1] minus the open interval (b0, b1).
void span_minus(Surface& s, i64 y, i64 a0, i64 a1, i64 b0, i64 b1, Colour c) {
  if (b0 + 1 > b1 - 1 || b1 <= a0 || b0 >= a1) {
    clipped_span(s, y, a0, a1, c);
    return;
  }
  clipped_span(s, y, a0, std::min(a1, b0), c);
  clipped_span(s, y, std::max(a0, b1), a1, c);
}

}  // namespace

// ------------------------------------------------------------ surfaces

Colour mono_of(Colour c) {
  unsigned sum = (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF);
  return sum > 382 ? 0x00FFFFFFu : 0u;
}

Surface::Surface(int w, int h, bool monochrome, Colour fill) : mono(monochrome) { resize(w, h, fill); }

void Surface::resize(int w, int h, Colour fill) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if ((i64)w * h > kMaxPixels) w = h = 0;
  width = w;
  height = h;
  pixels.assign((size_t)w * h, store_colour(*this, fill));
  ++generation;
}

void Surface::set(int x, int y, Colour c) {
  if (!inside(x, y)) return;
  pixels[(size_t)y * width + x] = store_colour(*this, c);
  ++generation;
}

void set_pixel(Surface& s, int x, int y, Colour c) { s.set(x, y, c); }

Colour get_pixel(const Surface& s, int x, int y) { return s.get(x, y); }

void fill_rect(Surface& s, Rect r, Colour c) {
  const i64 x0 = std::max<i64>(r.left, 0), x1 = std::min<i64>(r.right, s.width);
  const i64 y0 = std::max<i64>(r.top, 0), y1 = std::min<i64>(r.bottom, s.height);
  if (x0 >= x1 || y0 >= y1) return;
  c = store_colour(s, c);
  for (i64 y = y0; y < y1; ++y) std::fill_n(s.row((int)y) + x0, (size_t)(x1 - x0), c);
  ++s.generation;
}

void fill_surface(Surface& s, Colour c) {
  std::fill(s.pixels.begin(), s.pixels.end(), store_colour(s, c));
  ++s.generation;
}

void draw_line(Surface& s, int x1, int y1, int x2, int y2, Colour c, int width) {
  if (s.width <= 0 || s.height <= 0) return;
  c = store_colour(s, c);
  if (width <= 1) thin_line(s, x1, y1, x2, y2, c);
  else wide_line(s, x1, y1, x2, y2, c, width);
  ++s.generation;
}

void draw_ellipse(Surface& s, int left, int top, int right, int bottom, Colour c, int width) {
  if (s.width <= 0 || s.height <= 0) return;
  i64 l = left, t = top, r = right, b = bottom;
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  const i64 A = r - l, B = b - t;
  if (A == 0 || B == 0) return;
  c = store_colour(s, c);
  const i64 cx2 = l + r - 1, cy2 = t + b - 1;
  if (width <= 1) {
    // The pixels of the filled ellipse that have a 4-neighbour outside it.
    const Ellipse e{cx2, cy2, A, B};
    const i64 y0 = std::max<i64>(t, 0), y1 = std::min<i64>(b - 1, (i64)s.height - 1);
    for (i64 y = y0; y <= y1; ++y) {
      i64 lo, hi;
      if (!e.row_span(y, lo, hi)) continue;
      i64 ulo, uhi, dlo, dhi;
      bool up = e.row_span(y - 1, ulo, uhi), down = e.row_span(y + 1, dlo, dhi);
      if (!up || !down) {
        clipped_span(s, y, lo, hi, c);
        continue;
      }
      // Interior: strictly between the ends and inside both neighbour rows.
      const i64 ilo = std::max({lo + 1, ulo, dlo}), ihi = std::min({hi - 1, uhi, dhi});
      span_minus(s, y, lo, hi, ilo - 1, ihi + 1, c);
    }
  } else {
    // A ring between the ellipses width/2 outside and inside the outline.
    const Ellipse outer{cx2, cy2, A - 1 + width, B - 1 + width};
    const Ellipse inner{cx2, cy2, A - 1 - width, B - 1 - width};
    const i64 y0 = std::max<i64>(t - width, 0), y1 = std::min<i64>(b + width, (i64)s.height - 1);
    for (i64 y = y0; y <= y1; ++y) {
      i64 lo, hi;
      if (!outer.row_span(y, lo, hi)) continue;
      i64 ilo, ihi;
      if (inner.row_span(y, ilo, ihi)) span_minus(s, y, lo, hi, ilo - 1, ihi + 1, c);
      else clipped_span(s, y, lo, hi, c);
    }
  }
  ++s.generation;
}

// ------------------------------------------------------------ block transfers

void bit_blt(DC& dst, int dx, int dy, int w, int h, const DC& src, int sx, int sy, Rop rop) {
  if (!dst.surface || !src.surface || w <= 0 || h <= 0) return;
  Surface& d = *dst.surface;
  const Surface& s = *src.surface;
  // Clip the rectangle to both surfaces.
  i64 x0 = 0, y0 = 0, x1 = w, y1 = h;  // offsets into the block
  x0 = std::max({x0, -(i64)dx, -(i64)sx});
  y0 = std::max({y0, -(i64)dy, -(i64)sy});
  x1 = std::min({x1, (i64)d.width - dx, (i64)s.width - sx});
  y1 = std::min({y1, (i64)d.height - dy, (i64)s.height - sy});
  if (x0 >= x1 || y0 >= y1) return;
  const size_t n = (size_t)(x1 - x0);

  const Colour src_bk = src.bk_colour & kRgbMask;
  const Colour fg = d.mono ? mono_of(dst.text_colour) : (dst.text_colour & kRgbMask);
  const Colour bg = d.mono ? mono_of(dst.bk_colour) : (dst.bk_colour & kRgbMask);
  const bool to_mono = !s.mono && d.mono;
  const bool to_colour = s.mono && !d.mono;
  const bool same = &s == &d;

  std::vector<Colour> line(n);
  auto do_row = [&](i64 oy) {
    const Colour* sp = s.row((int)(sy + oy)) + (sx + x0);
    Colour* dp = d.row((int)(dy + oy)) + (dx + x0);
    const Colour* in = sp;
    if (to_mono || to_colour || same) {
      for (size_t i = 0; i < n; ++i) {
        Colour v = sp[i];
        if (to_mono) v = v == src_bk ? 0x00FFFFFFu : 0u;
        else if (to_colour) v = v ? bg : fg;
        line[i] = v;
      }
      in = line.data();
    }
    switch (rop) {
      case Rop::Copy: std::copy_n(in, n, dp); break;
      case Rop::And: for (size_t i = 0; i < n; ++i) dp[i] &= in[i]; break;
      case Rop::Or: for (size_t i = 0; i < n; ++i) dp[i] |= in[i]; break;
      case Rop::Xor: for (size_t i = 0; i < n; ++i) dp[i] ^= in[i]; break;
    }
  };
  // A transfer within one surface reads each row before it is overwritten.
  if (same && (i64)dy > (i64)sy) {
    for (i64 oy = y1 - 1; oy >= y0; --oy) do_row(oy);
  } else {
    for (i64 oy = y0; oy < y1; ++oy) do_row(oy);
  }
  ++d.generation;
}

// ------------------------------------------------------------ regions

namespace {
bool overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Appends the parts of p outside e.
void subtract(const Rect& p, const Rect& e, std::vector<Rect>& out) {
  if (!overlap(p, e)) {
    out.push_back(p);
    return;
  }
  if (p.top < e.top) out.push_back({p.left, p.top, p.right, e.top});
  if (e.bottom < p.bottom) out.push_back({p.left, e.bottom, p.right, p.bottom});
  const int mt = std::max(p.top, e.top), mb = std::min(p.bottom, e.bottom);
  if (p.left < e.left) out.push_back({p.left, mt, e.left, mb});
  if (e.right < p.right) out.push_back({e.right, mt, p.right, mb});
}
}  // namespace

void Region::add(const Rect& r) {
  if (r.empty()) return;
  std::vector<Rect> pieces{r}, next;
  for (const Rect& e : rects) {
    next.clear();
    for (const Rect& p : pieces) subtract(p, e, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  rects.insert(rects.end(), pieces.begin(), pieces.end());
}

bool Region::contains(int x, int y) const {
  for (const Rect& r : rects)
    if (r.contains(x, y)) return true;
  return false;
}

Rect Region::bounds() const {
  if (rects.empty()) return {};
  Rect b = rects.front();
  for (const Rect& r : rects) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

}  // namespace host
