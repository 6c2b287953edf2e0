// RuxFiles: the .rux reader. The file is read one character at a time
// through a buffer of our own; every pixel goes straight into
// picture_memory.
#include "pictures/rux_reader.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

constexpr int kParts = 15;
constexpr int kListValues = 14;
constexpr size_t kCommandChars = 100;
constexpr size_t kMaxId = 39;
constexpr int kEnd = -1;
// The largest .rux file read: a picture as large as picture memory (2348 x
// 1424) written with a colour and a point command per pixel in the long
// dialect ("[C(255,255,255)][P(2348,1424)]") takes some 104 MB; the
// shipped pictures take under 100 KB. The bytes past this read as the end
// of the file, so a file without end (or a huge one without its header)
// ends the reading as a file cut off there does.
constexpr std::int64_t kMaxRuxBytes = std::int64_t(128) << 20;

std::string g_part_text[kParts + 1];
std::int32_t g_part_value[kParts + 1];
Colour g_colour = 0;

// The open file, read through a fixed buffer.
struct Input {
  std::FILE* file = nullptr;
  unsigned char buffer[1 << 16];
  size_t pos = 0, len = 0;
  std::int64_t taken = 0;  // bytes read from the file so far
  bool eof = false;

  int get() {
    if (pos == len) {
      if (eof || !file) return kEnd;
      const std::int64_t left = kMaxRuxBytes - taken;
      len = left <= 0 ? 0 : std::fread(buffer, 1, size_t(std::min<std::int64_t>(left, sizeof buffer)), file);
      taken += std::int64_t(len);
      pos = 0;
      if (len == 0) {
        eof = true;
        return kEnd;
      }
    }
    return buffer[pos++];
  }
  void close() {
    if (file) std::fclose(file);
    file = nullptr;
    pos = len = 0;
    taken = 0;
    eof = false;
  }
};

Input g_in;

// Cell (load x + x, load y + y), in 64 bits so that no sum wraps.
void paint(std::int64_t x, std::int64_t y) {
  set_picture_cell(std::int64_t(load_position_x()) + x, std::int64_t(load_position_y()) + y, g_colour);
}

// WIDTH fills the box LENGTH x WIDTH from the load position with BK at once,
// clipped to the memory before the loop.
void fill_box() {
  const std::int64_t ox = load_position_x(), oy = load_position_y();
  const std::int64_t x0 = std::max<std::int64_t>(ox + 1, 1);
  const std::int64_t x1 = std::min<std::int64_t>(ox + get_picture_setting(1), PICTURE_MEMORY_WIDTH);
  const std::int64_t y0 = std::max<std::int64_t>(oy + 1, 1);
  const std::int64_t y1 = std::min<std::int64_t>(oy + get_picture_setting(2), PICTURE_MEMORY_HEIGHT);
  if (x0 > x1 || y0 > y1) return;
  const Colour bk = Colour(get_picture_setting(3));
  Colour* cells = picture_memory_cells();
  for (std::int64_t x = x0; x <= x1; ++x) {
    Colour* col = cells + (x - 1) * PICTURE_MEMORY_HEIGHT;
    std::fill(col + (y0 - 1), col + y1, bk);
  }
}

// A head command of any dialect; the "rux" dialect also knows C and P.
void carry_out(std::string_view text, bool full) {
  split_rux_command(text);
  const std::string name = ascii_upper(g_part_text[1]);
  const std::int32_t a = g_part_value[2], b = g_part_value[3], c = g_part_value[4];
  if (name == "BK") {
    set_picture_setting(3, std::int32_t(rux_colour(a, b, c)));
  } else if (name == "LENGTH") {
    set_picture_setting(1, a);
  } else if (name == "WIDTH") {
    set_picture_setting(2, a);
    fill_box();
  } else if (full && name == "C") {
    g_colour = rux_colour(a, b, c);
  } else if (full && name == "P") {
    paint(a, b);
  }
}

// The compact lists of "rux1" and "rux2". Values are collected in 64 bits;
// a run of digits that overflows 32 bits reads as 0, as the number reader
// reads it.
void read_lists(bool with_i) {
  auto is_item = [with_i](int ch) { return ch == 'c' || ch == 'p' || (with_i && ch == 'i'); };
  int ch = g_in.get();
  // Between items.
  while (ch != kEnd && ch != '}' && !is_item(ch)) ch = g_in.get();
  while (ch != kEnd && ch != '}') {
    const int item = ch;
    std::int64_t values[kListValues] = {};
    int index = 0;
    std::int64_t value = 0;
    bool overflow = false;
    for (;;) {
      ch = g_in.get();
      if (ch == kEnd || ch == '}' || is_item(ch)) break;
      if (ch == ',') {
        if (index < kListValues) values[index] = overflow ? 0 : value;
        ++index;
        if (index > kListValues) index = kListValues;
        value = 0;
        overflow = false;
      } else if (item == 'i') {
        value += ch;  // bounded: at most 255 per character of a file
        if (value > std::numeric_limits<std::int32_t>::max()) overflow = true, value = 0;
      } else if (ch >= '0' && ch <= '9') {
        if (!overflow) {
          value = value * 10 + (ch - '0');
          if (value > std::numeric_limits<std::int32_t>::max()) overflow = true;
        }
      }
    }
    if (index < kListValues) values[index] = overflow ? 0 : value;
    for (int k = 0; k < kListValues && k < kParts; ++k) g_part_value[k + 1] = std::int32_t(values[k]);
    if (item == 'c')
      g_colour = rux_colour(values[0], values[1], values[2]);
    else
      paint(values[0], values[1]);
  }
}

