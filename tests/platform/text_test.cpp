// The platform's text services: ASCII-only comparison, numbers as text,
// character removal, path parts, the in-place sort, Greek upper-casing and
// the tonos step.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/cp_text.h"
#include "platform/kavrounit.h"

namespace {

struct SameTextCase {
  const char* a;
  const char* b;
  bool same;
};

TEST(SameText, ComparesAsciiLettersWithoutCaseOnly) {
  const SameTextCase cases[] = {
      {"Arial", "ARIAL", true},
      {"", "", true},
      {"ok/cancel", "OK/CANCEL", true},
      {"abc", "abcd", false},  // different lengths, same start
      {"abcd", "abc", false},
      {"", " ", false},
      {"a", "b", false},
      // Bytes that differ by 0x20 but are not letters must not fold.
      {"[", "{", false},
      {"@", "`", false},
      {"]", "}", false},
      {"^", "~", false},
      {"αβ"_cp, "ΑΒ"_cp, false},  // alpha beta against ALPHA BETA
      {"Κώστας"_cp, "Κώστας"_cp, true},  // Kostas, same bytes
      {"ς"_cp, "Σ"_cp, false},  // final sigma against SIGMA
  };
  for (const auto& c : cases) {
    EXPECT_EQ(same_text(c.a, c.b), c.same) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(same_text(c.b, c.a), c.same) << "swapped: \"" << c.a << "\" vs \"" << c.b << '"';
  }
}

TEST(SameText, EmbeddedZeroBytesCount) {
  using namespace std::string_view_literals;
  EXPECT_TRUE(same_text("a\0b"sv, "A\0B"sv));
  EXPECT_FALSE(same_text("a\0b"sv, "a\0c"sv));
  EXPECT_FALSE(same_text("a\0"sv, "a"sv));
}

TEST(IntToText, DecimalDigitsWithSignAndNoPadding) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {-1, "-1"},
      {10, "10"},
      {-10, "-10"},
      {1000000, "1000000"},
      {2147483647, "2147483647"},
      {INT_MIN, "-2147483648"},
      {INT_MIN + 1, "-2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(int_to_text(c.value), c.text) << c.value;
}

TEST(RemoveCharacter, DropsEveryOccurrence) {
  const struct {
    const char* text;
    char c;
    const char* result;
  } cases[] = {
      {"a,b,,c,", ',', "abc"},
      {"", ',', ""},
      {",,,", ',', ""},
      {"abc", 'x', "abc"},
      {" a b ", ' ', "ab"},
      {"ΑαΑ"_cp, U'Α'_cp, "α"_cp},  // ALPHA alpha ALPHA: only the capitals go
      {"aAa", 'a', "A"},            // exact byte, not case-insensitive
  };
  for (const auto& c : cases) EXPECT_EQ(remove_character(c.text, c.c), c.result) << c.text;
}

TEST(ToCString, CopiesTheBytesZeroTerminated) {
  std::string s = to_c_string("C:\\Teldrum\\Α.dat"_cp);  // a path with ALPHA in it
  EXPECT_EQ(std::strcmp(s.c_str(), "C:\\Teldrum\\Α.dat"_cp), 0);
  std::string empty = to_c_string("");
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_EQ(empty.c_str()[0], '\0');
}

// ---------------------------------------------------------------- sort_texts

TEST(SortTexts, PrintsTheRangeAndSortsByBytes) {
  std::vector<std::string> texts = {"pear", "α"_cp, "Apple", "apple", "", "z", "B"};
  testing::internal::CaptureStdout();
  sort_texts(texts, 7);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "LEFT=1 RIGHT=7\n");
  // Byte order: capitals before small letters, bytes above 0x7F after all ASCII.
  std::vector<std::string> expected = {"", "Apple", "B", "apple", "pear", "z", "α"_cp};
  EXPECT_EQ(texts, expected);
}

