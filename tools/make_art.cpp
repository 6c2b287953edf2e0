// make_art: generates the pictures of the program's Art folder from shapes
// described here: the emblem "dezur_logo" (shown as the splash and, with a
// mirrored copy, on both sides of the main menu, so it carries no text),
// the birthday "balloons" and the small "greenbtn" mark of the ledger.
//
//   make_art [ART_FOLDER]      (default: data/Art)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/rux_writer.h"

namespace {

constexpr std::uint32_t kTransparent = 123 | (123 << 8);  // (123, 123, 0)

struct RGB {
  float r, g, b;
};
RGB mix(RGB a, RGB b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
std::uint32_t pack(RGB c) {
  auto q = [](float v) { return std::uint32_t(std::clamp(int(std::lround(v)), 0, 255)); };
  std::uint32_t v = q(c.r) | (q(c.g) << 8) | (q(c.b) << 16);
  return v == kTransparent ? v + 1 : v;  // never the transparent colour by chance
}

using Inside = std::function<bool(float, float)>;
using Paint = std::function<RGB(float, float)>;

// A picture on the transparent colour. Edges against the transparent
// background are hard (a pixel is in when most of it is), so no fringe of
// the key colour shows; edges between painted shapes are smoothed.
struct Picture {
  int w, h;
  std::vector<RGB> c;
  std::vector<bool> opaque;
  Picture(int w_, int h_) : w(w_), h(h_), c(size_t(w_) * h_, RGB{0, 0, 0}), opaque(size_t(w_) * h_, false) {}

  void fill(const Inside& in, const Paint& paint) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int n = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) n += in(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
        if (!n) continue;
        size_t i = size_t(y) * w + x;
        RGB col = paint(x + 0.5f, y + 0.5f);
        if (!opaque[i]) {
          if (n >= 8) c[i] = col, opaque[i] = true;
        } else {
          c[i] = mix(c[i], col, n / 16.f);
        }
      }
  }

  std::vector<std::uint32_t> pixels() const {
    std::vector<std::uint32_t> px(c.size());
    for (size_t i = 0; i < c.size(); ++i) px[i] = opaque[i] ? pack(c[i]) : kTransparent;
    return px;
  }
};

Inside circle(float cx, float cy, float r) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
Inside ellipse(float cx, float cy, float rx, float ry) {
  return [=](float x, float y) { return ((x - cx) * (x - cx)) / (rx * rx) + ((y - cy) * (y - cy)) / (ry * ry) <= 1; };
}
Inside rounded(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}
float segment_distance(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  float l = vx * vx + vy * vy;
  float t = l > 0 ? std::clamp((wx * vx + wy * vy) / l, 0.f, 1.f) : 0;
  float dx = px - (ax + t * vx), dy = py - (ay + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}
Inside segment(float ax, float ay, float bx, float by, float width) {
  return [=](float x, float y) { return segment_distance(x, y, ax, ay, bx, by) <= width / 2; };
}
Paint solid(RGB c) {
  return [c](float, float) { return c; };
}
Paint vertical(RGB top, RGB bottom, float y0, float y1) {
  return [=](float, float y) { return mix(top, bottom, (y - y0) / (y1 - y0)); };
}
Paint radial(RGB centre, RGB edge, float cx, float cy, float r) {
  return [=](float x, float y) { return mix(centre, edge, std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r); };
}

// The emblem: an address book standing on a soft disc, its binder rings on
// the left, a person's silhouette on the cover and a small calendar leaf.
Picture emblem() {
  Picture p(124, 124);
  const RGB navy{22, 52, 110}, blue{52, 120, 210}, sky{140, 196, 250}, white{250, 252, 255}, red{214, 58, 58};
  p.fill(circle(62, 62, 60), radial(sky, blue, 48, 40, 80));
  p.fill(circle(62, 62, 56.5f), radial(white, sky, 46, 36, 90));
  // the book with its cover and pages
  p.fill(rounded(30, 22, 98, 104, 7), solid(navy));
  p.fill(rounded(36, 26, 96, 100, 5), vertical(RGB{70, 140, 225}, RGB{30, 80, 170}, 26, 100));
  p.fill([](float x, float y) { return x >= 92 && x <= 97 && y >= 30 && y <= 98; }, solid(RGB{236, 240, 246}));
  // binder rings
  for (int i = 0; i < 4; ++i) {
    float y = 36 + i * 18;
    p.fill(rounded(24, y - 3, 42, y + 3, 3), solid(RGB{196, 204, 216}));
    p.fill(rounded(26, y - 1.5f, 40, y + 1.5f, 1.5f), solid(RGB{242, 245, 250}));
  }
  // the person
  p.fill(circle(66, 50, 10), solid(white));
  p.fill([](float x, float y) { return y >= 64 && y <= 84 && ((x - 66) * (x - 66)) / (20.f * 20.f) + ((y - 84) * (y - 84)) / (20.f * 20.f) <= 1; },
         solid(white));
  // the calendar leaf at the bottom right
  p.fill(rounded(76, 78, 108, 110, 4), solid(RGB{200, 206, 214}));
  p.fill(rounded(77, 79, 107, 109, 3.5f), solid(white));
  p.fill(rounded(77, 79, 107, 88, 3.5f), solid(red));
  p.fill([](float x, float y) { return x >= 77 && x <= 107 && y >= 85 && y <= 88; }, solid(red));
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 4; ++k) p.fill(rounded(81 + k * 6.5f, 92 + r * 5.5f, 85 + k * 6.5f, 95.5f + r * 5.5f, 1), solid(RGB{120, 130, 150}));
  return p;
}

