// Fonts through fontconfig (which face) and FreeType (glyphs), with caches:
// the face resolution per name and style, the font files' bytes, and per
// font size the rendered glyph of every byte, so that asking again for a
// font the painters used before costs a map look-up and drawing a line of
// text costs only setting the pixels of cached glyph masks.
#include "host/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "host/cp1253.h"

namespace host {
namespace {

using i64 = std::int64_t;

constexpr int kMaxPixelHeight = 2048;  // larger heights are drawn at this height
constexpr int kDefaultHeight = 16;
constexpr size_t kCachedSizes = 24;   // font sizes kept after their last delete_font

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) return l = nullptr;
    // The fonts' TrueType instructions carried out in both directions, as
    // for black-and-white screens: a letter built of a plain letter and a
    // mark ("Ή" of "Η" and the tonos) has its parts on whole pixels, with
    // the stems and the advance of the plain letter. (The newer interpreter
    // keeps only the vertical instructions and leaves such parts between
    // pixels, where a stem takes two.)
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(l, "truetype", "interpreter-version", &interpreter);
    return l;
  }();
  return lib;
}

bool fontconfig_ready() {
  static bool ok = FcInit() == FcTrue;
  return ok;
}

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  return r;
}

// ------------------------------------------------------------ face resolution

struct Resolved {
  std::string file;  // empty when no font at all could be found
  int index = 0;
  bool synth_bold = false;
  bool synth_italic = false;
};

struct Match {
  std::string file, family;
  int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  bool greek = false;
  std::vector<std::string> families;  // all family names of the matched font, lower case
};

Match fc_match(const std::string* family, bool bold, bool italic) {
  Match out;
  if (!fontconfig_ready()) return out;
  FcPattern* p = FcPatternCreate();
  if (!p) return out;
  if (family) FcPatternAddString(p, FC_FAMILY, (const FcChar8*)family->c_str());
  FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult res = FcResultNoMatch;
  FcPattern* m = FcFontMatch(nullptr, p, &res);
  FcPatternDestroy(p);
  if (!m) return out;
  FcChar8* s = nullptr;
  if (FcPatternGetString(m, FC_FILE, 0, &s) == FcResultMatch && s) out.file = (const char*)s;
  for (int i = 0; FcPatternGetString(m, FC_FAMILY, i, &s) == FcResultMatch && s; ++i) {
    out.families.push_back(lower((const char*)s));
    if (i == 0) out.family = (const char*)s;
  }
  int v = 0;
  if (FcPatternGetInteger(m, FC_INDEX, 0, &v) == FcResultMatch) out.index = v;
  if (FcPatternGetInteger(m, FC_WEIGHT, 0, &v) == FcResultMatch) out.weight = v;
  if (FcPatternGetInteger(m, FC_SLANT, 0, &v) == FcResultMatch) out.slant = v;
  FcCharSet* cs = nullptr;
  if (FcPatternGetCharSet(m, FC_CHARSET, 0, &cs) == FcResultMatch && cs)
    out.greek = FcCharSetHasChar(cs, 0x03B1) == FcTrue;
  FcPatternDestroy(m);
  return out;
}

bool names(const Match& m, const std::string& family) {
  const std::string f = lower(family);
  return std::find(m.families.begin(), m.families.end(), f) != m.families.end();
}

Resolved resolve(const std::string& face, bool bold, bool italic) {
  static std::map<std::tuple<std::string, bool, bool>, Resolved> cache;
  auto key = std::make_tuple(lower(face), bold, italic);
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  // fontconfig always answers with some font: its default for a name it does
  // not know. A name counts as installed when the answer carries the name or
  // is not the default (an alias such as "arial" -> Liberation Sans).
  const Match fallback_default = fc_match(nullptr, bold, italic);
  Match chosen;
  bool found = false;
  if (!face.empty()) {
    Match m = fc_match(&face, bold, italic);
    const bool installed = !m.file.empty() && (names(m, face) || m.file != fallback_default.file);
    if (installed && m.greek) chosen = m, found = true;
  }
  // The default face, as the system's font mapper would give it: a font with
  // Arial's metrics first.
  for (const char* f : {"Liberation Sans", "DejaVu Sans"}) {
    if (found) break;
    const std::string fam = f;
    Match m = fc_match(&fam, bold, italic);
    if (!m.file.empty() && m.greek && names(m, fam)) chosen = m, found = true;
  }
  if (!found && !fallback_default.file.empty()) chosen = fallback_default, found = true;

  Resolved r;
  if (found) {
    r.file = chosen.file;
    r.index = chosen.index;
    r.synth_bold = bold && chosen.weight < FC_WEIGHT_DEMIBOLD;
    r.synth_italic = italic && chosen.slant == FC_SLANT_ROMAN;
  }
  cache[key] = r;
  return r;
}

