// The field splitter and the Greek text helpers. One module state: the four
// separators and the fields of the last split line.
#include "contacts/fields.h"

#include <array>
#include <cstring>

#include "platform/kavrounit.h"

namespace {

using Byte = unsigned char;

// ---------------------------------------------------------------- splitter state

constexpr char DEFAULT_SEPARATORS[4] = {'(', ',', ',', ')'};

// Any of the four bytes ends a field, so the splitter treats them alike; only their values matter.
char separators[4] = {DEFAULT_SEPARATORS[0], DEFAULT_SEPARATORS[1], DEFAULT_SEPARATORS[2], DEFAULT_SEPARATORS[3]};
// Fields of the last split_fields call; field number k is at index k - 1.
std::string field_texts[MAX_FIELDS];
std::int32_t field_values[MAX_FIELDS] = {};

bool field_in_range(int number) { return number >= 1 && number <= MAX_FIELDS; }

// Hex letters count in either case; read_whole_number rejects any digit at or above the base, so
// "1A" in base 10 reads as 0.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// ---------------------------------------------------------------- Greek letters (code page 1253)

constexpr Byte CAP_ALPHA = 0xC1, CAP_GAMMA = 0xC3, CAP_EPSILON = 0xC5, CAP_ETA = 0xC7, CAP_IOTA = 0xC9,
               CAP_KAPPA = 0xCA, CAP_XI = 0xCE, CAP_OMICRON = 0xCF, CAP_SIGMA = 0xD3, CAP_UPSILON = 0xD5,
               CAP_OMEGA = 0xD9;
constexpr Byte SMALL_SIGMA = 0xF3, FINAL_SIGMA = 0xF2;

// One Latin form of a byte: up to two characters.
struct LatinForm {
  // Either 1 or 2; chars[1] is meaningful only when it is 2.
  Byte length;
  Byte chars[2];
};

// Per-byte tables derived once from the platform's Greek upper-casing, so
// that the folding steps can run on fixed buffers without allocating.
struct TextTables {
  Byte upper[256];
  Byte unaccent[256];
  LatinForm latin[256];

