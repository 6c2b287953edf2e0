// Greek text matching and the small text helpers, on code page 1253 bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "contacts/fields.h"
#include "platform/cp_text.h"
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
      {"Κώστας"_cp, "ΚΟΣΤΑΣ"_cp, true},
      {"Ελένη"_cp, "ΕΛΕΝΙ"_cp, true},
      {"Αικατερίνη"_cp, "Εκατερίνη"_cp, true},
      {"Άιγινα"_cp, "Έγινα"_cp, true},
      {"Ξάνθη"_cp, "Κσανθι"_cp, true},
      {"Άγγελος"_cp, "Αγκελος"_cp, true},
      {"Θωμάς"_cp, "Θομας"_cp, true},
      {"Κώστας"_cp, "Κώστα"_cp, false},
      {"Κώστας"_cp, "Κώστας "_cp, false},
      // Empty texts.
      {"", "", true},
      {"", " ", false},
      {"", "α"_cp, false},
      // Step 1, case: Greek small letters, final sigma and Latin letters.
      {"κώστας"_cp, "ΚΏΣΤΑΣ"_cp, true},
      {"ς"_cp, "σ"_cp, true},
      {"ς"_cp, "Σ"_cp, true},
      {"anna", "ANNA", true},
      // Step 2, accents: each accented letter against the plain one.
      {"ά"_cp, "α"_cp, true},
      {"Ά"_cp, "Α"_cp, true},
      {"έ"_cp, "Ε"_cp, true},
      {"ή"_cp, "Η"_cp, true},
      {"ί"_cp, "Ι"_cp, true},
      {"ό"_cp, "Ο"_cp, true},
      {"ύ"_cp, "Υ"_cp, true},
      {"ώ"_cp, "Ω"_cp, true},
      // Letters with diaeresis keep it and match nothing but themselves.
      {"ϊ"_cp, "ι"_cp, false},
      {"Ϊ"_cp, "Ι"_cp, false},
      {"ϋ"_cp, "υ"_cp, false},
      {"ΐ"_cp, "ί"_cp, false},
      {"ϊ"_cp, "ϊ"_cp, true},
      // Step 3, the pairs that fold.
      {"ΑΙ"_cp, "Ε"_cp, true},
      {"αι"_cp, "ε"_cp, true},
      {"ΕΙ"_cp, "Ι"_cp, true},
      {"ΟΙ"_cp, "Ι"_cp, true},
      {"ΚΣ"_cp, "Ξ"_cp, true},
      {"κς"_cp, "ξ"_cp, true},
      {"ΓΓ"_cp, "ΓΚ"_cp, true},
      // ... only in that order and only with their partner.
      {"ΙΑ"_cp, "Ε"_cp, false},
      {"ΙΕ"_cp, "Ι"_cp, false},
      {"ΣΚ"_cp, "Ξ"_cp, false},
      {"ΑΕ"_cp, "Ε"_cp, false},
      {"Κ"_cp, "Ξ"_cp, false},
      {"Γ"_cp, "ΓΚ"_cp, false},
      // The letters that merge alone.
      {"Η"_cp, "Ι"_cp, true},
      {"Υ"_cp, "Ι"_cp, true},
      {"Ω"_cp, "Ο"_cp, true},
      {"Ε"_cp, "Ι"_cp, false},
      {"Α"_cp, "Ε"_cp, false},
      // A letter is consumed once: the result of a pair is not folded again.
      {"ΑΙΙ"_cp, "ΕΗ"_cp, true},   // both EI
      {"ΑΙΙ"_cp, "ΕΙ"_cp, false},  // EI against I
      {"ΓΓΓ"_cp, "ΓΚΓ"_cp, true},
      {"ΓΓΓΓ"_cp, "ΓΚΓΚ"_cp, true},
      {"ΓΓΓ"_cp, "ΓΚΓΚ"_cp, false},
      {"ΟΥ"_cp, "ΟΗ"_cp, true},   // both OI
      {"ΟΥ"_cp, "ΟΙ"_cp, false},  // OI against I
      // Step 4, Latin against Greek: Latin letters are only lower-cased.
      {"kostas", "Κώστας"_cp, true},
      {"KOSTAS", "κώστας"_cp, true},
      {"eleni", "Ελένη"_cp, true},
      {"ksan8i", "Ξάνθη"_cp, true},
      {"ksanthi", "Ξάνθη"_cp, false},
      {"xristos", "Χρήστος"_cp, true},
      {"psomi", "Ψωμί"_cp, true},
      {"8", "θ"_cp, true},
      {"o", "ω"_cp, true},
      {"w", "ω"_cp, false},
      {"i", "η"_cp, true},
      {"h", "η"_cp, false},
      {"y", "υ"_cp, false},
      {"ai", "ε"_cp, false},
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
  std::string a = repeat("Κώστας "_cp, 40);
  std::string b = repeat("ΚΟΣΤΑΣ "_cp, 40);
  EXPECT_TRUE(sounds_alike(a, b));
  EXPECT_FALSE(sounds_alike(a, b + "x"));
  EXPECT_FALSE(sounds_alike(a, "Κώστας"_cp));
  EXPECT_TRUE(sounds_alike(a, repeat("kostas ", 40)));
}

std::string matching_key(const std::string& text) {
  return greek_to_latin(greek_phonetic_fold(remove_greek_accents(greek_upper_case(text))));
}

