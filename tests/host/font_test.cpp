// Fonts: face resolution, metrics, Greek glyphs from code page 1253 bytes,
// opaque and transparent text, rotation and clipping.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "host/font.h"
#include "host/surface.h"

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

const std::string kAthina = "\xC1\xE8\xDE\xED\xE1";  // "Αθήνα"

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
    for (const std::string t : {"A", "gjy", "\xC1\xE8\xDE\xED\xE1", "________", "\x81\xFF"})
      EXPECT_EQ(text_extent(f.get(), t).cy, cell) << c.height << " " << t;
    EXPECT_EQ(text_extent(f.get(), "").cx, 0);
  }
  // Height 0 is the default font: its widths too are those of height 16.
  FontPtr zero = make_font("arial", 0), sixteen = make_font("arial", 16), fifteen = make_font("arial", 15);
  for (const std::string t : {"MMMMMMMMMMMM", "\xC1\xE8\xDE\xED\xE1\xC1\xE8\xDE\xED\xE1"}) {
    EXPECT_EQ(text_extent(zero.get(), t).cx, text_extent(sixteen.get(), t).cx) << t;
    EXPECT_NE(text_extent(zero.get(), t).cx, text_extent(fifteen.get(), t).cx) << t;
  }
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
  const std::string t = "\xD4\xE7\xEB\xDD\xF6\xF9\xED\xEF 210-1234567";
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
  EXPECT_EQ(text_extent(ansi.get(), "\xE1").cx, text_extent(ansi.get(), "a").cx);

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
  const std::string t = "Ag\xE1\xE8 \xD9";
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

TEST(FontDrawing, TransparentTextBlendsOnlyGlyphPixels) {
  FontPtr f = make_font("arial", 15);
  Surface s(60, 25, false, 0x00FFFFFF);
  draw_text(s, f.get(), 3, 3, "Ww", 0x00000000, false, 0x000000FF);
  bool full = false, partial = false;
  for (Colour c : s.pixels) {
    const unsigned r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    EXPECT_TRUE(r == g && g == b) << std::hex << c;  // grey levels between ink and paper only
    full |= c == 0;
    partial |= c != 0 && c != 0x00FFFFFF;
  }
  EXPECT_TRUE(full);
  EXPECT_TRUE(partial);  // anti-aliased edges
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
  const std::string t = "\xD4\xC7\xCB\xC5\xD6\xD9\xCD\xCF";  // "ΤΗΛΕΦΩΝΟ"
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
      draw_text(s, font, x, y, "\xC1\xE8\xDE\xED\xE1 WWW", 0, true, 0x0000FF00);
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
