// Surfaces (bitmaps), device contexts and the rasterizer.
//
// A surface is a block of 32-bit colour values 0x00BBGGRR, row by row. A
// monochrome surface holds only 0x000000 (bit 0) and 0x00FFFFFF (bit 1).
// The window's picture is a surface of this kind; memory bitmaps and cached
// picture bitmaps are too. Every drawing call clips to its surface: nothing is
// ever written outside, and reads outside answer 0xFFFFFFFF.
//
// Drawing follows the rules of the Windows graphics device interface that
// the rest of the system was built around:
//  * a one-pixel line leaves out its end point; a wider pen draws round ends
//    and includes both end points;
//  * rectangles given to fill_rect are left/top inclusive, right/bottom
//    exclusive; a reversed rectangle fills nothing;
//  * an ellipse (arc) lies in its box without the right and bottom edge.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

using Colour = std::uint32_t;  // 0x00BBGGRR
constexpr Colour kOutsidePixel = 0xFFFFFFFFu;

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Surface {
  int width = 0;
  int height = 0;
  bool mono = false;
  std::vector<Colour> pixels;  // width * height, row-major
  // Bumped by every drawing call that may change a pixel; the display
  // backends present the window's surface when it changed.
  std::uint64_t generation = 0;

  Surface() = default;
  // Negative sizes count as 0; a size above kMaxPixels gives an empty surface.
  Surface(int w, int h, bool monochrome = false, Colour fill = 0);
  void resize(int w, int h, Colour fill = 0);
  static constexpr std::int64_t kMaxPixels = std::int64_t(1) << 26;
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Colour get(int x, int y) const { return inside(x, y) ? pixels[(size_t)y * width + x] : kOutsidePixel; }
  void set(int x, int y, Colour c);  // dropped outside; mono surfaces store 0 or 0xFFFFFF
  Colour* row(int y) { return pixels.data() + (size_t)y * width; }
  const Colour* row(int y) const { return pixels.data() + (size_t)y * width; }
};

// The monochrome value of a colour: white (0x00FFFFFF) when the colour is
// nearer to white than to black (red + green + blue above 382), else black.
// Drawing on a monochrome surface maps its colour this way.
Colour mono_of(Colour c);

// Pixel and span primitives (clipped). Colours are stored without bits 24-31,
// so a pixel inside never reads as kOutsidePixel.
void set_pixel(Surface& s, int x, int y, Colour c);
Colour get_pixel(const Surface& s, int x, int y);
void fill_rect(Surface& s, Rect r, Colour c);  // right/bottom exclusive
void fill_surface(Surface& s, Colour c);

// A line with a solid pen of the given width in pixels (below 1 counts as 1).
// Width 1: the end point is not drawn. Wider: round ends, a stroke of the
// given width centred on the line.
void draw_line(Surface& s, int x1, int y1, int x2, int y2, Colour c, int width);

// The whole outline of the ellipse inscribed in the box (left, top, right,
// bottom), right and bottom exclusive, drawn with a pen of the given width.
void draw_ellipse(Surface& s, int left, int top, int right, int bottom, Colour c, int width);

// Raster operations of block transfers: dst := f(src, dst).
enum class Rop {
  Copy,    // src
  And,     // src AND dst
  Or,      // src OR dst (paint)
  Xor,     // src XOR dst (invert)
};

// A device context: a selected surface and the attributes drawing uses.
struct Font;
struct DC {
  Surface* surface = nullptr;
  Colour text_colour = 0x000000;
  Colour bk_colour = 0xFFFFFF;
  int bk_mode = 2;  // 1 transparent, 2 opaque
  Font* font = nullptr;
};

// Block transfer of w x h pixels from src at (sx, sy) to dst at (dx, dy),
// clipped to both surfaces. Between a colour and a monochrome surface the
// pixels convert as the device interface does: colour to monochrome gives 1
// (white) where the source pixel equals the source context's background
// colour and 0 elsewhere; monochrome to colour gives the destination
// context's text colour for 0 and its background colour for 1.
void bit_blt(DC& dst, int dx, int dy, int w, int h, const DC& src, int sx, int sy, Rop rop);

// Regions: lists of rectangles. Union keeps the rectangles disjoint.
struct Region {
  std::vector<Rect> rects;
  void add(const Rect& r);  // union with r
  bool contains(int x, int y) const;
  bool empty() const { return rects.empty(); }
  Rect bounds() const;
};

}  // namespace host
