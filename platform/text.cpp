// Text services of the platform layer: comparison without regard to ASCII
// case, numbers as text, path parts, a small in-place sort, and the Greek
// upper-casing and accent step of the keyboard half.
//
// All texts are single-byte code page 1253. Only ASCII letters are folded by
// the comparison and by the part words; Greek letters compare exactly.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "platform/kavrounit.h"

namespace {

constexpr unsigned char ascii_upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

std::string ascii_upper_text(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(ascii_upper(static_cast<unsigned char>(c)));
  return out;
}

// The upper-case form of every code page 1253 byte.
struct GreekUpperTable {
  unsigned char map[256]{};
  constexpr GreekUpperTable() {
    for (int b = 0; b < 256; ++b) map[b] = ascii_upper(static_cast<unsigned char>(b));
    // Small letters alpha..rho and sigma..omega: their capital is 0x20 lower.
    for (int b = 0xE1; b <= 0xF1; ++b) map[b] = static_cast<unsigned char>(b - 0x20);
    for (int b = 0xF3; b <= 0xF9; ++b) map[b] = static_cast<unsigned char>(b - 0x20);
    map[0xF2] = 0xD3;  // final sigma -> capital sigma
    // Small letters with tonos -> capitals with tonos.
    map[0xDC] = 0xA2;
    map[0xDD] = 0xB8;
    map[0xDE] = 0xB9;
    map[0xDF] = 0xBA;
    map[0xFC] = 0xBC;
    map[0xFD] = 0xBE;
    map[0xFE] = 0xBF;
  }
};

// Built at compile time, so it is ready for callers during static start-up.
constexpr GreekUpperTable greek_upper_table;

}  // namespace

bool same_text(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_upper(static_cast<unsigned char>(a[i])) != ascii_upper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string int_to_text(std::int32_t value) {
  // Work on the magnitude in 64 bits so that the most negative value has one.
  std::int64_t v = value;
  bool negative = v < 0;
  if (negative) v = -v;
  char digits[16];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  std::string out;
  out.reserve(n + 1);
  if (negative) out.push_back('-');
  while (n > 0) out.push_back(digits[--n]);
  return out;
}

std::string remove_character(std::string_view text, char c) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text)
    if (ch != c) out.push_back(ch);
  return out;
}

std::string to_c_string(std::string_view text) { return std::string(text); }

void sort_texts(std::vector<std::string>& texts, int count) {
  std::printf("LEFT=1 RIGHT=%d\n", count);
  std::fflush(stdout);
  // Never sort past the texts that exist.
  int n = std::min<long long>(std::max(count, 0), static_cast<long long>(texts.size()));
  if (n < 2) return;
  // Alternating passes over [low, high]; each end moves to the last swap.
  int low = 1;
  int high = n - 1;
  int last = n - 1;
  while (low <= high) {
    for (int j = high; j >= low; --j) {
      if (texts[j - 1] > texts[j]) {
        std::swap(texts[j - 1], texts[j]);
        last = j;
      }
    }
    low = last + 1;
    for (int j = low; j <= high; ++j) {
      if (texts[j - 1] > texts[j]) {
        std::swap(texts[j - 1], texts[j]);
        last = j;
      }
    }
    high = last - 1;
  }
}

std::string file_name_part(std::string_view path, std::string_view part) {
  if (path.empty()) return "";
  // s: count of characters up to and including the last backslash.
  std::size_t slash = path.rfind('\\');
  std::size_t s = (slash == std::string_view::npos) ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  bool has_dot = dot != std::string_view::npos && dot >= s;
  std::string word = ascii_upper_text(part);
  if (word == "DIRECTORY") return std::string(path.substr(0, s));
  if (word == "FILENAME+EXTENTION") return std::string(path.substr(s));
  if (word == "FILENAME") {
    // Without a dot in the name the whole name is the file name.
    return has_dot ? std::string(path.substr(s, dot - s)) : std::string(path.substr(s));
  }
  if (word == "EXTENTION") return has_dot ? std::string(path.substr(dot + 1)) : std::string();
  return "";
}

std::string greek_upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(greek_upper_table.map[static_cast<unsigned char>(c)]);
  return out;
}

std::string accent_first_letter(std::string_view text) {
  std::string out(text);
  if (out.empty()) return out;
  unsigned char accented = 0;
  switch (static_cast<unsigned char>(out[0])) {
    case 0xC1: accented = 0xA2; break;  // Alpha
    case 0xC5: accented = 0xB8; break;  // Epsilon
    case 0xC7: accented = 0xB9; break;  // Eta
    case 0xC9: accented = 0xBA; break;  // Iota
    case 0xCF: accented = 0xBC; break;  // Omicron
    case 0xD5: accented = 0xBE; break;  // Upsilon
    case 0xD9: accented = 0xBF; break;  // Omega
    case 0xE1: accented = 0xDC; break;  // alpha
    case 0xE5: accented = 0xDD; break;  // epsilon
    case 0xE7: accented = 0xDE; break;  // eta
    case 0xE9: accented = 0xDF; break;  // iota
    case 0xEF: accented = 0xFC; break;  // omicron
    case 0xF5: accented = 0xFD; break;  // upsilon
    case 0xF9: accented = 0xFE; break;  // omega
    default: return out;
  }
  out[0] = static_cast<char>(accented);
  return out;
}