  // upper is filled by upper-casing all 256 bytes in one call; if the result is not exactly 256
  // bytes long, upper becomes the identity.
  TextTables() {
    std::string all(256, '\0');
    for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
    std::string up = greek_upper_case(all);
    for (int b = 0; b < 256; ++b) {
      upper[b] = static_cast<Byte>(up.size() == 256 ? up[b] : all[b]);
      unaccent[b] = static_cast<Byte>(b);
    }
    // Only these seven tonos capitals are listed, because sound_key_into applies unaccent after
    // upper; every other byte maps to itself.
    unaccent[0xA2] = CAP_ALPHA;    // Ά
    unaccent[0xB8] = CAP_EPSILON;  // Έ
    unaccent[0xBA] = CAP_IOTA;     // Ί
    unaccent[0xBC] = CAP_OMICRON;  // Ό
    unaccent[0xBF] = CAP_OMEGA;    // Ώ
    unaccent[0xBE] = CAP_UPSILON;  // Ύ
    unaccent[0xB9] = CAP_ETA;      // Ή

    // Capitals (plain and with tonos) to Latin capitals.
    const char* by_capital[256] = {};
    // Keyed by the upper-cased byte, so a small letter gets its capital's Latin form; xi and psi
    // give two characters.
    by_capital[0xC1] = by_capital[0xA2] = "A";
    by_capital[0xC2] = "B";
    by_capital[0xC3] = "G";
    by_capital[0xC4] = "D";
    by_capital[0xC5] = by_capital[0xB8] = "E";
    by_capital[0xC6] = "Z";
    by_capital[0xC7] = by_capital[0xB9] = "H";
    by_capital[0xC8] = "8";
    by_capital[0xC9] = by_capital[0xBA] = "I";
    by_capital[0xCA] = "K";
    by_capital[0xCB] = "L";
    by_capital[0xCC] = "M";
    by_capital[0xCD] = "N";
    by_capital[0xCE] = "KS";
    by_capital[0xCF] = by_capital[0xBC] = "O";
    by_capital[0xD0] = "P";
    by_capital[0xD1] = "R";
    by_capital[0xD3] = "S";
    by_capital[0xD4] = "T";
    by_capital[0xD5] = by_capital[0xBE] = "Y";
    by_capital[0xD6] = "F";
    by_capital[0xD7] = "X";
    by_capital[0xD8] = "PS";
    by_capital[0xD9] = by_capital[0xBF] = "W";
    // Bytes with no listed form keep their upper-cased byte. Every A to Z in the result is then
    // lowered by 32, so xi becomes "ks" and theta stays "8".
    for (int b = 0; b < 256; ++b) {
      Byte u = upper[b];
      LatinForm form{};
      if (by_capital[u]) {
        form.length = static_cast<Byte>(std::strlen(by_capital[u]));
        for (int k = 0; k < form.length; ++k) form.chars[k] = static_cast<Byte>(by_capital[u][k]);
      } else {
        form.length = 1;
        form.chars[0] = u;
      }
      for (int k = 0; k < form.length; ++k) {
        if (form.chars[k] >= 'A' && form.chars[k] <= 'Z') form.chars[k] = static_cast<Byte>(form.chars[k] + 32);
      }
      latin[b] = form;
    }
  }
};

// Built on first use, and only once.
const TextTables& tables() {
  static const TextTables t;
  return t;
}

// The phonetic fold from in[0..n) to out; out may be in itself, since every
// write lands at or before the characters already read. Returns the length
// written, never more than n.
std::size_t fold_into(const Byte* in, std::size_t n, Byte* out) {
  // Writes never overtake reads: each pair rule consumes two bytes and writes at most two. For
  // example, "ΓΓ" becomes "ΓΚ" and "ΚΣ" becomes "Ξ".
  std::size_t w = 0;
  std::size_t i = 0;
  while (i < n) {
    Byte c = in[i];
    bool pair_letter =
        c == CAP_ALPHA || c == CAP_EPSILON || c == CAP_OMICRON || c == CAP_KAPPA || c == CAP_GAMMA;
    // A pair letter in the final position has no next byte and falls through to the single rules.
    if (pair_letter && i + 1 < n) {
      Byte next = in[i + 1];
      // "ΑΙ" becomes Ε, while "ΕΙ" and "ΟΙ" become Ι.
      if ((c == CAP_ALPHA || c == CAP_EPSILON || c == CAP_OMICRON) && next == CAP_IOTA) {
        out[w++] = (c == CAP_ALPHA) ? CAP_EPSILON : CAP_IOTA;
        i += 2;
      } else if (c == CAP_KAPPA && next == CAP_SIGMA) {
        out[w++] = CAP_XI;
        i += 2;
      } else if (c == CAP_GAMMA && next == CAP_GAMMA) {
        out[w++] = CAP_GAMMA;
        out[w++] = CAP_KAPPA;
        i += 2;
      } else {
        out[w++] = c;  // copied as it is; not put through the single rules
        i += 1;
      }
      continue;
    }
    // Single-letter rules: Ι, Η and Υ all become Ι, and Ο and Ω become Ο.
    if (c == CAP_IOTA || c == CAP_ETA || c == CAP_UPSILON) {
      out[w++] = CAP_IOTA;
    } else if (c == CAP_OMICRON || c == CAP_OMEGA) {
      out[w++] = CAP_OMICRON;
    } else {
      out[w++] = c;
    }
    ++i;
  }
  return w;
}

// The four matching steps of one text into out (room for 2 * n bytes),
// using scratch (room for n bytes). Returns the length written.
std::size_t sound_key_into(std::string_view text, Byte* scratch, Byte* out) {
  const TextTables& t = tables();
  std::size_t n = text.size();
  // Upper-cases then unaccents each byte into scratch, folds in place, and writes Latin forms that
  // at most double the length.
  for (std::size_t i = 0; i < n; ++i) scratch[i] = t.unaccent[t.upper[static_cast<Byte>(text[i])]];
  n = fold_into(scratch, n, scratch);
  std::size_t w = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const LatinForm& f = t.latin[scratch[i]];
    out[w++] = f.chars[0];
    if (f.length == 2) out[w++] = f.chars[1];
  }
  return w;
}

// Texts up to this length are keyed in stack buffers; longer texts go through the string helpers
// in the same order of steps.
constexpr std::size_t SHORT_TEXT = 128;