// The folded form of any text is its own folded form, so a text always
// sounds alike with the result of the four steps applied to it.
TEST(SoundsAlike, EveryTextMatchesItsOwnFoldedForm) {
  std::mt19937 rng(4115);
  const std::string letters = std::string("ΑΙΕΟΚΣΓΗΥΩαιεοκσςγηυωάέήίόύώΆΈΉΊΌΎΏΞΘΨϊΪ"_cp) + "aiKS8 .";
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
      {"ΆΈΊΌΏΎΉ"_cp, "ΑΕΙΟΩΥΗ"_cp},
      {"άέήίόύώ"_cp, "άέήίόύώ"_cp},  // small letters pass
      {"ΪΫϊϋΐΰ"_cp, "ΪΫϊϋΐΰ"_cp},    // diaeresis passes
      {"ΚΏΣΤΑΣ"_cp, "ΚΩΣΤΑΣ"_cp},
      {"abc", "abc"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(remove_greek_accents(c.in), c.out) << c.in;
}

TEST(GreekPhoneticFold, ScansLeftToRight) {
  const Conversion cases[] = {
      {"", ""},
      {"ΑΙ"_cp, "Ε"_cp},
      {"ΕΙ"_cp, "Ι"_cp},
      {"ΟΙ"_cp, "Ι"_cp},
      {"ΚΣ"_cp, "Ξ"_cp},
      {"ΓΓ"_cp, "ΓΚ"_cp},
      {"ΟΥ"_cp, "ΟΙ"_cp},
      {"ΓΓΓ"_cp, "ΓΚΓ"_cp},
      {"ΑΙΙ"_cp, "ΕΙ"_cp},
      {"ΚΑΙ"_cp, "ΚΕ"_cp},
      {"ΗΥΩΟ"_cp, "ΙΙΟΟ"_cp},
      {"ΑΗ"_cp, "ΑΙ"_cp},  // Alpha copied, Eta folded alone
      {"ΟΩ"_cp, "ΟΟ"_cp},
      // Pair letters at the very end.
      {"Α"_cp, "Α"_cp},
      {"Ο"_cp, "Ο"_cp},
      {"Γ"_cp, "Γ"_cp},
      {"ΚΩΣΤΑΣ"_cp, "ΚΟΣΤΑΣ"_cp},
      {"ΑΓΓΕΛΟΣ"_cp, "ΑΓΚΕΛΟΣ"_cp},
      {"ΑΙΚΑΤΕΡΙΝΗ"_cp, "ΕΚΑΤΕΡΙΝΙ"_cp},
      // Only capitals fold.
      {"αι"_cp, "αι"_cp},
      {"ηω"_cp, "ηω"_cp},
      {"AI", "AI"},
  };
  for (const auto& c : cases) EXPECT_EQ(greek_phonetic_fold(c.in), c.out) << c.in;
}

TEST(GreekToLatin, FileNameForms) {
  const Conversion cases[] = {
      {"", ""},
      {"Θωμάς"_cp, "8wmas"},
      {"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"_cp, "abgdezh8iklmnksoprstyfxpsw"},
      {"αβγδεζηθικλμνξοπρσςτυφχψω"_cp, "abgdezh8iklmnksoprsstyfxpsw"},
      {"ΆΈΉΊΌΎΏ"_cp, "aehioyw"},
      {"άέήίόύώ"_cp, "aehioyw"},
      {"ΪΫϊϋΐΰ"_cp, "ΪΫϊϋΐΰ"_cp},  // no table knows them
      {"Παπαδόπουλος"_cp, "papadopoylos"},
      {"Ξάνθη"_cp, "ksan8h"},
      {"Ψυχή"_cp, "psyxh"},
      {"Γιώργος Papas"_cp, "giwrgos papas"},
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
      {"Κώστας"_cp, true, "Κώστας"_cp},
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
      {U'α'_cp, U'Α'_cp, true},
      {U'ς'_cp, U'σ'_cp, true},  // both are Sigma in upper case
      {U'ς'_cp, U'Σ'_cp, true},
      {U'ά'_cp, U'Ά'_cp, true},
      {U'ά'_cp, U'α'_cp, false},
      {U'ϊ'_cp, U'Ϊ'_cp, false},
      {U'ϊ'_cp, U'ϊ'_cp, true},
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
      {"ΒΓ"_cp, "αβγ"_cp, 3},
      {"αβγδ"_cp, "αβγ"_cp, 0},  // longer than the text
      {"", "abc", 0},
      {"", "", 0},
      {"a", "", 0},
      {"x", "abc", 0},
      {"ab", "xxAB", 4},
      {"B", "aB", 2},
      {"σ"_cp, "ς"_cp, 1},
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
      {capitalize_first, "capitalize", "κώστας"_cp, "Κώστας"_cp},
      {capitalize_first, "capitalize", "άννα"_cp, "Άννα"_cp},
      {capitalize_first, "capitalize", "ςσ"_cp, "Σσ"_cp},
      {capitalize_first, "capitalize", "abc", "Abc"},
      {capitalize_first, "capitalize", "1abc", "1abc"},
      {capitalize_first, "capitalize", "ϊα"_cp, "ϊα"_cp},
      {capitalize_first, "capitalize", "", ""},
      {fix_final_sigma, "sigma", "κώστασ"_cp, "κώστας"_cp},
      {fix_final_sigma, "sigma", "σσ σ"_cp, "σς ς"_cp},
      {fix_final_sigma, "sigma", "κώστασ παπάσ"_cp, "κώστας παπάς"_cp},
      {fix_final_sigma, "sigma", "σα"_cp, "σα"_cp},
      {fix_final_sigma, "sigma", "ΣΑΣ"_cp, "ΣΑΣ"_cp},
      {fix_final_sigma, "sigma", "σ,"_cp, "σ,"_cp},   // only a blank or the end
      {fix_final_sigma, "sigma", "σ"_cp, "ς"_cp},     // one letter: the same rule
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
  const std::string word = std::string("Αικατερίνη"_cp) + " Papadopoulou";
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
