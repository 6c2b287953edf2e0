// The transcript's quoting and the one way the program ends.
#include <gtest/gtest.h>

#include "host/process_exit.h"
#include "host/transcript.h"
#include "platform/cp_text.h"

using namespace host;

namespace {

// The bytes are converted from code page 1253 to UTF-8 and wrapped in quotes. \n, \r, \t, quotes
// and backslashes are escaped, other control bytes become \xHH in upper-case hex, and an empty
// string gives "".
TEST(Transcript, QuotingConvertsAndEscapes) {
  struct Case {
    const char* cp1253;
    const char* quoted;
  } cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"Αθήνα"_cp, "\"Αθήνα\""},
      {"line\nnext", "\"line\\nnext\""},
      {"cr\r tab\t", "\"cr\\r tab\\t\""},
      {"say \"hi\" \\ ok", "\"say \\\"hi\\\" \\\\ ok\""},
      {"\x01\x1F\x7F", "\"\\x01\\x1F\\x7F\""},
  };
  for (const auto& c : cases) EXPECT_EQ(transcript_quote(c.cp1253), c.quoted) << c.cp1253;
}

TEST(Transcript, LinesAreKeptInOrderAndStayOneLine) {
  // The transcript is shared by every test, so it is cleared first.
  transcript_clear();
  transcript("one");
  transcript("two\nthree");
  ASSERT_EQ(transcript_lines().size(), 2u);
  EXPECT_EQ(transcript_lines()[0], "one");
  // A newline inside one call becomes a space, so each call stays a single line.
  EXPECT_EQ(transcript_lines()[1], "two three");
  transcript_clear();
  EXPECT_TRUE(transcript_lines().empty());
}

struct Ended {
  int code;
};

TEST(EndProgram, WritesTheExitLineAndCallsTheHook) {
  transcript_clear();
  // The hook throws, so end_program cannot return normally and the test can see the exit code.
  set_exit_hook([](int code) { throw Ended{code}; });
  try {
    end_program(3);
    FAIL() << "end_program returned";
  } catch (const Ended& e) {
    EXPECT_EQ(e.code, 3);
  }
  // Removed again, so later code does not throw on ending.
  set_exit_hook(nullptr);
  ASSERT_FALSE(transcript_lines().empty());
  EXPECT_EQ(transcript_lines().back(), "exit 3");
}

}  // namespace