void read_compact_body(bool with_i) {
  // Head section: bracketed commands up to the first "&" outside brackets.
  std::string text;
  for (;;) {
    int ch = g_in.get();
    if (ch == kEnd) return;
    if (ch == '&') break;
    if (ch != '[') continue;
    text.clear();
    for (;;) {
      ch = g_in.get();
      if (ch == kEnd) return;
      if (text.size() < kCommandChars) text += char(ch);
      if (ch == ']') break;
    }
    carry_out(text, false);
  }
  read_lists(with_i);
}

bool id_is(std::string_view id, std::string_view want) { return id == want; }

void rux_error(std::string_view text) { message_box("RUXFiles Error", std::string(text), "OK", "", ""); }

}  // namespace

Colour rux_colour(std::int64_t r, std::int64_t g, std::int64_t b) {
  return Colour((std::uint64_t(r) & 0xFF) | ((std::uint64_t(g) & 0xFFFF) << 8) | ((std::uint64_t(b) & 0xFF) << 16));
}

std::int32_t rux_number(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '$') base = 16, ++i;
  else if (i < s.size() && s[i] == '%') base = 2, ++i;
  if (i >= s.size()) return 0;
  std::uint64_t v = 0;
  // Decimal numbers must fit in 32 signed bits; hexadecimal and binary ones
  // in 32 bits, and then read as signed.
  const std::uint64_t limit = base == 10 ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return 0;
    if (d >= base) return 0;
    v = v * base + d;
    if (v > limit) return 0;
  }
  const std::int64_t signed_v =
      base == 10 ? std::int64_t(v) : std::int64_t(std::int32_t(std::uint32_t(v)));
  return std::int32_t(negative ? -signed_v : signed_v);
}

void split_rux_command(std::string_view text) {
  for (int i = 1; i <= kParts; ++i) {
    g_part_text[i].clear();
    g_part_value[i] = 0;
  }
  int part = 1;
  const size_t n = std::min(text.size(), kCommandChars);
  for (size_t k = 0; k < n; ++k) {
    const char c = text[k];
    if (c == '(' || c == ',' || c == '.' || c == ')') {
      if (part == kParts) break;
      ++part;
    } else {
      g_part_text[part] += c;
    }
  }
  for (int i = 1; i <= kParts; ++i) g_part_value[i] = rux_number(g_part_text[i]);
}

std::string rux_command_part(int i) { return (i >= 1 && i <= kParts) ? g_part_text[i] : std::string(); }
std::int32_t rux_command_value(int i) { return (i >= 1 && i <= kParts) ? g_part_value[i] : 0; }

void read_rux_body() {
  std::string text;
  for (;;) {
    int ch = g_in.get();
    if (ch == kEnd || ch == '}') return;
    if (ch == '[') {
      text.clear();
    } else if (ch == ']') {
      carry_out(text, true);
      text.clear();
    } else if (text.size() < kCommandChars) {
      text += char(ch);
    }
  }
}

void read_rux1_body() { read_compact_body(false); }
void read_rux2_body() { read_compact_body(true); }

bool load_rux_file(std::string_view name) {
  const std::string shown = std::string(name) + ".rux";
  g_in.close();
  g_in.file = file_open_stream(shown, "rb");
  if (!g_in.file) {
    rux_error("Could not open file " + shown);
    return false;
  }
  // Text before the header: "}" ends the reading.
  for (;;) {
    int ch = g_in.get();
    if (ch == kEnd || ch == '}') {
      g_in.close();
      return false;
    }
    if (ch == '*') break;
  }
  // The key up to "=", then the id up to "*".
  for (;;) {
    int ch = g_in.get();
    if (ch == kEnd) {
      g_in.close();
      return false;
    }
    if (ch == '=') break;
  }
  std::string id;
  bool too_long = false;
  for (;;) {
    int ch = g_in.get();
    if (ch == kEnd) {
      g_in.close();
      return false;
    }
    if (ch == '*') break;
    if (id.size() < kMaxId) id += char(ch);
    else too_long = true;
  }
  bool read = true;
  if (!too_long && id_is(id, "rux"))
    read_rux_body();
  else if (!too_long && id_is(id, "rux1"))
    read_rux1_body();
  else if (!too_long && id_is(id, "rux2"))
    read_rux2_body();
  else
    read = false;
  g_in.close();
  if (!read) rux_error("Could not open file " + shown + ",it contains an invalid id");
  return read;
}

void rux_reader_init() {
  for (int i = 1; i <= kParts; ++i) {
    g_part_text[i].clear();
    g_part_value[i] = 0;
  }
}

void rux_reader_done() {
  for (int i = 1; i <= kParts; ++i) g_part_text[i] = std::string();
  g_in.close();
}

Colour rux_current_colour() { return g_colour; }
void set_rux_current_colour(Colour c) { g_colour = c; }