bool is_filename_char(char c) {
  return c == '/' || c == '\\' || c == '*' || c == '?' || c == ':' || c == '<' || c == '>' || c == '|';
}

}  // namespace

// ---------------------------------------------------------------- field splitter

void init_field_splitter() {
  for (int k = 0; k < 4; ++k) separators[k] = DEFAULT_SEPARATORS[k];
  for (int k = 0; k < MAX_FIELDS; ++k) {
    field_texts[k].clear();
    field_values[k] = 0;
  }
}

void final_field_splitter() {
  for (int k = 0; k < MAX_FIELDS; ++k) {
    std::string().swap(field_texts[k]);
    field_values[k] = 0;
  }
}

std::int32_t read_whole_number(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i < n && text[i] == '%') {
    base = 2;
    ++i;
  }
  // An empty text, or one holding only spaces, a sign or a base prefix, reads as 0.
  if (i == n) return 0;  // no digits at all
  // The magnitude is kept in 64 bits and given up once it leaves the range,
  // so no length of digits can overflow.
  constexpr std::int64_t limit = 2147483648LL;
  std::int64_t magnitude = 0;
  for (; i < n; ++i) {
    int d = digit_value(text[i]);
    if (d < 0 || d >= base) return 0;
    magnitude = magnitude * base + d;
    if (magnitude > limit) return 0;
  }
  if (negative) return static_cast<std::int32_t>(-magnitude);
  if (magnitude == limit) return 0;
  return static_cast<std::int32_t>(magnitude);
}

int split_fields(std::string_view line) {
  for (int k = 0; k < MAX_FIELDS; ++k) {
    field_texts[k].clear();
    field_values[k] = 0;
  }
  // Returns 1 with every field cleared.
  if (line.empty()) return 1;
  // Bytes past MAX_FIELD_LINE are ignored.
  if (line.size() > static_cast<std::size_t>(MAX_FIELD_LINE)) line = line.substr(0, MAX_FIELD_LINE);

  const char s1 = separators[0], s2 = separators[1], s3 = separators[2], s4 = separators[3];
  int field = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    // Adjacent separators make empty fields. With the defaults, "CODE(12)" splits into "CODE",
    // "12" and "", and the call returns 3.
    if (c == s1 || c == s2 || c == s3 || c == s4) {
      field_texts[field - 1].assign(line.data() + start, i - start);
      ++field;
      start = i + 1;
      // When this break is taken, the return value is MAX_FIELDS + 1 and no final remainder is
      // stored.
      if (field == MAX_FIELDS + 1) break;  // anything after the 30th separator is dropped
    }
  }
  // The text after the last separator, possibly empty, becomes the last field.
  if (field <= MAX_FIELDS) field_texts[field - 1].assign(line.data() + start, line.size() - start);

  int filled = field <= MAX_FIELDS ? field : MAX_FIELDS;
  // Each stored field also gets its numeric value; text that is not a number gives 0.
  for (int k = 0; k < filled; ++k) field_values[k] = read_whole_number(field_texts[k]);
  return field;
}

// Out-of-range numbers give an empty text; field_value gives 0 in the same case.
std::string field_text(int number) { return field_in_range(number) ? field_texts[number - 1] : std::string(); }

std::int32_t field_value(int number) { return field_in_range(number) ? field_values[number - 1] : 0; }

// The view points into the stored text and lasts only until the next split_fields or
// set_field_text call.
std::string_view field_view(int number) {
  return field_in_range(number) ? std::string_view(field_texts[number - 1]) : std::string_view();
}

// Numbers outside 1 to 4 are ignored.
void set_field_separator(int number, char separator) {
  if (number >= 1 && number <= 4) separators[number - 1] = separator;
}

void set_field_separator2(char separator) { separators[1] = separator; }

void set_field_separator3(char separator) { separators[2] = separator; }

// The field's value is left as it was; set_field_value changes that on its own.
void set_field_text(int number, std::string_view text) {
  if (field_in_range(number)) field_texts[number - 1].assign(text);
}

void set_field_value(int number, std::int32_t value) {
  if (field_in_range(number)) field_values[number - 1] = value;
}

// ---------------------------------------------------------------- Greek text

