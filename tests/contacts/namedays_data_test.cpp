// The shipped "namedays.dat": its format, its bytes, its best-known days,
// and every day's line fitting the holidays window.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backup_fixture.h"
#include "contacts/calendar.h"
#include "contacts/namedays.h"
#include "host/cp1253.h"

namespace backup_test {
namespace {

std::string cp(const char* utf8) { return host::utf8_to_cp1253(utf8); }

std::vector<std::string> split_bars(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '|') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

class ShippedNameDays : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    bytes = read_bytes(fs::path(TELDRUM_SOURCE_DIR) / "data" / "namedays.dat");
    ASSERT_FALSE(bytes.empty());
    size_t start = 0;
    while (start < bytes.size()) {
      size_t end = bytes.find("\r\n", start);
      ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
      lines.push_back(bytes.substr(start, end - start));
      start = end + 2;
    }
    write_bytes(folder / "namedays.dat", bytes);
    clear_name_days();
    load_name_days();
  }
  void TearDown() override {
    clear_name_days();
    ProgramFolderTest::TearDown();
  }
  std::string bytes;
  std::vector<std::string> lines;
};

TEST_F(ShippedNameDays, EveryLineHasTheFormatAndADayOfItsMonth) {
  std::set<std::pair<int, int>> days;
  for (const std::string& line : lines) {
    SCOPED_TRACE(host::cp1253_to_utf8(line));
    std::vector<std::string> f = split_bars(line);
    ASSERT_EQ(f.size(), 9u);
    EXPECT_EQ(f[0], "day");
    int d = std::stoi(f[1]), m = std::stoi(f[2]);
    EXPECT_EQ(f[1], std::to_string(d)) << "plain decimals";
    EXPECT_EQ(f[2], std::to_string(m));
    ASSERT_TRUE(m >= 1 && m <= 12);
    EXPECT_TRUE(d >= 1 && d <= days_in_month(m, 2008)) << "29 February counts in a leap year";
    EXPECT_TRUE(days.insert({m, d}).second) << "a day twice";
    EXPECT_FALSE(f[3].empty());
    EXPECT_EQ(f[3].front() == ' ' || f[3].back() == ' ', false);
    EXPECT_EQ(f[4], " ");
    EXPECT_EQ(f[5], "0");
    EXPECT_EQ(f[6], "0");
    EXPECT_TRUE(f[7] == "0" || f[7] == "1");
    EXPECT_EQ(f[8], "");
    // the loader takes it as written
    const NAMEDAY& e = name_day_entry(d, m);
    EXPECT_TRUE(e.present);
    EXPECT_EQ(e.names, f[3]);
    EXPECT_EQ(e.flag3, f[7] == "1");
  }
  EXPECT_GT(days.size(), 300u);
  // calendar order
  std::vector<std::pair<int, int>> order;
  for (const std::string& line : lines) {
    std::vector<std::string> f = split_bars(line);
    order.push_back({std::stoi(f[2]), std::stoi(f[1])});
  }
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST_F(ShippedNameDays, TheBytesAreCodePage1253) {
  // The bytes the code page leaves undefined, and control bytes inside a line.
  const std::string undefined = "\x81\x88\x8A\x8C\x8D\x8E\x8F\x90\x98\x9A\x9C\x9D\x9E\x9F\xAA\xD2\xFF";
  for (const std::string& line : lines) {
    for (unsigned char c : line) {
      EXPECT_GE(c, 32) << host::cp1253_to_utf8(line);
      EXPECT_EQ(undefined.find(static_cast<char>(c)), std::string::npos) << host::cp1253_to_utf8(line);
    }
    // The names are Greek letters (Ά is 0xA2, the other accented capitals
    // and the letters 0xB8 on), separated by a comma and a blank: no Latin
    // letter among them.
    std::vector<std::string> f = split_bars(line);
    for (unsigned char c : f[3])
      EXPECT_TRUE(c == 0xA2 || (c >= 0xB8 && c != 0xBB && c != 0xBD) || c == ' ' || c == ',')
          << host::cp1253_to_utf8(f[3]);
  }
}

TEST_F(ShippedNameDays, TheBestKnownDays) {
  struct Case {
    int day, month;
    std::vector<const char*> names;
  } cases[] = {
      {23, 4, {"Γεώργιος"}},           {15, 8, {"Μαρία"}}, {21, 5, {"Κωνσταντίνος", "Ελένη"}},
      {26, 10, {"Δημήτριος"}},         {6, 12, {"Νικόλαος"}}, {1, 1, {"Βασίλειος"}},
      {25, 3, {"Ευάγγελος"}},          {8, 11, {"Άγγελος", "Μιχαήλ"}},
  };
  for (const Case& c : cases) {
    const NAMEDAY& e = name_day_entry(c.day, c.month);
    ASSERT_TRUE(e.present) << c.day << "/" << c.month;
    EXPECT_TRUE(e.flag3) << c.day << "/" << c.month << " is announced";
    std::vector<std::string> names;
    std::string rest = e.names;
    for (size_t p; (p = rest.find(", ")) != std::string::npos; rest = rest.substr(p + 2)) names.push_back(rest.substr(0, p));
    names.push_back(rest);
    for (const char* n : c.names)
      EXPECT_NE(std::find(names.begin(), names.end(), cp(n)), names.end())
          << n << " on " << c.day << "/" << c.month << ": " << host::cp1253_to_utf8(e.names);
  }
  // the principal name comes first
  EXPECT_EQ(name_day_entry(23, 4).names.substr(0, cp("Γεώργιος").size()), cp("Γεώργιος"));
  EXPECT_EQ(name_day_entry(15, 8).names.substr(0, cp("Μαρία").size()), cp("Μαρία"));
  // a day without names has no line
  EXPECT_EQ(name_days_of(4, 1), "");
}

TEST_F(ShippedNameDays, EveryLineFitsTheHolidaysWindow) {
  // The holidays window draws the names and a blank from x 50, today's day
  // in the larger font; its lines end 50 pixels before the right edge.
  ASSERT_EQ(window_width(), 640);
  for (int size : {15, 17}) {
    set_font("arial", "greek", size, 0, 0, 0);
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= 31; ++d) {
        std::string text = name_days_of(d, m);
        if (text.empty()) continue;
        text.back() = ' ';
        EXPECT_LE(50 + text_width(text), window_width() - 50) << d << "/" << m << ": " << host::cp1253_to_utf8(text);
      }
  }
  set_font("arial", "greek", 15, 0, 0, 0);
}

}  // namespace
}  // namespace backup_test
