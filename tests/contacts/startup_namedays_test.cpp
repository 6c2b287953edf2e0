// The real program on the headless backend: the "pasxa" word's box on the
// virtual clock (TELDRUM_DATE), and today's celebrants box that start-up
// shows in every mode before the words are read.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/cp1253.h"
#include "teldrum_run_fixture.h"

namespace {

using teldrum_run::read_file;
using teldrum_run::write_file;
namespace fs = std::filesystem;

// A program folder as it ships (without name days unless a test writes
// them), with the packer in its folder and an empty persons index, so the
// start-up asks nothing of its own.
class ProgramRun : public teldrum_run::TeldrumRunTest {
 protected:
  void SetUp() override {
    make_program_folder({"Resources", "Art", "Sounds"});
    if (HasFatalFailure()) return;
    write_file(folder / "Database" / "map.map", "");
    write_file(folder / "database.dat", "0\r\n");
  }

  // Runs teldrum as a first run with the words at the date; answers every
  // box with OK.
  // Returns the exit status and leaves the transcript's lines in `lines`.
  int run(const std::vector<std::string>& words, const std::string& date, int answers = 3) {
    std::string script;
    for (int i = 0; i < answers; ++i) script += "answer ok\n";
    fs::remove(folder / "boot");
    return run_teldrum(words, date, script);
  }

  std::vector<std::string> boxes() const { return starting("box "); }
};

std::string pasxa_box(const char* date) {
  return std::string("box caption=\"Pasxa\" text=\"Κινητές εορτές : \\n\\nΠάσχα : ") + date +
         "\\n\" buttons=OK icon=none answer=ok";
}

TEST_F(ProgramRun, PasxaNamesTheComingOrthodoxEaster) {
  struct Case {
    const char* date;
    const char* easter;
  } cases[] = {
      {"2025-03-25 09:00:00", "20/4"},
      {"2025-04-20 23:59:00", "20/4"},  // Easter Sunday itself
      {"2025-04-21 00:00:01", "12/4"},  // the day after: next year's
      {"2025-05-10 12:00:00", "12/4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(run({"pasxa"}, c.date), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], pasxa_box(c.easter));
    // then the shut-down: the run state is written with the run ended
    EXPECT_EQ(lines.back(), "exit 0");
    EXPECT_EQ(read_file(folder / "boot").substr(0, 3), "0\r\n");
  }
}

TEST_F(ProgramRun, PasxaInAnyCaseAndLaterWordsAreNotRead) {
  EXPECT_EQ(run({"xyz", "PaSxA", "holidays"}, "2025-03-25 09:00:00"), 0);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], pasxa_box("20/4"));
}

TEST_F(ProgramRun, TodaysCelebrantsComeFirstInEveryMode) {
  write_file(folder / "namedays.dat",
             host::utf8_to_cp1253("day|25|3|Ευάγγελος, Ευαγγελία| |0|0|1|\r\nday|26|3|Γαβριήλ| |0|0|0|\r\n"));
  const std::string celebrants =
      "box caption=\"Σημερινοί εορτάζοντες\" text=\"Σημερινοί εορτάζοντες : \\nΕυάγγελος, "
      "Ευαγγελία\\n25/3/2025\" buttons=OK icon=I answer=ok";
  EXPECT_EQ(run({"pasxa"}, "2025-03-25 09:00:00"), 0);
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[0], celebrants);
  EXPECT_EQ(boxes()[1], pasxa_box("20/4"));

  // the normal run shows it too
  EXPECT_EQ(run({}, "2025-03-25 09:00:00"), 0);
  ASSERT_GE(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], celebrants);

  // an entry without the flag shows no box
  EXPECT_EQ(run({"pasxa"}, "2025-03-26 09:00:00"), 0);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0], pasxa_box("20/4"));
}

}  // namespace
