// Fonts through FreeType and fontconfig, with a glyph cache.
//
// A face asked for by name resolves through fontconfig ("arial" gives a font
// with Arial's metrics and Greek glyphs); a face that is not installed falls
// back to the default face. A positive height is the character cell's height
// in pixels, a negative one the em height, 0 a default of 16. Widths are
// whole-pixel advances without kerning, as the font's hinting for black and
// white gives them. Text is single-byte; the character
// set picks the code page (161 Greek and 1 default: code page 1253; any
// other: the bytes are read as Latin-1). Heights beyond 2048 pixels are
// drawn at 2048. Weight 600 and above asks for the bold face, italic for the
// italic one; a family without them is emboldened or slanted.
//
// Fonts of the same face, style and size share one sized face and its glyph
// cache; a small number of recently used ones stay cached after delete_font,
// so making the same font again (as painters do on every paint) is cheap.
#pragma once
#include <string>
#include <string_view>

#include "host/surface.h"

namespace host {

struct FontSpec {
  std::string face = "ARIAL";
  int charset = 1;       // 161 Greek, 0 ANSI, 1 default, 2 symbol, 178 Arabic, 204 Russian
  int height = 0;        // cell height when positive
  int weight = 0;        // 0 normal, 700 bold
  bool italic = false;
  int escapement = 0;    // tenths of a degree, counter-clockwise
};

struct Extent { int cx = 0; int cy = 0; };

Font* create_font(const FontSpec& spec);  // never null: falls back to the default face
void delete_font(Font* font);

// Width of the text and the cell height of the font (the height is the same
// for every text, the empty one included).
Extent text_extent(Font* font, std::string_view text);

// Draws the text with its cell's top left corner at (x, y). In opaque mode the
// cell box of the text (its advance width by the cell height) is filled with
// the background colour first. An escapement rotates the text around (x, y).
// Glyphs are drawn unsmoothed and hinted: each pixel of a glyph takes the text
// colour and every other pixel stays as it was, so text drawn again at the
// same place in the same colour changes nothing.
void draw_text(Surface& s, Font* font, int x, int y, std::string_view text, Colour fg,
               bool opaque, Colour bk);

// The file that the face resolved to (for tests and diagnostics).
std::string font_file(Font* font);
// True when the font has a real glyph for the byte (not the missing-glyph box).
bool font_has_glyph(Font* font, unsigned char byte);

}  // namespace host
