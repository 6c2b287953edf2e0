// Fonts: face resolution, metrics, Greek glyphs from code page 1253 bytes,
// opaque and transparent text, rotation and clipping.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "host/cp1253.h"
#include "host/font.h"
#include "host/surface.h"
#include "platform/cp_text.h"

using namespace host;

namespace {

struct FontDeleter {
  void operator()(Font* f) const { delete_font(f); }
};
using FontPtr = std::unique_ptr<Font, FontDeleter>;

FontPtr make_font(const std::string& face = "arial", int height = 15, int charset = 161, int weight = 0,
                  bool italic = false, int escapement = 0) {
  FontSpec s;
  s.face = face;
  s.height = height;
  s.charset = charset;
  s.weight = weight;
  s.italic = italic;
  s.escapement = escapement;
  return FontPtr(create_font(s));
}

std::string base_name(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

constexpr Colour kPaper = 0x00123456;

struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // inclusive
  int count = 0;
};
Box changed(const Surface& s, Colour background) {
  Box b;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.get(x, y) != background) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        ++b.count;
      }
  return b;
}

const std::string kAthina = "Αθήνα"_cp;

}  // namespace

TEST(FontResolution, ArialIsLiberationSansInEachStyle) {
  struct Case {
    int weight;
    bool italic;
    const char* file;
  } cases[] = {{0, false, "LiberationSans-Regular.ttf"},
               {400, false, "LiberationSans-Regular.ttf"},
               {700, false, "LiberationSans-Bold.ttf"},
               {600, false, "LiberationSans-Bold.ttf"},
               {0, true, "LiberationSans-Italic.ttf"},
               {700, true, "LiberationSans-BoldItalic.ttf"}};
  for (const auto& c : cases) {
    for (const char* face : {"arial", "ARIAL", "Arial"}) {
      FontPtr f = make_font(face, 15, 161, c.weight, c.italic);
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(base_name(font_file(f.get())), c.file) << face << " " << c.weight << " " << c.italic;
    }
  }
  // Bold letters are wider (some of them) and darker than regular ones.
  FontPtr regular = make_font("arial", 20), bold = make_font("arial", 20, 161, 700);
  EXPECT_GT(text_extent(bold.get(), "rrrrrrrrrr").cx, text_extent(regular.get(), "rrrrrrrrrr").cx);
  Surface a(200, 30, false, 0x00FFFFFF), b(200, 30, false, 0x00FFFFFF);
  draw_text(a, regular.get(), 0, 0, "MMMM", 0, false, 0);
  draw_text(b, bold.get(), 0, 0, "MMMM", 0, false, 0);
  auto ink = [](const Surface& s) {
    long sum = 0;
    for (Colour c : s.pixels) sum += 255 - (c & 0xFF);
    return sum;
  };
  EXPECT_GT(ink(b), ink(a) * 5 / 4);
}

TEST(FontResolution, UnknownFaceFallsBackToTheDefaultAndStillDraws) {
  FontPtr def = make_font("arial");
  for (const char* face : {"No Such Face 12345", "", "Ziderarez"}) {
    FontPtr f = make_font(face);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(font_file(f.get()), font_file(def.get())) << face;
    EXPECT_TRUE(font_has_glyph(f.get(), 0xE1));
    Surface s(100, 30, false, kPaper);
    draw_text(s, f.get(), 2, 2, kAthina, 0, false, 0);
    EXPECT_GT(changed(s, kPaper).count, 10) << face;
  }
  // A face that exists keeps its own file.
  FontPtr serif = make_font("Liberation Serif");
  EXPECT_EQ(base_name(font_file(serif.get())), "LiberationSerif-Regular.ttf");
}

