// Greek texts in the source. A text of the system is written as the UTF-8
// literal it reads as and converted to code page 1253 while compiling:
//
//     message_box("Η επαφή αποθηκεύτηκε"_cp, " ", "OK", "I", "");
//
// "..."_cp is a null-terminated code page 1253 text with static storage
// (a const char*, so it converts to std::string and std::string_view);
// U'Ω'_cp is the one code page 1253 char of a character. A character that
// the code page lacks, or malformed UTF-8, does not compile.
// Bytes that are not text (an undefined code-page byte in a test) stay hex
// escapes.
#pragma once
#include <cstddef>

namespace cp_text {

// Called at compile time only where a literal holds something the code
// page cannot say; being no constant expression, it stops the compile.
void character_outside_code_page_1253();
void malformed_utf8_in_literal();

// The code page 1253 byte of a Unicode code point, -1 when it has none.
constexpr int byte_of(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c >= 0x0391 && c <= 0x03A1) return static_cast<int>(c - 0x0391 + 0xC1);
  if (c >= 0x03A3 && c <= 0x03CE) return static_cast<int>(c - 0x03A3 + 0xD3);
  if (c == 0x0390) return 0xC0;
  switch (c) {
    case 0x20AC: return 0x80;
    case 0x201A: return 0x82;
    case 0x0192: return 0x83;
    case 0x201E: return 0x84;
    case 0x2026: return 0x85;
    case 0x2020: return 0x86;
    case 0x2021: return 0x87;
    case 0x2030: return 0x89;
    case 0x2039: return 0x8B;
    case 0x2018: return 0x91;
    case 0x2019: return 0x92;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x2022: return 0x95;
    case 0x2013: return 0x96;
    case 0x2014: return 0x97;
    case 0x2122: return 0x99;
    case 0x203A: return 0x9B;
    case 0x00A0: return 0xA0;
    case 0x0385: return 0xA1;
    case 0x0386: return 0xA2;
    case 0x00A3: return 0xA3;
    case 0x00A4: return 0xA4;
    case 0x00A5: return 0xA5;
    case 0x00A6: return 0xA6;
    case 0x00A7: return 0xA7;
    case 0x00A8: return 0xA8;
    case 0x00A9: return 0xA9;
    case 0x00AB: return 0xAB;
    case 0x00AC: return 0xAC;
    case 0x00AD: return 0xAD;
    case 0x00AE: return 0xAE;
    case 0x2015: return 0xAF;
    case 0x00B0: return 0xB0;
    case 0x00B1: return 0xB1;
    case 0x00B2: return 0xB2;
    case 0x00B3: return 0xB3;
    case 0x0384: return 0xB4;
    case 0x00B5: return 0xB5;
    case 0x00B6: return 0xB6;
    case 0x00B7: return 0xB7;
    case 0x0388: return 0xB8;
    case 0x0389: return 0xB9;
    case 0x038A: return 0xBA;
    case 0x00BB: return 0xBB;
    case 0x038C: return 0xBC;
    case 0x00BD: return 0xBD;
    case 0x038E: return 0xBE;
    case 0x038F: return 0xBF;
    default: return -1;
  }
}

// Decodes the UTF-8 character at s[i], moving i past it; -1 when malformed.
constexpr long decode_utf8(const char* s, std::size_t n, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return -1;
  long cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  ++i;
  for (int k = 0; k < extra; ++k, ++i) {
    if (i >= n) return -1;
    unsigned char d = static_cast<unsigned char>(s[i]);
    if ((d & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (d & 0x3F);
  }
  // an overlong form is malformed too
  if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return -1;
  return cp;
}

// The UTF-8 literal as it is written (N counts its terminating zero).
template <std::size_t N>
struct Utf8 {
  char bytes[N]{};
  consteval Utf8(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

// The converted text: never longer than its UTF-8 form.
template <std::size_t N>
struct Converted {
  char bytes[N]{};
  std::size_t size = 0;
};

template <std::size_t N>
consteval Converted<N> convert(const Utf8<N>& in) {
  Converted<N> out{};
  std::size_t i = 0;
  const std::size_t n = N - 1;
  while (i < n) {
    long cp = decode_utf8(in.bytes, n, i);
    if (cp < 0) malformed_utf8_in_literal();
    int b = byte_of(static_cast<char32_t>(cp));
    if (b < 0) character_outside_code_page_1253();
    out.bytes[out.size++] = static_cast<char>(b);
  }
  out.bytes[out.size] = '\0';
  return out;
}

template <Utf8 S>
struct Storage {
  static constexpr auto text = convert(S);
};

}  // namespace cp_text

template <cp_text::Utf8 S>
constexpr const char* operator""_cp() {
  return cp_text::Storage<S>::text.bytes;
}

consteval char operator""_cp(char32_t c) {
  int b = cp_text::byte_of(c);
  if (b < 0) cp_text::character_outside_code_page_1253();
  return static_cast<char>(b);
}

// The byte length of a converted literal, for tables that need it at
// compile time.
template <cp_text::Utf8 S>
constexpr std::size_t cp_length() {
  return cp_text::Storage<S>::text.size;
}
