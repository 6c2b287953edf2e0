// A small program that proves the display backend on a real window.
//
//   sdl_probe show OUT.png SECONDS [full|shape [LOG]]
//       opens a 320 x 200 window, draws a test pattern, presents it, saves
//       the framebuffer as OUT.png and writes OUT.png.ready; then logs every
//       message it takes to LOG (one line: type in hex, wparam, x, y) until
//       ESCAPE goes down, the window is closed or SECONDS pass. With "shape"
//       the window takes the shape of its left half.
//   sdl_probe compare A.png B.png W H
//       exit 0 when the W x H area at the top left corner is the same in
//       both pictures; otherwise prints how many pixels differ.
//   sdl_probe pixel A.png X Y
//       prints the pixel at (X, Y) as RRGGBB.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/clock.h"
#include "host/display.h"
#include "host/headless.h"
#include "host/keymap.h"
#include "host/program_name.h"

namespace {

constexpr int kWidth = 320, kHeight = 200;

host::Colour pattern(int x, int y) {
  return (host::Colour)((x * 3) & 255) | ((host::Colour)((y * 5) & 255) << 8) |
         ((host::Colour)((x + 2 * y) & 255) << 16);
}

int show(const std::string& out, int seconds, bool shape, const char* log_path) {
  host::display_init();
  if (!host::create_window("probe", kWidth, kHeight)) {
    std::fprintf(stderr, "sdl_probe: no window\n");
    return 2;
  }
  host::Surface& fb = host::framebuffer();
  for (int y = 0; y < fb.height; ++y) {
    host::Colour* row = fb.row(y);
    for (int x = 0; x < fb.width; ++x) row[x] = pattern(x, y);
  }
  fb.generation++;
  if (shape) {
    host::Region r;
    r.add({0, 0, kWidth / 2, kHeight});
    host::set_window_shape(&r);
  }
  std::FILE* log = log_path ? std::fopen(log_path, "w") : nullptr;
  // Let the window appear and take its first messages before saying ready.
  std::uint64_t start = host::now_ms();
  host::Message m;
  bool ready = false;
  while (host::now_ms() - start < (std::uint64_t)seconds * 1000) {
    while (host::peek_message(m)) {
      if (log) {
        std::fprintf(log, "%04x %u %d %d\n", m.type, m.wparam, m.x, m.y);
        std::fflush(log);
      }
      if (m.type == host::MSG_CLOSE) return 0;
      if (m.type == host::MSG_KEYDOWN && m.wparam == (unsigned)host::VK_ESCAPE) return 0;
    }
    host::present();
    host::sleep_ms(10);
    if (!ready && host::now_ms() - start > 300) {
      ready = true;
      if (!host::headless::save_png(fb, out)) {
        std::fprintf(stderr, "sdl_probe: cannot write %s\n", out.c_str());
        return 2;
      }
      std::FILE* f = std::fopen((out + ".ready").c_str(), "w");
      if (f) std::fclose(f);
    }
  }
  return 3;  // timed out
}

int compare(const char* a, const char* b, int w, int h) {
  host::Surface sa, sb;
  if (!host::headless::load_png(a, sa) || !host::headless::load_png(b, sb)) {
    std::fprintf(stderr, "sdl_probe: cannot read the pictures\n");
    return 2;
  }
  if (sa.width < w || sa.height < h || sb.width < w || sb.height < h) {
    std::fprintf(stderr, "sdl_probe: a picture is smaller than %dx%d\n", w, h);
    return 1;
  }
  long differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (sa.get(x, y) != sb.get(x, y)) {
        if (differ < 5)
          std::fprintf(stderr, "  (%d,%d): %06X vs %06X\n", x, y, sa.get(x, y), sb.get(x, y));
        ++differ;
      }
  if (differ) {
    std::printf("%ld pixels differ\n", differ);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  host::set_program_name("sdl_probe");
  if (argc >= 4 && std::strcmp(argv[1], "show") == 0) {
    bool shape = argc >= 5 && std::strcmp(argv[4], "shape") == 0;
    const char* log = argc >= 6 ? argv[5] : nullptr;
    return show(argv[2], std::atoi(argv[3]), shape, log);
  }
  if (argc == 6 && std::strcmp(argv[1], "compare") == 0)
    return compare(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
  if (argc == 5 && std::strcmp(argv[1], "pixel") == 0) {
    host::Surface s;
    if (!host::headless::load_png(argv[2], s)) return 2;
    host::Colour c = s.get(std::atoi(argv[3]), std::atoi(argv[4]));
    if (c == host::kOutsidePixel) return 1;
    std::printf("%02X%02X%02X\n", c & 255, (c >> 8) & 255, (c >> 16) & 255);
    return 0;
  }
  std::fprintf(stderr, "usage: sdl_probe show OUT.png SECONDS [full|shape [LOG]] | compare A.png B.png W H | pixel A.png X Y\n");
  return 2;
}