TEST(SortTexts, SortsOnlyTheFirstCountAndNeverPastTheEnd) {
  const struct {
    std::vector<std::string> in;
    int count;
    std::vector<std::string> out;
    const char* printed;
  } cases[] = {
      {{"c", "b", "a", "0"}, 3, {"a", "b", "c", "0"}, "LEFT=1 RIGHT=3\n"},
      {{"c", "b", "a"}, 10, {"a", "b", "c"}, "LEFT=1 RIGHT=10\n"},  // bounded to the size
      {{"b", "a"}, 0, {"b", "a"}, "LEFT=1 RIGHT=0\n"},
      {{"b", "a"}, -4, {"b", "a"}, "LEFT=1 RIGHT=-4\n"},
      {{"b", "a"}, 1, {"b", "a"}, "LEFT=1 RIGHT=1\n"},
      {{}, 2, {}, "LEFT=1 RIGHT=2\n"},
      {{"x", "x", "a", "x"}, 4, {"a", "x", "x", "x"}, "LEFT=1 RIGHT=4\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> v = c.in;
    testing::internal::CaptureStdout();
    sort_texts(v, c.count);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_EQ(v, c.out) << "count " << c.count;
  }
}

TEST(SortTexts, AgreesWithAReferenceSortOnRandomInputs) {
  std::mt19937 rng(1253);
  for (int round = 0; round < 300; ++round) {
    int n = static_cast<int>(rng() % 12);
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) {
      std::string s;
      int len = static_cast<int>(rng() % 3);
      for (int k = 0; k < len; ++k) s.push_back(static_cast<char>("aBαΑz"_cp[rng() % 5]));
      v.push_back(s);
    }
    std::vector<std::string> expected = v;
    std::sort(expected.begin(), expected.end(), [](const std::string& x, const std::string& y) {
      return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
      });
    });
    testing::internal::CaptureStdout();
    sort_texts(v, n);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(v, expected) << "round " << round;
  }
}

// ---------------------------------------------------------------- file_name_part

TEST(FileNamePart, PartsByWord) {
  const struct {
    const char* path;
    const char* part;
    const char* result;
  } cases[] = {
      {"C:\\Progs\\pack.exe", "DIRECTORY", "C:\\Progs\\"},
      {"C:\\Progs\\pack.exe", "FILENAME", "pack"},
      {"C:\\Progs\\pack.exe", "EXTENTION", "exe"},
      {"C:\\Progs\\pack.exe", "FILENAME+EXTENTION", "pack.exe"},
      {"a.b.c", "FILENAME", "a.b"},
      {"a.b.c", "EXTENTION", "c"},
      {"a.b.c", "DIRECTORY", ""},
      {"a.b.c", "FILENAME+EXTENTION", "a.b.c"},
      {"Database\\papas_12.dat", "filename", "papas_12"},
      {"Database\\papas_12.dat", "FileName", "papas_12"},
      {"Database\\papas_12.dat", "directory", "Database\\"},
      {"Database\\papas_12.dat", "filename+extention", "papas_12.dat"},
      {"Database\\papas_12.dat", "EXTENSION", ""},  // only the word as it is spelled
      {"Database\\papas_12.dat", "", ""},
      {"Database\\papas_12.dat", "NAME", ""},
      // Dots before the last backslash never count.
      {"C:\\my.dir\\file.txt", "EXTENTION", "txt"},
      {"C:\\my.dir\\file.txt", "FILENAME", "file"},
      {"C:\\my.dir\\file.txt", "DIRECTORY", "C:\\my.dir\\"},
      // A slash is no separator.
      {"a/b.c", "DIRECTORY", ""},
      {"a/b.c", "FILENAME", "a/b"},
      // Greek names pass unchanged; the part word is upper-cased in ASCII only.
      {"User\\Κώστας.dat"_cp, "FILENAME", "Κώστας"_cp},
      {"x\\", "DIRECTORY", "x\\"},
      {"x\\", "FILENAME", ""},
      {"x\\", "EXTENTION", ""},
      {"x\\.ini", "FILENAME", ""},
      {"x\\.ini", "EXTENTION", "ini"},
      {"name.", "FILENAME", "name"},
      {"name.", "EXTENTION", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(file_name_part(c.path, c.part), c.result) << c.path << " / " << c.part;
}

TEST(FileNamePart, EmptyPathGivesEmptyParts) {
  for (const char* part : {"DIRECTORY", "FILENAME", "EXTENTION", "FILENAME+EXTENTION"})
    EXPECT_EQ(file_name_part("", part), "") << part;
}

TEST(FileNamePart, NameWithoutDotIsAllFileNameAndNoExtension) {
  // No dot after the last backslash: the name is the file name, with no extension.
  EXPECT_EQ(file_name_part("C:\\my.dir\\README", "FILENAME"), "README");
  EXPECT_EQ(file_name_part("C:\\my.dir\\README", "EXTENTION"), "");
  EXPECT_EQ(file_name_part("C:\\my.dir\\README", "FILENAME+EXTENTION"), "README");
  EXPECT_EQ(file_name_part("README", "FILENAME"), "README");
  EXPECT_EQ(file_name_part("README", "EXTENTION"), "");
}

// ---------------------------------------------------------------- Greek upper case

// Every byte whose upper-case form differs from itself, and that form.
const std::pair<unsigned char, unsigned char> kUpperChanges[] = {
    // ASCII a..z
    {'a', 'A'}, {'b', 'B'}, {'c', 'C'}, {'d', 'D'}, {'e', 'E'}, {'f', 'F'}, {'g', 'G'}, {'h', 'H'},
    {'i', 'I'}, {'j', 'J'}, {'k', 'K'}, {'l', 'L'}, {'m', 'M'}, {'n', 'N'}, {'o', 'O'}, {'p', 'P'},
    {'q', 'Q'}, {'r', 'R'}, {'s', 'S'}, {'t', 'T'}, {'u', 'U'}, {'v', 'V'}, {'w', 'W'}, {'x', 'X'},
    {'y', 'Y'}, {'z', 'Z'},
    // alpha..rho
    {0xE1, 0xC1}, {0xE2, 0xC2}, {0xE3, 0xC3}, {0xE4, 0xC4}, {0xE5, 0xC5}, {0xE6, 0xC6}, {0xE7, 0xC7},
    {0xE8, 0xC8}, {0xE9, 0xC9}, {0xEA, 0xCA}, {0xEB, 0xCB}, {0xEC, 0xCC}, {0xED, 0xCD}, {0xEE, 0xCE},
    {0xEF, 0xCF}, {0xF0, 0xD0}, {0xF1, 0xD1},
    // final sigma, then sigma..omega
    {0xF2, 0xD3},
    {0xF3, 0xD3}, {0xF4, 0xD4}, {0xF5, 0xD5}, {0xF6, 0xD6}, {0xF7, 0xD7}, {0xF8, 0xD8}, {0xF9, 0xD9},
    // small letters with tonos -> capitals with tonos
    {0xDC, 0xA2}, {0xDD, 0xB8}, {0xDE, 0xB9}, {0xDF, 0xBA}, {0xFC, 0xBC}, {0xFD, 0xBE}, {0xFE, 0xBF},
};

TEST(GreekUpperCase, EveryByteMapsAsTheTableSays) {
  unsigned char expected[256];
  for (int b = 0; b < 256; ++b) expected[b] = static_cast<unsigned char>(b);
  for (auto [from, to] : kUpperChanges) expected[from] = to;
  for (int b = 0; b < 256; ++b) {
    std::string in(1, static_cast<char>(b));
    std::string out = greek_upper_case(in);
    ASSERT_EQ(out.size(), 1u) << "byte " << b;
    EXPECT_EQ(static_cast<unsigned char>(out[0]), expected[b]) << "byte 0x" << std::hex << b;
  }
  // All 256 bytes at once keep their places and the length.
  std::string all(256, '\0');
  for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
  std::string up = greek_upper_case(all);
  ASSERT_EQ(up.size(), 256u);
  for (int b = 0; b < 256; ++b) EXPECT_EQ(static_cast<unsigned char>(up[b]), expected[b]) << b;
}

TEST(GreekUpperCase, Words) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"κώστας"_cp, "ΚΏΣΤΑΣ"_cp},  // kostas -> KOSTAS with tonos on Omega
      {"ϊϋΐΰ"_cp, "ϊϋΐΰ"_cp},  // diaeresis letters stay: iota, upsilon, and with tonos
      {"ΪΫ"_cp, "ΪΫ"_cp},      // capitals with diaeresis stay
      {"abc XYZ 123", "ABC XYZ 123"},
  };
  for (const auto& c : cases) EXPECT_EQ(greek_upper_case(c.in), c.out) << c.in;
}

