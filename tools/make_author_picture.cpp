// Writes the picture of the about window (default data/Art/author.jpg):
// 320 x 240, a warm panel with a page-of-a-calendar emblem, the program's
// name, what it keeps, and the maker's name, as a baseline JPEG.
//
//   make_author_picture [FILE]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "host/font.h"
#include "host/surface.h"
#include "platform/cp_text.h"
#include "tools/jpeg_writer.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

host::Colour rgb(int r, int g, int b) { return static_cast<host::Colour>((b << 16) | (g << 8) | r); }

host::Colour mix(host::Colour a, host::Colour b, double t) {
  auto ch = [&](int shift) {
    double u = (a >> shift) & 255, v = (b >> shift) & 255;
    return static_cast<host::Colour>(std::lround(u + (v - u) * t)) << shift;
  };
  return ch(0) | ch(8) | ch(16);
}

// A filled rectangle with rounded corners of radius r, edges softened.
void rounded(host::Surface& s, int x0, int y0, int x1, int y1, double r, host::Colour c) {
  for (int y = std::max(0, y0); y < std::min(s.height, y1); ++y) {
    host::Colour* row = s.row(y);
    for (int x = std::max(0, x0); x < std::min(s.width, x1); ++x) {
      double cx = std::clamp(x + 0.5, x0 + r, x1 - r), cy = std::clamp(y + 0.5, y0 + r, y1 - r);
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      double a = std::clamp(r - d + 0.5, 0.0, 1.0);
      if (a > 0) row[x] = mix(row[x], c, a);
    }
  }
}

void centred_text(host::Surface& s, host::Font* font, int y, const char* text, host::Colour c) {
  host::Extent e = host::text_extent(font, text);
  host::draw_text(s, font, (s.width - e.cx) / 2, y, text, c, false, 0);
}

host::Font* font_of(int height, int weight) {
  host::FontSpec spec;
  spec.face = "ARIAL";
  spec.charset = 161;
  spec.height = height;
  spec.weight = weight;
  return host::create_font(spec);
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : "data/Art/author.jpg";
  host::Surface s(kWidth, kHeight);
  // A diagonal gradient, sand to a soft terracotta.
  const host::Colour top = rgb(250, 236, 210), bottom = rgb(226, 160, 120);
  for (int y = 0; y < kHeight; ++y) {
    host::Colour* row = s.row(y);
    for (int x = 0; x < kWidth; ++x) row[x] = mix(top, bottom, (0.8 * y / kHeight) + (0.2 * x / kWidth));
  }
  // A thin dark frame inside the edge.
  const host::Colour frame = rgb(120, 60, 40);
  host::fill_rect(s, {3, 3, kWidth - 3, 4}, frame);
  host::fill_rect(s, {3, kHeight - 4, kWidth - 3, kHeight - 3}, frame);
  host::fill_rect(s, {3, 3, 4, kHeight - 3}, frame);
  host::fill_rect(s, {kWidth - 4, 3, kWidth - 3, kHeight - 3}, frame);

  // The emblem: one page of a wall calendar, a red band with two rings on
  // top and the day in large figures.
  const int ex = kWidth / 2 - 34, ey = 18;
  rounded(s, ex + 3, ey + 3, ex + 71, ey + 79, 8, rgb(170, 110, 80));  // shadow
  rounded(s, ex, ey, ex + 68, ey + 76, 8, rgb(255, 255, 250));
  rounded(s, ex, ey, ex + 68, ey + 22, 8, rgb(196, 40, 36));
  host::fill_rect(s, {ex, ey + 14, ex + 68, ey + 22}, rgb(196, 40, 36));
  rounded(s, ex + 14, ey - 5, ex + 20, ey + 9, 3, rgb(90, 90, 96));
  rounded(s, ex + 48, ey - 5, ex + 54, ey + 9, 3, rgb(90, 90, 96));
  host::Font* day = font_of(44, 700);
  host::Extent de = host::text_extent(day, "23");
  host::draw_text(s, day, ex + (68 - de.cx) / 2, ey + 24, "23", rgb(40, 40, 48), false, 0);
  host::delete_font(day);

  host::Font* title = font_of(34, 700);
  host::Font* body = font_of(16, 0);
  host::Font* small = font_of(14, 0);
  centred_text(s, title, 104, "Teldrum", rgb(80, 30, 20));
  centred_text(s, body, 146, "Επαφές, γενέθλια και ονομαστικές εορτές,"_cp, rgb(60, 30, 20));
  centred_text(s, body, 166, "ημερολόγιο και οικονομικά"_cp, rgb(60, 30, 20));
  centred_text(s, small, 206, "velmo"_cp, rgb(110, 50, 30));
  host::delete_font(title);
  host::delete_font(body);
  host::delete_font(small);

  if (!jpeg_writer::write_jpeg(path, s)) {
    std::fprintf(stderr, "make_author_picture: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