// The bytes of a font file, read once.
std::shared_ptr<const std::vector<unsigned char>> file_bytes(const std::string& path) {
  static std::map<std::string, std::shared_ptr<const std::vector<unsigned char>>> cache;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<const std::vector<unsigned char>> data;
  std::ifstream in(path, std::ios::binary);
  if (in) {
    auto v = std::make_shared<std::vector<unsigned char>>((std::istreambuf_iterator<char>(in)),
                                                          std::istreambuf_iterator<char>());
    if (!v->empty()) data = v;
  }
  cache[path] = data;
  return data;
}

// ------------------------------------------------------------ sized faces

struct Glyph {
  bool loaded = false;
  int advance = 0;            // whole pixels, along the text
  int lead = 0;               // whole pixels the ink stands after the pen, along the text
  int left = 0, top = 0;      // bitmap offset from the pen position (top upwards)
  int width = 0, rows = 0;
  std::vector<std::uint8_t> ink;  // rows x width, 1 where the glyph inks the pixel
};

// The ink of a rendered glyph slot: its offset, size and pixels.
void take_ink(Glyph& g, FT_GlyphSlot slot) {
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = (int)bm.width;
  g.rows = (int)bm.rows;
  g.ink.assign((size_t)g.width * g.rows, 0);
  for (int y = 0; y < g.rows; ++y) {
    const unsigned char* src =
        bm.pitch >= 0 ? bm.buffer + (size_t)y * bm.pitch : bm.buffer + (size_t)(g.rows - 1 - y) * -bm.pitch;
    std::uint8_t* dst = g.ink.data() + (size_t)y * g.width;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (int x = 0; x < g.width; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 1 : 0;
    } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      // a grey bitmap of a font's own: the pixels at least half covered
      const int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
      for (int x = 0; x < g.width; ++x) dst[x] = src[x] * 2 >= levels ? 1 : 0;
    }
  }
}

// The letters of code page 1253 and of Latin-1: Latin, Greek, and Latin
// with marks.
bool is_letter(char32_t cp) {
  return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= 0x0386 && cp <= 0x03CE && cp != 0x0387) ||
         (cp >= 0x00C0 && cp <= 0x00FF && cp != 0x00D7 && cp != 0x00F7) || cp == 0x00AA || cp == 0x00BA ||
         cp == 0x00B5;
}

// A letter's ink as pixels relative to its pen (x right, y down from the
// baseline), for moving a part of it.
struct InkPoint {
  int x, y;
  bool operator<(const InkPoint& o) const { return y != o.y ? y < o.y : x < o.x; }
  bool operator==(const InkPoint& o) const { return x == o.x && y == o.y; }
};

std::vector<InkPoint> ink_points(const Glyph& g) {
  std::vector<InkPoint> out;
  for (int y = 0; y < g.rows; ++y)
    for (int x = 0; x < g.width; ++x)
      if (g.ink[(size_t)y * g.width + x]) out.push_back({g.lead + g.left + x, y - g.top});
  std::sort(out.begin(), out.end());
  return out;
}

bool has_point(const std::vector<InkPoint>& sorted, InkPoint p) {
  return std::binary_search(sorted.begin(), sorted.end(), p);
}

// Whether a pixel of one set touches one of the other, diagonals counted.
bool touching(const std::vector<InkPoint>& a, const std::vector<InkPoint>& sorted_b) {
  for (const InkPoint& p : a)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (has_point(sorted_b, {p.x + dx, p.y + dy})) return true;
  return false;
}

