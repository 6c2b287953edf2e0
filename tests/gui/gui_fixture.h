// A headless window with a tiny synthetic skin: every piece a picture of its
// own size and colour, registered straight into the picture table, so tests
// know every size and every pixel the painters may draw.
#pragma once
#include <map>
#include <string>

#include "../platform/headless_window.h"
#include "gui/objects.h"
#include "gui/start.h"
#include "pictures/picture_queries.h"
#include "pictures/picture_table.h"

struct SkinPiece {
  const char* name;
  int width, height;  // pixels
  Colour colour;
};

// Colours of the synthetic pieces, all distinct.
inline constexpr SkinPiece kSkinPieces[] = {
    {"btns1", 12, 10, 0x0000A0}, {"btns2", 12, 10, 0x0000B0}, {"btns3", 12, 10, 0x0000C0},
    {"chks1", 9, 8, 0x00A000},   {"chks2", 9, 8, 0x00B000},   {"chks3", 9, 8, 0x00C000},
    {"chkl1", 15, 14, 0x00A0A0}, {"chkl2", 15, 14, 0x00B0B0}, {"chkl3", 15, 14, 0x00C0C0},
    {"btnl1", 20, 16, 0xA000A0}, {"btnl2", 20, 16, 0xB000B0}, {"btnl3", 20, 16, 0xC000C0},
    {"btncleft", 4, 20, 0x101080},      {"btncmain", 3, 20, 0x202090},      {"btncright", 4, 20, 0x3030A0},
    {"btncleftlight", 4, 20, 0x801010}, {"btncmainlight", 3, 20, 0x902020}, {"btncrightlight", 4, 20, 0xA03030},
    {"upmiddle2", 2, 24, 0x405060},     {"btnexit", 14, 12, 0x506070},      {"upright", 8, 24, 0x607080},
    {"btnmaximize", 14, 12, 0x708090},  {"btnminimize", 14, 12, 0x8090A0},
    {"ok0", 16, 11, 0x0060F0},          {"ok1", 16, 11, 0x00F060},          {"star", 10, 10, 0xF0F000},
    {"uk", 6, 4, 0x112233},             {"gr", 6, 4, 0x332211},
};

class GuiFixture : public HeadlessWindow {
 protected:
  void SetUp() override {
    HeadlessWindow::SetUp();
    set_font("arial", "greek", 15, 0, 0, 0);  // the programs' own font
    set_line_style(0, 0, 1);
    set_text_colour(0);
    set_keyboard_language("ENGLISH");
    // every colour-table entry its own colour
    for (int k = 1; k <= 18; ++k) set_gui_colour(k, table_colour(k));
    reset_pictures();
    int x = 1;
    for (const SkinPiece& p : kSkinPieces) {
      add_picture(p.name, x, 1, p.width, p.height, p.colour);
      x += p.width + 2;
    }
    reset_objects(0);
  }
  // A picture of w x h pixels in one colour at origin (ox, oy) of picture_memory.
  static void add_picture(const std::string& name, int ox, int oy, int w, int h, Colour c) {
    for (int i = 1; i <= w; ++i)
      for (int j = 1; j <= h; ++j) set_picture_cell(ox + i, oy + j, c);
    register_picture(RUX_INFO{name, ox, oy, ox + w, oy + h});
  }
  static Colour table_colour(int k) { return make_colour(11 * k, 250 - 7 * k, 100 + 3 * k); }
  static int sizex(const char* p) { return picture_attribute(p, "SIZEX"); }
  static int sizey(const char* p) { return picture_attribute(p, "SIZEY"); }
};
