// The real program on the headless backend: the "pasxa" word's box on the
// virtual clock (TELDRUM_DATE), and today's celebrants box that start-up
// shows in every mode before the words are read.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/cp1253.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

// A program folder as it ships (without name days unless a test writes
// them), with the packer in its folder and an empty persons index, so the
// start-up asks nothing of its own.
class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/teldrum_run_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    folder = root / "Teldrum";
    fs::create_directories(folder);
    for (const char* sub : {"Resources", "Art", "Sounds"})
      fs::copy(fs::path(TELDRUM_SOURCE_DIR) / "data" / sub, folder / sub, fs::copy_options::recursive);
    fs::create_directories(folder / "KavroPack");
    fs::copy_file(fs::path(TELDRUM_BINARY_DIR) / "packer", folder / "KavroPack" / "KavroPack.exe");
    fs::create_directories(folder / "Database");
    write_file(folder / "Database" / "map.map", "");
    write_file(folder / "database.dat", "0\r\n");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Runs teldrum as a first run with the words at the date; answers every
  // box with OK.
  // Returns the exit status and leaves the transcript's lines in `lines`.
  int run(const std::vector<std::string>& words, const std::string& date, int answers = 3) {
    std::string script;
    for (int i = 0; i < answers; ++i) script += "answer ok\n";
    write_file(folder / "script.in", script);
    fs::remove(folder / "transcript.txt");
    fs::remove(folder / "boot");
    pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(120);
      ::setenv("TELDRUM_BACKEND", "headless", 1);
      ::setenv("TELDRUM_SCRIPT", "script.in", 1);
      ::setenv("TELDRUM_TRANSCRIPT", "transcript.txt", 1);
      ::setenv("TELDRUM_DATE", date.c_str(), 1);
      ::unsetenv("TELDRUM_RUN_REAL");
      std::string binary = std::string(TELDRUM_BINARY_DIR) + "/teldrum";
      std::vector<char*> argv;
      argv.push_back(binary.data());
      std::vector<std::string> copies = words;
      for (std::string& w : copies) argv.push_back(w.data());
      argv.push_back(nullptr);
      ::alarm(20);
      ::execv(binary.c_str(), argv.data());
      ::_exit(121);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    lines.clear();
    std::istringstream in(read_file(folder / "transcript.txt"));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<std::string> boxes() const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.rfind("box ", 0) == 0) out.push_back(l);
    return out;
  }

  fs::path root, folder;
  std::vector<std::string> lines;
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
