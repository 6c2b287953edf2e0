// The field splitter: cutting record lines into fields at the four
// separators, the field values read as whole numbers, the setters, and the
// shared state that readers must leave with the default separators.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contacts/fields.h"
#include "platform/cp_text.h"

namespace {

// Both SetUp and TearDown call init_field_splitter, so each test starts from the default
// separators "(" "," "," ")" and leaves them behind, even when it switched them. The splitter's
// state is shared, and other readers rely on the defaults.
class FieldSplitter : public testing::Test {
 protected:
  void SetUp() override { init_field_splitter(); }
  void TearDown() override { init_field_splitter(); }
};

// Sets separators 1 to 4 from the string's first four characters, in order. For example, "(||)"
// makes separator 1 "(", separators 2 and 3 "|", and separator 4 ")".
void set_separators(const std::string& four) {
  for (int k = 0; k < 4; ++k) set_field_separator(k + 1, four[k]);
}

std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// "1,2,3,...,n"
std::string numbered_fields(int n) {
  std::string s;
  for (int k = 1; k <= n; ++k) {
    // The comma goes before every number except the first, so n numbers give n fields and n-1
    // separators. numbered_fields(31) has exactly 30 commas.
    if (k > 1) s += ',';
    s += std::to_string(k);
  }
  return s;
}

// These are the expected texts for numbered_fields. The 31- and 45-field cases pass
// numbers_as_texts(30), because only fields 1 to 30 are kept.
std::vector<std::string> numbers_as_texts(int n) {
  std::vector<std::string> v;
  for (int k = 1; k <= n; ++k) v.push_back(std::to_string(k));
  return v;
}

std::vector<std::int32_t> numbers(int n) {
  std::vector<std::int32_t> v;
  for (int k = 1; k <= n; ++k) v.push_back(k);
  return v;
}

// Each row is one line to split. The texts and values vectors may be shorter than MAX_FIELDS; the
// test pads them with "" and 0, so every later field is checked to be empty.
struct SplitCase {
  const char* what;
  std::string line;
  std::string separators;  // four characters; empty for the defaults
  // This is what split_fields returns: the separators met plus one, counting at most 30
  // separators. It can therefore be 31 while only fields 1 to 30 hold anything; both "1,...,31"
  // and "1,...,45" give 31.
  int count;
  std::vector<std::string> texts;     // fields 1.. ; the rest must be empty
  std::vector<std::int32_t> values;  // fields 1.. ; the rest must be 0
};

std::vector<SplitCase> split_cases() {
  // Only the first 1024 characters are looked at. In 1023 "a" + ",x,y", the comma is character
  // 1024 and is met, giving 2 fields; in 1024 "b" + ",c", the comma is character 1025 and is not
  // met, giving 1 field.
  std::vector<SplitCase> cases = {
      {"empty line", "", "", 1, {}, {}},
      {"no separator", "transact", "", 1, {"transact"}, {0}},
      {"custom category", "custom_db_category(Friends)", "", 3, {"custom_db_category", "Friends", ""}, {}},
      {"next command", "next(12", "", 2, {"next", "12"}, {0, 12}},
      {"selection command", "selection(3,papas_12.dat,Papas Giorgos", "", 4,
       {"selection", "3", "papas_12.dat", "Papas Giorgos"}, {0, 3, 0, 0}},
      {"keyword, text, two commas, text", "transact(label,,more", "", 4, {"transact", "label", "", "more"}, {}},
      {"closing bracket adds a field", "transact(label,,more)", "", 5,
       {"transact", "label", "", "more", ""}, {}},
      {"two separators in a row", "a,,b", "", 3, {"a", "", "b"}, {}},
      {"separator at the start", ",a", "", 2, {"", "a"}, {}},
      {"separator at the end", "a,", "", 2, {"a", ""}, {}},
      {"only separators", "()", "", 3, {"", "", ""}, {}},
      {"brackets cut like commas", "a)b(c,d", "", 4, {"a", "b", "c", "d"}, {}},
      {"blanks are kept in texts", " a , b ", "", 2, {" a ", " b "}, {}},
      {"Greek bytes pass through", "NAME(Κώστας)"_cp, "", 3,
       {"NAME", "Κώστας"_cp, ""}, {}},
      {"30 fields", numbered_fields(30), "", 30, numbers_as_texts(30), numbers(30)},
      {"31 fields: the last is dropped", numbered_fields(31), "", 31, numbers_as_texts(30), numbers(30)},
      {"45 fields: all past the 30th separator dropped", numbered_fields(45), "", 31, numbers_as_texts(30),
       numbers(30)},
      {"30 separators only", repeat(',', 30), "", 31, {}, {}},
      {"40 separators only", repeat(',', 40), "", 31, {}, {}},
      {"line of 1024 characters is whole", repeat('a', 1023) + ",", "", 2, {repeat('a', 1023), ""}, {}},
      {"past 1024 characters is ignored", repeat('a', 1023) + ",x,y", "", 2, {repeat('a', 1023), ""}, {}},
      {"one long field is cut at 1024", repeat('7', 2000), "", 1, {repeat('7', 1024)}, {0}},
      {"separator past 1024 is not met", repeat('b', 1024) + "," + "c", "", 1, {repeat('b', 1024)}, {}},
      // Name-day line with all four separators "|".
      {"name-day line", "DAY|5|1|Γιώργος| |1|0|0|"_cp, "||||", 9,
       {"DAY", "5", "1", "Γιώργος"_cp, " ", "1", "0", "0", ""}, {0, 5, 1, 0, 0, 1, 0, 0, 0}},
      {"name-day separators leave commas alone", "DAY|1,2|x", "||||", 3, {"DAY", "1,2", "x"}, {}},
      // Person-file separators: "(" "|" "|" ")".
      {"person custom value", "CUSTOM(Work|Phone|210555)", "(||)", 5, {"CUSTOM", "Work", "Phone", "210555", ""},
       {0, 0, 0, 210555, 0}},
      {"person value with a comma", "NAME(Papas, Giorgos)", "(||)", 3, {"NAME", "Papas, Giorgos", ""}, {}},
  };

  // Whole-number reading, one field per line.
  const struct {
    // A value is read only when the whole field is a number. Leading blanks and tabs and one sign
    // are allowed, then "$" for hexadecimal or "%" for binary, and the result must fit in 32
    // signed bits. For example, "-%11" is binary 11 = 3, negated to -3. "$80000000" is 0 because
    // without a minus it exceeds 2147483647.
    const char* text;
    std::int32_t value;
  } numbers_read[] = {
      {"42", 42},
      {" 42", 42},           // leading blank
      {"\t \t42", 42},       // leading blanks and tabs
      {"42 ", 0},            // trailing blank
      {"42\t", 0},
      {"-7", -7},
      {"+7", 7},
      {"- 7", 0},            // blank after the sign
      {"+-7", 0},
      {"--7", 0},
      {"7-", 0},
      {"4a", 0},             // digit followed by a letter
      {"a4", 0},
      {"", 0},
      {" ", 0},
      {"-", 0},
      {"+", 0},
      {"00012", 12},
      {"1.5", 0},
      {"1e3", 0},
      {"0x10", 0},           // only "$" and "%" mark other bases
      {"$FF", 255},          // hexadecimal
      {"$ff", 255},
      {"$7FFFFFFF", 2147483647},
      {"-$80000000", -2147483647 - 1},
      {"$80000000", 0},      // past the signed range
      {"$FFFFFFFF", 0},
      {"$100000000", 0},
      {"$", 0},
      {"$G", 0},
      {" -$1a", -26},
      {"%101", 5},           // binary
      {"-%11", -3},
      {"%102", 0},
      {"%", 0},
      {"$%1", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", 0},     // overflow past 32 bits
      {"-2147483649", 0},
      {"4294967296", 0},
      {"4294967338", 0},     // wraps to 42 in 32 bits; must still be 0
      {"99999999999", 0},    // eleven nines
      {"9223372036854775808", 0},
      {"99999999999999999999999999999999999999", 0},
  };
  // Each number becomes a one-field case whose text is the input unchanged. None of these inputs
  // holds a default separator, so the count is 1.
  for (const auto& n : numbers_read) {
    cases.push_back({"number", n.text, "", 1, {n.text}, {n.value}});
  }
  // 500 zeros and a 1 make 501 characters, under the 1024 limit. They must read as 1: the leading
  // zeros must not count as overflow.
  std::string long_zeros = repeat('0', 500) + "1";
  cases.push_back({"many leading zeros", long_zeros, "", 1, {long_zeros}, {1}});
  // Worked values: " 1" gives 1 (leading blank), "-2 " gives 0 (trailing blank), "$10" gives 16,
  // and "%11" gives 3.
  cases.push_back({"numbers in fields", "D( 1,-2 ,+3,$10,%11", "", 6, {"D", " 1", "-2 ", "+3", "$10", "%11"},
                   {0, 1, 0, 3, 16, 3}});
  return cases;
}

TEST_F(FieldSplitter, SplitsLinesIntoTextsAndValues) {
  for (const SplitCase& c : split_cases()) {
    // Only the first 60 characters go into the trace, so the 2000-character case stays readable.
    SCOPED_TRACE(std::string(c.what) + ": \"" + c.line.substr(0, 60) + "\"");
    // Reset for every case: a case that switched the separators would otherwise leak them into the
    // next one.
    init_field_splitter();
    if (!c.separators.empty()) set_separators(c.separators);
    EXPECT_EQ(split_fields(c.line), c.count);
    // Every field up to MAX_FIELDS is checked, so a field left over from an earlier, longer line
    // fails here.
    for (int k = 1; k <= MAX_FIELDS; ++k) {
      std::string text = k <= static_cast<int>(c.texts.size()) ? c.texts[k - 1] : "";
      std::int32_t value = k <= static_cast<int>(c.values.size()) ? c.values[k - 1] : 0;
      EXPECT_EQ(field_text(k), text) << "field " << k;
      EXPECT_EQ(field_value(k), value) << "field " << k;
    }
  }
}

TEST_F(FieldSplitter, EverySplitReplacesTheWholeState) {
  // "a(1,2,3,4,5" fills fields 1 to 6. The shorter line that follows must clear fields 2 to 30,
  // not just overwrite field 1.
  split_fields("a(1,2,3,4,5");
  EXPECT_EQ(field_value(6), 5);
  EXPECT_EQ(split_fields("x"), 1);
  EXPECT_EQ(field_text(1), "x");
  for (int k = 2; k <= MAX_FIELDS; ++k) {
    EXPECT_EQ(field_text(k), "") << k;
    EXPECT_EQ(field_value(k), 0) << k;
  }
  split_fields("1,2,3");
  // An empty line still counts as one field, and that field is empty.
  EXPECT_EQ(split_fields(""), 1);
  for (int k = 1; k <= MAX_FIELDS; ++k) {
    EXPECT_EQ(field_text(k), "") << k;
    EXPECT_EQ(field_value(k), 0) << k;
  }
}

TEST_F(FieldSplitter, FieldNumbersOutsideTheRangeAnswerNothing) {
  split_fields(numbered_fields(31));
  // 31 is out of range even though a split can return 31. The reads afterwards show that the
  // ignored setters left fields 1 and 30 untouched.
  for (int k : {0, -1, 31, 32, 1000, -2147483647 - 1}) {
    EXPECT_EQ(field_text(k), "") << k;
    EXPECT_EQ(field_value(k), 0) << k;
    set_field_text(k, "oops");  // ignored
    set_field_value(k, 99);     // ignored
  }
  EXPECT_EQ(field_text(30), "30");
  EXPECT_EQ(field_text(1), "1");
}

TEST_F(FieldSplitter, FieldSettersOverwriteUntilTheNextSplit) {
  // The setters reach field 30 even though only 2 fields were split. The next split wipes that
  // field back to "" and 0.
  split_fields("a,b");
  set_field_text(2, "changed");
  set_field_value(2, -5);
  set_field_text(30, "last");
  set_field_value(30, 30);
  EXPECT_EQ(field_text(2), "changed");
  EXPECT_EQ(field_value(2), -5);
  EXPECT_EQ(field_text(30), "last");
  EXPECT_EQ(field_value(30), 30);
  EXPECT_EQ(field_text(1), "a");
  // The text setter does not re-read the value.
  set_field_text(1, "17");
  EXPECT_EQ(field_value(1), 0);
  split_fields("a,b");
  EXPECT_EQ(field_text(2), "b");
  EXPECT_EQ(field_value(30), 0);
}

TEST_F(FieldSplitter, SeparatorSetters) {
  // The four separators work as a set: any of them cuts wherever it stands. After separator 2
  // becomes "|", "," still cuts as separator 3, so "a,b|c" gives 3 fields.
  set_field_separator2('|');  // "," stays as separator 3
  EXPECT_EQ(split_fields("a,b|c"), 3);
  EXPECT_EQ(field_text(2), "b");
  EXPECT_EQ(field_text(3), "c");

  set_field_separator3(';');
  EXPECT_EQ(split_fields("a;b|c,d"), 3);
  // Once separator 3 is ";", "," is none of the four, so "c,d" stays whole.
  EXPECT_EQ(field_text(3), "c,d");

  set_field_separator(1, ':');
  set_field_separator(4, ':');
  // With separators 1 and 4 both ":", "(" and ")" no longer cut and stay inside the texts.
  EXPECT_EQ(split_fields("(a:b)"), 2);
  EXPECT_EQ(field_text(1), "(a");
  EXPECT_EQ(field_text(2), "b)");

  // Separator numbers outside 1..4 change nothing.
  set_field_separator(0, 'x');
  set_field_separator(5, 'x');
  set_field_separator(-1, 'x');
  // "x" did not become a separator, so the line stays one field.
  EXPECT_EQ(split_fields("axb"), 1);
}

// What the name-day and person-file readers do: switch the separators, read,
// put the defaults back; afterwards every other reader sees the defaults.
TEST_F(FieldSplitter, DefaultsAreBackAfterAReaderSwitchedThem) {
  // Name-day reader: all four "|" for the whole file.
  set_separators("||||");
  // The trailing "|" makes 8 separators, so there are 9 fields and the last is empty.
  EXPECT_EQ(split_fields("DAY|5|1|x| |1|0|0|"), 9);
  EXPECT_EQ(field_value(2), 5);
  // "(,,)" is the same as the defaults, so this puts them back between the two readers.
  set_separators("(,,)");

  // Person-file reader: the second and third "|", then "," again.
  set_field_separator2('|');
  set_field_separator3('|');
  // The three "|" inside the brackets plus ")" give 4 separators and 5 fields; field 4, "1980",
  // reads as 1980.
  EXPECT_EQ(split_fields("BIRTH(5|1|1980)"), 5);
  EXPECT_EQ(field_value(4), 1980);
  set_field_separator2(',');
  set_field_separator3(',');

  // Defaults: "(" "," "," ")" cut, "|" does not.
  EXPECT_EQ(split_fields("next(12"), 2);
  EXPECT_EQ(field_value(2), 12);
  EXPECT_EQ(split_fields("transact(a,,b)"), 5);
  EXPECT_EQ(field_text(4), "b");
  EXPECT_EQ(split_fields("a|b"), 1);
}

TEST_F(FieldSplitter, InitRestoresTheDefaultSeparators) {
  set_separators("||||");
  init_field_splitter();
  // "(", "," and ")" cut but "|" does not, giving a, b, c and "d|e".
  EXPECT_EQ(split_fields("a(b,c)d|e"), 4);
  EXPECT_EQ(field_text(4), "d|e");
}

TEST_F(FieldSplitter, WorksAgainAfterTheModuleEnd) {
  split_fields("a,b");
  // After final_field_splitter, reads return "" and 0. Splitting works again once
  // init_field_splitter has been called.
  final_field_splitter();
  EXPECT_EQ(field_text(1), "");
  EXPECT_EQ(field_value(1), 0);
  init_field_splitter();
  EXPECT_EQ(split_fields("a,7"), 2);
  EXPECT_EQ(field_value(2), 7);
}

TEST_F(FieldSplitter, EmbeddedZeroByteIsAnOrdinaryCharacter) {
  using namespace std::string_view_literals;
  // The sv literal keeps the zero byte, giving a length of 5. A plain string literal would be cut
  // at the zero byte when turned into a string, so field 1 is checked as three bytes.
  EXPECT_EQ(split_fields("a\0b,c"sv), 2);
  EXPECT_EQ(field_text(1), std::string("a\0b", 3));
}

}  // namespace
