// RuxFiles: the ICO and CUR reader and the icon writer.
#include "pictures/ico_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

// Sizes of the icon directory, one directory entry and the bitmap info header.
constexpr int kDirectoryBytes = 6;
constexpr int kEntryBytes = 16;
constexpr int kHeaderBytes = 40;

// The buffer, column by column: cell (x, y) at (x - 1) * 256 + (y - 1).
Colour g_pixels[ICO_BUFFER_SIZE * ICO_BUFFER_SIZE];
std::array<std::uint8_t, kDirectoryBytes> g_directory{};
std::array<std::uint8_t, kEntryBytes> g_entry{};
std::array<std::uint8_t, kHeaderBytes> g_header{};
// Only the first 8 cells are filled by byte_to_bits and read by bits_to_byte; reverse_bit_array
// and bit_array_entry reach all 16.
std::array<std::uint8_t, 16> g_bits{};
bool g_ok = true;
// The pixel rows of one file, reused between files.
std::vector<std::uint8_t> g_rows;

std::uint32_t u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
void store16(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
void store32(std::uint8_t* p, std::uint32_t v) {
  store16(p, v & 0xFFFF);
  store16(p + 2, v >> 16);
}

struct File {
  std::FILE* f = nullptr;
  ~File() {
    if (f) std::fclose(f);
  }
};

std::int64_t file_size(std::FILE* f) {
  if (fseeko(f, 0, SEEK_END) != 0) return -1;
  const std::int64_t size = ftello(f);
  if (fseeko(f, 0, SEEK_SET) != 0) return -1;
  return size;
}

// Reads n bytes at the offset; false when the file does not hold them.
bool read_at(std::FILE* f, std::int64_t size, std::int64_t offset, std::uint8_t* to, std::int64_t n) {
  // A size of -1 from file_size makes every read fail, since any offset of 0 or more is then above
  // it.
  if (offset < 0 || offset > size || size - offset < n) return false;
  if (n == 0) return true;
  return fseeko(f, offset, SEEK_SET) == 0 && std::fread(to, 1, size_t(n), f) == size_t(n);
}

// Callers keep x and y in 1..256; the accessors below check this range, while the loader relies on
// width and height bytes being at most 255.
inline Colour& cell(int x, int y) { return g_pixels[size_t(x - 1) * ICO_BUFFER_SIZE + size_t(y - 1)]; }

}  // namespace

void ico_error(const std::string& text) {
  message_box("Ico Files", text, "OK", "!", "APPLICATION");
  g_ok = false;
}

