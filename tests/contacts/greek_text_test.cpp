// Greek text matching and the small text helpers, on code page 1253 bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "contacts/fields.h"
#include "platform/kavrounit.h"

namespace {

struct Pair {
  const char* a;
  const char* b;
  bool alike;
};

TEST(SoundsAlike, PairsByRule) {
  const Pair cases[] = {
      // Names that must find each other.
      {"\xCA\xFE\xF3\xF4\xE1\xF2" /* Κώστας */, "\xCA\xCF\xD3\xD4\xC1\xD3" /* ΚΟΣΤΑΣ */, true},
      {"\xC5\xEB\xDD\xED\xE7" /* Ελένη */, "\xC5\xCB\xC5\xCD\xC9" /* ΕΛΕΝΙ */, true},
      {"\xC1\xE9\xEA\xE1\xF4\xE5\xF1\xDF\xED\xE7" /* Αικατερίνη */, "\xC5\xEA\xE1\xF4\xE5\xF1\xDF\xED\xE7" /* Εκατερίνη */, true},
      {"\xA2\xE9\xE3\xE9\xED\xE1" /* Άιγινα */, "\xB8\xE3\xE9\xED\xE1" /* Έγινα */, true},
      {"\xCE\xDC\xED\xE8\xE7" /* Ξάνθη */, "\xCA\xF3\xE1\xED\xE8\xE9" /* Κσανθι */, true},
      {"\xA2\xE3\xE3\xE5\xEB\xEF\xF2" /* Άγγελος */, "\xC1\xE3\xEA\xE5\xEB\xEF\xF2" /* Αγκελος */, true},
      {"\xC8\xF9\xEC\xDC\xF2" /* Θωμάς */, "\xC8\xEF\xEC\xE1\xF2" /* Θομας */, true},
      {"\xCA\xFE\xF3\xF4\xE1\xF2" /* Κώστας */, "\xCA\xFE\xF3\xF4\xE1" /* Κώστα */, false},
      {"\xCA\xFE\xF3\xF4\xE1\xF2" /* Κώστας */, "\xCA\xFE\xF3\xF4\xE1\xF2 " /* Κώστας  */, false},
      // Empty texts.
      {"", "", true},
      {"", " ", false},
      {"", "\xE1" /* α */, false},
      // Step 1, case: Greek small letters, final sigma and Latin letters.
      {"\xEA\xFE\xF3\xF4\xE1\xF2" /* κώστας */, "\xCA\xBF\xD3\xD4\xC1\xD3" /* ΚΏΣΤΑΣ */, true},
      {"\xF2" /* ς */, "\xF3" /* σ */, true},
      {"\xF2" /* ς */, "\xD3" /* Σ */, true},
      {"anna", "ANNA", true},
      // Step 2, accents: each accented letter against the plain one.
      {"\xDC" /* ά */, "\xE1" /* α */, true},
      {"\xA2" /* Ά */, "\xC1" /* Α */, true},
      {"\xDD" /* έ */, "\xC5" /* Ε */, true},
      {"\xDE" /* ή */, "\xC7" /* Η */, true},
      {"\xDF" /* ί */, "\xC9" /* Ι */, true},
      {"\xFC" /* ό */, "\xCF" /* Ο */, true},
      {"\xFD" /* ύ */, "\xD5" /* Υ */, true},
      {"\xFE" /* ώ */, "\xD9" /* Ω */, true},
      // Letters with diaeresis keep it and match nothing but themselves.
      {"\xFA" /* ϊ */, "\xE9" /* ι */, false},
      {"\xDA" /* Ϊ */, "\xC9" /* Ι */, false},
      {"\xFB" /* ϋ */, "\xF5" /* υ */, false},
      {"\xC0" /* ΐ */, "\xDF" /* ί */, false},
      {"\xFA" /* ϊ */, "\xFA" /* ϊ */, true},
      // Step 3, the pairs that fold.
      {"\xC1\xC9" /* ΑΙ */, "\xC5" /* Ε */, true},
      {"\xE1\xE9" /* αι */, "\xE5" /* ε */, true},
      {"\xC5\xC9" /* ΕΙ */, "\xC9" /* Ι */, true},
      {"\xCF\xC9" /* ΟΙ */, "\xC9" /* Ι */, true},
      {"\xCA\xD3" /* ΚΣ */, "\xCE" /* Ξ */, true},
      {"\xEA\xF2" /* κς */, "\xEE" /* ξ */, true},
      {"\xC3\xC3" /* ΓΓ */, "\xC3\xCA" /* ΓΚ */, true},
      // ... only in that order and only with their partner.
      {"\xC9\xC1" /* ΙΑ */, "\xC5" /* Ε */, false},
      {"\xC9\xC5" /* ΙΕ */, "\xC9" /* Ι */, false},
      {"\xD3\xCA" /* ΣΚ */, "\xCE" /* Ξ */, false},
      {"\xC1\xC5" /* ΑΕ */, "\xC5" /* Ε */, false},
      {"\xCA" /* Κ */, "\xCE" /* Ξ */, false},
      {"\xC3" /* Γ */, "\xC3\xCA" /* ΓΚ */, false},
      // The letters that merge alone.
      {"\xC7" /* Η */, "\xC9" /* Ι */, true},
      {"\xD5" /* Υ */, "\xC9" /* Ι */, true},
      {"\xD9" /* Ω */, "\xCF" /* Ο */, true},
      {"\xC5" /* Ε */, "\xC9" /* Ι */, false},
      {"\xC1" /* Α */, "\xC5" /* Ε */, false},
      // A letter is consumed once: the result of a pair is not folded again.
      {"\xC1\xC9\xC9" /* ΑΙΙ */, "\xC5\xC7" /* ΕΗ */, true},   // both EI
      {"\xC1\xC9\xC9" /* ΑΙΙ */, "\xC5\xC9" /* ΕΙ */, false},  // EI against I
      {"\xC3\xC3\xC3" /* ΓΓΓ */, "\xC3\xCA\xC3" /* ΓΚΓ */, true},
      {"\xC3\xC3\xC3\xC3" /* ΓΓΓΓ */, "\xC3\xCA\xC3\xCA" /* ΓΚΓΚ */, true},
      {"\xC3\xC3\xC3" /* ΓΓΓ */, "\xC3\xCA\xC3\xCA" /* ΓΚΓΚ */, false},
      {"\xCF\xD5" /* ΟΥ */, "\xCF\xC7" /* ΟΗ */, true},    // both OI
      {"\xCF\xD5" /* ΟΥ */, "\xCF\xC9" /* ΟΙ */, false},   // OI against I
      // Step 4, Latin against Greek: Latin letters are only lower-cased.
      {"kostas", "\xCA\xFE\xF3\xF4\xE1\xF2" /* Κώστας */, true},
      {"KOSTAS", "\xEA\xFE\xF3\xF4\xE1\xF2" /* κώστας */, true},
      {"eleni", "\xC5\xEB\xDD\xED\xE7" /* Ελένη */, true},
      {"ksan8i", "\xCE\xDC\xED\xE8\xE7" /* Ξάνθη */, true},
      {"ksanthi", "\xCE\xDC\xED\xE8\xE7" /* Ξάνθη */, false},
      {"xristos", "\xD7\xF1\xDE\xF3\xF4\xEF\xF2" /* Χρήστος */, true},
      {"psomi", "\xD8\xF9\xEC\xDF" /* Ψωμί */, true},
      {"8", "\xE8" /* θ */, true},
      {"o", "\xF9" /* ω */, true},
      {"w", "\xF9" /* ω */, false},
      {"i", "\xE7" /* η */, true},
      {"h", "\xE7" /* η */, false},
      {"y", "\xF5" /* υ */, false},
      {"ai", "\xE5" /* ε */, false},
      {"e", "ai", false},
      {"12", "12", true},
  };
  for (const Pair& c : cases) {
    EXPECT_EQ(sounds_alike(c.a, c.b), c.alike) << '"' << c.a << "\" ~ \"" << c.b << '"';
    EXPECT_EQ(sounds_alike(c.b, c.a), c.alike) << '"' << c.b << "\" ~ \"" << c.a << '"';
  }
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += s;
  return out;
}

TEST(SoundsAlike, LongTexts) {
  std::string a = repeat("\xCA\xFE\xF3\xF4\xE1\xF2 " /* Κώστας  */, 40);
  std::string b = repeat("\xCA\xCF\xD3\xD4\xC1\xD3 " /* ΚΟΣΤΑΣ  */, 40);
  EXPECT_TRUE(sounds_alike(a, b));
  EXPECT_FALSE(sounds_alike(a, b + "x"));
  EXPECT_FALSE(sounds_alike(a, "\xCA\xFE\xF3\xF4\xE1\xF2" /* Κώστας */));
  EXPECT_TRUE(sounds_alike(a, repeat("kostas ", 40)));
}

std::string matching_key(const std::string& text) {
  return greek_to_latin(greek_phonetic_fold(remove_greek_accents(greek_upper_case(text))));
}

// The folded form of any text is its own folded form, so a text always
// sounds alike with the result of the four steps applied to it.
TEST(SoundsAlike, EveryTextMatchesItsOwnFoldedForm) {
  std::mt19937 rng(4115);
  const std::string letters = std::string("\xC1\xC9\xC5\xCF\xCA\xD3\xC3\xC7\xD5\xD9\xE1\xE9\xE5\xEF\xEA\xF3\xF2\xE3\xE7\xF5\xF9\xDC\xDD\xDE\xDF\xFC\xFD\xFE\xA2\xB8\xB9\xBA\xBC\xBE\xBF\xCE\xC8\xD8\xFA\xDA") + "aiKS8 .";
  for (int round = 0; round < 2000; ++round) {
    std::size_t len = rng() % (round % 10 == 0 ? 200 : 16);
    std::string text;
    for (std::size_t k = 0; k < len; ++k) {
      if (rng() % 8 == 0)
        text.push_back(static_cast<char>(rng() % 256));
      else
        text.push_back(letters[rng() % letters.size()]);
    }
    std::string key = matching_key(text);
    ASSERT_TRUE(sounds_alike(text, key)) << "round " << round;
    ASSERT_EQ(matching_key(key), key) << "round " << round;
  }
}

// ---------------------------------------------------------------- the steps

struct Conversion {
  const char* in;
  const char* out;
};

TEST(RemoveGreekAccents, OnlyAccentedCapitalsChange) {
  const Conversion cases[] = {
      {"\xA2\xB8\xBA\xBC\xBF\xBE\xB9" /* ΆΈΊΌΏΎΉ */, "\xC1\xC5\xC9\xCF\xD9\xD5\xC7" /* ΑΕΙΟΩΥΗ */},
      {"\xDC\xDD\xDE\xDF\xFC\xFD\xFE" /* άέήίόύώ */, "\xDC\xDD\xDE\xDF\xFC\xFD\xFE" /* άέήίόύώ */},  // small letters pass
      {"\xDA\xDB\xFA\xFB\xC0\xE0" /* ΪΫϊϋΐΰ */, "\xDA\xDB\xFA\xFB\xC0\xE0" /* ΪΫϊϋΐΰ */},    // diaeresis passes
      {"\xCA\xBF\xD3\xD4\xC1\xD3" /* ΚΏΣΤΑΣ */, "\xCA\xD9\xD3\xD4\xC1\xD3" /* ΚΩΣΤΑΣ */},
      {"abc", "abc"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(remove_greek_accents(c.in), c.out) << c.in;
}

TEST(GreekPhoneticFold, ScansLeftToRight) {
  const Conversion cases[] = {
      {"", ""},
      {"\xC1\xC9" /* ΑΙ */, "\xC5" /* Ε */},
      {"\xC5\xC9" /* ΕΙ */, "\xC9" /* Ι */},
      {"\xCF\xC9" /* ΟΙ */, "\xC9" /* Ι */},
      {"\xCA\xD3" /* ΚΣ */, "\xCE" /* Ξ */},
      {"\xC3\xC3" /* ΓΓ */, "\xC3\xCA" /* ΓΚ */},
      {"\xCF\xD5" /* ΟΥ */, "\xCF\xC9" /* ΟΙ */},
      {"\xC3\xC3\xC3" /* ΓΓΓ */, "\xC3\xCA\xC3" /* ΓΚΓ */},
      {"\xC1\xC9\xC9" /* ΑΙΙ */, "\xC5\xC9" /* ΕΙ */},
      {"\xCA\xC1\xC9" /* ΚΑΙ */, "\xCA\xC5" /* ΚΕ */},
      {"\xC7\xD5\xD9\xCF" /* ΗΥΩΟ */, "\xC9\xC9\xCF\xCF" /* ΙΙΟΟ */},
      {"\xC1\xC7" /* ΑΗ */, "\xC1\xC9" /* ΑΙ */},  // Alpha copied, Eta folded alone
      {"\xCF\xD9" /* ΟΩ */, "\xCF\xCF" /* ΟΟ */},
      // Pair letters at the very end.
      {"\xC1" /* Α */, "\xC1" /* Α */},
      {"\xCF" /* Ο */, "\xCF" /* Ο */},
      {"\xC3" /* Γ */, "\xC3" /* Γ */},
      {"\xCA\xD9\xD3\xD4\xC1\xD3" /* ΚΩΣΤΑΣ */, "\xCA\xCF\xD3\xD4\xC1\xD3" /* ΚΟΣΤΑΣ */},
      {"\xC1\xC3\xC3\xC5\xCB\xCF\xD3" /* ΑΓΓΕΛΟΣ */, "\xC1\xC3\xCA\xC5\xCB\xCF\xD3" /* ΑΓΚΕΛΟΣ */},
      {"\xC1\xC9\xCA\xC1\xD4\xC5\xD1\xC9\xCD\xC7" /* ΑΙΚΑΤΕΡΙΝΗ */, "\xC5\xCA\xC1\xD4\xC5\xD1\xC9\xCD\xC9" /* ΕΚΑΤΕΡΙΝΙ */},
      // Only capitals fold.
      {"\xE1\xE9" /* αι */, "\xE1\xE9" /* αι */},
      {"\xE7\xF9" /* ηω */, "\xE7\xF9" /* ηω */},
      {"AI", "AI"},
  };
  for (const auto& c : cases) EXPECT_EQ(greek_phonetic_fold(c.in), c.out) << c.in;
}

TEST(GreekToLatin, FileNameForms) {
  const Conversion cases[] = {
      {"", ""},
      {"\xC8\xF9\xEC\xDC\xF2" /* Θωμάς */, "8wmas"},
      {"\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD1\xD3\xD4\xD5\xD6\xD7\xD8\xD9" /* ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ */, "abgdezh8iklmnksoprstyfxpsw"},
      {"\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0\xF1\xF3\xF2\xF4\xF5\xF6\xF7\xF8\xF9" /* αβγδεζηθικλμνξοπρσςτυφχψω */, "abgdezh8iklmnksoprsstyfxpsw"},
      {"\xA2\xB8\xB9\xBA\xBC\xBE\xBF" /* ΆΈΉΊΌΎΏ */, "aehioyw"},
      {"\xDC\xDD\xDE\xDF\xFC\xFD\xFE" /* άέήίόύώ */, "aehioyw"},
      {"\xDA\xDB\xFA\xFB\xC0\xE0" /* ΪΫϊϋΐΰ */, "\xDA\xDB\xFA\xFB\xC0\xE0" /* ΪΫϊϋΐΰ */},  // no table knows them
      {"\xD0\xE1\xF0\xE1\xE4\xFC\xF0\xEF\xF5\xEB\xEF\xF2" /* Παπαδόπουλος */, "papadopoylos"},
      {"\xCE\xDC\xED\xE8\xE7" /* Ξάνθη */, "ksan8h"},
      {"\xD8\xF5\xF7\xDE" /* Ψυχή */, "psyxh"},
      {"\xC3\xE9\xFE\xF1\xE3\xEF\xF2 Papas" /* Γιώργος Papas */, "giwrgos papas"},
      {"Papas-12_B.dat", "papas-12_b.dat"},
  };
  for (const auto& c : cases) EXPECT_EQ(greek_to_latin(c.in), c.out) << c.in;
}

// ---------------------------------------------------------------- file names

TEST(FileNames, ValidUnlessAForbiddenCharacterIsIn) {
  const struct {
    const char* name;
    bool valid;
    const char* stripped;
  } cases[] = {
      {"", true, ""},
      {"papas_12.dat", true, "papas_12.dat"},
      {"\xCA\xFE\xF3\xF4\xE1\xF2" /* Κώστας */, true, "\xCA\xFE\xF3\xF4\xE1\xF2" /* Κώστας */},
      {"a b (c), \"d\"", true, "a b (c), \"d\""},
      {"a:b", false, "ab"},
      {"a/b", false, "ab"},
      {"a\\b", false, "ab"},
      {"a*b", false, "ab"},
      {"a?b", false, "ab"},
      {"a<b", false, "ab"},
      {"a>b", false, "ab"},
      {"a|b", false, "ab"},
      {"C:\\x/y*?<>|", false, "Cxy"},
      {":", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_valid_filename(c.name), c.valid) << c.name;
    EXPECT_EQ(strip_filename_chars(c.name), c.stripped) << c.name;
  }
}

// ---------------------------------------------------------------- search

TEST(CharsEqualNocase, GreekAwareCase) {
  const struct {
    char a, b;
    bool equal;
  } cases[] = {
      {'a', 'A', true},
      {'a', 'b', false},
      {'[', '{', false},
      {"\xE1"[0], "\xC1"[0], true},
      {"\xF2"[0], "\xF3"[0], true},  // both are Sigma in upper case
      {"\xF2"[0], "\xD3"[0], true},
      {"\xDC"[0], "\xA2"[0], true},
      {"\xDC"[0], "\xE1"[0], false},
      {"\xFA"[0], "\xDA"[0], false},
      {"\xFA"[0], "\xFA"[0], true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chars_equal_nocase(c.a, c.b), c.equal) << int(c.a) << " " << int(c.b);
    EXPECT_EQ(chars_equal_nocase(c.b, c.a), c.equal) << int(c.b) << " " << int(c.a);
  }
}

TEST(FindTextNocase, PositionOfTheLastMatchedCharacter) {
  const struct {
    std::string pattern;
    std::string text;
    int position;
  } cases[] = {
      {"\xC2\xC3" /* ΒΓ */, "\xE1\xE2\xE3" /* αβγ */, 3},
      {"\xE1\xE2\xE3\xE4" /* αβγδ */, "\xE1\xE2\xE3" /* αβγ */, 0},  // longer than the text
      {"", "abc", 0},
      {"", "", 0},
      {"a", "", 0},
      {"x", "abc", 0},
      {"ab", "xxAB", 4},
      {"B", "aB", 2},
      {"\xF3" /* σ */, "\xF2" /* ς */, 1},
      {"abc", "abc", 3},
      {"bc", "abcbc", 3},  // the first match
      // After a mismatch the scan starts over with the next character.
      {"aab", "aaab", 0},
      {"ab", "aab", 0},
      {"ab", "aaab", 4},  // the third character starts a new match
      {"ab", "axab", 4},
      // The answer is one byte wide.
      {"z", std::string(254, '.') + "z", 255},
      {"z", std::string(255, '.') + "z", 0},
      {"z", std::string(300, '.') + "z", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(find_text_nocase(c.pattern, c.text), c.position) << c.pattern << " in " << c.text.substr(0, 20);
}

// ---------------------------------------------------------------- helpers

TEST(TextHelpers, Table) {
  const struct {
    std::string (*helper)(std::string_view);
    const char* name;
    const char* in;
    const char* out;
  } cases[] = {
      {trim_spaces, "trim", "  ab  ", "ab"},
      {trim_spaces, "trim", "a b", "a b"},
      {trim_spaces, "trim", "   ", ""},
      {trim_spaces, "trim", "", ""},
      {trim_spaces, "trim", "\tab\t", "\tab\t"},  // only blanks go
      {trim_spaces, "trim", " x", "x"},
      {trim_spaces, "trim", "x ", "x"},
      {remove_spaces, "remove", " a b  c ", "abc"},
      {remove_spaces, "remove", "   ", ""},
      {remove_spaces, "remove", "\ta", "\ta"},
      {remove_spaces, "remove", "", ""},
      {capitalize_first, "capitalize", "\xEA\xFE\xF3\xF4\xE1\xF2" /* κώστας */, "\xCA\xFE\xF3\xF4\xE1\xF2" /* Κώστας */},
      {capitalize_first, "capitalize", "\xDC\xED\xED\xE1" /* άννα */, "\xA2\xED\xED\xE1" /* Άννα */},
      {capitalize_first, "capitalize", "\xF2\xF3" /* ςσ */, "\xD3\xF3" /* Σσ */},
      {capitalize_first, "capitalize", "abc", "Abc"},
      {capitalize_first, "capitalize", "1abc", "1abc"},
      {capitalize_first, "capitalize", "\xFA\xE1" /* ϊα */, "\xFA\xE1" /* ϊα */},
      {capitalize_first, "capitalize", "", ""},
      {fix_final_sigma, "sigma", "\xEA\xFE\xF3\xF4\xE1\xF3" /* κώστασ */, "\xEA\xFE\xF3\xF4\xE1\xF2" /* κώστας */},
      {fix_final_sigma, "sigma", "\xF3\xF3 \xF3" /* σσ σ */, "\xF3\xF2 \xF2" /* σς ς */},
      {fix_final_sigma, "sigma", "\xEA\xFE\xF3\xF4\xE1\xF3 \xF0\xE1\xF0\xDC\xF3" /* κώστασ παπάσ */, "\xEA\xFE\xF3\xF4\xE1\xF2 \xF0\xE1\xF0\xDC\xF2" /* κώστας παπάς */},
      {fix_final_sigma, "sigma", "\xF3\xE1" /* σα */, "\xF3\xE1" /* σα */},
      {fix_final_sigma, "sigma", "\xD3\xC1\xD3" /* ΣΑΣ */, "\xD3\xC1\xD3" /* ΣΑΣ */},
      {fix_final_sigma, "sigma", "\xF3," /* σ, */, "\xF3," /* σ, */},   // only a blank or the end
      {fix_final_sigma, "sigma", "\xF3" /* σ */, "\xF2" /* ς */},     // one letter: the same rule
      {fix_final_sigma, "sigma", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.helper(c.in), c.out) << c.name << ": \"" << c.in << '"';
}

// ---------------------------------------------------------------- fitting to a width

TEST(FitTextToWidth, CutsWithTwoDotsWhenItDoesNotFit) {
  const int w = text_width("W");
  ASSERT_GT(w, 0);
  const std::string word = "WWWWWWWWWW";  // ten characters of the same width
  const struct {
    int width;
    const char* result;
  } cases[] = {
      {0, ""},
      {-5, ""},
      {1, "W"},             // the character that crosses the width is taken
      {w, "W"},
      {w + 1, "WW"},
      {2 * w, "WW"},        // two taken: too short for the dots
      {2 * w + 1, "W.."},   // three taken, the last two replaced
      {3 * w, "W.."},
      {5 * w + 1, "WWWW.."},
      {9 * w, "WWWWWWW.."},
      {9 * w + 1, "WWWWWWWWWW"},  // all ten taken: it fits
      {10 * w, "WWWWWWWWWW"},
      {1000 * w, "WWWWWWWWWW"},
  };
  for (const auto& c : cases) EXPECT_EQ(fit_text_to_width(word, c.width), c.result) << "width " << c.width;
  EXPECT_EQ(fit_text_to_width("", 100), "");
}

TEST(FitTextToWidth, NeverLongerThanTheText) {
  const std::string word = std::string("\xC1\xE9\xEA\xE1\xF4\xE5\xF1\xDF\xED\xE7") + " Papadopoulou";  // Aikaterini Papadopoulou
  for (int width = 0; width < 400; width += 3) {
    std::string fitted = fit_text_to_width(word, width);
    ASSERT_LE(fitted.size(), word.size());
    if (fitted.size() < word.size() && fitted.size() > 2) {
      EXPECT_EQ(fitted.substr(fitted.size() - 2), "..") << width;
      EXPECT_EQ(fitted.substr(0, fitted.size() - 2), word.substr(0, fitted.size() - 2)) << width;
    } else {
      EXPECT_EQ(fitted, word.substr(0, fitted.size())) << width;
    }
  }
}

}  // namespace
