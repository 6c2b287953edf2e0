// Code page 1253 through a table of our own: glibc's iconv refuses the bytes
// that the code page leaves undefined, and the system's texts may hold them.
#include "host/cp1253.h"

#include <array>

namespace host {
namespace {

// Code points of the bytes 0x80..0xFF; 0 marks a byte the code page leaves undefined.
constexpr char32_t kHigh[128] = {
    // 0x80
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0, 0x2030, 0, 0x2039, 0, 0, 0, 0,
    // 0x90
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0, 0x2122, 0, 0x203A, 0, 0, 0, 0,
    // 0xA0
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,
    // 0xB0
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,
    // 0xC0: ΐ Α..Ο
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,
    // 0xD0: Π Ρ, undefined, Σ..Ϋ, ά έ ή ί
    0x03A0, 0x03A1, 0, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,
    // 0xE0: ΰ α..ο
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,
    // 0xF0: π..ω ϊ ϋ ό ύ ώ, undefined
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0,
};

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += (char)cp;
  } else if (cp < 0x800) {
    out += (char)(0xC0 | (cp >> 6));
    out += (char)(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += (char)(0xE0 | (cp >> 12));
    out += (char)(0x80 | ((cp >> 6) & 0x3F));
    out += (char)(0x80 | (cp & 0x3F));
  } else {
    out += (char)(0xF0 | (cp >> 18));
    out += (char)(0x80 | ((cp >> 12) & 0x3F));
    out += (char)(0x80 | ((cp >> 6) & 0x3F));
    out += (char)(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t cp1253_to_unicode(unsigned char byte) {
  return byte < 0x80 ? (char32_t)byte : kHigh[byte - 0x80];
}

int unicode_to_cp1253(char32_t cp) {
  if (cp < 0x80) return (int)cp;
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

std::string cp1253_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (unsigned char b : text) {
    char32_t cp = cp1253_to_unicode(b);
    if (cp == 0 && b != 0) cp = '?';  // a byte the code page leaves undefined
    append_utf8(out, cp);
  }
  return out;
}

std::string utf8_to_cp1253(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    unsigned char b = (unsigned char)text[i];
    char32_t cp = 0;
    int extra = 0;
    char32_t min = 0;
    if (b < 0x80) {
      out += (char)b;
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F, extra = 1, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F, extra = 2, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07, extra = 3, min = 0x10000;
    } else {
      out += '?';  // a stray continuation byte or an invalid lead byte
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= n || ((unsigned char)text[j] & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | ((unsigned char)text[j] & 0x3F);
    }
    if (!ok) {
      // The lead byte and the continuation bytes read so far count as one
      // malformed sequence; the byte that broke it starts over.
      out += '?';
      i = j;
      continue;
    }
    i = j;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out += '?';
      continue;
    }
    int byte = unicode_to_cp1253(cp);
    out += byte < 0 ? '?' : (char)byte;
  }
  return out;
}

}  // namespace host