TEST(FontMetrics, CellHeightIsTheSameForEveryText) {
  struct Case {
    int height;
    int cell_lo, cell_hi;
  } cases[] = {{15, 15, 15}, {1, 1, 1}, {40, 40, 40}, {0, 16, 16}, {-13, 14, 16}, {-20, 21, 24}};
  for (const auto& c : cases) {
    FontPtr f = make_font("arial", c.height);
    const int cell = text_extent(f.get(), "").cy;
    EXPECT_GE(cell, c.cell_lo) << c.height;
    EXPECT_LE(cell, c.cell_hi) << c.height;
    for (const std::string t : {"A", "gjy", "Αθήνα"_cp, "________", "\x81\xFF"})
      EXPECT_EQ(text_extent(f.get(), t).cy, cell) << c.height << " " << t;
    EXPECT_EQ(text_extent(f.get(), "").cx, 0);
  }
  // Height 0 is the default font: its widths and glyphs too are those of
  // height 16, not 15 (the hinted widths of some letters are the same at both).
  FontPtr zero = make_font("arial", 0), sixteen = make_font("arial", 16), fifteen = make_font("arial", 15);
  auto picture = [](Font* f, const std::string& t) {
    Surface s(200, 20, false, kPaper);
    draw_text(s, f, 0, 0, t, 0, false, 0);
    return s.pixels;
  };
  for (const std::string t : {"MMMMMMMMMMMM", "ΑθήναΑθήνα"_cp}) {
    EXPECT_EQ(text_extent(zero.get(), t).cx, text_extent(sixteen.get(), t).cx) << t;
    EXPECT_EQ(picture(zero.get(), t), picture(sixteen.get(), t)) << t;
    EXPECT_NE(picture(zero.get(), t), picture(fifteen.get(), t)) << t;
  }
  EXPECT_NE(text_extent(zero.get(), "ΑθήναΑθήνα"_cp).cx, text_extent(fifteen.get(), "ΑθήναΑθήνα"_cp).cx);
  // Huge heights are bounded and do not fail.
  for (int h : {INT_MAX, INT_MIN, -100000}) {
    FontPtr f = make_font("arial", h);
    EXPECT_GT(text_extent(f.get(), "A").cy, 0);
  }
}

TEST(FontMetrics, WidthIsTheSumOfWholePixelAdvances) {
  FontPtr f = make_font("arial", 15);
  auto w = [&](const std::string& t) { return text_extent(f.get(), t).cx; };
  EXPECT_EQ(w("AV"), w("A") + w("V"));  // no kerning
  EXPECT_EQ(w("To"), w("T") + w("o"));
  const std::string t = "Τηλέφωνο 210-1234567"_cp;
  int sum = 0;
  for (char ch : t) sum += w(std::string(1, ch));
  EXPECT_EQ(w(t), sum);
  EXPECT_GT(w("A"), 5);
  EXPECT_LT(w("A"), 15);
  EXPECT_GT(w("MMMM"), w("iiii"));
}

TEST(FontGlyphs, GreekCodePageBytesHaveRealGlyphs) {
  FontPtr f = make_font("arial", 15, 161);
  for (int b = 0xC1; b <= 0xFE; ++b)
    if (b != 0xD2) { EXPECT_TRUE(font_has_glyph(f.get(), (unsigned char)b)) << std::hex << b; }
  for (int b : {0x80, 0xA2, 0xB8, (int)'A', (int)'z', (int)'0'}) { EXPECT_TRUE(font_has_glyph(f.get(), (unsigned char)b)); }
  for (int b : {0x81, 0xD2, 0xFF}) { EXPECT_FALSE(font_has_glyph(f.get(), (unsigned char)b)); }
  // The default character set is code page 1253 too; ANSI reads the bytes as Latin-1.
  FontPtr def = make_font("arial", 15, 1), ansi = make_font("arial", 15, 0);
  EXPECT_TRUE(font_has_glyph(def.get(), 0xE1));
  EXPECT_FALSE(font_has_glyph(def.get(), 0xD2));
  EXPECT_TRUE(font_has_glyph(ansi.get(), 0xD2));  // Ò
  // Alpha and Latin a are different glyphs of different widths in Latin-1
  // (0xE1 is á there).
  EXPECT_EQ(text_extent(ansi.get(), "α"_cp).cx, text_extent(ansi.get(), "a").cx);

  Surface s(120, 30, false, kPaper);
  draw_text(s, f.get(), 5, 5, kAthina, 0x00000000, false, 0);
  const Box b = changed(s, kPaper);
  const Extent e = text_extent(f.get(), kAthina);
  EXPECT_GT(b.count, 30);
  EXPECT_GE(b.left, 5);
  EXPECT_LT(b.right, 5 + e.cx + 1);
  EXPECT_GE(b.top, 5);
  EXPECT_LT(b.bottom, 5 + e.cy);
  // Capitals reach from about the cell's top down to the baseline.
  EXPECT_LE(b.top, 5 + 4);
}

