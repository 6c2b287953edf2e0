// make_skin: generates the default skin of the resources folder from shapes
// described here (gradients, bevels, rounded corners, glyphs) and writes
// the .rux pictures, "colours.dat", "metrics.dat", the cursor files of
// "Pointers" and the screen-saver logo "velmo.rux".
//
//   make_skin [RESOURCES_FOLDER]      (default: data/Resources)
//
// The frame pieces are cut from one rendering of a whole model window, so
// corners, edges and the title bar always meet without seams.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/rux_writer.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- colours

struct RGB {
  // Channels are floats on the 0 to 255 scale; nothing clamps them until pack rounds each one into
  // a byte.
  float r = 0, g = 0, b = 0;
};
RGB rgb(int r, int g, int b) { return RGB{float(r), float(g), float(b)}; }
RGB mix(RGB a, RGB b, float t) { return RGB{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A picture being drawn: straight colour with coverage.
struct Image {
  // Pixels are row-major, index y * w + x. c holds straight (not premultiplied) colour and a holds
  // coverage 0..1. Every pixel starts at coverage 0, which settle turns into the transparent key.
  int w = 0, h = 0;
  std::vector<RGB> c;
  std::vector<float> a;
  Image(int w_, int h_) : w(w_), h(h_), c(size_t(w_) * h_), a(size_t(w_) * h_, 0.f) {}
  // Straight-alpha "over" compositing. Resulting coverage is alpha + da(1 − alpha), and the colour
  // is the coverage-weighted average divided by it. Example: an empty pixel hit at alpha 0.5 takes
  // the new colour exactly (oa 0.5). A second colour at 0.5 gives oa 0.75 and a colour two thirds
  // new, one third old.
  void over(int x, int y, RGB col, float alpha) {
    if (x < 0 || y < 0 || x >= w || y >= h || alpha <= 0) return;
    size_t i = size_t(y) * w + x;
    float da = a[i], oa = alpha + da * (1 - alpha);
    if (oa <= 0) return;
    RGB d = c[i];
    c[i] = RGB{(col.r * alpha + d.r * da * (1 - alpha)) / oa, (col.g * alpha + d.g * da * (1 - alpha)) / oa,
                (col.b * alpha + d.b * da * (1 - alpha)) / oa};
    a[i] = oa;
  }
  // Overwrites colour and forces full coverage with no blending. Used for pixel-exact lines,
  // stripes and glyphs; out-of-range pixels are ignored.
  void set(int x, int y, RGB col) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    c[size_t(y) * w + x] = col;
    a[size_t(y) * w + x] = 1;
  }
};

using Inside = std::function<bool(float, float)>;
using Paint = std::function<RGB(float, float)>;

Paint solid(RGB c) {
  return [c](float, float) { return c; };
}
Paint vertical(RGB top, RGB bottom, float y0, float y1) {
  // The span is floored at 1e-3 so a zero-height gradient cannot divide by zero. t is clamped, so
  // points above y0 get top and points below y1 get bottom.
  return [=](float, float y) { return mix(top, bottom, std::clamp((y - y0) / std::max(1e-3f, y1 - y0), 0.f, 1.f)); };
}

// Fills a shape with 4 x 4 samples per pixel.
void fill(Image& im, const Inside& in, const Paint& paint, float opacity = 1) {
  for (int y = 0; y < im.h; ++y)
    for (int x = 0; x < im.w; ++x) {
      int n = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (in(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++n;
      if (n) im.over(x, y, paint(x + 0.5f, y + 0.5f), opacity * n / 16.f);
    }
}

// Shapes in pixel coordinates (a pixel (x, y) spans x .. x + 1).
float rounded_box_distance(float px, float py, float x0, float y0, float x1, float y1, float r) {
  float cx = std::clamp(px, x0 + r, x1 - r), cy = std::clamp(py, y0 + r, y1 - r);
  float dx = px - cx, dy = py - cy;
  if (px >= x0 + r && px <= x1 - r) return std::max(y0 - py, py - y1);
  if (py >= y0 + r && py <= y1 - r) return std::max(x0 - px, px - x1);
  return std::sqrt(dx * dx + dy * dy) - r;
}
// Points exactly on the edge count as inside.
Inside rounded(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) { return rounded_box_distance(x, y, x0, y0, x1, y1, r) <= 0; };
}
// Half-open on x1 and y1, so two boxes that share an edge never both claim the same sample.
Inside box(float x0, float y0, float x1, float y1) {
  return [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}
Inside circle(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
// Compares squared distances, so no root is taken. Both radii are inclusive.
Inside ring(float cx, float cy, float r0, float r1) {
  return [=](float x, float y) {
    float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d <= r1 * r1 && d >= r0 * r0;
  };
}
// Projects the point onto the segment and clamps the parameter to 0..1, so beyond either end the
// distance is to that end point. A zero-length segment (l = 0) measures to a.
float segment_distance(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float l = vx * vx + vy * vy;
  float t = l > 0 ? std::clamp((wx * vx + wy * vy) / l, 0.f, 1.f) : 0;
  float dx = px - (ax + t * vx), dy = py - (ay + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}
struct Pt {
  float x, y;
};
// A polyline stroked with round ends and joins.
Inside stroke(std::vector<Pt> pts, float width) {
  return [pts, width](float x, float y) {
    for (size_t i = 0; i + 1 < pts.size(); ++i)
      if (segment_distance(x, y, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y) <= width / 2) return true;
    return pts.size() == 1 && segment_distance(x, y, pts[0].x, pts[0].y, pts[0].x, pts[0].y) <= width / 2;
  };
}
// A polygon, even-odd rule.
Inside polygon(std::vector<Pt> pts) {
  return [pts](float x, float y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      if ((pts[i].y > y) != (pts[j].y > y) &&
          x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
        in = !in;
    }
    return in;
  };
}
// Boolean union of two shapes. minus is the intersection of a with the complement of b.
Inside unite(Inside a, Inside b) {
  return [a, b](float x, float y) { return a(x, y) || b(x, y); };
}
Inside minus(Inside a, Inside b) {
  return [a, b](float x, float y) { return a(x, y) && !b(x, y); };
}
// Sampling at (x − dx, y − dy) moves the shape by (+dx, +dy).
Inside shifted(Inside a, float dx, float dy) {
  return [a, dx, dy](float x, float y) { return a(x - dx, y - dy); };
}
// The outline ring of a shape: points inside it that have a point outside
// within the given distance (tested in eight directions).
Inside outline_of(Inside a, float d) {
  return [a, d](float x, float y) {
    if (!a(x, y)) return false;
    for (int k = 0; k < 8; ++k) {
      float ang = k * 3.14159265f / 4;
      if (!a(x + d * std::cos(ang), y + d * std::sin(ang))) return true;
    }
    return false;
  };
}

// ---------------------------------------------------------------- pixel glyphs

// A small pixel font for the key caps: rows top to bottom, '#' set.
const std::map<char, std::vector<const char*>> kGlyphs = {
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'A', {"..#..", ".#.#.", "#...#", "#...#", "#####", "#...#", "#...#"}},
    {'t', {".#..", ".#..", "###.", ".#..", ".#..", ".#..", "..##"}},
    {'r', {"....", "....", "#.##", "##..", "#...", "#...", "#..."}},
    {'l', {"#", "#", "#", "#", "#", "#", "#"}},
    {'h', {"#...", "#...", "###.", "#..#", "#..#", "#..#", "#..#"}},
    {'i', {"#", ".", "#", "#", "#", "#", "#"}},
    {'f', {".##", "#..", "###", "#..", "#..", "#..", "#.."}},
    {'a', {"....", "....", ".##.", "...#", ".###", "#..#", ".###"}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
};

// Sum of the glyph widths with a one-pixel gap between glyphs. Example: "Ctrl" is 5 + 4 + 4 + 1
// plus three gaps, which is 17. An empty string gives 0. A character missing from kGlyphs makes
// at() throw.
int glyph_text_width(const std::string& t) {
  int w = 0;
  for (char ch : t) w += int(std::string(kGlyphs.at(ch)[0]).size()) + 1;
  return w > 0 ? w - 1 : 0;
}

// Pixels are written with set, so glyphs stay crisp and fully opaque. The pen advances by the
// width of each glyph's first row plus one, so every row of a glyph is expected to have that
// width.
void draw_glyph_text(Image& im, const std::string& t, int x, int y, RGB col) {
  for (char ch : t) {
    const auto& rows = kGlyphs.at(ch);
    for (int j = 0; j < int(rows.size()); ++j)
      for (int i = 0; rows[j][i]; ++i)
        if (rows[j][i] == '#') im.set(x + i, y + j, col);
    x += int(std::string(rows[0]).size()) + 1;
  }
}

// ---------------------------------------------------------------- output

constexpr std::uint32_t kTransparent = 123 | (123 << 8);  // (123, 123, 0)

// px is row-major with the same indexing as Image. at() does no bounds check; callers keep x and y
// inside w and h.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;  // 0x00BBGGRR
  std::uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

// Rounds and clamps each channel. A drawn colour that lands exactly on the key has its red moved
// from 123 to 124, so it stays visible.
std::uint32_t pack(RGB c) {
  auto q = [](float v) { return std::uint32_t(std::clamp(int(std::lround(v)), 0, 255)); };
  std::uint32_t v = q(c.r) | (q(c.g) << 8) | (q(c.b) << 16);
  if (v == kTransparent) v = 124 | (123 << 8);  // a drawn pixel never reads as transparent
  return v;
}

// Settles coverage: pixels below the threshold become the transparent
// colour, the others are laid over the matte colour.
Picture settle(const Image& im, RGB matte, float threshold) {
  Picture p{im.w, im.h, std::vector<std::uint32_t>(size_t(im.w) * im.h)};
  for (size_t i = 0; i < p.px.size(); ++i) {
    float a = im.a[i];
    if (a < threshold || a <= 0)
      p.px[i] = kTransparent;
    else
      p.px[i] = pack(mix(matte, im.c[i], std::min(1.f, a)));
  }
  return p;
}

// Copies a w × h window starting at (x, y). The window must lie inside src, because at() is
// unchecked.
Picture crop(const Picture& src, int x, int y, int w, int h) {
  Picture p{w, h, std::vector<std::uint32_t>(size_t(w) * h)};
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) p.px[size_t(j) * w + i] = src.at(x + i, y + j);
  return p;
}

// Creates any missing folders first. Exits the program with status 1 if the file cannot be opened.
// Binary mode keeps the CR LF endings of the text exactly as given.
void write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "make_skin: cannot write %s\n", path.string().c_str());
    std::exit(1);
  }
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Serialises the packed pixels through rux_writer and writes them as they are.
void write_rux(const fs::path& path, const Picture& p) { write_text(path, rux_writer::rux_text(p.w, p.h, p.px)); }

// A cursor file: one 32 x 32 image, 32-bit colour with alpha, its AND mask
// and the hotspot.
void write_cur(const fs::path& path, const Image& im, int hot_x, int hot_y) {
  const int W = im.w, H = im.h;
  std::vector<std::uint8_t> b;
  auto u16 = [&](unsigned v) {
    b.push_back(v & 255);
    b.push_back((v >> 8) & 255);
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  // Mask rows are padded to whole 32-bit words. For a width of 32 this is 4 bytes.
  const std::uint32_t mask_stride = ((W + 31) / 32) * 4;
  // For 32 × 32 this is 40 + 4096 + 128 = 4264 bytes: the bitmap header, the colour data and the
  // mask.
  const std::uint32_t bytes = 40 + W * H * 4 + mask_stride * H;
  // Reserved 0, type 2 (a cursor rather than an icon), one image.
  u16(0);
  u16(2);
  u16(1);
  b.push_back(std::uint8_t(W));
  b.push_back(std::uint8_t(H));
  b.push_back(0);
  b.push_back(0);
  // In a cursor entry the two 16-bit fields after the reserved byte hold the hotspot.
  u16(hot_x);
  u16(hot_y);
  u32(bytes);
  // The image data begins right after the 6-byte header and the single 16-byte entry.
  u32(22);
  u32(40);
  u32(W);
  // The height is doubled because the colour image and the AND mask are stacked.
  u32(H * 2);
  u16(1);
  u16(32);
  u32(0);
  // Size of the pixel and mask data together, excluding the 40-byte header.
  u32(W * H * 4 + mask_stride * H);
  u32(0);
  u32(0);
  u32(0);
  u32(0);
  // Rows go bottom-up as the bitmap layout requires. Coverage becomes an 8-bit alpha.
  for (int y = H - 1; y >= 0; --y)
    for (int x = 0; x < W; ++x) {
      size_t i = size_t(y) * W + x;
      float a = std::clamp(im.a[i], 0.f, 1.f);
      RGB c = im.c[i];
      auto q = [](float v) { return std::uint8_t(std::clamp(int(std::lround(v)), 0, 255)); };
      std::uint8_t A = q(a * 255);
      // Pixels with zero alpha get black colour bytes, so no leftover colour stays hidden under
      // them.
      b.push_back(A ? q(c.b) : 0);
      b.push_back(A ? q(c.g) : 0);
      b.push_back(A ? q(c.r) : 0);
      b.push_back(A);
    }
  // The mask bit is set (transparent) where coverage is below one half. Bits fill each byte from
  // the most significant end, so x = 0 is 0x80.
  for (int y = H - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(mask_stride, 0);
    for (int x = 0; x < W; ++x)
      if (im.a[size_t(y) * W + x] < 0.5f) row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
    b.insert(b.end(), row.begin(), row.end());
  }
  write_text(path, std::string(b.begin(), b.end()));
}

// ---------------------------------------------------------------- palette

struct Palette {
  // outline is the outermost line, and edge is the inner line next to the client area. border,
  // border_light and border_dark shade the bevel between them. highlight, top and bottom colour
  // the title bar.
  RGB outline, highlight, top, bottom, edge, border, border_light, border_dark;
};
// The two palettes differ only in highlight, top and bottom. The borders are therefore identical
// and only the title bar changes between active and inactive.
const Palette kActive{rgb(16, 44, 94),  rgb(126, 174, 238), rgb(72, 132, 214), rgb(36, 88, 170),
                      rgb(22, 58, 120), rgb(40, 92, 172),   rgb(60, 116, 196), rgb(30, 74, 146)};
const Palette kInactive{rgb(16, 44, 94),    rgb(214, 222, 236), rgb(170, 184, 208), rgb(132, 148, 176),
                        rgb(22, 58, 120),   rgb(40, 92, 172),   rgb(60, 116, 196),  rgb(30, 74, 146)};
// Also the matte for most settle calls, so semi-covered edges blend toward the window colour they
// will sit on.
const RGB kBackground = rgb(226, 233, 245);  // Window_Background
const RGB kWhite = rgb(255, 255, 255);

// ---------------------------------------------------------------- the frame

// Sizes of the frame, in pixels.
constexpr int kTitle = 28;       // title pieces' height
// The crop sizes that main uses to cut the frame pieces out of the model window.
constexpr int kCorner = 8;       // upper-left corner's width
constexpr int kRight = 5;        // right border (and upright) width
constexpr int kLeft = 4;         // left border width
constexpr int kBottom = 5;       // bottom border height
constexpr int kLowerLeft = 12;   // lower corners' height
constexpr float kRadius = 5.5f;  // the rounded top corners

// Model window: 200 x 120, the rows and columns as the frame painter puts
// them (the last column and row lie just outside a window drawn to its
// last pixel, so the outer lines there are two pixels thick).
constexpr int MW = 200, MH = 120;

// Drawing order matters. The client fill comes first, then the border columns and bottom rows with
// set, then the title rows overwrite the top, and the outline columns are restored. Every pixel
// then has full coverage, so settle only packs, and the top corners are cut afterwards. Example:
// the right columns 195..199 are edge, border, border_dark, outline, outline.
Picture render_frame(const Palette& pal) {
  Image im(MW, MH);
  // Client area.
  fill(im, box(0, 0, MW, MH), solid(kBackground));
  // Borders.
  for (int y = 0; y < MH; ++y) {
    im.set(0, y, pal.outline);
    im.set(1, y, pal.border_light);
    im.set(2, y, pal.border);
    im.set(3, y, pal.edge);
    im.set(MW - 5, y, pal.edge);
    im.set(MW - 4, y, pal.border);
    im.set(MW - 3, y, pal.border_dark);
    im.set(MW - 2, y, pal.outline);
    im.set(MW - 1, y, pal.outline);
  }
  // Rows 115..117 form the bottom bevel between the side borders. Rows 118 and 119 are outline
  // across the full width.
  for (int x = 3; x < MW - 4; ++x) {
    im.set(x, MH - 5, pal.edge);
    im.set(x, MH - 4, pal.border);
    im.set(x, MH - 3, pal.border_dark);
  }
  for (int x = 0; x < MW; ++x) {
    im.set(x, MH - 2, pal.outline);
    im.set(x, MH - 1, pal.outline);
  }
  // Rows 116 and 117 recolour columns 1, 2 and 195. This turns the side bevel into the bottom one
  // at the lower corners, so the lower corner pieces match the bottom strip.
  for (int y = MH - 4; y < MH - 2; ++y) {
    im.set(1, y, y == MH - 4 ? pal.border : pal.border_dark);
    im.set(2, y, y == MH - 4 ? pal.border : pal.border_dark);
    im.set(MW - 5, y, y == MH - 4 ? pal.border : pal.border_dark);
  }
  // Title bar: outline on top, a highlight, the gradient and a dark line
  // under it; the last row is the client colour.
  for (int y = 0; y < kTitle - 1; ++y)
    for (int x = 0; x < MW; ++x) {
      RGB c;
      if (y <= 1)
        c = pal.outline;
      else if (y == 2)
        c = pal.highlight;
      else if (y == kTitle - 2)
        c = pal.edge;
      else
        c = mix(pal.top, pal.bottom, float(y - 3) / float(kTitle - 5));
      im.set(x, y, c);
    }
  for (int x = 0; x < MW; ++x) {
    im.set(x, 0, pal.outline);
    if (x == 0 || x >= MW - 2) continue;
  }
  // The title loop painted over columns 0, 198 and 199, so the outline is put back there for rows
  // 1..26.
  for (int y = 1; y < kTitle - 1; ++y) {
    im.set(0, y, pal.outline);
    im.set(MW - 2, y, pal.outline);
    im.set(MW - 1, y, pal.outline);
  }
  // Row 0 lies under the window outline's top edge: outside at the corners.
  Picture p = settle(im, kBackground, 0.5f);
  // The rounded top corners: outside the arc transparent, an outline along it.
  auto corner = [&](bool left) {
    // Only a 12 × 12 block at each top corner is examined. That covers the arc of radius 5.5
    // centred at row 6.5.
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        // The right corner mirrors the left one column for column, starting from the last column.
        int px = left ? x : MW - 1 - x;
        // distance from the corner arc centre; the outer edge is at row 1 and
        // at column 0 (left) or one past the last column (right)
        float cx = left ? kRadius : MW + 1 - kRadius, cy = 1 + kRadius;
        // Samples are counted only in the quadrant beyond the arc centre: left of it (or right of
        // it for the right corner) and above it. n_out counts samples past the arc, and n_line
        // those within 1.2 pixels inside it. Example: pixel (0, 1) has all 16 samples about 7 from
        // (5.5, 6.5), so it becomes transparent.
        int n_out = 0, n_line = 0;
        for (int s = 0; s < 16; ++s) {
          float sx = px + (s % 4 + 0.5f) / 4, sy = y + (s / 4 + 0.5f) / 4;
          bool in_corner = left ? sx < cx : sx > cx;
          if (!in_corner || sy > cy) continue;
          float d = std::sqrt((sx - cx) * (sx - cx) + (sy - cy) * (sy - cy));
          if (d > kRadius) ++n_out;
          else if (d > kRadius - 1.2f) ++n_line;
        }
        size_t i = size_t(y) * MW + px;
        // Row 0 is cleared across the whole corner piece widths: 8 columns on the left and 5 on
        // the right, matching the corner crops.
        if (y == 0 && (left ? px < kCorner : px >= MW - kRight)) {
          p.px[i] = kTransparent;
          continue;
        }
        // As with the emblem picture, a pixel that is at least half outside becomes fully
        // transparent, with no key-coloured fringe. Otherwise it moves toward the outline by
        // (n_out + n_line)/10, capped at 1. Example: 5 samples on the line darken it by half.
        if (n_out >= 8)
          p.px[i] = kTransparent;
        else if (n_out + n_line > 0) {
          // Unpacks 0x00BBGGRR back into channels for blending.
          RGB base = rgb(p.px[i] & 255, (p.px[i] >> 8) & 255, (p.px[i] >> 16) & 255);
          p.px[i] = pack(mix(base, pal.outline, std::min(1.f, (n_out + n_line) / 10.f)));
        }
      }
  };
  corner(true);
  corner(false);
  return p;
}

// The title picture of the control zone and the controls' own pictures.
Picture control_button(int w, int kind, const Palette& pal) {
  const int h = kTitle - 6;
  Image im(w, h);
  // The title's colours behind the button (drawn at title rows 2 ..).
  auto title_at = [&](float y) {
    float ty = y + 2;
    return mix(pal.top, pal.bottom, std::clamp((ty - 3) / float(kTitle - 5), 0.f, 1.f));
  };
  // The red face stops 7 pixels short of the right side instead of 1. Example: w = 34 gives a face
  // from x 1 to 27.
  float x0 = 1, x1 = float(w - (kind == 2 ? 7 : 1)), y0 = 1, y1 = float(h - 2);
  Inside face = rounded(x0, y0, x1, y1, 3.5f);
  if (kind == 2) {
    fill(im, face, vertical(rgb(236, 96, 78), rgb(196, 48, 38), y0, y1));
    fill(im, outline_of(face, 1), solid(rgb(128, 28, 22)));
    fill(im, minus(outline_of(shifted(face, 0, 1), 1), outline_of(face, 1)), solid(rgb(246, 140, 124)), 0.6f);
  } else {
    // The face is the title colour behind it lightened 16% toward white, so the button reads as
    // raised on the same gradient.
    fill(im, face, [&](float x, float y) { return mix(title_at(y), kWhite, 0.16f); });
    fill(im, outline_of(face, 1), [&](float x, float y) { return mix(title_at(y), pal.outline, 0.55f); });
    fill(im, minus(outline_of(shifted(face, 0, 1), 1), outline_of(face, 1)),
         [&](float x, float y) { return mix(title_at(y), kWhite, 0.35f); });
  }
  // Example: y0 = 1 and y1 = 20 give cy = 10.5, so the minimise bar spans rows 13.5..15.5 and is
  // 10 wide.
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  if (kind == 0) fill(im, box(cx - 5, cy + 3, cx + 5, cy + 5), solid(kWhite));
  if (kind == 1) {
    // The outer box is 10 × 9. The cut-out starts 2 rows below the top but only 1 above the
    // bottom, so the top edge is drawn thicker, like a title strip.
    fill(im, minus(box(cx - 5, cy - 4.5f, cx + 5, cy + 4.5f), box(cx - 4, cy - 2.5f, cx + 4, cy + 3.5f)), solid(kWhite));
  }
  if (kind == 2) {
    fill(im, stroke({{cx - 4.2f, cy - 4.2f}, {cx + 4.2f, cy + 4.2f}}, 2.1f), solid(kWhite));
    fill(im, stroke({{cx + 4.2f, cy - 4.2f}, {cx - 4.2f, cy + 4.2f}}, 2.1f), solid(kWhite));
  }
  // Samples under 30% coverage are dropped, and the rest are matted onto the title's top colour.
  return settle(im, pal.top, 0.3f);
}

// ---------------------------------------------------------------- controls of the skin

// The caption button: 23 pixels tall, rounded ends, a glossy face and a
// darker base so the caption (drawn near the top) sits in the face's middle.
void caption_button(bool light, Picture& left, Picture& middle, Picture& right) {
  // W is 22. The left and right pieces are the 5-column ends. The middle is 4 columns taken from
  // columns 7..10, clear of the rounded corners.
  const int H = 23, E = 5, M = 4, W = 2 * E + 12;
  Image im(W, H);
  Inside outer = rounded(0, 0, W, H, 4);
  RGB edge = light ? rgb(92, 128, 186) : rgb(20, 56, 118);
  fill(im, outer, solid(edge));
  Inside face = rounded(1, 1, W - 1, H - 1, 3);
  if (light) {
    fill(im, face, vertical(rgb(198, 218, 246), rgb(228, 238, 252), 1, H - 1));
    // The top two rows are shaded at 70% over the light face.
    fill(im, box(1, 1, W - 1, 3), solid(rgb(168, 192, 228)), 0.7f);  // pressed in: shade at the top
  } else {
    fill(im, face, vertical(rgb(90, 150, 230), rgb(44, 98, 184), 1, H - 4));
    // The bottom four rows of the face are overdrawn in a darker blue, forming the base.
    fill(im, minus(face, box(0, 0, W, H - 4)), solid(rgb(34, 80, 156)));  // the base
    fill(im, minus(outline_of(shifted(face, 0, 1), 1), outline_of(face, 1)), solid(rgb(150, 196, 250)), 0.55f);
  }
  // Coverage under 25% is dropped, and edges are matted onto the window background.
  Picture all = settle(im, kBackground, 0.25f);
  left = crop(all, 0, 0, E, H);
  right = crop(all, W - E, 0, E, H);
  middle = crop(all, E + 2, 0, M, H);
}

// State 3 is a filled blue box with a tick. State 2 has a lighter blue face and a rim 1.6 wide.
// Any other state is the plain grey-rimmed box.
Picture check_box(int state) {
  const int S = 17;
  Image im(S, S);
  Inside outer = rounded(0.5f, 0.5f, S - 0.5f, S - 0.5f, 3.5f);
  if (state == 3) {
    fill(im, outer, vertical(rgb(74, 140, 226), rgb(38, 96, 186), 0, S));
    fill(im, outline_of(outer, 1), solid(rgb(24, 66, 140)));
    fill(im, stroke({{4.2f, 8.8f}, {7.2f, 11.8f}, {12.8f, 5.2f}}, 2.2f), solid(kWhite));
  } else {
    RGB fillc = state == 2 ? rgb(234, 243, 255) : rgb(252, 253, 255);
    RGB line = state == 2 ? rgb(54, 120, 214) : rgb(118, 136, 170);
    fill(im, outer, vertical(fillc, state == 2 ? rgb(214, 230, 252) : rgb(232, 237, 246), 0, S));
    fill(im, outline_of(outer, state == 2 ? 1.6f : 1), solid(line));
  }
  return settle(im, kBackground, 0.3f);
}

// The small picture button: a round toggle on an opaque square.
Picture round_button(int state) {
  const int S = 22;
  Image im(S, S);
  // The square is painted opaque first, so with threshold 0 every pixel survives. The picture has
  // no transparent pixels.
  fill(im, box(0, 0, S, S), solid(kBackground));
  // Radius 10 about (11, 11) leaves a one-pixel margin in the 22-pixel square.
  Inside disc = circle(11, 11, 10);
  if (state == 3) {
    fill(im, disc, vertical(rgb(74, 140, 226), rgb(36, 92, 180), 1, 21));
    fill(im, ring(11, 11, 9, 10), solid(rgb(22, 62, 134)));
    fill(im, circle(11, 11, 4), solid(kWhite));
  } else {
    fill(im, disc, vertical(state == 2 ? rgb(238, 246, 255) : rgb(254, 254, 255),
                            state == 2 ? rgb(206, 226, 252) : rgb(224, 231, 242), 1, 21));
    fill(im, ring(11, 11, state == 2 ? 8.4f : 9, 10), solid(state == 2 ? rgb(54, 120, 214) : rgb(118, 136, 170)));
  }
  return settle(im, kBackground, 0);
}

// Scroll arrows: a rounded blue square with a white triangle.
Picture arrow_button(int dir) {
  const int S = 16;
  Image im(S, S);
  Inside sq = rounded(0.5f, 0.5f, S - 0.5f, S - 0.5f, 3);
  fill(im, sq, vertical(rgb(86, 146, 226), rgb(40, 94, 180), 0, S));
  fill(im, outline_of(sq, 1), solid(rgb(22, 60, 128)));
  // The triangle is drawn pointing down and then turned about (8, 8.25). Example for dir 2: the
  // tip (8, 10.5) becomes (0, 2.25), is swapped to (2.25, 0) and negated to (−2.25, 0), which
  // lands at (5.75, 8), pointing left.
  std::vector<Pt> tri = {{4.5f, 6}, {11.5f, 6}, {8, 10.5f}};  // down
  for (Pt& p : tri) {
    float x = p.x - 8, y = p.y - 8.25f;
    if (dir == 1) y = -y;                                    // up
    if (dir == 2) std::swap(x, y), x = -x;                   // left
    if (dir == 3) std::swap(x, y);                           // right
    // Moving back adds 8 on both axes, so the turned triangles end up a quarter pixel higher than
    // the centre they were turned about.
    p = {x + 8, y + 8};
  }
  fill(im, polygon(tri), solid(kWhite));
  return settle(im, kBackground, 0.3f);
}

// Key caps for the modifier row, drawn on black.
Picture key_cap(const std::string& label) {
  // Four pixels of padding each side plus one. Example: "Ctrl" is 17 wide, so the cap is 26 and
  // the text starts at x 4.
  const int h = 16, w = glyph_text_width(label) + 9;
  Image im(w, h);
  Inside cap = rounded(0.5f, 1, w - 0.5f, h - 0.5f, 3);
  fill(im, cap, solid(rgb(104, 114, 134)));
  fill(im, rounded(1.5f, 2, w - 1.5f, h - 3, 2.5f), vertical(rgb(246, 248, 252), rgb(206, 214, 228), 2, h - 3));
  draw_glyph_text(im, label, (w - glyph_text_width(label)) / 2, 4, rgb(34, 44, 64));
  // Matted onto black with a 20% threshold; the caps are drawn on a black row.
  return settle(im, rgb(0, 0, 0), 0.2f);
}

Picture plus_sign() {
  Image im(11, 16);
  draw_glyph_text(im, "+", 3, 4, rgb(196, 206, 224));
  // Only the glyph pixels are set, each fully opaque. At threshold 0.5 everything else becomes the
  // key.
  return settle(im, rgb(0, 0, 0), 0.5f);
}

// ---------------------------------------------------------------- flags

// The flags are 24 x 14, so that at the corner where the toolkit draws
// them they stay clear of the frame's bottom border. The Greek flag keeps
// its nine stripes crisp: blue stripes two rows, white ones one row.
Picture greek_flag() {
  const int W = 24, H = 14;
  Image im(W, H);
  RGB blue = rgb(13, 94, 175), white = kWhite;
  // y % 3 < 2 makes rows 0–1, 3–4, 6–7, 9–10 and 12–13 blue, and rows 2, 5, 8 and 11 white. That
  // is nine stripes in 14 rows.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) im.set(x, y, (y % 3) < 2 ? blue : white);
  // The 8 × 8 canton is redrawn with a white cross on columns and rows 3–4.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) im.set(x, y, (x == 3 || x == 4 || y == 3 || y == 4) ? white : blue);
  return settle(im, kBackground, 0);
}

Picture british_flag() {
  const int W = 24, H = 14;
  Image im(W, H);
  RGB blue = rgb(1, 33, 105), red = rgb(200, 16, 46);
  // In flag units of 60 x 30, scaled to the picture.
  auto u = [&](Inside f) {
    // A picture point maps to flag units at 2.5 units per pixel across and 30/14 down.
    return Inside([f](float x, float y) { return f(x * 60.f / 24, y * 30.f / 14); });
  };
  auto diag = [](float w) {
    return Inside([w](float x, float y) {
      // Perpendicular distance to each diagonal of the 60 × 30 rectangle. A point is inside when
      // it is within w/2 of either diagonal.
      float d1 = std::fabs(x * 30 - y * 60) / std::sqrt(30.f * 30 + 60 * 60);
      float d2 = std::fabs((60 - x) * 30 - y * 60) / std::sqrt(30.f * 30 + 60 * 60);
      return d1 <= w / 2 || d2 <= w / 2;
    });
  };
  // Layers go from back to front: blue field, white diagonals 6 wide, red diagonals 3.2 wide,
  // white cross 10 wide, red cross 6 wide.
  fill(im, box(0, 0, W, H), solid(blue));
  fill(im, u(diag(6)), solid(kWhite));
  fill(im, u(diag(3.2f)), solid(red));
  fill(im, u(unite(box(25, 0, 35, 30), box(0, 10, 60, 20))), solid(kWhite));
  fill(im, u(unite(box(27, 0, 33, 30), box(0, 12, 60, 18))), solid(red));
  return settle(im, kBackground, 0);
}

// ---------------------------------------------------------------- logo

// Stroke letters in a box 24 wide and 34 tall.
std::vector<std::vector<Pt>> letter(char ch) {
  // Each inner vector is one polyline stroked on its own. Letters other than these five return
  // nothing and draw nothing.
  switch (ch) {
    case 'V': return {{{0, 0}, {12, 34}, {24, 0}}};
    case 'E': return {{{22, 0}, {0, 0}, {0, 34}, {22, 34}}, {{0, 17}, {17, 17}}};
    case 'L': return {{{0, 0}, {0, 34}, {21, 34}}};
    case 'M': return {{{0, 34}, {0, 0}, {13, 22}, {26, 0}, {26, 34}}};
    case 'O': {
      std::vector<Pt> o;
      // 41 points, with the last repeating the first, so the O closes. The ellipse has radii 13
      // and 17 and starts at the top.
      for (int k = 0; k <= 40; ++k) {
        float a = k * 2 * 3.14159265f / 40;
        o.push_back({13 + 13 * std::sin(a), 17 - 17 * std::cos(a)});
      }
      return {o};
    }
  }
  return {};
}

Picture velmo_logo() {
  const int W = 236, H = 64;
  Image im(W, H);
  // Emblem: a disc with three Aegean waves.
  Inside disc = circle(32, 32, 28);
  fill(im, disc, vertical(rgb(70, 150, 240), rgb(20, 70, 160), 4, 60));
  fill(im, ring(32, 32, 26.8f, 28), solid(rgb(160, 206, 255)));
  for (int k = 0; k < 3; ++k) {
    std::vector<Pt> wave;
    for (int i = 0; i <= 24; ++i) {
      float x = 12 + i * (40.f / 24);
      // Each wave spans x 12..52 with 1.5 sine periods of amplitude 3, on baselines 22, 31 and 40.
      // The && clips each stroke to the disc.
      wave.push_back({x, 22 + k * 9 + 3 * std::sin((x - 12) / 40 * 2 * 3.14159265f * 1.5f)});
    }
    fill(im, [&](float x, float y) { return disc(x, y) && stroke(wave, 3.2f)(x, y); }, solid(kWhite), 0.92f);
  }
  // The name.
  float x = 74;
  const char* name = "VELMO";
  for (int i = 0; name[i]; ++i) {
    for (auto& line : letter(name[i])) {
      std::vector<Pt> pts;
      for (Pt p : line) pts.push_back({x + p.x, 15 + p.y});
      fill(im, stroke(pts, 6), vertical(rgb(236, 246, 255), rgb(120, 180, 250), 12, 52));
    }
    // Advance is the letter box plus 9 of spacing. Example: the letters start at x 74, 107, 140,
    // 173 and 208.
    x += (name[i] == 'M' || name[i] == 'O' ? 26 : 24) + 9;
  }
  // A low 12% threshold keeps the soft stroke edges, which are matted onto black.
  return settle(im, rgb(0, 0, 0), 0.12f);
}

// ---------------------------------------------------------------- cursors

struct Cursor {
  // Each cursor is drawn at 32 × 32. hx and hy are the hotspot written into the cursor entry.
  Image im{32, 32};
  int hx = 0, hy = 0;
};

// White shape with a dark outline and a soft shadow.
void outlined(Image& im, Inside shape, RGB body = kWhite, RGB line = rgb(0, 0, 0)) {
  // A 25% black copy offset by 1.2 pixels forms the shadow. The shape is filled in the line
  // colour, and its interior, minus a 1.1-pixel rim, is refilled with the body colour, leaving the
  // dark outline.
  fill(im, shifted(shape, 1.2f, 1.2f), solid(rgb(0, 0, 0)), 0.25f);
  fill(im, shape, solid(line));
  fill(im, minus(shape, outline_of(shape, 1.1f)), solid(body));
}

Inside arrow_shape(float s, float ox, float oy) {
  // The tip is at the origin, so with ox = oy = 1 the tip lands on the hotspot (1, 1) given to
  // Arrow and Use.
  std::vector<Pt> p = {{0, 0}, {0, 16}, {3.8f, 12.4f}, {6.4f, 18.6f}, {9.2f, 17.4f}, {6.6f, 11.4f}, {11.6f, 11.4f}};
  for (Pt& q : p) q = {ox + q.x * s, oy + q.y * s};
  return polygon(p);
}

Inside big_arrow(int dir) {
  // pointing right around the centre, then turned
  std::vector<Pt> p = {{4, 12}, {17, 12}, {17, 6}, {28, 16}, {17, 26}, {17, 20}, {4, 20}};
  for (Pt& q : p) {
    float x = q.x - 16, y = q.y - 16;
    if (dir == 1) x = -x;                      // left
    if (dir == 2) std::swap(x, y);             // down
    if (dir == 3) std::swap(x, y), y = -y;     // up
    q = {x + 16, y + 16};
  }
  return polygon(p);
}

Inside hand(bool pointing) {
  // The palm gets an index finger (tall from row 1 when pointing, short otherwise), three more
  // fingers and a thumb stroke. For Select the hotspot (10, 1) sits on the tip of the tall finger.
  Inside palm = rounded(8, 13, 24, 29, 4);
  Inside s = palm;
  if (pointing) {
    s = unite(s, rounded(8, 1, 13, 18, 2.5f));
  } else {
    s = unite(s, rounded(8, 8, 12.5f, 16, 2.2f));
  }
  s = unite(s, rounded(12.2f, 8.5f, 16.6f, 17, 2.2f));
  s = unite(s, rounded(16.3f, 9, 20.6f, 17, 2.2f));
  s = unite(s, rounded(20.2f, 10.5f, 24, 18, 1.9f));
  s = unite(s, stroke({{9.5f, 21}, {4.5f, 16.5f}}, 4.4f));
  return s;
}

std::vector<std::pair<std::string, Cursor>> make_cursors() {
  std::vector<std::pair<std::string, Cursor>> out;
  // Each cursor is drawn into a fresh image. The list order is only the order in which files are
  // written.
  auto add = [&](const char* name, int hx, int hy, const std::function<void(Image&)>& draw) {
    Cursor c;
    c.hx = hx;
    c.hy = hy;
    draw(c.im);
    out.push_back({name, c});
  };
  add("Arrow.cur", 1, 1, [](Image& im) { outlined(im, arrow_shape(1.15f, 1, 1)); });
  add("Wait.cur", 16, 16, [](Image& im) {
    // Eight dots at radius 9, starting at the top and going clockwise. Their colour runs from dark
    // blue at k = 0 to light at k = 7.
    for (int k = 0; k < 8; ++k) {
      float a = k * 3.14159265f / 4;
      float t = k / 7.f;
      fill(im, circle(16 + 9 * std::sin(a), 16 - 9 * std::cos(a), 3.4f), solid(rgb(10, 30, 70)), 0.9f);
      fill(im, circle(16 + 9 * std::sin(a), 16 - 9 * std::cos(a), 2.5f),
           solid(mix(rgb(40, 110, 220), rgb(200, 226, 255), t)));
    }
  });
  add("Forward.cur", 16, 16, [](Image& im) {
    fill(im, circle(16, 16, 12.5f), solid(rgb(10, 30, 70)));
    fill(im, circle(16, 16, 11.3f), vertical(rgb(80, 150, 236), rgb(32, 88, 176), 4, 28));
    fill(im, stroke({{13, 9.5f}, {19.5f, 16}, {13, 22.5f}}, 3.4f), solid(kWhite));
  });
  add("Right.cur", 16, 16, [](Image& im) { outlined(im, big_arrow(0)); });
  add("Left.cur", 16, 16, [](Image& im) { outlined(im, big_arrow(1)); });
  add("Down.cur", 16, 16, [](Image& im) { outlined(im, big_arrow(2)); });
  add("Up.cur", 16, 16, [](Image& im) { outlined(im, big_arrow(3)); });
  add("Select.cur", 10, 1, [](Image& im) { outlined(im, hand(true)); });
  add("Pick.cur", 16, 16, [](Image& im) { outlined(im, hand(false)); });
  add("Type.cur", 16, 16, [](Image& im) {
    Inside beam = unite(box(15, 7, 17, 25), unite(box(11, 5, 21, 7), box(11, 25, 21, 27)));
    Inside serif = unite(stroke({{11, 6}, {14, 7.5f}}, 2), stroke({{21, 6}, {18, 7.5f}}, 2));
    serif = unite(serif, unite(stroke({{11, 26}, {14, 24.5f}}, 2), stroke({{21, 26}, {18, 24.5f}}, 2)));
    Inside s = unite(box(15, 6, 17, 26), serif);
    (void)beam;
    // White strokes wider than the black ones are laid first, so the black I-beam keeps a white
    // halo on any background.
    fill(im, stroke({{11, 6}, {14, 7.6f}, {16, 8}, {18, 7.6f}, {21, 6}}, 3.6f), solid(kWhite));
    fill(im, stroke({{11, 26}, {14, 24.4f}, {16, 24}, {18, 24.4f}, {21, 26}}, 3.6f), solid(kWhite));
    fill(im, box(14, 6, 18, 26), solid(kWhite));
    fill(im, s, solid(rgb(0, 0, 0)));
  });
  add("Magnifier.cur", 12, 12, [](Image& im) {
    fill(im, stroke({{18, 18}, {27, 27}}, 5.4f), solid(rgb(0, 0, 0)));
    fill(im, stroke({{18.6f, 18.6f}, {26.4f, 26.4f}}, 3.2f), solid(rgb(120, 80, 40)));
    fill(im, circle(12, 12, 9.6f), solid(rgb(0, 0, 0)));
    fill(im, circle(12, 12, 8.4f), solid(rgb(200, 210, 220)));
    fill(im, circle(12, 12, 6.6f), vertical(rgb(214, 236, 255), rgb(150, 196, 245), 5, 19), 0.95f);
    fill(im, stroke({{8.2f, 10}, {10.5f, 7.4f}}, 1.6f), solid(kWhite), 0.9f);
  });
  add("Use.cur", 1, 1, [](Image& im) {
    outlined(im, arrow_shape(1.0f, 1, 1));
    // A disc of 6.2 with eight teeth running from radius 5 to 8.2. The blue annulus leaves a dark
    // hub between radii 2.4 and 5.4.
    Inside gear = circle(22, 22, 6.2f);
    for (int k = 0; k < 8; ++k) {
      float a = k * 3.14159265f / 4;
      gear = unite(gear, stroke({{22 + 5 * std::cos(a), 22 + 5 * std::sin(a)}, {22 + 8.2f * std::cos(a), 22 + 8.2f * std::sin(a)}}, 2.8f));
    }
    fill(im, gear, solid(rgb(10, 30, 70)));
    fill(im, minus(circle(22, 22, 5.4f), circle(22, 22, 2.4f)), solid(rgb(90, 160, 240)));
  });
  add("Ring.cur", 16, 16, [](Image& im) {
    // The bell body, the clapper circle below it and a knob on top are one shape, so outline_of
    // gives a single dark rim around all three.
    Inside bell = unite(polygon({{9, 22}, {10.5f, 12}, {13, 8.5f}, {16, 7.5f}, {19, 8.5f}, {21.5f, 12}, {23, 22}, {25.5f, 24.5f}, {6.5f, 24.5f}}),
                        circle(16, 26, 2.6f));
    bell = unite(bell, circle(16, 6.4f, 1.9f));
    fill(im, bell, solid(rgb(60, 40, 0)));
    fill(im, minus(bell, outline_of(bell, 1.1f)), vertical(rgb(255, 226, 110), rgb(224, 160, 30), 6, 26));
    fill(im, stroke({{4, 9}, {2.5f, 14}}, 1.6f), solid(rgb(20, 80, 190)));
    fill(im, stroke({{28, 9}, {29.5f, 14}}, 1.6f), solid(rgb(20, 80, 190)));
  });
  return out;
}

// ---------------------------------------------------------------- files

std::string colours_dat() {
  // Each entry is Name(r,g,b). Window_Background matches kBackground, the matte used for the
  // pictures.
  const char* lines[] = {
      "Window_Background(226,233,245)",     "Window_Background_Inactive(214,222,236)",
      "Window_Border(110,134,178)",          "Window_Title(255,255,255)",
      "Menu_Active(44,100,196)",             "Textbox_Out(70,112,184)",
      "Textbox_In(24,34,56)",                "Textbox_Text(255,255,255)",
      "Textbox_Suggestion(140,172,226)",     "Comments(22,32,52)",
      "Button(64,118,200)",                  "Button_Text(0,0,0)",
      "Button_Active_Text(255,196,64)",      "Button_Activated_Text(200,40,40)",
      "ProgressBar(44,100,196)",             "Menu_Active_Text(255,255,255)",
      "Button_Text_Skin(255,255,255)",       "Button_Active_Text_Skin(255,226,140)",
      "Button_Activated_Text_Skin(214,234,255)",
  };
  std::string s;
  // Each line ends in CR LF, as in the other data files.
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path R = argc > 1 ? fs::path(argv[1]) : fs::path("data/Resources");
  const fs::path S = R / "skin1", Wd = S / "Window";
  // Adds the .rux extension to the given stem.
  auto put = [](const fs::path& p, const Picture& pic) { write_rux(p.string() + ".rux", pic); };

  // Modifier keys, scroll arrows, picture buttons and check boxes.
  put(S / "guiuppercase", key_cap("A"));
  put(S / "guilowercase", key_cap("a"));
  put(S / "guicontrol", key_cap("Ctrl"));
  put(S / "guishift", key_cap("Shift"));
  put(S / "guialt", key_cap("Alt"));
  put(S / "guiplus", plus_sign());
  put(S / "wnddn", arrow_button(0));
  put(S / "wndup", arrow_button(1));
  put(S / "wndlt", arrow_button(2));
  put(S / "wndrt", arrow_button(3));
  // States 1 to 3 produce btns1..btns3 and chks1..chks3.
  for (int v = 1; v <= 3; ++v) {
    put(S / ("btns" + std::to_string(v)), round_button(v));
    put(S / ("chks" + std::to_string(v)), check_box(v));
  }
  put(S / "gr", greek_flag());
  put(S / "uk", british_flag());
  Picture l, m, r;
  // The same three outputs are reused; the light set overwrites them only after the dark set is
  // written.
  caption_button(false, l, m, r);
  put(S / "btncleft", l);
  put(S / "btncmain", m);
  put(S / "btncright", r);
  caption_button(true, l, m, r);
  put(S / "btncleftlight", l);
  put(S / "btncmainlight", m);
  put(S / "btncrightlight", r);

  // The frame, cut from the model window.
  Picture a = render_frame(kActive), in = render_frame(kInactive);
  // mid is 100. Middle strips are cut from column 100 and row 50, away from every corner.
  const int mid = MW / 2;
  put(Wd / "upleft", crop(a, 0, 0, kCorner, kTitle));
  put(Wd / "up2left", crop(in, 0, 0, kCorner, kTitle));
  put(Wd / "upmiddle", crop(a, mid, 0, 2, kTitle));
  put(Wd / "up2middle", crop(in, mid, 0, 2, kTitle));
  put(Wd / "upmiddle2", crop(a, mid, 0, 2, kTitle));
  put(Wd / "uptransection", crop(a, mid, 0, 16, kTitle));
  {
    // Inactive title fading into the (shared) active control zone.
    Picture t = crop(in, mid, 0, 16, kTitle), ta = crop(a, mid, 0, 16, kTitle);
    for (int y = 0; y < kTitle; ++y)
      for (int x = 0; x < 16; ++x) {
        // Blends from inactive at column 1 to active at column 12, easing with smoothstep.
        // Example: column 6 gives f = 5/11 ≈ 0.45, so the active weight is about 0.43.
        float f = std::clamp((x - 1) / 11.f, 0.f, 1.f);
        auto un = [](std::uint32_t v) { return rgb(v & 255, (v >> 8) & 255, (v >> 16) & 255); };
        t.px[size_t(y) * 16 + x] = pack(mix(un(t.at(x, y)), un(ta.at(x, y)), f * f * (3 - 2 * f)));
      }
    put(Wd / "up2transection", t);
  }
  // The right piece is the last 5 columns, which include both outline columns.
  put(Wd / "upright", crop(a, MW - kRight, 0, kRight, kTitle));
  put(Wd / "middleleft", crop(a, 0, mid / 2, kLeft, 2));
  put(Wd / "middle2left", crop(in, 0, mid / 2, kLeft, 2));
  put(Wd / "middleright", crop(a, MW - kRight, mid / 2, kRight, 2));
  // The lower corner pieces are the bottom 12 rows, including the bevel rows recoloured at the
  // lower corners.
  put(Wd / "downleft", crop(a, 0, MH - kLowerLeft, kLeft, kLowerLeft));
  put(Wd / "down2left", crop(in, 0, MH - kLowerLeft, kLeft, kLowerLeft));
  put(Wd / "downmiddle", crop(a, mid, MH - kBottom, 2, kBottom));
  put(Wd / "downright", crop(a, MW - kRight, MH - kLowerLeft, kRight, kLowerLeft));
  // Minimise and maximise are 26 wide, and the close button is 34.
  put(Wd / "btnminimize", control_button(26, 0, kActive));
  put(Wd / "btnmaximize", control_button(26, 1, kActive));
  put(Wd / "btnexit", control_button(34, 2, kActive));

  write_text(S / "colours.dat", colours_dat());
  write_text(S / "metrics.dat", "Textbox_Size(2)\r\n");
  put(R / "velmo", velmo_logo());
  // Cursors are written straight from their coverage images, not from settled pictures, so their
  // alpha survives. write_text creates the Pointers folder if it is missing.
  for (auto& [name, c] : make_cursors()) write_cur(R / "Pointers" / name, c.im, c.hx, c.hy);
  std::printf("make_skin: wrote the skin to %s\n", R.string().c_str());
  return 0;
}