// Three balloons with their strings, for the birthdays of the day.
Picture balloons() {
  Picture p(150, 150);
  struct B {
    float x, y;
    RGB light, dark;
  } bs[] = {{44, 46, {255, 150, 150}, {210, 30, 50}},
            {104, 40, {150, 200, 255}, {30, 90, 210}},
            {75, 70, {255, 226, 120}, {230, 150, 10}}};
  for (const B& b : bs) {
    float bx = b.x, by = b.y;
    p.fill(segment(bx, by + 30, 75, 146, 1.6f), solid(RGB{110, 110, 120}));
  }
  for (const B& b : bs) {
    p.fill(ellipse(b.x, b.y, 24, 29), radial(b.light, b.dark, b.x - 8, b.y - 12, 36));
    p.fill([=](float x, float y) { return y >= b.y + 27 && y <= b.y + 33 && std::fabs(x - b.x) <= (y - b.y - 26) * 0.8f; },
           solid(b.dark));
    p.fill(ellipse(b.x - 9, b.y - 12, 5, 8), solid(mix(b.light, RGB{255, 255, 255}, 0.6f)));
  }
  return p;
}

// A small green round button with a tick: the ledger's sign that a press was taken.
Picture green_button() {
  Picture p(18, 18);
  p.fill(circle(9, 9, 8.6f), solid(RGB{20, 110, 40}));
  p.fill(circle(9, 9, 7.4f), radial(RGB{140, 235, 140}, RGB{40, 160, 60}, 7, 6, 9));
  p.fill([](float x, float y) {
    return segment_distance(x, y, 5, 9.5f, 8, 12.5f) <= 1.1f || segment_distance(x, y, 8, 12.5f, 13, 6) <= 1.1f;
  }, solid(RGB{255, 255, 255}));
  return p;
}

bool write(const std::string& folder, const char* name, const Picture& p) {
  std::filesystem::path path = std::filesystem::path(folder) / (std::string(name) + ".rux");
  if (!rux_writer::write_file(path, rux_writer::rux_text(p.w, p.h, p.pixels()))) {
    std::fprintf(stderr, "make_art: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : "data/Art";
  bool ok = write(folder, "dezur_logo", emblem()) && write(folder, "balloons", balloons()) &&
            write(folder, "greenbtn", green_button());
  return ok ? 0 : 1;
}