TEST(FontDrawing, OpaqueModeFillsExactlyTheCellBox) {
  FontPtr f = make_font("arial", 15);
  const std::string t = "Agαθ Ω"_cp;
  const Extent e = text_extent(f.get(), t);
  const int x = 7, y = 4;
  const Colour bk = 0x0000FF00, fg = 0x000000FF;
  Surface glyphs(80, 30, false, bk);
  draw_text(glyphs, f.get(), x, y, t, fg, false, 0);
  Surface s(80, 30, false, kPaper);
  draw_text(s, f.get(), x, y, t, fg, true, bk);
  int bk_pixels = 0, glyph_pixels = 0;
  for (int yy = 0; yy < s.height; ++yy)
    for (int xx = 0; xx < s.width; ++xx) {
      const bool in_box = xx >= x && xx < x + e.cx && yy >= y && yy < y + e.cy;
      if (!in_box) {
        EXPECT_EQ(s.get(xx, yy), kPaper) << xx << "," << yy;
        EXPECT_EQ(glyphs.get(xx, yy), bk) << xx << "," << yy;
        continue;
      }
      EXPECT_EQ(s.get(xx, yy), glyphs.get(xx, yy)) << xx << "," << yy;
      bk_pixels += s.get(xx, yy) == bk;
      glyph_pixels += glyphs.get(xx, yy) != bk;
    }
  EXPECT_GT(glyph_pixels, 20);
  EXPECT_EQ(bk_pixels, e.cx * e.cy - glyph_pixels);
  // An empty text in opaque mode fills nothing.
  Surface empty(20, 20, false, kPaper);
  draw_text(empty, f.get(), 2, 2, "", fg, true, bk);
  EXPECT_EQ(changed(empty, kPaper).count, 0);
}

TEST(FontDrawing, TransparentTextSetsOnlyGlyphPixelsToTheInk) {
  FontPtr f = make_font("arial", 15);
  Surface s(60, 25, false, 0x00FFFFFF);
  draw_text(s, f.get(), 3, 3, "Ww", 0x00000000, false, 0x000000FF);
  int ink = 0;
  for (Colour c : s.pixels) {
    EXPECT_TRUE(c == 0 || c == 0x00FFFFFF) << std::hex << c;  // unsmoothed: ink or paper, nothing between
    ink += c == 0;
  }
  EXPECT_GT(ink, 30);
  // On a monochrome surface text stays black and white.
  Surface m(60, 25, true, 0x00FFFFFF);
  draw_text(m, f.get(), 3, 3, "Ww", 0, false, 0);
  int black = 0;
  for (Colour c : m.pixels) {
    EXPECT_TRUE(c == 0 || c == 0x00FFFFFF);
    black += c == 0;
  }
  EXPECT_GT(black, 10);
}

TEST(FontDrawing, EscapementRotatesAroundTheStartPoint) {
  const std::string t = "ΤΗΛΕΦΩΝΟ"_cp;
  struct Case {
    int escapement;
    bool taller;
  } cases[] = {{0, false}, {900, true}, {1800, false}, {2700, true}, {-900, true}, {3600, false}};
  for (const auto& c : cases) {
    FontPtr f = make_font("arial", 15, 161, 0, false, c.escapement);
    const Extent e = text_extent(f.get(), t);  // measured unrotated
    Surface s(240, 240, false, kPaper);
    draw_text(s, f.get(), 120, 120, t, 0, false, 0);
    const Box b = changed(s, kPaper);
    ASSERT_GT(b.count, 30) << c.escapement;
    const int w = b.right - b.left + 1, h = b.bottom - b.top + 1;
    EXPECT_EQ(h > w, c.taller) << c.escapement << ": " << w << "x" << h;
    EXPECT_GT(std::max(w, h), e.cx * 3 / 4);
    int esc = ((c.escapement % 3600) + 3600) % 3600;
    if (esc == 900) {  // runs upwards from (120, 120), glyph tops to the left
      EXPECT_LE(b.bottom, 120);
      EXPECT_GE(b.left, 120);
      EXPECT_LE(b.right, 120 + e.cy);
    } else if (esc == 1800) {  // upside down, to the left
      EXPECT_LE(b.right, 120);
      EXPECT_LE(b.bottom, 120);
    } else if (esc == 2700) {  // downwards
      EXPECT_GE(b.top, 120);
      EXPECT_LE(b.right, 120);
    }
    // Opaque mode fills the turned cell box: its area matches.
    Surface o(240, 240, false, kPaper);
    draw_text(o, f.get(), 120, 120, t, 0, true, 0x0000FF00);
    const Box ob = changed(o, kPaper);
    EXPECT_NEAR(ob.count, e.cx * e.cy, e.cx + e.cy) << c.escapement;
  }
  // Other angles draw too, inside the turned box.
  FontPtr f = make_font("arial", 15, 161, 0, false, 450);
  Surface s(200, 200, false, kPaper);
  draw_text(s, f.get(), 50, 150, t, 0, true, 0x0000FF00);
  const Box b = changed(s, kPaper);
  EXPECT_GT(b.count, 100);
  EXPECT_GE(b.left, 48);
  EXPECT_LE(b.bottom, 150 + 15);
}