bool load_ico_file(std::string_view path) {
  g_ok = true;
  const std::string shown(path);
  File file;
  file.f = file_open_stream(path, "rb");
  if (!file.f) {
    ico_error("Could not open ico file " + shown);
    return false;
  }
  const std::int64_t size = file_size(file.f);
  const auto short_file = [&] {
    ico_error("Could not read ico file " + shown);
    return false;
  };
  std::array<std::uint8_t, kDirectoryBytes + kEntryBytes> start{};
  // The header and the first entry are copied into the records before any check, so the width and
  // height getters report this file even when it is refused later.
  if (!read_at(file.f, size, 0, start.data(), std::int64_t(start.size()))) return short_file();
  std::copy(start.begin(), start.begin() + kDirectoryBytes, g_directory.begin());
  std::copy(start.begin() + kDirectoryBytes, start.end(), g_entry.begin());

  // The image lies where the first entry says.
  const std::int64_t image = u32(g_entry.data() + 12);
  std::array<std::uint8_t, kHeaderBytes> header{};
  if (!read_at(file.f, size, image, header.data(), kHeaderBytes)) return short_file();
  g_header = header;

  const int w = g_entry[0], h = g_entry[1];
  // The bit count comes from the bitmap header, while width and height come from the directory
  // entry.
  const int bits = g_header[14] | g_header[15] << 8;
  const int colours = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
  std::array<Colour, 256> palette{};
  std::int64_t data = image + kHeaderBytes;
  if (colours > 0) {
    std::array<std::uint8_t, 256 * 4> raw{};
    if (!read_at(file.f, size, data, raw.data(), colours * 4)) return short_file();
    for (int k = 0; k < colours; ++k)
      palette[k] = Colour(raw[4 * k + 2]) | Colour(raw[4 * k + 1]) << 8 | Colour(raw[4 * k]) << 16;
    data += colours * 4;
  }
  // Checked after the palette read, so a short palette is still reported in a box, but a zero
  // width or height is refused silently.
  if (w == 0 || h == 0) return false;
  if (colours == 0 && bits != 24 && bits != 32) return false;

  // Rows are whole bytes padded to 4; for w = 5 at 4 bits there are 20 bits, padded to 24, giving
  // row_data 3 and row_bytes 4.
  const int row_data = (w * bits + pad_bits_to_8(w * bits)) / 8;
  const int row_bytes = row_data + pad_bytes_to_4(row_data);
  const std::int64_t total = std::int64_t(row_bytes) * h;
  // Clamped at 0 because the palette may already run past the end of the file.
  const std::int64_t available = std::max<std::int64_t>(0, size - data);
  if (available < total) {
    // A palette image that ends within its pixel bytes stops quietly; every
    // other early end is told.
    if (colours > 0 && available % row_bytes < row_data) return false;
    return short_file();
  }
  g_rows.resize(size_t(total));
  if (!read_at(file.f, size, data, g_rows.data(), total)) return short_file();

  // The file's first row is the picture's bottom row.
  for (int r = 0; r < h; ++r) {
    const std::uint8_t* p = g_rows.data() + std::size_t(r) * row_bytes;
    const int y = h - r;
    switch (bits) {
      case 1:
        // The most significant bit is the leftmost pixel.
        for (int x = 1; x <= w; ++x) cell(x, y) = palette[(p[(x - 1) / 8] >> (7 - (x - 1) % 8)) & 1];
        break;
      case 4:
        // Odd x takes the high nibble: x = 1 reads p[0] >> 4, while x = 2 reads p[0] & 0x0F.
        for (int x = 1; x <= w; ++x) cell(x, y) = palette[(x % 2 ? p[(x - 1) / 2] >> 4 : p[(x - 1) / 2]) & 0x0F];
        break;
      case 8:
        for (int x = 1; x <= w; ++x) cell(x, y) = palette[p[x - 1]];
        break;
      default: {
        // 32-bit pixels skip their fourth byte by stepping 4.
        const int step = bits / 8;
        for (int x = 1; x <= w; ++x, p += step) cell(x, y) = Colour(p[2]) | Colour(p[1]) << 8 | Colour(p[0]) << 16;
      }
    }
  }
  return true;
}

int get_ico_width() { return g_entry[0]; }
int get_ico_height() { return g_entry[1]; }
void set_ico_width(std::uint8_t w) { g_entry[0] = w; }
void set_ico_height(std::uint8_t h) { g_entry[1] = h; }

Colour get_ico_pixel(int x, int y) {
  if (x < 1 || y < 1 || x > ICO_BUFFER_SIZE || y > ICO_BUFFER_SIZE) return 0;
  return cell(x, y);
}

void set_ico_pixel(int x, int y, Colour c) {
  if (x < 1 || y < 1 || x > ICO_BUFFER_SIZE || y > ICO_BUFFER_SIZE) return;
  cell(x, y) = c;
}