// ---------------------------------------------------------------- accent_first_letter

TEST(AccentFirstLetter, AccentsTheFirstLetterOnly) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      // Each letter of the table, followed by a letter that must not change.
      {"Αα"_cp, "Άα"_cp}, {"Εα"_cp, "Έα"_cp}, {"Ηα"_cp, "Ήα"_cp},
      {"Ια"_cp, "Ία"_cp}, {"Οα"_cp, "Όα"_cp}, {"Υα"_cp, "Ύα"_cp},
      {"Ωα"_cp, "Ώα"_cp}, {"αα"_cp, "άα"_cp}, {"εα"_cp, "έα"_cp},
      {"ηα"_cp, "ήα"_cp}, {"ια"_cp, "ία"_cp}, {"οα"_cp, "όα"_cp},
      {"υα"_cp, "ύα"_cp}, {"ωα"_cp, "ώα"_cp},
      {"εε"_cp, "έε"_cp},  // epsilon epsilon: only the first gets the tonos
      {"ε"_cp, "έ"_cp},    // a lone epsilon
      {"Κα"_cp, "Κα"_cp},  // KAPPA first: unchanged
      {"έα"_cp, "έα"_cp},  // already accented epsilon: unchanged
      {"ϊ"_cp, "ϊ"_cp},    // iota with diaeresis: unchanged
      {"a", "a"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(accent_first_letter(c.in), c.out) << c.in;
}

}  // namespace