TEST(FontDrawing, ClipsToTheSurface) {
  FontPtr f = make_font("arial", 15);
  FontPtr big = make_font("arial", 300);
  FontPtr turned = make_font("arial", 15, 161, 0, false, 900);
  const std::pair<int, int> at[] = {{-5, -5}, {-10000, 0}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN},
                                    {INT_MAX - 3, 0}, {35, 15}, {0, INT_MIN}};
  for (Font* font : {f.get(), big.get(), turned.get()})
    for (auto [x, y] : at) {
      Surface s(40, 20, false, kPaper);
      draw_text(s, font, x, y, "Αθήνα WWW"_cp, 0, true, 0x0000FF00);
      ASSERT_EQ(s.pixels.size(), 800u);
    }
  Surface s(40, 20, false, kPaper);
  draw_text(s, f.get(), -5, -5, "WWWW", 0, false, 0);
  EXPECT_GT(changed(s, kPaper).count, 5);
  // A very long text measures without overflow.
  const std::string longtext(100000, 'W');
  EXPECT_GT(text_extent(f.get(), longtext).cx, 100000);
  draw_text(s, f.get(), 0, 0, longtext, 0, true, 0);
}

// A label that a screen draws again where it stands, in its colour, stays as
// it was: for every font and size the screens and the boxes select, over the
// backgrounds they draw text on (the window, the text boxes, the calendar's
// cells, a button's shaded face, the boxes' face and title bar).
TEST(FontDrawing, TextDrawnAgainInTheSameColourChangesNothing) {
  struct FontCase {
    const char* face;
    int height, weight, escapement;
  } fonts[] = {{"arial", 13, 0, 0},  {"arial", 15, 0, 0},  {"arial", 16, 0, 0},   {"arial", 16, 700, 0},
               {"arial", 17, 0, 0},  {"arial", 20, 0, 0},  {"arial", 30, 0, 0},   {"arial", 30, 700, 0},
               {"arial", 60, 0, 0},  {"arial", 120, 0, 0}, {"System", 16, 700, 0}, {"arial", 15, 0, 900}};
  struct Ground {
    const char* what;
    Colour paper, ink;
    bool shaded;  // a vertical shade from paper to twice its blue, as on the buttons
  } grounds[] = {{"window", 0x00F5E9E2, 0x00000000, false},       {"text box", 0x00382218, 0x00FFFFFF, false},
                 {"past day", 0x00000064, 0x00FFFFFF, false},     {"today", 0x00009B00, 0x00FFFFFF, false},
                 {"day to come", 0x0000009B, 0x00FFFFFF, false},  {"button", 0x009C5022, 0x00FFFFFF, true},
                 {"box face", 0x00C0C0C0, 0x00000000, false},     {"box title", 0x00800000, 0x00FFFFFF, false},
                 {"summary", 0x00F5E9E2, 0x00FF0000, false},      {"paper", 0x00FFFFFF, 0x00000000, false}};
  const std::string text = "Μήνας : Χρόνος : Στοιχεία νέας καταχώρησης 2026 <-"_cp;
  for (const FontCase& fc : fonts) {
    FontPtr f = make_font(fc.face, fc.height, 161, fc.weight, false, fc.escapement);
    const Extent e = text_extent(f.get(), text);
    const bool turned = fc.escapement != 0;
    const int w = (turned ? e.cy : e.cx) + 8, h = (turned ? e.cx : e.cy) + 8;
    const int x = 4, y = turned ? h - 4 : 4;
    for (const Ground& g : grounds) {
      SCOPED_TRACE(std::string(fc.face) + " " + std::to_string(fc.height) + " weight " + std::to_string(fc.weight) +
                   " turned " + std::to_string(fc.escapement) + " on the " + g.what);
      Surface ground(w, h, false, g.paper);
      if (g.shaded)
        for (int yy = 0; yy < h; ++yy) {
          const unsigned blue = (g.paper >> 16) & 0xFF, shade = blue + (255 - blue) * yy / h;
          fill_rect(ground, Rect{0, yy, w, yy + 1}, (g.paper & 0xFFFF) | (shade << 16));
        }
      Surface once = ground;
      draw_text(once, f.get(), x, y, text, g.ink, false, 0);
      int inked = 0;
      for (size_t i = 0; i < once.pixels.size(); ++i) inked += once.pixels[i] != ground.pixels[i];
      EXPECT_GT(inked, e.cx);
      Surface twice = once;
      draw_text(twice, f.get(), x, y, text, g.ink, false, 0);
      int differ = 0;
      for (size_t i = 0; i < once.pixels.size(); ++i) differ += twice.pixels[i] != once.pixels[i];
      EXPECT_EQ(differ, 0);
    }
  }
}

