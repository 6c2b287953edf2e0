// Code page 1253: the table, and UTF-8 conversion both ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "host/cp1253.h"
#include "platform/cp_text.h"

using namespace host;

namespace {
const std::set<int> kUndefined = {0x81, 0x88, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x98,
                                  0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xAA, 0xD2, 0xFF};
}

TEST(Cp1253, TableKnowsEveryDefinedByteAndNoOther) {
  ASSERT_EQ(kUndefined.size(), 17u);
  std::set<char32_t> seen;
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = cp1253_to_unicode((unsigned char)b);
    if (kUndefined.count(b)) {
      EXPECT_EQ((std::uint32_t)cp, 0u) << std::hex << b;
      continue;
    }
    if (b < 0x80) { EXPECT_EQ((std::uint32_t)cp, (std::uint32_t)b); }
    if (b > 0) { EXPECT_NE((std::uint32_t)cp, 0u) << std::hex << b; }
    EXPECT_TRUE(seen.insert(cp).second) << "two bytes give U+" << std::hex << (std::uint32_t)cp;
    EXPECT_EQ(unicode_to_cp1253(cp), b) << std::hex << b;  // round trip
  }
}

TEST(Cp1253, KnownCodePoints) {
  const std::pair<int, char32_t> cases[] = {
      {0x80, 0x20AC}, {0x82, 0x201A}, {0x83, 0x0192}, {0x85, 0x2026}, {0x89, 0x2030}, {0x8B, 0x2039},
      {0x91, 0x2018}, {0x94, 0x201D}, {0x96, 0x2013}, {0x97, 0x2014}, {0x99, 0x2122}, {0x9B, 0x203A},
      {0xA0, 0x00A0}, {0xA1, 0x0385}, {0xA2, 0x0386}, {0xA3, 0x00A3}, {0xAD, 0x00AD}, {0xAF, 0x2015},
      {0xB4, 0x0384}, {0xB5, 0x00B5}, {0xB8, 0x0388}, {0xBA, 0x038A}, {0xBB, 0x00BB}, {0xBC, 0x038C},
      {0xBD, 0x00BD}, {0xBE, 0x038E}, {0xBF, 0x038F}, {0xC0, 0x0390}, {0xC1, 0x0391}, {0xD1, 0x03A1},
      {0xD3, 0x03A3}, {0xDB, 0x03AB}, {0xDC, 0x03AC}, {0xDF, 0x03AF}, {0xE0, 0x03B0}, {0xE1, 0x03B1},
      {0xF2, 0x03C2}, {0xF9, 0x03C9}, {0xFE, 0x03CE},
  };
  for (auto [b, cp] : cases) { EXPECT_EQ((std::uint32_t)cp1253_to_unicode((unsigned char)b), (std::uint32_t)cp) << std::hex << b; }
  for (char32_t cp : {0x00E9u, 0x03A2u, 0x4E2Du, 0x1F600u, 0xFFFDu}) { EXPECT_EQ(unicode_to_cp1253(cp), -1); }
}

TEST(Cp1253, Utf8BothWays) {
  // "Αθήνα €5"
  const std::string cp = "Αθήνα €5"_cp;
  const std::string utf8 = "Αθήνα €5";
  EXPECT_EQ(cp1253_to_utf8(cp), utf8);
  EXPECT_EQ(utf8_to_cp1253(utf8), cp);
  EXPECT_EQ(cp1253_to_utf8(""), "");
  EXPECT_EQ(utf8_to_cp1253(""), "");
  // Every defined byte survives the trip through UTF-8.
  std::string all;
  for (int b = 1; b < 256; ++b)
    if (!kUndefined.count(b)) all += (char)b;
  EXPECT_EQ(utf8_to_cp1253(cp1253_to_utf8(all)), all);
  // Undefined bytes have no character to become.
  EXPECT_EQ(cp1253_to_utf8("a\x81z\xFF"), "a?z?");
}

TEST(Cp1253, Utf8ThatTheCodePageLacksOrThatIsMalformed) {
  const std::pair<std::string, std::string> cases[] = {
      {"é", "?"},                         // not in the code page
      {"中!", "?!"},                       // a CJK character
      {"😀", "?"},                         // beyond the basic plane
      {"a\x80z", "a?z"},                  // stray continuation byte
      {"a\xCE", "a?"},                    // cut short at the end
      {"\xCE" "a", "?a"},                 // cut short by an ASCII byte
      {"\xC0\xB1", "?"},                  // overlong form of '1'
      {"\xE0\x80\xB1", "?"},              // overlong, three bytes
      {"\xED\xA0\x80", "?"},              // a surrogate
      {"\xF8\x88\x80\x80\x80", "?????"},  // no such lead byte
      {"\xFF" "b", "?b"},
  };
  for (const auto& [in, want] : cases) { EXPECT_EQ(utf8_to_cp1253(in), want) << in; }
}
