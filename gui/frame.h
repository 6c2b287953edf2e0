// KavroGUI: the window frame painter and the window region.
//
// A WINDOW object is drawn as a skinned frame: corner pieces, edges tiled
// from small pieces, a title bar with the title and the pictures of the
// minimize, maximize and close controls, and a background in the window
// colour. Five pieces come in an active and an inactive form:
//   upper-left corner  upleft        / up2left
//   top edge tile      upmiddle      / up2middle
//   transection        uptransection / up2transection
//   left edge tile     middleleft    / middle2left
//   lower-left corner  downleft      / down2left
// The others are shared: upright, middleright, downright, downmiddle,
// upmiddle2 (the control zone's tile) and btnminimize, btnmaximize, btnexit.
//
// Sizes are the picture attributes SIZEX and SIZEY, one less than a piece's
// width and height; a piece drawn at (x, y) covers x + 1 .. x + SIZEX + 1.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/surface.h"

// The piece-size cache (0 until a skin is loaded).
struct WindowPieceSizes {
  std::int32_t minimize_w = 0, minimize_h = 0;
  std::int32_t maximize_w = 0, maximize_h = 0;
  std::int32_t exit_w = 0, exit_h = 0;
  std::int32_t upright_w = 0, upright_h = 0;
  std::int32_t downright_w = 0, downright_h = 0;
  std::int32_t middleright_w = 0, middleright_h = 0;
  std::int32_t middleleft_w = 0, middleleft_h = 0;  // also rewritten by draw_window for its set
  std::int32_t downleft_w = 0, downleft_h = 0;
  std::int32_t downmiddle_w = 0, downmiddle_h = 0;
  std::int32_t upmiddle2_w = 0;
  // Written by every draw_window for the set it draws.
  std::int32_t corner_w = 0, corner_h = 0;  // upper-left corner
  std::int32_t top_w = 0, top_h = 0;        // top edge tile
  std::int32_t transection_w = 0;
};

// The sizes that the earlier painters read, stored by cache_title_piece_sizes.
struct TitlePieceSizes {
  std::int32_t minimize_x = 0, minimize_y = 0, maximize_x = 0, maximize_y = 0, exit_x = 0, exit_y = 0;
  std::int32_t upright_x = 0, upright_y = 0, middleright_x = 0, middleright_y = 0;
  std::int32_t downmiddle_x = 0, downmiddle_y = 0, upmiddle2_x = 0, downright_y = 0;
};

void cache_window_piece_sizes();
const WindowPieceSizes& window_piece_sizes();
void set_title_piece_sizes(const TitlePieceSizes& t);
const TitlePieceSizes& title_piece_sizes();

// Draws the frame at (x, y) of size w x h (w = X2 - X1, h = Y2 - Y1); active
// 1 draws the active set, any other value the inactive set.
void draw_window(const std::string& title, int active, int x, int y, int w, int h);

// The text, or a shortened text ending in "..", so that it fits the width.
std::string gui_abbreviate_text(const std::string& text, int width);

// Gives the graphics window the outline of the skin's frame.
void set_window_region();

// Earlier forms of the painter, same arguments as draw_window.
void draw_window_frame_v1(const std::string& title, int active, int x, int y, int w, int h);
void draw_window_frame_v2(const std::string& title, int active, int x, int y, int w, int h);
void draw_window_frame_v3(const std::string& title, int active, int x, int y, int w, int h);

// The outline set_window_region gave the window last, and how many times
// it gave one (0 and null until then).
int window_region_count();
const Region* last_window_region();

// The cache and the outline record back to zero (tests).
void frame_module_reset();