namespace {

// The fonts and sizes that the screens, the boxes and the toolkit select.
struct InUse {
  const char* face;
  int height, weight;
};
constexpr InUse kInUse[] = {{"arial", 13, 0},  {"arial", 15, 0},   {"arial", 16, 0},  {"arial", 17, 0},
                            {"arial", 20, 0},  {"arial", 30, 0},   {"arial", 60, 0},  {"arial", 120, 0},
                            {"arial", 16, 700}, {"arial", 30, 700}, {"arial", 60, 700}, {"System", 16, 700}};

std::string in_use_name(const InUse& u) {
  return std::string(u.face) + " " + std::to_string(u.height) + (u.weight >= 600 ? " bold" : "");
}

// One letter drawn alone with its pen at (kPen, 0): its ink as rows of
// '#' and '.', over the columns and rows it inks.
constexpr int kPen = 40;
struct Picture {
  Box box;
  std::vector<std::string> rows;
  bool inked(int x, int y) const {
    if (box.count == 0 || x < box.left || x > box.right || y < box.top || y > box.bottom) return false;
    return rows[size_t(y - box.top)][size_t(x - box.left)] == '#';
  }
};
Picture letter(Font* f, const std::string& cp_letter) {
  const Extent e = text_extent(f, cp_letter);
  Surface s(e.cx + 2 * kPen, e.cy + 4, false, kPaper);
  draw_text(s, f, kPen, 0, cp_letter, 0, false, 0);
  Picture p;
  p.box = changed(s, kPaper);
  for (int y = p.box.top; p.box.count && y <= p.box.bottom; ++y) {
    std::string row;
    for (int x = p.box.left; x <= p.box.right; ++x) row += s.get(x, y) == 0 ? '#' : '.';
    p.rows.push_back(row);
  }
  return p;
}

}  // namespace

// A letter with tonos or dialytika is its plain letter and the mark above
// it: in the lower half of the plain letter's rows it inks exactly the
// plain letter's pixels, moved sideways by whole pixels at most (the
// capitals make room for the tonos on their left). So "Ή" has the stems of
// "Η" beside it, never a stem twice as thick. At the sizes of Greek text
// (60 and 120 draw only "Teldrum", "+" and "-", where the fonts' own
// instructions leave the big letters to their outlines).
TEST(FontGlyphs, LettersWithTonosAreTheirPlainLettersWithTheMark) {
  const struct {
    const char *marked, *plain;
  } pairs[] = {{"Ά", "Α"}, {"Έ", "Ε"}, {"Ή", "Η"}, {"Ί", "Ι"}, {"Ό", "Ο"}, {"Ύ", "Υ"}, {"Ώ", "Ω"},
               {"Ϊ", "Ι"}, {"Ϋ", "Υ"}, {"ά", "α"}, {"έ", "ε"}, {"ή", "η"}, {"ί", "ι"}, {"ό", "ο"},
               {"ύ", "υ"}, {"ώ", "ω"}, {"ϊ", "ι"}, {"ϋ", "υ"}, {"ΐ", "ι"}, {"ΰ", "υ"}};
  for (const InUse& u : kInUse) {
    if (u.height >= 60) continue;
    FontPtr f = make_font(u.face, u.height, 161, u.weight);
    for (const auto& p : pairs) {
      const Picture marked = letter(f.get(), utf8_to_cp1253(p.marked)), plain = letter(f.get(), utf8_to_cp1253(p.plain));
      ASSERT_GT(plain.box.count, 0);
      const int low = plain.box.bottom - (plain.box.bottom - plain.box.top) / 2;
      int best = INT_MAX;
      for (int dx = -8; dx <= 8; ++dx) {
        int differ = 0;
        for (int y = low; y <= plain.box.bottom; ++y)
          for (int x = std::min(plain.box.left, marked.box.left) - 8; x <= std::max(plain.box.right, marked.box.right) + 8; ++x)
            differ += marked.inked(x + dx, y) != plain.inked(x, y);
        best = std::min(best, differ);
      }
      EXPECT_EQ(best, 0) << in_use_name(u) << ": \"" << p.marked << "\" is not \"" << p.plain << "\" with a mark";
    }
  }
}

// The tonos of a small letter leans as an acute accent: its top row reaches
// further right than its bottom row starts. So a small "ί" never reads as
// a Latin "i" with a tall dot. The mark is the ink above the first empty
// row from the top.
TEST(FontGlyphs, TheTonosOfASmallLetterLeans) {
  for (const InUse& u : kInUse) {
    if (u.height >= 60) continue;
    FontPtr f = make_font(u.face, u.height, 161, u.weight);
    for (const char* l : {"ί", "ά", "έ", "ή", "ό", "ύ", "ώ"}) {
      const Picture p = letter(f.get(), utf8_to_cp1253(l));
      size_t gap = 0;
      while (gap < p.rows.size() && p.rows[gap].find('#') != std::string::npos) ++gap;
      ASSERT_TRUE(gap > 0 && gap < p.rows.size()) << in_use_name(u) << " " << l << ": no mark above the letter";
      const size_t top_right = p.rows[0].rfind('#'), bottom_left = p.rows[gap - 1].find('#');
      EXPECT_GT(top_right, bottom_left) << in_use_name(u) << ": the tonos of \"" << l << "\" stands upright";
    }
  }
}