void save_ico_file(std::string_view path) {
  const std::string shown(path);
  File file;
  // A link at the path is replaced rather than written through.
  file.f = file_open_stream(path, "wb", LinkAtName::replace);
  if (!file.f) {
    ico_error("Could not save ico file " + shown);
    return;
  }
  const int w = g_entry[0], h = g_entry[1];
  const int colour_row = 3 * w + pad_bytes_to_4(3 * w);
  const int mask_data = (w + 7) / 8;
  const int mask_row = mask_data + pad_bytes_to_4(mask_data);
  // Each row is 24-bit colour plus a 1-bit mask, both padded to 4 bytes; for w = h = 3 this gives
  // 12-byte colour rows and 4-byte mask rows, so 40 + 36 + 12 = 88.
  const std::uint32_t image_bytes = std::uint32_t(kHeaderBytes + h * colour_row + h * mask_row);

  // Reserved 0, type 1 (icon), one image.
  store16(g_directory.data(), 0);
  store16(g_directory.data() + 2, 1);
  store16(g_directory.data() + 4, 1);
  // Cleared first, so a palette count or other fields read from a loaded file are not carried
  // over.
  g_entry = {};
  g_entry[0] = std::uint8_t(w);
  g_entry[1] = std::uint8_t(h);
  store16(g_entry.data() + 4, 1);
  store16(g_entry.data() + 6, 24);
  store32(g_entry.data() + 8, image_bytes);
  // The single image starts right after the directory and its one entry, at byte 22.
  store32(g_entry.data() + 12, kDirectoryBytes + kEntryBytes);
  g_header = {};
  store32(g_header.data(), kHeaderBytes);
  store32(g_header.data() + 4, std::uint32_t(w));
  // The bitmap height counts the colour rows and the mask rows together, as icon bitmaps require.
  store32(g_header.data() + 8, std::uint32_t(2 * h));
  store16(g_header.data() + 12, 1);
  store16(g_header.data() + 14, 24);
  store32(g_header.data() + 20, image_bytes - kHeaderBytes);

  std::vector<std::uint8_t> out;
  out.reserve(kDirectoryBytes + kEntryBytes + image_bytes);
  out.insert(out.end(), g_directory.begin(), g_directory.end());
  out.insert(out.end(), g_entry.begin(), g_entry.end());
  out.insert(out.end(), g_header.begin(), g_header.end());
  // Rows are written bottom row first, which mirrors the order the loader reads them in.
  for (int y = h; y >= 1; --y) {
    for (int x = 1; x <= w; ++x) {
      const Colour c = cell(x, y);
      out.push_back(std::uint8_t(blue_of(c)));
      out.push_back(std::uint8_t(green_of(c)));
      out.push_back(std::uint8_t(red_of(c)));
    }
    out.insert(out.end(), size_t(colour_row - 3 * w), 0);
  }
  // An all-zero AND mask leaves every pixel drawn.
  out.insert(out.end(), size_t(h) * mask_row, 0);
  const bool written = std::fwrite(out.data(), 1, out.size(), file.f) == out.size();
  // Closed here so that a failed flush is noticed; f is cleared so the File destructor does not
  // close it twice.
  const bool closed = std::fclose(file.f) == 0;
  file.f = nullptr;
  if (!written || !closed) ico_error("Could not save ico file " + shown);
}

// Computes a^n modulo 256. For a = 3 and n = 5, result takes 3, base goes 9 then 81, and the final
// step gives 3 * 81 = 243; n of 0 or below gives 1.
std::uint8_t byte_power(int a, int n) {
  // Squaring keeps any n quick; only the low 8 bits matter.
  std::uint32_t result = 1, base = std::uint32_t(a) & 0xFF;
  for (; n > 0; n >>= 1) {
    if (n & 1) result = (result * base) & 0xFF;
    base = (base * base) & 0xFF;
  }
  return std::uint8_t(result);
}

void byte_to_bits(std::uint8_t b) {
  // Bit i goes to cell i, least significant bit first.
  for (int i = 0; i < 8; ++i) g_bits[i] = (b >> i) & 1;
}

std::uint8_t bits_to_byte() {
  unsigned v = 0;
  // Only the low bit of each cell is used, so any non-zero even value counts as 0.
  for (int i = 0; i < 8; ++i) v += unsigned(g_bits[i] & 1) << i;
  return std::uint8_t(v);
}

void reverse_bit_array(int n) {
  // Reverses the first n cells, with n clamped to 0..16; after byte_to_bits(1), reversing 8 moves
  // the 1 to cell 7, and bits_to_byte then gives 128.
  n = std::clamp(n, 0, int(g_bits.size()));
  std::reverse(g_bits.begin(), g_bits.begin() + n);
}

int bit_array_entry(int i) { return i >= 0 && i < int(g_bits.size()) ? g_bits[i] : 0; }

int pad_bits_to_8(int n) {
  // Folding the remainder keeps negative n in range: 13 gives 5, so the pad is 3.
  const int r = ((n % 8) + 8) % 8;
  return r == 0 ? 0 : 8 - r;
}

int pad_bytes_to_4(int n) {
  // For n = 9 the remainder is 1, so 3 bytes are needed to reach 12.
  const int r = ((n % 4) + 4) % 4;
  return r == 0 ? 0 : 4 - r;
}