// The plain letter under a Greek capital with tonos, or a letter with
// dialytika (with or without tonos), in code page 1253; 0 for the rest.
// `beside`: the mark stands left of the letter (the capitals' tonos), so
// the letter moves right to leave it; else the mark is above and moves up.
unsigned char marked_letter_base(unsigned char b, bool& beside) {
  beside = true;
  switch (b) {
    case 0xA2: return 0xC1;  // Ά Α
    case 0xB8: return 0xC5;  // Έ Ε
    case 0xB9: return 0xC7;  // Ή Η
    case 0xBA: return 0xC9;  // Ί Ι
    case 0xBC: return 0xCF;  // Ό Ο
    case 0xBE: return 0xD5;  // Ύ Υ
    case 0xBF: return 0xD9;  // Ώ Ω
    default: break;
  }
  beside = false;
  switch (b) {
    case 0xDA: return 0xC9;  // Ϊ Ι
    case 0xDB: return 0xD5;  // Ϋ Υ
    case 0xFA: return 0xE9;  // ϊ ι
    case 0xFB: return 0xF5;  // ϋ υ
    case 0xC0: return 0xE9;  // ΐ ι
    case 0xE0: return 0xF5;  // ΰ υ
    default: return 0;
  }
}

struct SizedFace {
  FT_Face face = nullptr;
  std::shared_ptr<const std::vector<unsigned char>> data;
  std::string file;
  bool latin1 = false;
  bool synth_bold = false;
  bool synth_italic = false;
  int ascent = 0, cell = kDefaultHeight;
  int escapement = 0;  // 0..3599
  double cos_a = 1, sin_a = 0;
  FT_Matrix matrix{0x10000, 0, 0, 0x10000};
  bool transformed = false;
  std::array<Glyph, 256> glyphs;

  ~SizedFace() {
    if (face) FT_Done_Face(face);
  }

  char32_t code_point(unsigned char b) const { return latin1 ? (char32_t)b : cp1253_to_unicode(b); }

  FT_UInt index_of(unsigned char b) const {
    const char32_t cp = code_point(b);
    if (cp == 0) return 0;  // undefined in the code page: the missing-glyph box
    return FT_Get_Char_Index(face, cp);
  }

  // The hinting at small sizes joins the mark of a marked letter to the
  // letter ("Ώ" reads "Ω" when its tonos touches the ring). Such a glyph is
  // its plain letter and the mark: where a pixel of the mark touches the
  // letter, diagonals counted, the letter moves right (a tonos beside it;
  // the advance grows as much) or the mark moves up (dialytika), a pixel
  // at a time, until a blank pixel stands between them. The shapes of
  // both stay as the face hints them.
  void keep_mark_apart(Glyph& g, unsigned char b) {
    bool beside = false;
    const unsigned char base = latin1 ? 0 : marked_letter_base(b, beside);
    if (base == 0 || g.ink.empty()) return;
    const std::vector<InkPoint> whole = ink_points(g);
    const std::vector<InkPoint> plain = ink_points(glyph(base));
    if (plain.empty()) return;
    // Where the plain letter stands inside the marked one: the shift that
    // puts every pixel of it on the marked glyph's ink.
    int at = INT32_MIN;
    for (int dx = -8; dx <= 8 && at == INT32_MIN; ++dx) {
      bool inside = true;
      for (const InkPoint& p : plain)
        if (!has_point(whole, {p.x + dx, p.y})) {
          inside = false;
          break;
        }
      if (inside) at = dx;
    }
    if (at == INT32_MIN) return;
    std::vector<InkPoint> letter, mark;
    for (const InkPoint& p : plain) letter.push_back({p.x + at, p.y});
    std::sort(letter.begin(), letter.end());
    for (const InkPoint& p : whole)
      if (!has_point(letter, p)) mark.push_back(p);
    if (mark.empty() || !touching(mark, letter)) return;
    int moved = 0;
    for (moved = 1; moved <= 3; ++moved) {
      std::vector<InkPoint> shifted;
      if (beside) {
        for (const InkPoint& p : letter) shifted.push_back({p.x + 1, p.y});
        letter.swap(shifted);
      } else {
        for (const InkPoint& p : mark) shifted.push_back({p.x, p.y - 1});
        mark.swap(shifted);
      }
      if (!touching(mark, letter)) break;
    }
    if (moved > 3) return;
    std::vector<InkPoint> all = letter;
    all.insert(all.end(), mark.begin(), mark.end());
    int x0 = INT32_MAX, x1 = INT32_MIN, y0 = INT32_MAX, y1 = INT32_MIN;
    for (const InkPoint& p : all) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    g.left = x0 - g.lead;
    g.top = -y0;
    g.width = x1 - x0 + 1;
    g.rows = y1 - y0 + 1;
    g.ink.assign((size_t)g.width * g.rows, 0);
    for (const InkPoint& p : all) g.ink[(size_t)(p.y - y0) * g.width + (p.x - x0)] = 1;
    if (beside) g.advance += moved;
  }