namespace {

// The font files the glyph table below was taken from.
std::string font_files_note(Font* f) {
  const std::string file = font_file(f);
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(file, ec);
  return "The table is of the Liberation Sans of Debian 12 (fonts-liberation 1:1.07.4, LiberationSans-Regular.ttf "
         "of 139512 bytes, LiberationSans-Bold.ttf of 137052); this machine draws with " +
         file + " of " + (ec ? std::string("unknown") : std::to_string(bytes)) +
         " bytes. Another version of the fonts draws other pixels: take the table again from this one, after "
         "looking at the letters.";
}

// What one letter draws: its advance, its ink and the box of its ink with
// the pen at (kPen, 0) (inclusive edges).
struct GlyphRow {
  const char* font;
  const char* letter;
  int advance, ink, left, top, right, bottom;
};

}  // namespace

// Every letter's picture and advance, at every size in use: a slip in
// unpacking the glyphs' bits or another hinting of the glyphs changes a row.
// TELDRUM_GLYPH_TABLE=1 prints the table as this machine draws it.
TEST(FontGlyphs, TheLettersDrawAsTheTableSays) {
  static const char* const letters[] = {"Α", "Ά", "Η", "Ή", "Ι", "Ί", "Ο", "Ό", "Ω", "Ώ", "α", "ά", "η",
                                        "ή", "ι", "ί", "ο", "ό", "ω", "ώ", "H", "i", "W", "m", "e", "+"};
  static const GlyphRow table[] = {
#include "font_glyph_table.inc"
  };
  const bool print = std::getenv("TELDRUM_GLYPH_TABLE") != nullptr;
  size_t row = 0;
  for (const InUse& u : kInUse) {
    FontPtr f = make_font(u.face, u.height, 161, u.weight);
    const std::string name = in_use_name(u);
    for (const char* l : letters) {
      const std::string b = utf8_to_cp1253(l);
      const Picture p = letter(f.get(), b);
      const GlyphRow got{nullptr, l, text_extent(f.get(), b).cx, p.box.count,
                         p.box.left - kPen, p.box.top, p.box.right - kPen, p.box.bottom};
      if (print) {
        std::printf("    {\"%s\", \"%s\", %d, %d, %d, %d, %d, %d},\n", name.c_str(), l, got.advance, got.ink, got.left,
                    got.top, got.right, got.bottom);
        continue;
      }
      ASSERT_LT(row, std::size(table)) << "the table ends early";
      const GlyphRow& want = table[row++];
      ASSERT_EQ(name, want.font);
      ASSERT_STREQ(l, want.letter);
      EXPECT_TRUE(got.advance == want.advance && got.ink == want.ink && got.left == want.left && got.top == want.top &&
                  got.right == want.right && got.bottom == want.bottom)
          << name << " \"" << l << "\": advance " << got.advance << ", ink " << got.ink << " in (" << got.left << ", "
          << got.top << ") - (" << got.right << ", " << got.bottom << "); the table says advance " << want.advance
          << ", ink " << want.ink << " in (" << want.left << ", " << want.top << ") - (" << want.right << ", "
          << want.bottom << ").\n" << font_files_note(f.get());
    }
  }
  if (!print) EXPECT_EQ(row, std::size(table)) << "the table has more rows";
}

// The letters of the text boxes and labels, pixel by pixel: "ΑΘΉΝΑ ίδιο"
// in "arial" 15 (the text boxes' font) and 13, and in bold 16 (the boxes'
// buttons).
TEST(FontGlyphs, GreekWordsDrawAsStored) {
  const struct {
    int height, weight;
    std::vector<std::string> rows;
  } cases[] = {
#include "font_word_pictures.inc"
  };
  const bool print = std::getenv("TELDRUM_GLYPH_TABLE") != nullptr;
  const std::string word = "ΑΘΉΝΑ ίδιο"_cp;
  for (const auto& c : cases) {
    FontPtr f = make_font("arial", c.height, 161, c.weight);
    const Picture p = letter(f.get(), word);
    if (print) {
      std::printf("    {%d, %d, {\n", c.height, c.weight);
      for (const std::string& r : p.rows) std::printf("        \"%s\",\n", r.c_str());
      std::printf("    }},\n");
      continue;
    }
    std::string drawn;
    for (const std::string& r : p.rows) drawn += r + "\n";
    std::string stored;
    for (const std::string& r : c.rows) stored += r + "\n";
    EXPECT_EQ(drawn, stored) << "arial " << c.height << " weight " << c.weight << "\n" << font_files_note(f.get());
  }
}

