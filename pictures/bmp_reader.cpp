// RuxFiles: the BMP reader.
#include "pictures/bmp_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

constexpr int kHeaderBytes = 54;

// The buffer, column by column: cell (x, y) at (x - 1) * 769 + (y - 1).
Colour g_pixels[BMP_MAX_WIDTH * BMP_MAX_HEIGHT];
std::array<std::uint8_t, kHeaderBytes> g_header{};
bool g_ok = true;
// The pixel rows of one file, read in one piece and reused between files.
std::vector<std::uint8_t> g_rows;

std::uint32_t u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::int32_t header_i32(int offset) { return std::int32_t(u32(g_header.data() + offset)); }
std::uint32_t header_u32(int offset) { return u32(g_header.data() + offset); }
std::uint16_t header_u16(int offset) { return std::uint16_t(g_header[offset] | g_header[offset + 1] << 8); }

struct File {
  std::FILE* f = nullptr;
  ~File() {
    if (f) std::fclose(f);
  }
};

// The file's size in bytes; -1 when it cannot be told.
std::int64_t file_size(std::FILE* f) {
  if (fseeko(f, 0, SEEK_END) != 0) return -1;
  const std::int64_t size = ftello(f);
  if (fseeko(f, 0, SEEK_SET) != 0) return -1;
  return size;
}

}  // namespace

void bmp_error(const std::string& text) {
  message_box("Bmp Files", text, "OK", "!", "APPLICATION");
  g_ok = false;
}

bool load_bmp_file(std::string_view path) {
  g_ok = true;
  const std::string shown(path);
  File file;
  file.f = file_open_stream(path, "rb");
  if (!file.f) {
    bmp_error("Could not open bmp file " + shown);
    return false;
  }
  const std::int64_t size = file_size(file.f);
  std::array<std::uint8_t, kHeaderBytes> header{};
  if (size < kHeaderBytes || std::fread(header.data(), 1, kHeaderBytes, file.f) != size_t(kHeaderBytes)) {
    bmp_error("Could not read bmp file " + shown);
    return false;
  }
  g_header = header;
  const std::int32_t width = header_i32(18), height = header_i32(22);
  const std::uint16_t bits = header_u16(28);
  const std::uint32_t compression = header_u32(30);

  if (width > BMP_MAX_WIDTH || height > BMP_MAX_HEIGHT)
    bmp_error("This BMP file is very large (" + int_to_text(width) + "x" + int_to_text(height) + ")");
  if (compression != 0) bmp_error("Cannot load compressed bmp files !");
  if (bits == 1 || bits == 4 || bits == 8) bmp_error("Cannot load " + int_to_text(bits) + " bit bmp files !");

  // 16 and 32 bits, and pictures without a row or a column, read nothing.
  if (bits != 24 || !g_ok || width < 1 || height < 1) return false;

  const std::int64_t padding = (3 * std::int64_t(width)) % 4 == 0 ? 0 : 4 - (3 * std::int64_t(width)) % 4;
  const std::int64_t row_bytes = 3 * std::int64_t(width) + padding;
  const std::int64_t needed = row_bytes * height;
  // The rows start at the pixel offset; one that points into the headers
  // means right after them.
  const std::int64_t offset = std::max<std::int64_t>(kHeaderBytes, header_u32(10));
  if (offset > size || size - offset < needed) {
    bmp_error("Could not read bmp file " + shown);
    return false;
  }
  g_rows.resize(size_t(needed));
  if (fseeko(file.f, offset, SEEK_SET) != 0 || std::fread(g_rows.data(), 1, size_t(needed), file.f) != size_t(needed)) {
    bmp_error("Could not read bmp file " + shown);
    return false;
  }
  // The file's first row is the picture's bottom row.
  for (std::int64_t r = 0; r < height; ++r) {
    const std::uint8_t* p = g_rows.data() + r * row_bytes;
    Colour* cell = g_pixels + (height - 1 - r);
    for (std::int64_t x = 0; x < width; ++x, p += 3, cell += BMP_MAX_HEIGHT)
      *cell = Colour(p[2]) | Colour(p[1]) << 8 | Colour(p[0]) << 16;
  }
  return true;
}

int get_bmp_width() { return header_i32(18); }
int get_bmp_height() { return header_i32(22); }

Colour get_bmp_pixel(int x, int y) {
  if (x < 1 || y < 1 || x > BMP_MAX_WIDTH || y > BMP_MAX_HEIGHT) return 0;
  return g_pixels[size_t(x - 1) * BMP_MAX_HEIGHT + size_t(y - 1)];
}

void set_bmp_pixel(int x, int y, Colour c) {
  if (x < 1 || y < 1 || x > BMP_MAX_WIDTH || y > BMP_MAX_HEIGHT) return;
  g_pixels[size_t(x - 1) * BMP_MAX_HEIGHT + size_t(y - 1)] = c;
}