  const Glyph& glyph(unsigned char b) {
    Glyph& g = glyphs[b];
    if (g.loaded) return g;
    g.loaded = true;
    if (!face) return g;
    const FT_UInt idx = index_of(b);
    // Unsmoothed glyphs, hinted for black and white by the font's own
    // instructions (the interpreter chosen in library()), with the advances
    // those give: every pixel is ink or left alone, so text drawn again over
    // itself stays as it was.
    constexpr FT_Int32 kLoad = FT_LOAD_TARGET_MONO;
    // The advance, unrotated.
    FT_Set_Transform(face, nullptr, nullptr);
    if (FT_Load_Glyph(face, idx, kLoad) != 0) return g;
    if (synth_bold) FT_GlyphSlot_Embolden(face->glyph);
    g.advance = (int)((face->glyph->advance.x + 32) >> 6);
    // The hinting for black and white narrows some letters below the face's
    // own advance (Liberation Sans at a 13-pixel em gives "v" and "ν" 5
    // pixels of 6.7, the width of their ink, so that "νν" reads "w"). Such a
    // letter keeps the face's own advance rounded to a pixel, its hinted
    // ink standing in the middle of the room it gained.
    if (FT_IS_SCALABLE(face)) {
      const int own = (int)((face->glyph->linearHoriAdvance + 0x8000) >> 16);
      if (own > g.advance) {
        g.lead = (own - g.advance) / 2;
        g.advance = own;
      }
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return g;
    take_ink(g, face->glyph);
    // A letter whose hinted ink reaches from its pen to the next letter's
    // (the "v" of Liberation Sans in a 20-pixel cell: its ink 9 columns
    // wide, as its own advance is) gets one pixel more, so that the same
    // letter after it does not join it: "vv" is not drawn as "w". (Underscores and dashes, which are
    // meant to join, keep their advances.)
    int first = INT32_MAX, last = INT32_MIN;
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x < g.width; ++x)
        if (g.ink[(size_t)y * g.width + x]) first = std::min(first, x), last = std::max(last, x);
    if (is_letter(code_point(b)) && last >= 0 && g.lead + g.left + first <= 0 &&
        g.lead + g.left + last >= g.advance - 1)
      ++g.advance;
    if (!transformed) keep_mark_apart(g, b);
    if (transformed) {
      g.width = g.rows = 0;
      g.ink.clear();
      FT_Set_Transform(face, &matrix, nullptr);
      const FT_Error e = FT_Load_Glyph(face, idx, kLoad);
      FT_Set_Transform(face, nullptr, nullptr);
      if (e != 0) return g;
      if (synth_bold) FT_GlyphSlot_Embolden(face->glyph);
      if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) return g;
      take_ink(g, face->glyph);
    }
    return g;
  }
};

struct SizeKey {
  std::string file;
  int index;
  bool synth_bold, synth_italic, latin1;
  int height;  // positive cell, negative em
  int escapement;
  auto tie() const { return std::tie(file, index, synth_bold, synth_italic, latin1, height, escapement); }
  bool operator<(const SizeKey& o) const { return tie() < o.tie(); }
};

