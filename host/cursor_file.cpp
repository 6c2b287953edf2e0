// Windows cursor files (.cur, and the first frame of an animated .ani) read
// into an RGBA picture with its hotspot.
#include <cstring>

#include "host/display_backend.h"

namespace host::detail {
namespace {

struct Bytes {
  const std::uint8_t* p;
  size_t n;
  bool has(size_t off, size_t len) const { return off <= n && len <= n - off; }
  unsigned u8(size_t o) const { return p[o]; }
  unsigned u16(size_t o) const { return p[o] | (p[o + 1] << 8); }
  std::uint32_t u32(size_t o) const {
    return p[o] | (p[o + 1] << 8) | (p[o + 2] << 16) | ((std::uint32_t)p[o + 3] << 24);
  }
  std::int32_t s32(size_t o) const { return (std::int32_t)u32(o); }
};

// A device-independent bitmap as stored in icon and cursor files: the
// header, a palette for up to 8 bits, the colour rows bottom-up and then the
// 1-bit AND mask, each row padded to 4 bytes; the height counts both.
bool parse_dib(Bytes b, size_t off, size_t len, CursorImage& out) {
  if (!b.has(off, len) || len < 40) return false;
  Bytes d{b.p + off, len};
  std::uint32_t hsize = d.u32(0);
  if (hsize < 40 || hsize > len) return false;
  std::int32_t w = d.s32(4), h2 = d.s32(8);
  unsigned bits = d.u16(14);
  std::uint32_t compression = d.u32(16);
  std::uint32_t used = d.u32(32);
  if (w <= 0 || w > 256 || h2 <= 0 || h2 > 512) return false;
  if (compression != 0 && compression != 3) return false;
  int h = h2 / 2;
  if (h <= 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  size_t pal_count = 0;
  if (bits <= 8) pal_count = used ? used : (1u << bits);
  if (pal_count > 256) return false;
  size_t pal_off = hsize + (compression == 3 && hsize == 40 ? 12 : 0);
  if (!d.has(pal_off, pal_count * 4)) return false;
  size_t xor_off = pal_off + pal_count * 4;
  size_t xor_stride = (((size_t)w * bits + 31) / 32) * 4;
  size_t and_stride = (((size_t)w + 31) / 32) * 4;
  size_t and_off = xor_off + xor_stride * h;
  if (!d.has(xor_off, xor_stride * h)) return false;
  bool have_mask = d.has(and_off, and_stride * h);

  out.width = w;
  out.height = h;
  out.rgba.assign((size_t)w * h * 4, 0);
  bool any_alpha = false;
  for (int y = 0; y < h; ++y) {
    size_t row = xor_off + (size_t)(h - 1 - y) * xor_stride;
    for (int x = 0; x < w; ++x) {
      std::uint8_t r = 0, g = 0, bl = 0, a = 255;
      if (bits <= 8) {
        unsigned idx;
        size_t bitpos = (size_t)x * bits;
        unsigned byte = d.u8(row + bitpos / 8);
        idx = (byte >> (8 - bits - bitpos % 8)) & ((1u << bits) - 1);
        if (idx < pal_count) {
          size_t q = pal_off + idx * 4;
          bl = d.p[q];
          g = d.p[q + 1];
          r = d.p[q + 2];
        }
      } else {
        size_t q = row + (size_t)x * (bits / 8);
        bl = d.p[q];
        g = d.p[q + 1];
        r = d.p[q + 2];
        if (bits == 32) {
          a = d.p[q + 3];
          if (a) any_alpha = true;
        }
      }
      std::uint8_t* o = &out.rgba[((size_t)y * w + x) * 4];
      o[0] = r;
      o[1] = g;
      o[2] = bl;
      o[3] = a;
    }
  }
  // Without an alpha channel of its own the AND mask decides: a set bit over
  // black is transparent; over a colour it would invert the screen, which a
  // colour cursor cannot do, so that pixel shows black.
  if (bits == 32 && any_alpha) return true;
  for (int y = 0; y < h; ++y) {
    size_t row = and_off + (size_t)(h - 1 - y) * and_stride;
    for (int x = 0; x < w; ++x) {
      std::uint8_t* o = &out.rgba[((size_t)y * w + x) * 4];
      bool masked = have_mask && ((d.u8(row + x / 8) >> (7 - x % 8)) & 1);
      if (!masked) {
        o[3] = 255;
      } else if (o[0] | o[1] | o[2]) {
        o[0] = o[1] = o[2] = 0;
        o[3] = 255;
      } else {
        o[3] = 0;
      }
    }
  }
  return true;
}

bool parse_icondir(Bytes b, CursorImage& out) {
  if (!b.has(0, 6) || b.u16(0) != 0) return false;
  unsigned type = b.u16(2), count = b.u16(4);
  if ((type != 1 && type != 2) || count == 0) return false;
  if (!b.has(6, 16)) return false;
  // The first image of the directory.
  std::uint32_t size = b.u32(6 + 8), offset = b.u32(6 + 12);
  if (!b.has(offset, size)) return false;
  if (!parse_dib(b, offset, size, out)) return false;
  if (type == 2) {
    out.hot_x = (int)b.u16(6 + 4);
    out.hot_y = (int)b.u16(6 + 6);
    if (out.hot_x >= out.width) out.hot_x = out.width - 1;
    if (out.hot_y >= out.height) out.hot_y = out.height - 1;
  } else {
    out.hot_x = out.hot_y = 0;
  }
  return true;
}

// RIFF "ACON": the frames are "icon" chunks inside a "LIST" "fram" chunk.
bool find_ani_frame(Bytes b, size_t off, size_t end, Bytes& frame, int depth) {
  if (depth > 4) return false;
  while (off + 8 <= end) {
    std::uint32_t len = b.u32(off + 4);
    size_t body = off + 8;
    if (len > end - body) return false;
    if (std::memcmp(b.p + off, "icon", 4) == 0) {
      frame = Bytes{b.p + body, len};
      return true;
    }
    if (std::memcmp(b.p + off, "LIST", 4) == 0 && len >= 4 &&
        find_ani_frame(b, body + 4, body + len, frame, depth + 1))
      return true;
    off = body + len + (len & 1);
  }
  return false;
}

}  // namespace

bool parse_cursor_file(const std::vector<std::uint8_t>& bytes, CursorImage& out) {
  Bytes b{bytes.data(), bytes.size()};
  out = CursorImage();
  if (b.has(0, 12) && std::memcmp(b.p, "RIFF", 4) == 0 && std::memcmp(b.p + 8, "ACON", 4) == 0) {
    size_t end = 8 + (size_t)b.u32(4);
    if (end > b.n) end = b.n;
    Bytes frame{nullptr, 0};
    if (!find_ani_frame(b, 12, end, frame, 0)) return false;
    return parse_icondir(frame, out);
  }
  return parse_icondir(b, out);
}

}  // namespace host::detail
