// Greek literals converted at compile time: every character of code page
// 1253 through the literal, and the compile-time byte of every code point of
// the basic plane, both against the host's code-page table.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/cp1253.h"
#include "platform/cp_text.h"

namespace {

// Every character of the code page, in the order of its bytes (controls as
// escapes, the no-break space and the soft hyphen as universal names).
#define EVERY_CHARACTER \
    "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F" \
    "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F" \
    " !\"#$%&'()*+,-./" \
    "0123456789:;<=>?" \
    "@ABCDEFGHIJKLMNO" \
    "PQRSTUVWXYZ[\\]^_" \
    "`abcdefghijklmno" \
    "pqrstuvwxyz{|}~\x7F" \
    "€‚ƒ„…†‡‰‹" \
    "‘’“”•–—™›" \
    "\u00A0΅Ά£¤¥¦§¨©«¬\u00AD®―" \
    "°±²³΄µ¶·ΈΉΊ»Ό½ΎΏ" \
    "ΐΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟ" \
    "ΠΡΣΤΥΦΧΨΩΪΫάέήί" \
    "ΰαβγδεζηθικλμνξο" \
    "πρςστυφχψωϊϋόύώ"

constexpr const char kEveryCharacterUtf8[] = EVERY_CHARACTER;
const char* const kEveryCharacter = EVERY_CHARACTER ""_cp;

// The compile-time byte of every code point of the basic plane.
constexpr std::size_t kPlane = 0x10000;
constexpr auto kByteOf = []() consteval {
  std::array<std::int16_t, kPlane> table{};
  for (std::size_t c = 0; c < kPlane; ++c) table[c] = static_cast<std::int16_t>(cp_text::byte_of(static_cast<char32_t>(c)));
  return table;
}();

}  // namespace

TEST(CpText, EveryCharacterOfTheCodePageConvertsToItsByte) {
  std::string expected;
  for (int b = 1; b < 256; ++b)
    if (host::cp1253_to_unicode(static_cast<unsigned char>(b)) != 0) expected += static_cast<char>(b);
  ASSERT_EQ(expected.size(), 255u - 17u);
  const std::string got(kEveryCharacter);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_EQ(static_cast<unsigned char>(got[i]), static_cast<unsigned char>(expected[i])) << "character " << i;
  // the same text through the host's run-time conversion
  EXPECT_EQ(got, host::utf8_to_cp1253(kEveryCharacterUtf8));
  EXPECT_EQ(host::cp1253_to_utf8(got), std::string(kEveryCharacterUtf8));
}

TEST(CpText, CompileTimeByteOfEveryCodePointMatchesTheHostTable) {
  int defined = 0;
  for (std::size_t c = 0; c < kPlane; ++c) {
    const int host_byte = host::unicode_to_cp1253(static_cast<char32_t>(c));
    ASSERT_EQ(kByteOf[c], host_byte) << "U+" << std::hex << c;
    if (host_byte >= 0) ++defined;
  }
  EXPECT_EQ(defined, 256 - 17);
  // and from each byte back to its code point
  for (int b = 0; b < 256; ++b) {
    const char32_t c = host::cp1253_to_unicode(static_cast<unsigned char>(b));
    if (b != 0 && c == 0) continue;  // undefined in the code page
    ASSERT_LT(static_cast<std::uint32_t>(c), kPlane);
    EXPECT_EQ(kByteOf[c], b) << "byte " << std::hex << b;
  }
}

TEST(CpText, LiteralsKeepTheirShapeAndStorage) {
  const std::string_view text = "Νέα Επαφή: 5€"_cp;
  EXPECT_EQ(text, "\xCD\xDD\xE1 \xC5\xF0\xE1\xF6\xDE: 5\x80");
  EXPECT_EQ((cp_length<"Νέα Επαφή: 5€">()), text.size());
  // one literal is one object, wherever it is written
  EXPECT_EQ("Άκυρο"_cp, "Άκυρο"_cp);
  // an embedded zero stays, and the text ends with one
  const char* with_zero = "α\0β"_cp;
  EXPECT_EQ(std::string(with_zero, 4), std::string("\xE1\0\xE2\0", 4));
  EXPECT_EQ(std::string(""_cp), "");
  EXPECT_EQ((cp_length<"">()), 0u);
  // adjacent literals join before the conversion
  EXPECT_EQ(std::string("Καλη" "μέρα"_cp), "Καλημέρα"_cp);
}

TEST(CpText, CharacterLiterals) {
  static_assert(U'α'_cp == '\xE1');
  static_assert(U'Ώ'_cp == '\xBF');
  static_assert(U'€'_cp == '\x80');
  static_assert(U'ς'_cp == '\xF2');
  static_assert(U'A'_cp == 'A');
  EXPECT_EQ(std::string(1, U'ΐ'_cp), "ΐ"_cp);
}
