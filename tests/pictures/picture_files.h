// Picture files as the tests write them, byte by byte: 24-bit BMP files,
// icons and cursors of 1 to 32 bits, JPEG files encoded with libjpeg. The
// picture suites check what the readers make of them; the fuzz seeds are
// made of them too.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "pictures/picture_table.h"

namespace picture_files {

inline void put16(std::string& s, unsigned v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
inline void put32(std::string& s, std::uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

namespace bmp {

// The pixel of a generated picture at (x, y) from 1, as a colour value.
inline Colour pattern(int x, int y) { return Colour((x * 7 + 1) & 0xFF) | Colour((y * 5 + 2) & 0xFF) << 8 | Colour((x + y) & 0xFF) << 16; }

struct BmpSpec {
  std::int32_t width = 1, height = 1;
  int bits = 24;
  std::uint32_t compression = 0;
  int info_size = 40;       // the info header's size (larger ones are common)
  std::int64_t cut = 0;     // bytes cut off the end
  bool pixel_rows = true;   // write the rows of a 24-bit picture
};

// A bitmap file: headers, then (24 bits) the rows bottom-up, each padded to
// a multiple of 4 bytes, at the pixel offset 14 + info_size.
inline std::string bmp_bytes(const BmpSpec& s) {
  std::string rows;
  if (s.bits == 24 && s.pixel_rows && s.width > 0) {
    const int pad = (4 - (3 * s.width) % 4) % 4;
    for (int y = std::abs(s.height); y >= 1; --y) {
      for (int x = 1; x <= s.width; ++x) {
        const Colour c = pattern(x, y);
        rows += char((c >> 16) & 0xFF);
        rows += char((c >> 8) & 0xFF);
        rows += char(c & 0xFF);
      }
      rows.append(size_t(pad), '\0');
    }
  }
  std::string f = "BM";
  const std::uint32_t offset = 14 + s.info_size;
  put32(f, std::uint32_t(offset + rows.size()));
  put32(f, 0);
  put32(f, offset);
  put32(f, std::uint32_t(s.info_size));
  put32(f, std::uint32_t(s.width));
  put32(f, std::uint32_t(s.height));
  put16(f, 1);
  put16(f, unsigned(s.bits));
  put32(f, s.compression);
  put32(f, std::uint32_t(rows.size()));
  put32(f, 2835);
  put32(f, 2835);
  put32(f, 0);
  put32(f, 0);
  f.resize(size_t(offset), '\0');  // the rest of a larger header
  f += rows;
  f.resize(size_t(std::max<std::int64_t>(0, std::int64_t(f.size()) - s.cut)));
  return f;
}

}  // namespace bmp

namespace ico {

inline Colour rgb(int r, int g, int b) { return Colour(r) | Colour(g) << 8 | Colour(b) << 16; }

// A picture as a function of (x, y) from 1, y = 1 the top row.
using Picture = std::function<Colour(int, int)>;
inline Colour pattern(int x, int y) { return rgb((x * 9) & 0xFF, (y * 11) & 0xFF, (x * y) & 0xFF); }

// The palette of the palette images: entry k is a colour of its own; entry
// 0 black and entry 1 white as in the usual one-bit icons.
inline Colour palette_colour(int k) { return k == 0 ? 0 : k == 1 ? 0xFFFFFF : rgb(k, 255 - k, (k * 3) & 0xFF); }
inline int index_at(int x, int y, int bits) { return (x * 3 + y * 5) & ((1 << bits) - 1); }

struct IcoSpec {
  int type = 1;  // 1 icon, 2 cursor
  int w = 16, h = 16;
  int bits = 24;
  std::int64_t cut = 0;  // bytes cut off the end
  bool second_image_first = false;  // two images, the first entry's stored last
};

// The image: header, palette (1, 4, 8 bits), the rows bottom-up padded to 4
// bytes, and the all-opaque mask.
inline std::string image_bytes(const IcoSpec& s, const Picture& picture) {
  std::string img;
  put32(img, 40);
  put32(img, std::uint32_t(s.w));
  put32(img, std::uint32_t(2 * s.h));
  put16(img, 1);
  put16(img, unsigned(s.bits));
  img.append(24, '\0');
  const int colours = s.bits == 1 ? 2 : s.bits == 4 ? 16 : s.bits == 8 ? 256 : 0;
  for (int k = 0; k < colours; ++k) {
    const Colour c = palette_colour(k);
    img += char((c >> 16) & 0xFF);
    img += char((c >> 8) & 0xFF);
    img += char(c & 0xFF);
    img += '\0';
  }
  const int row_data = (s.w * s.bits + 7) / 8;
  const int pad = (4 - row_data % 4) % 4;
  for (int y = s.h; y >= 1; --y) {
    std::string row(size_t(row_data), '\0');
    for (int x = 1; x <= s.w; ++x) {
      if (colours) {
        const int bit = (x - 1) * s.bits;
        row[size_t(bit / 8)] = char(row[size_t(bit / 8)] | index_at(x, y, s.bits) << (8 - s.bits - bit % 8));
      } else {
        const Colour c = picture(x, y);
        const size_t at = size_t(x - 1) * (s.bits / 8);
        if (s.bits == 24 || s.bits == 32) {
          row[at] = char((c >> 16) & 0xFF);
          row[at + 1] = char((c >> 8) & 0xFF);
          row[at + 2] = char(c & 0xFF);
          if (s.bits == 32) row[at + 3] = '\x80';
        }
      }
    }
    img += row;
    img.append(size_t(pad), '\0');
  }
  const int mask_row = ((s.w + 7) / 8 + 3) / 4 * 4;
  img.append(size_t(mask_row * s.h), '\0');
  return img;
}

inline std::string ico_bytes(const IcoSpec& s) {
  std::string f;
  put16(f, 0);
  put16(f, unsigned(s.type));
  const int images = s.second_image_first ? 2 : 1;
  put16(f, unsigned(images));
  const std::string first = image_bytes(s, pattern);
  // A decoy image of another size and other colours.
  IcoSpec other = s;
  other.w = 8;
  other.h = 4;
  const std::string second = image_bytes(other, [](int, int) { return rgb(1, 2, 3); });
  const std::uint32_t after_directory = 6 + 16 * images;
  auto entry = [&](int w, int h, std::uint32_t size, std::uint32_t offset) {
    f += char(w);
    f += char(h);
    f += '\0';
    f += '\0';
    put16(f, s.type == 2 ? 3 : 1);          // planes, or the hot spot's x
    put16(f, s.type == 2 ? 5 : unsigned(s.bits));  // bit count, or its y
    put32(f, size);
    put32(f, offset);
  };
  if (s.second_image_first) {
    entry(s.w, s.h, std::uint32_t(first.size()), after_directory + std::uint32_t(second.size()));
    entry(other.w, other.h, std::uint32_t(second.size()), after_directory);
    f += second;
    f += first;
  } else {
    entry(s.w, s.h, std::uint32_t(first.size()), after_directory);
    f += first;
  }
  f.resize(size_t(std::max<std::int64_t>(0, std::int64_t(f.size()) - s.cut)));
  return f;
}

}  // namespace ico

namespace jpeg {

enum class Kind { Rgb, Grey, Cmyk, Progressive };

// Colour of pixel (x, y) in the test pictures: four flat quadrants.
inline Colour quadrant(int x, int y, int w, int h) {
  static const Colour colours[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};  // red, green, blue, white
  return colours[(x >= w / 2) + 2 * (y >= h / 2)];
}

inline std::string encode(int w, int h, Kind kind) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = kind == Kind::Grey ? 1 : kind == Kind::Cmyk ? 4 : 3;
  c.in_color_space = kind == Kind::Grey ? JCS_GRAYSCALE : kind == Kind::Cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 98, TRUE);
  if (kind == Kind::Progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(size_t(w) * c.input_components);
  while (c.next_scanline < c.image_height) {
    const int y = int(c.next_scanline);
    for (int x = 0; x < w; ++x) {
      const Colour q = quadrant(x, y, w, h);
      const unsigned r = q & 0xFF, g = (q >> 8) & 0xFF, b = (q >> 16) & 0xFF;
      unsigned char* p = &row[size_t(x) * c.input_components];
      if (kind == Kind::Grey) {
        p[0] = (unsigned char)((r + g + b) / 3);
      } else if (kind == Kind::Cmyk) {
        // Inverted CMYK, as Adobe writes it: 255 is no ink.
        p[0] = (unsigned char)r, p[1] = (unsigned char)g, p[2] = (unsigned char)b, p[3] = 255;
      } else {
        p[0] = (unsigned char)r, p[1] = (unsigned char)g, p[2] = (unsigned char)b;
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

}  // namespace jpeg

}  // namespace picture_files