std::shared_ptr<SizedFace> make_sized(const SizeKey& k) {
  auto sf = std::make_shared<SizedFace>();
  sf->file = k.file;
  sf->latin1 = k.latin1;
  sf->synth_bold = k.synth_bold;
  sf->synth_italic = k.synth_italic;
  sf->escapement = k.escapement;
  sf->cell = k.height > 0 ? k.height : kDefaultHeight;
  FT_Library lib = library();
  if (!lib || k.file.empty()) return sf;
  sf->data = file_bytes(k.file);
  if (!sf->data) return sf;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(lib, sf->data->data(), (FT_Long)sf->data->size(), k.index, &face) != 0) return sf;
  sf->face = face;
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);

  FT_Error e;
  if (k.height > 0) {
    FT_Size_RequestRec req{};
    req.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    req.width = 0;
    req.height = (FT_Long)k.height << 6;
    e = FT_Request_Size(face, &req);
  } else {
    e = FT_Set_Pixel_Sizes(face, 0, (FT_UInt)-k.height);
  }
  if (e != 0 && face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
  if (face->size) {
    const FT_Size_Metrics& m = face->size->metrics;
    if (FT_IS_SCALABLE(face)) {
      const FT_Pos asc = FT_MulFix(face->ascender, m.y_scale);
      const FT_Pos desc = FT_MulFix(face->descender, m.y_scale);
      sf->ascent = (int)((asc + 32) >> 6);
      if (k.height > 0) sf->cell = k.height;
      else sf->cell = sf->ascent + (int)((-desc + 32) >> 6);
    } else {
      sf->ascent = (int)((m.ascender + 32) >> 6);
      sf->cell = (int)((m.ascender - m.descender + 32) >> 6);
    }
    if (sf->cell < 1) sf->cell = 1;
    sf->ascent = std::clamp(sf->ascent, 0, sf->cell);
  }

  // Rotation (counter-clockwise on the screen, which is FreeType's y-up
  // counter-clockwise too) and the slant of a face made italic by shearing.
  double a = 1, b = 0, c = 0, d = 1;  // [a b; c d]
  if (k.synth_italic) b = 0.2;         // x += 0.2 y
  if (k.escapement != 0) {
    const double rad = k.escapement * (M_PI / 1800.0);
    sf->cos_a = std::cos(rad);
    sf->sin_a = std::sin(rad);
    const double ra = sf->cos_a, rb = -sf->sin_a, rc = sf->sin_a, rd = sf->cos_a;
    const double na = ra * a + rb * c, nb = ra * b + rb * d, nc = rc * a + rd * c, nd = rc * b + rd * d;
    a = na, b = nb, c = nc, d = nd;
  }
  if (k.synth_italic || k.escapement != 0) {
    sf->transformed = true;
    sf->matrix.xx = (FT_Fixed)std::lround(a * 65536.0);
    sf->matrix.xy = (FT_Fixed)std::lround(b * 65536.0);
    sf->matrix.yx = (FT_Fixed)std::lround(c * 65536.0);
    sf->matrix.yy = (FT_Fixed)std::lround(d * 65536.0);
  }
  return sf;
}

std::shared_ptr<SizedFace> sized_face(const SizeKey& k) {
  struct Entry {
    std::shared_ptr<SizedFace> face;
    std::uint64_t used = 0;
  };
  static std::map<SizeKey, Entry> cache;
  static std::uint64_t clock = 0;
  ++clock;
  if (auto it = cache.find(k); it != cache.end()) {
    it->second.used = clock;
    return it->second.face;
  }
  auto sf = make_sized(k);
  cache[k] = Entry{sf, clock};
  if (cache.size() > kCachedSizes) {
    // Forget the least recently asked-for size; fonts still holding it keep it.
    auto victim = cache.end();
    for (auto it = cache.begin(); it != cache.end(); ++it)
      if (it->second.face != sf && (victim == cache.end() || it->second.used < victim->second.used)) victim = it;
    if (victim != cache.end()) cache.erase(victim);
  }
  return sf;
}

// Fills the pixels whose centres lie in the convex quadrilateral p[0..3].
void fill_quad(Surface& s, const double (&px)[4], const double (&py)[4], Colour c) {
  double ymin = py[0], ymax = py[0];
  for (int i = 1; i < 4; ++i) ymin = std::min(ymin, py[i]), ymax = std::max(ymax, py[i]);
  const i64 r0 = (i64)std::max(0.0, std::floor(ymin - 1)), r1 = (i64)std::min((double)s.height - 1, std::ceil(ymax));
  for (i64 row = r0; row <= r1; ++row) {
    const double yc = row + 0.5;
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) & 3;
      const double y0 = py[i], y1 = py[j];
      if ((yc < std::min(y0, y1)) || (yc > std::max(y0, y1)) || y0 == y1) continue;
      const double x = px[i] + (yc - y0) * (px[j] - px[i]) / (y1 - y0);
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    if (!(lo <= hi)) continue;
    const double a = std::max(0.0, std::ceil(lo - 0.5)), b = std::min((double)s.width, std::ceil(hi - 0.5));
    if (a < b) fill_rect(s, Rect{(int)a, (int)row, (int)b, (int)row + 1}, c);
  }
}

}  // namespace