bool sounds_alike(std::string_view a, std::string_view b) {
  // scratch is shared by both keys, because each call overwrites the bytes it reads before using
  // them.
  if (a.size() <= SHORT_TEXT && b.size() <= SHORT_TEXT) {
    Byte scratch[SHORT_TEXT];
    Byte key_a[2 * SHORT_TEXT];
    Byte key_b[2 * SHORT_TEXT];
    std::size_t na = sound_key_into(a, scratch, key_a);
    std::size_t nb = sound_key_into(b, scratch, key_b);
    // The keys match only when their lengths and every byte are equal.
    return na == nb && std::memcmp(key_a, key_b, na) == 0;
  }
  return greek_to_latin(greek_phonetic_fold(remove_greek_accents(greek_upper_case(a)))) ==
         greek_to_latin(greek_phonetic_fold(remove_greek_accents(greek_upper_case(b))));
}

std::string remove_greek_accents(std::string_view text) {
  const TextTables& t = tables();
  std::string out(text);
  for (char& c : out) c = static_cast<char>(t.unaccent[static_cast<Byte>(c)]);
  return out;
}

std::string greek_phonetic_fold(std::string_view text) {
  std::string out(text);
  // The fold runs in place inside the string's own buffer, which fold_into allows, and the string
  // is then cut to the folded length.
  Byte* p = reinterpret_cast<Byte*>(out.data());
  out.resize(fold_into(p, out.size(), p));
  return out;
}

std::string greek_to_latin(std::string_view text) {
  const TextTables& t = tables();
  std::string out;
  // Each byte yields at most two Latin characters.
  out.reserve(text.size() * 2);
  for (char c : text) {
    const LatinForm& f = t.latin[static_cast<Byte>(c)];
    out.push_back(static_cast<char>(f.chars[0]));
    if (f.length == 2) out.push_back(static_cast<char>(f.chars[1]));
  }
  return out;
}

bool is_valid_filename(std::string_view text) {
  for (char c : text)
    if (is_filename_char(c)) return false;
  return true;
}

std::string strip_filename_chars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (!is_filename_char(c)) out.push_back(c);
  return out;
}

// Two bytes match when they are equal or when their upper-cased bytes are equal.
bool chars_equal_nocase(char a, char b) {
  const TextTables& t = tables();
  return a == b || t.upper[static_cast<Byte>(a)] == t.upper[static_cast<Byte>(b)];
}

// Returns the 1-based position just past the first match, for example 3 for "ab" in "xab". It
// returns 0 when there is no match, when the pattern is empty or longer than the text, or when the
// match ends past position 255.
std::uint8_t find_text_nocase(std::string_view pattern, std::string_view text) {
  if (pattern.empty() || pattern.size() > text.size()) return 0;
  std::size_t at = 0;  // pattern characters matched so far
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (chars_equal_nocase(text[i], pattern[at])) {
      if (++at == pattern.size()) return i + 1 <= 255 ? static_cast<std::uint8_t>(i + 1) : 0;
    } else {
      at = 0;  // the mismatching character is not tried as a new start
    }
  }
  return 0;
}

// Characters are taken until their summed width reaches width, so the one that crosses it is kept.
// A cut text longer than 2 ends in "..". A width of 0 or less gives an empty text.
std::string fit_text_to_width(std::string_view text, int width) {
  std::size_t taken = 0;
  long long sum = 0;
  while (taken < text.size() && sum < width) {
    sum += text_width(text.substr(taken, 1));
    ++taken;
  }
  std::string out(text.substr(0, taken));
  if (taken < text.size() && taken > 2) {
    out[taken - 2] = '.';
    out[taken - 1] = '.';
  }
  return out;
}

std::string trim_spaces(std::string_view text) {
  // Only spaces are trimmed, not tabs; a text of only spaces gives an empty string.
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string remove_spaces(std::string_view text) { return remove_character(text, ' '); }

std::string capitalize_first(std::string_view text) {
  std::string out(text);
  // Only the first byte can change; the rest of the text is kept as it is.
  if (!out.empty()) out[0] = greek_upper_case(text.substr(0, 1))[0];
  return out;
}

std::string fix_final_sigma(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A small sigma becomes final only at the very end of the text or before a space; punctuation
    // after it leaves it as it is.
    if (static_cast<Byte>(out[i]) == SMALL_SIGMA && (i + 1 == out.size() || out[i + 1] == ' '))
      out[i] = static_cast<char>(FINAL_SIGMA);
  }
  return out;
}