namespace {

// The face's own advance of a byte (FreeType's unhinted advance at the size
// the font asks for), in pixels, read from the font's file apart from the
// code under test.
class FaceAdvances {
 public:
  FaceAdvances(Font* f, int height) {
    if (FT_Init_FreeType(&lib_) != 0) return;
    if (FT_New_Face(lib_, font_file(f).c_str(), 0, &face_) != 0) return;
    FT_Select_Charmap(face_, FT_ENCODING_UNICODE);
    FT_Size_RequestRec req{};
    req.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    req.height = (FT_Long)height << 6;
    ok_ = FT_Request_Size(face_, &req) == 0;
  }
  ~FaceAdvances() {
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
  }
  bool ok() const { return ok_; }
  double of(unsigned char b) const {
    const FT_UInt idx = FT_Get_Char_Index(face_, cp1253_to_unicode(b));
    if (FT_Load_Glyph(face_, idx, FT_LOAD_NO_HINTING) != 0) return -1;
    return face_->glyph->linearHoriAdvance / 65536.0;
  }

 private:
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
  bool ok_ = false;
};

// The Greek letters of code page 1253, small and capital, in byte order.
std::string greek_letters() {
  std::string r;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const char32_t cp = cp1253_to_unicode((unsigned char)b);
    if (cp >= 0x0386 && cp <= 0x03CE && cp != 0x0387) r += (char)b;
  }
  return r;
}

// The blank columns between a letter and the same letter after it, from
// the first letter's last inked column to the second letter's first: 0
// where the two touch or overlap. Read off "νν" as drawn.
int blank_columns_between(Font* f, unsigned char b) {
  const std::string one(1, (char)b), two(2, (char)b);
  const Picture single = letter(f, one), pair = letter(f, two);
  if (single.box.count == 0) return 0;
  const int last = single.box.right;                                    // of the first letter
  const int next = single.box.left + text_extent(f, one).cx;            // the second letter's first
  int blank = 0;
  for (int x = last + 1; x < next; ++x) {
    bool inked = false;
    for (int y = pair.box.top; y <= pair.box.bottom; ++y) inked = inked || pair.inked(x, y);
    if (inked) return 0;  // the pair is not drawn as its two letters
    ++blank;
  }
  return blank;
}

// The blank columns between doubled Greek letters as they were drawn when
// the widths were those of the hinting alone.
struct PairGapRow {
  const char* font;
  const char* letters;  // greek_letters() in UTF-8
  std::vector<int> gaps;
};

}  // namespace

// Doubled letters read as two: "νν" is not drawn as "w", nor "vv", at the
// sizes of the text boxes, the buttons and the lists; and no other doubled
// Greek letter, small or capital, has fewer blank columns between its two
// letters than it had with the hinting's own widths.
// TELDRUM_GLYPH_TABLE=1 prints the present gaps in the stored table's form.
TEST(FontGlyphs, DoubledLettersKeepABlankColumnBetweenThem) {
  const struct {
    const char* pair;
    int height;
  } apart[] = {{"ν", 15}, {"ν", 17}, {"ν", 20}, {"v", 15}, {"v", 17}, {"v", 20}};
  for (const auto& a : apart) {
    FontPtr f = make_font("arial", a.height);
    EXPECT_GE(blank_columns_between(f.get(), (unsigned char)utf8_to_cp1253(a.pair)[0]), 1)
        << "arial " << a.height << ": \"" << a.pair << a.pair << "\" is drawn as one shape";
  }
  static const PairGapRow before[] = {
#include "font_pair_gaps.inc"
  };
  const bool print = std::getenv("TELDRUM_GLYPH_TABLE") != nullptr;
  const std::string greek = greek_letters();
  size_t row = 0;
  for (const InUse& u : kInUse) {
    FontPtr f = make_font(u.face, u.height, 161, u.weight);
    const std::string name = in_use_name(u);
    std::vector<int> gaps;
    for (unsigned char b : greek) gaps.push_back(blank_columns_between(f.get(), b));
    if (print) {
      std::printf("    {\"%s\", \"%s\", {", name.c_str(), cp1253_to_utf8(greek).c_str());
      for (size_t i = 0; i < gaps.size(); ++i) std::printf("%s%d", i ? ", " : "", gaps[i]);
      std::printf("}},\n");
      continue;
    }
    ASSERT_LT(row, std::size(before)) << "the table ends early";
    const PairGapRow& was = before[row++];
    ASSERT_EQ(name, was.font);
    ASSERT_EQ(cp1253_to_utf8(greek), was.letters);
    ASSERT_EQ(gaps.size(), was.gaps.size());
    for (size_t i = 0; i < gaps.size(); ++i)
      EXPECT_GE(gaps[i], was.gaps[i]) << name << ": \"" << cp1253_to_utf8(greek.substr(i, 1))
                                      << "\" twice has " << gaps[i] << " blank columns between, was " << was.gaps[i];
  }
  if (!print) {
    EXPECT_EQ(row, std::size(before)) << "the table has more rows";
  }
}

