// Writes the wait picture shown while a backup runs (default
// data/Art/wait.jpg): a calm blue panel with a ring of dots and the words
// "please wait" in Greek, as a baseline JPEG.
//
//   make_wait_picture [FILE]
#include <cmath>
#include <cstdio>
#include <string>

#include "host/font.h"
#include "host/surface.h"
#include "platform/cp_text.h"
#include "tools/jpeg_writer.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 220;
constexpr double kPi = 3.14159265358979323846;

host::Colour rgb(int r, int g, int b) {
  return static_cast<host::Colour>((b << 16) | (g << 8) | r);
}

host::Colour blend(host::Colour under, host::Colour over, double a) {
  auto ch = [&](int shift) {
    double u = (under >> shift) & 255, o = (over >> shift) & 255;
    return static_cast<host::Colour>(std::lround(u + (o - u) * a)) << shift;
  };
  return ch(0) | ch(8) | ch(16);
}

// A filled disc with a soft one-pixel edge.
void disc(host::Surface& s, double cx, double cy, double r, host::Colour c, double opacity) {
  int x0 = static_cast<int>(cx - r - 1), x1 = static_cast<int>(cx + r + 2);
  int y0 = static_cast<int>(cy - r - 1), y1 = static_cast<int>(cy + r + 2);
  for (int y = std::max(0, y0); y < std::min(s.height, y1); ++y) {
    host::Colour* row = s.row(y);
    for (int x = std::max(0, x0); x < std::min(s.width, x1); ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      double a = std::max(0.0, std::min(1.0, r - d + 0.5)) * opacity;
      if (a > 0) row[x] = blend(row[x], c, a);
    }
  }
}

void centred_text(host::Surface& s, host::Font* font, int y, const char* text, host::Colour c) {
  host::Extent e = host::text_extent(font, text);
  host::draw_text(s, font, (s.width - e.cx) / 2, y, text, c, false, 0);
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : "data/Art/wait.jpg";
  host::Surface s(kWidth, kHeight);
  // A vertical gradient, deep blue to a lighter blue.
  for (int y = 0; y < kHeight; ++y) {
    double t = static_cast<double>(y) / (kHeight - 1);
    host::Colour c = rgb(static_cast<int>(22 + 30 * t), static_cast<int>(48 + 52 * t), static_cast<int>(92 + 60 * t));
    host::Colour* row = s.row(y);
    for (int x = 0; x < kWidth; ++x) row[x] = c;
  }
  // A thin light frame inside the edge.
  host::Colour frame = rgb(150, 180, 220);
  host::fill_rect(s, {4, 4, kWidth - 4, 5}, frame);
  host::fill_rect(s, {4, kHeight - 5, kWidth - 4, kHeight - 4}, frame);
  host::fill_rect(s, {4, 4, 5, kHeight - 4}, frame);
  host::fill_rect(s, {kWidth - 5, 4, kWidth - 4, kHeight - 4}, frame);

  // A ring of twelve dots, brighter towards the head, as a still spinner.
  const double cx = kWidth / 2.0, cy = 70, ring = 30;
  for (int i = 0; i < 12; ++i) {
    double angle = -kPi / 2 + i * 2 * kPi / 12;
    double strength = 0.25 + 0.75 * (i / 11.0);
    disc(s, cx + ring * std::cos(angle), cy + ring * std::sin(angle), 3.0 + 2.0 * strength, rgb(255, 255, 255),
         strength);
  }

  host::FontSpec title;
  title.face = "ARIAL";
  title.charset = 161;
  title.height = 26;
  title.weight = 700;
  host::Font* big = host::create_font(title);
  host::FontSpec body = title;
  body.height = 17;
  body.weight = 0;
  host::Font* small = host::create_font(body);
  // "Please wait.." and "A backup is being made".
  centred_text(s, big, 124, "Παρακαλώ περιμένετε.."_cp,
               rgb(255, 255, 255));
  centred_text(s, small, 166,
               "Δημιουργείται αντίγραφο ασφαλείας"_cp,
               rgb(214, 228, 246));
  host::delete_font(big);
  host::delete_font(small);

  if (!jpeg_writer::write_jpeg(path, s)) {
    std::fprintf(stderr, "make_wait_picture: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
