// RuxFiles: the JPEG unit.
#include "pictures/jpeg_reader.h"

#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "platform/kavrounit.h"
#include "platform/surface.h"

namespace {

int g_width = 0;
int g_height = 0;

}  // namespace

// The size is zeroed first, so a file that cannot be opened reports 0 x 0. The file is read in 64
// KiB chunks until end of file or until the buffer holds kJpegMaxFileBytes or more, so it can pass
// that cap by less than one chunk. jpeg_frame_size then probes the bytes held.
void read_jpeg_size(std::string_view path) {
  g_width = g_height = 0;
  std::FILE* f = file_open_stream(path, "rb");
  if (!f) return;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[1 << 16];
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, f);
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (std::int64_t(bytes.size()) >= kJpegMaxFileBytes) break;
  }
  std::fclose(f);
  const JpegFrameSize s = jpeg_frame_size(bytes.data(), bytes.size());
  g_width = s.width;
  g_height = s.height;
}

int get_jpeg_width() { return g_width; }
int get_jpeg_height() { return g_height; }

PictureBitmap load_jpeg_bitmap(std::string_view path) { return load_jpeg(path); }

void draw_jpeg_file(std::string_view path, int x, int y) {
  DC* window = window_dc();
  if (!window || !window->surface) return;
  PictureBitmap bitmap = load_jpeg_bitmap(path);
  if (!bitmap) return;
  // The memory DC only points at the bitmap's surface; the bitmap is a local that lives until
  // after the bit_blt.
  DC memory;
  memory.surface = bitmap.get();
  bit_blt(*window, x, y, g_width, g_height, memory, 0, 0, Rop::Copy);
}

void scan_jpeg_bitmap(std::string_view path) {
  PictureBitmap bitmap = load_jpeg_bitmap(path);
  (void)bitmap;
}

Colour get_jpeg_pixel(int, int) { return 0; }
void set_jpeg_pixel(int, int, Colour) {}

// Bit i moves to bit 7 - i: 0x01 becomes 0x80 and 0x06 becomes 0x60.
std::uint8_t reverse_byte_bits(std::uint8_t b) {
  std::uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (b & (1u << i)) r |= std::uint8_t(1u << (7 - i));
  return r;
}