struct Font {
  std::shared_ptr<SizedFace> sized;
};

Font* create_font(const FontSpec& spec) {
  const bool bold = spec.weight >= 600;
  const Resolved r = resolve(spec.face, bold, spec.italic);
  SizeKey k;
  k.file = r.file;
  k.index = r.index;
  k.synth_bold = r.synth_bold;
  k.synth_italic = r.synth_italic;
  k.latin1 = !(spec.charset == 161 || spec.charset == 1);
  if (spec.height == 0) k.height = kDefaultHeight;
  else if (spec.height > 0) k.height = std::min(spec.height, kMaxPixelHeight);
  else k.height = spec.height < -kMaxPixelHeight ? -kMaxPixelHeight : spec.height;
  int esc = spec.escapement % 3600;
  if (esc < 0) esc += 3600;
  k.escapement = esc;
  return new Font{sized_face(k)};
}

void delete_font(Font* font) { delete font; }

Extent text_extent(Font* font, std::string_view text) {
  Extent e;
  if (!font) return e;
  SizedFace& f = *font->sized;
  e.cy = f.cell;
  i64 w = 0;
  for (unsigned char b : text) w += f.glyph(b).advance;
  e.cx = (int)std::min<i64>(w, INT32_MAX);
  return e;
}

void draw_text(Surface& s, Font* font, int x, int y, std::string_view text, Colour fg, bool opaque,
               Colour bk) {
  if (!font || s.width <= 0 || s.height <= 0) return;
  SizedFace& f = *font->sized;
  const bool rotated = f.escapement != 0;
  if (opaque) {
    const Extent ext = text_extent(font, text);
    if (!rotated) {
      const i64 r = (i64)x + ext.cx, b = (i64)y + ext.cy;
      fill_rect(s, Rect{x, y, (int)std::min<i64>(r, INT32_MAX), (int)std::min<i64>(b, INT32_MAX)}, bk);
    } else {
      // The cell box turned around (x, y).
      const double ux = f.cos_a, uy = -f.sin_a;  // along the text
      const double vx = f.sin_a, vy = f.cos_a;   // down the cell
      const double px[4] = {(double)x, x + ext.cx * ux, x + ext.cx * ux + ext.cy * vx, x + ext.cy * vx};
      const double py[4] = {(double)y, y + ext.cx * uy, y + ext.cx * uy + ext.cy * vy, y + ext.cy * vy};
      fill_quad(s, px, py, bk);
    }
  }
  if (!f.face || text.empty()) return;

  const Colour c = s.mono ? mono_of(fg) : (fg & 0x00FFFFFFu);
  i64 pen = 0;
  bool drew = false;
  for (unsigned char ch : text) {
    const Glyph& g = f.glyph(ch);
    // The glyph's origin: the pen position on the baseline, turned around (x, y).
    const i64 at = pen + g.lead;
    i64 ox, oy;
    if (!rotated) {
      ox = (i64)x + at;
      oy = (i64)y + f.ascent;
    } else {
      ox = (i64)x + std::llround(at * f.cos_a + f.ascent * f.sin_a);
      oy = (i64)y + std::llround(-at * f.sin_a + f.ascent * f.cos_a);
    }
    pen += g.advance;
    if (g.width == 0 || g.rows == 0) continue;
    const i64 gx = ox + g.left, gy = oy - g.top;
    const i64 x0 = std::max<i64>(gx, 0), x1 = std::min<i64>(gx + g.width, s.width);
    const i64 y0 = std::max<i64>(gy, 0), y1 = std::min<i64>(gy + g.rows, s.height);
    if (x0 >= x1 || y0 >= y1) continue;
    drew = true;
    for (i64 yy = y0; yy < y1; ++yy) {
      const std::uint8_t* ink = g.ink.data() + (size_t)(yy - gy) * g.width + (x0 - gx);
      Colour* dst = s.row((int)yy) + x0;
      const i64 n = x1 - x0;
      for (i64 i = 0; i < n; ++i)
        if (ink[i]) dst[i] = c;
    }
  }
  if (drew) ++s.generation;
}

std::string font_file(Font* font) { return font ? font->sized->file : std::string(); }

bool font_has_glyph(Font* font, unsigned char byte) {
  if (!font || !font->sized->face) return false;
  return font->sized->index_of(byte) != 0;
}

}  // namespace host
