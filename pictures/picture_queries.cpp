// RuxFiles: picture queries, animation and source export.
#include "pictures/picture_queries.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "pictures/picture_drawing.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

// Reads the region left by the last selection, which spans W - 1 by H - 1 for a W x H picture, so
// SIZEX and SIZEY answer one less than the width and height, and numbers 1 and 2 both answer x2.
// Example: a 100 x 50 picture at origin (10, 20) selects (10, 20, 109, 69). In an 800-wide window,
// CENTERX is 400 - 49 - 10 = 341 and CENTERX2 is 341 + 109 = 450.
std::int32_t attribute_of_selected(int number) {
  const PictureRegion r = current_region();
  const std::int64_t sx = std::int64_t(r.x2) - r.x1, sy = std::int64_t(r.y2) - r.y1;
  const std::int64_t cx = window_width() / 2 - sx / 2 - r.x1;
  const std::int64_t cy = window_height() / 2 - sy / 2 - r.y1;
  switch (number) {
    case 1:
    case 2: return r.x2;
    case 3: return r.y2;
    case 4: return std::int32_t(sx);
    case 5: return std::int32_t(sy);
    case 6: return r.x1;
    case 7: return r.y1;
    case 8: return std::int32_t(cx);
    case 9: return std::int32_t(cy);
    case 10: return std::int32_t(cx + r.x2);
    case 11: return std::int32_t(cy + r.y2);
    default: return 0;
  }
}

// Linear scan through same_text. MAXX and X2 share a number, as do MAXY and Y2, and an unknown key
// gives 0, which attribute_of_selected answers with 0.
int key_number(std::string_view key) {
  static const struct {
    const char* key;
    int number;
  } keys[] = {{"NUMBER", 1}, {"MAXX", 2},    {"X2", 2},       {"MAXY", 3},      {"Y2", 3},
              {"SIZEX", 4},  {"SIZEY", 5},   {"X", 6},        {"Y", 7},         {"CENTERX", 8},
              {"CENTERY", 9}, {"CENTERX2", 10}, {"CENTERY2", 11}};
  for (const auto& k : keys)
    if (same_text(key, k.key)) return k.number;
  return 0;
}

std::string colour_text(Colour c) { return std::to_string(std::uint32_t(c)); }

}  // namespace

Colour get_picture_memory_pixel(int x, int y) { return picture_cell(x, y); }
void set_picture_memory_pixel(int x, int y, Colour c) { set_picture_cell(x, y, c); }

// A name not in the table leaves the shared current region untouched and answers 0. A found name
// replaces that region before the attribute is read.
std::int32_t picture_attribute(std::string_view name, std::string_view key) {
  if (select_picture(name) == 0) return 0;
  return attribute_of_selected(key_number(key));
}

// Any index 1 .. 256 is selected, even an unused slot, whose zero record selects (0, 0, -1, -1).
std::int32_t picture_attribute_by_number(int index, int number) {
  if (select_picture_index(index) == 0) return 0;
  return attribute_of_selected(number);
}

// Blocks until poll_key reports a key, showing name_1 .. name_count in turn and waiting delay ms
// after each. A count of 1 or less shows only name_1.
void play_animation(std::string_view name, int x, int y, int delay, int count) {
  int frame = 0;
  while (poll_key().empty()) {
    ++frame;
    blit_picture(std::string(name) + "_" + int_to_text(frame), x, y);
    delay_ms(delay);
    if (frame >= count) frame = 0;
  }
}

// The caller passes the returned number back in on the next call: it is frame + 1, or 1 once that
// reaches count, so with count 3, frame 2 returns 1.
int animation_step(std::string_view name, int x, int y, int delay, int frame, int count) {
  blit_picture(std::string(name) + "_" + int_to_text(frame), x, y);
  ++frame;
  if (frame >= count) frame = 1;
  delay_ms(delay);
  return frame;
}

void export_picture_source(std::string_view name, std::string_view file_name, std::string_view variable_name,
                           Colour background, int mode) {
  std::FILE* f = file_open_stream(file_name, "wb", LinkAtName::replace);
  if (!f) return;
  std::string out;
  if (select_picture(name) != 0 && (mode == 1 || mode == 2)) {
    const PictureRegion r = current_region();
    // The selected region ends one short of the recorded right and bottom edges, so w and h are
    // the full width and height.
    const std::int64_t w = std::int64_t(r.x2) - r.x1 + 1, h = std::int64_t(r.y2) - r.y1 + 1;
    const std::string v(variable_name), W = std::to_string(w), H = std::to_string(h), bk = colour_text(background);
    auto line = [&out](const std::string& s) {
      out += s;
      out += "\r\n";
    };
    if (mode == 1) {
      line("var");
      line(v + ":array[1.." + W + "," + H + "..] of integer;");
      line("for x:=1 to " + W + " do ");
      line(" for y:=1 to " + H + " do " + v + "[x,y]:=" + bk + ";");
    } else {
      line("//using namespace std;");
      line("void draw_logo(int xdraw,int ydraw) {");
      line("int " + v + "[" + std::to_string(w + 1) + "][" + std::to_string(h + 1) + "];");
      line("int i=0;");
      line("for (int x=0; x<" + W + "; x++) { ");
      line(" for (int y=0; y<" + H + "; y++) { " + v + "[x][y]=" + bk + "; }");
      line(std::string(34, ' ') + "}  ");
    }
    // Clip i and j so that cell x1 + 1 + i stays in 1 .. 2348 and y1 + 1 + j in 1 .. 1424. With x1
    // = -5, i starts at 5, which is column 1.
    const std::int64_t i0 = std::max<std::int64_t>(0, -std::int64_t(r.x1));
    const std::int64_t i1 = std::min<std::int64_t>(w - 1, PICTURE_MEMORY_WIDTH - 1 - std::int64_t(r.x1));
    const std::int64_t j0 = std::max<std::int64_t>(0, -std::int64_t(r.y1));
    const std::int64_t j1 = std::min<std::int64_t>(h - 1, PICTURE_MEMORY_HEIGHT - 1 - std::int64_t(r.y1));
    for (std::int64_t i = i0; i <= i1; ++i)
      for (std::int64_t j = j0; j <= j1; ++j) {
        const Colour c = picture_cell(std::int64_t(r.x1) + 1 + i, std::int64_t(r.y1) + 1 + j);
        // Background pixels are skipped because the emitted code first fills the whole array with
        // the background colour.
        if (c == background) continue;
        if (mode == 1)
          line(v + "[" + std::to_string(i + 1) + "," + std::to_string(j + 1) + "]:=" + colour_text(c) + ";");
        else
          line(v + "[" + std::to_string(i) + "][" + std::to_string(j) + "]=" + colour_text(c) + ";");
        // Flushing after each mebibyte keeps a picture the size of picture memory from being built
        // up in one string.
        if (out.size() >= (1u << 20)) {
          std::fwrite(out.data(), 1, out.size(), f);
          out.clear();
        }
      }
    if (mode == 2) {
      line("for (int x=xdraw; x<xdraw+" + W + "; x++) { ");
      line(" for (int y=ydraw; y<ydraw+" + H + "; y++) { PutPixel(x,y," + v + "[x-xdraw][y-ydraw]); }");
      line(std::string(46, ' ') + "}  ");
      line("}");
    }
  }
  std::fwrite(out.data(), 1, out.size(), f);
  std::fclose(f);
}