// Every letter is at least as wide as the face's own advance rounded to a
// pixel, and a text's width stays within a pixel per letter of the sum of
// the face's own advances, at every size in use.
TEST(FontMetrics, AdvancesAreTheFacesOwnRoundedOrMore) {
  const std::string texts[] = {greek_letters(), "Γιάννης Άννα Ιωάννα Ευαγγελία Παναγιώτης"_cp,
                               "ΓΙΆΝΝΗΣ ΆΝΝΑ ΙΩΆΝΝΑ"_cp, "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                               "0123456789 +-.,:;()/*%€"_cp, "vvvv νννν wwww"_cp};
  for (const InUse& u : kInUse) {
    FontPtr f = make_font(u.face, u.height, 161, u.weight);
    const FaceAdvances own(f.get(), u.height);
    ASSERT_TRUE(own.ok()) << font_file(f.get());
    const std::string name = in_use_name(u);
    for (int b = 0x20; b <= 0xFF; ++b) {
      if (!font_has_glyph(f.get(), (unsigned char)b)) continue;
      const double face = own.of((unsigned char)b);
      const int drawn = text_extent(f.get(), std::string(1, (char)b)).cx;
      EXPECT_GE(drawn, (int)std::lround(face))
          << name << " \"" << cp1253_to_utf8(std::string(1, (char)b)) << "\": " << drawn << " pixels, the face's own "
          << face;
    }
    for (const std::string& t : texts) {
      double face = 0;
      for (unsigned char b : t) face += own.of(b);
      EXPECT_NEAR(text_extent(f.get(), t).cx, face, (double)t.size()) << name << " \"" << cp1253_to_utf8(t) << "\"";
    }
  }
}
// The pieces of ink of a picture, neighbours counted across corners.
int ink_pieces(const Picture& p) {
  std::vector<std::string> rows = p.rows;
  int pieces = 0;
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] != '#') continue;
      ++pieces;
      std::vector<std::pair<int, int>> todo{{int(x), int(y)}};
      rows[y][x] = '.';
      while (!todo.empty()) {
        const auto [cx, cy] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = cx + dx, ny = cy + dy;
            if (ny < 0 || ny >= int(rows.size()) || nx < 0 || nx >= int(rows[ny].size()) || rows[ny][nx] != '#')
              continue;
            rows[ny][nx] = '.';
            todo.push_back({nx, ny});
          }
      }
    }
  return pieces;
}

// A capital's tonos, and each dot of a dialytika, is a piece of ink of its
// own: a blank pixel, diagonals counted, stands between it and the letter
// at every size of the screens' text, so "Ώρα" never reads "Ωρα".
TEST(FontGlyphs, TheMarksOfCapitalsAndDialytikaStandApartFromTheLetter) {
  const struct {
    const char *marked, *plain;
    int marks;  // pieces the marks add (the dots and tonos of ΐ join as the face draws them)
  } letters[] = {{"Ά", "Α", 1}, {"Έ", "Ε", 1}, {"Ή", "Η", 1}, {"Ί", "Ι", 1}, {"Ό", "Ο", 1},
                 {"Ύ", "Υ", 1}, {"Ώ", "Ω", 1}, {"Ϊ", "Ι", 2}, {"Ϋ", "Υ", 2}, {"ϊ", "ι", 2},
                 {"ϋ", "υ", 2}, {"ΐ", "ι", 1}, {"ΰ", "υ", 1}};
  for (const InUse& u : kInUse) {
    if (u.height >= 60) continue;
    FontPtr f = make_font(u.face, u.height, 161, u.weight);
    for (const auto& l : letters) {
      const Picture marked = letter(f.get(), utf8_to_cp1253(l.marked));
      const Picture plain = letter(f.get(), utf8_to_cp1253(l.plain));
      EXPECT_GE(ink_pieces(marked), ink_pieces(plain) + l.marks) << in_use_name(u) << ": the mark of \"" << l.marked
                                                                 << "\" touches its letter";
    }
  }
}
