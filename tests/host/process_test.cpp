// Outside programs: splitting Windows command lines, the program table, and
// real children started with posix_spawn (blocking waits, hidden streams,
// missing programs, reaping), and the headless recording.
#include <fcntl.h>
#include "host/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/transcript.h"
#include "platform/cp_text.h"

namespace {

using Args = std::vector<std::string>;

struct SplitCase {
  const char* line;
  Args args;
};

TEST(SplitCommandLine, WindowsQuotingRules) {
  const SplitCase cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  prog\t a   b  ", {"prog", "a", "b"}},
      {"", {}},
      {"   \t ", {}},
      {"\"C:\\Program Files\\x.exe\" \"a b\"", {"C:\\Program Files\\x.exe", "a b"}},
      // The program keeps its backslashes, even before the closing quote.
      {"\"C:\\dir\\\" x", {"C:\\dir\\", "x"}},
      {"C:\\dir\\p.exe -s", {"C:\\dir\\p.exe", "-s"}},
      // Backslashes count only before a quote.
      {"p a\\b c\\\\d", {"p", "a\\b", "c\\\\d"}},
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},       // 3 backslashes + quote: one backslash, literal quote
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},     // 2 backslashes + quote: one backslash, quote opens
      {"p \"a\\\\\" b", {"p", "a\\", "b"}},    // a quoted folder that ends in a backslash
      {"p \"a\"\"b\"", {"p", "a\"b"}},          // doubled quote inside a quoted part
      {"p a\"b c\"d", {"p", "ab cd"}},          // quoted parts join the argument around them
      {"p \"\"", {"p", ""}},                    // an empty argument
      {"p \"\" x", {"p", "", "x"}},
      {"p \\\"x\\\"", {"p", "\"x\""}},
      // Unbalanced quotes run to the end of the line.
      {"p \"unclosed arg  ", {"p", "unclosed arg  "}},
      {"\"unclosed program a b", {"unclosed program a b"}},
      {"p a\"", {"p", "a"}},
      // A zero byte ends the line as it does for the system's calls.
      {"p a", {"p", "a"}},
  };
  for (const auto& c : cases) EXPECT_EQ(host::split_command_line(c.line), c.args) << c.line;
  using namespace std::string_view_literals;
  EXPECT_EQ(host::split_command_line("p a\0 b c"sv), (Args{"p", "a"}));
}

// A name or path put between quotes by a caller stays one argument, whatever
// it holds (the system's names cannot hold a double quote).
TEST(SplitCommandLine, AQuotedTextNeverAddsAnArgument) {
  const char* const texts[] = {"plain",   "two words",       "a;b && rm -rf x", "$(reboot)", "`id`",
                               "x | y",   "C:\\dir\\",       "C:\\dir\\\\",     "\\",        "\\\\\\",
                               "tab\there", " lead and trail ", "",              "a\\b\\\\c",  "'single'"};
  for (const char* t : texts) {
    Args a = host::split_command_line(std::string("prog \"") + t + "\"");
    EXPECT_EQ(a.size(), 2u) << t;
  }
  // With no backslash before the closing quote, it arrives unchanged.
  for (const char* t : {"two words", "a;b && rm -rf x", "$(reboot)", "`id`", "tab\there", "'single'"}) {
    EXPECT_EQ(host::split_command_line(std::string("prog \"") + t + "\"").at(1), t);
  }
}

struct TableCase {
  const char* program;
  Args args;
  Args expect_prefix;  // the start of the Linux command
};

TEST(ProgramTable, WindowsProgramsBecomeLinuxOnes) {
  const TableCase cases[] = {
      {"C:\\Program Files\\Internet Explorer\\iexplore.exe", {"http://x/y.html"}, {"xdg-open", "http://x/y.html"}},
      {"C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE", {"a"}, {"xdg-open", "a"}},
      {"explorer.exe", {"somewhere"}, {"xdg-open", "somewhere"}},
      {"cmd", {"/c", "page.html"}, {"xdg-open", "page.html"}},
      {"CMD.EXE", {"/C", "page.html", "ignored"}, {"xdg-open", "page.html"}},
      {"C:\\Windows\\System32\\shutdown.exe", {"-s"}, {"systemctl", "poweroff"}},
      {"C:\\Windows\\System32\\shutdown.exe", {"-r"}, {"systemctl", "reboot"}},
      {"C:\\Windows\\System32\\logoff.exe", {}, {"loginctl"}},
      {"/bin/echo", {"x y"}, {"/bin/echo", "x y"}},
      {"echo", {"a"}, {"echo", "a"}},
  };
  for (const auto& c : cases) {
    Args got = host::linux_command(c.program, c.args);
    ASSERT_GE(got.size(), c.expect_prefix.size()) << c.program;
    EXPECT_EQ(Args(got.begin(), got.begin() + c.expect_prefix.size()), c.expect_prefix) << c.program;
  }
}

TEST(ProgramTable, EditorsPackerAndUnknownOptions) {
  Args writer = host::linux_command("C:\\Program Files\\OpenOffice.org 2.0\\program\\swriter.exe", {"doc.odt"});
  ASSERT_FALSE(writer.empty());
  EXPECT_EQ(writer.back(), "doc.odt");
  Args notepad = host::linux_command("C:\\WINDOWS\\notepad.exe", {"f.txt"});
  ASSERT_FALSE(notepad.empty());
  EXPECT_EQ(notepad.back(), "f.txt");
  // cmd /c of a program runs that program through the table.
  EXPECT_EQ(host::linux_command("cmd", {"/c", "C:\\x\\iexplore.exe", "page"}), (Args{"xdg-open", "page"}));
  Args packer = host::linux_command("C:\\Program Files\\Velmo\\KavroPack\\KavroPack.exe", {});
  ASSERT_EQ(packer.size(), 1u);
  EXPECT_EQ(packer[0].substr(packer[0].size() - 6), "packer");
  // A packer that is there at the named path is the one that runs.
  {
    char tmpl[] = "/tmp/proc_packer_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    ASSERT_EQ(mkdir((dir + "/KavroPack").c_str(), 0755), 0);
    const std::string exe = dir + "/KavroPack/KavroPack.exe";
    std::ofstream(exe) << "#!/bin/sh\n";
    EXPECT_EQ(host::linux_command(dir + "\\kavropack\\KAVROPACK.EXE", {"x"}).size(), 2u);
    ASSERT_EQ(chmod(exe.c_str(), 0755), 0);
    EXPECT_EQ(host::linux_command(dir + "\\KavroPack\\KavroPack.exe", {"x"}), (Args{exe, "x"}));
    EXPECT_EQ(host::linux_command(dir + "\\kavropack\\KAVROPACK.EXE", {}), (Args{exe}));
    EXPECT_TRUE(host::program_available(dir + "\\KavroPack\\KavroPack.exe"));
    system(("rm -rf " + dir).c_str());
  }
  // Nothing is made up for an option the shutdown program does not know.
  EXPECT_TRUE(host::linux_command("shutdown.exe", {"-x"}).empty());
  EXPECT_TRUE(host::linux_command("cmd", {"/c"}).empty());
  EXPECT_TRUE(host::linux_command("", {}).empty());
}

TEST(ProgramTable, WindowsPathArgumentsGetSlashesWhereTheyExist) {
  char tmpl[] = "/tmp/proc_test_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  std::string win = dir + "\\Database\\papas_12.odt";
  ASSERT_EQ(system(("mkdir -p " + dir + "/Database").c_str()), 0);
  Args got = host::linux_command("/bin/echo", {win, "-s", "a\\b"});
  EXPECT_EQ(got, (Args{"/bin/echo", dir + "/Database/papas_12.odt", "-s", "a\\b"}));
  // Greek arguments go out as UTF-8.
  EXPECT_EQ(host::linux_command("/bin/echo", {"αβ"_cp}).at(1), "αβ");
  system(("rm -rf " + dir).c_str());
}

// Real children: the headless backend runs them only with TELDRUM_RUN_REAL.
class RealChildren : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TELDRUM_RUN_REAL", "1", 1);
    host::set_run_handler(nullptr);
    char tmpl[] = "/tmp/proc_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    unsetenv("TELDRUM_RUN_REAL");
    system(("rm -rf " + dir).c_str());
  }
  static std::string read(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::string dir;
};

TEST_F(RealChildren, AnArgumentReachesTheChildAsOneUnchangedArgument) {
  // The child writes how many arguments it got and each one on its own line.
  const std::string out = dir + "/args.txt";
  const std::string nasty = "a b  \"c\" ; $(echo x) `echo y` & | > z";
  // The line as a caller writes it: each argument quoted by the Windows rules.
  std::string line = "/bin/sh -c \"printf '%s\\n' \\\"$#\\\" \\\"$@\\\" > \\\"$0\\\"\" \"" + out + "\" \"" +
                     std::string("a b  \\\"c\\\" ; $(echo x) `echo y` & | > z") + "\"";
  host::RunResult r = host::run_command_line(line, host::Show::Normal, true);
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(read(out), "1\n" + nasty + "\n");
}

TEST_F(RealChildren, AMissingProgramIsNotStarted) {
  EXPECT_FALSE(host::run_command_line("/nonexistent/program -x", host::Show::Normal, true).started);
  EXPECT_FALSE(host::run_command_line("no_such_program_anywhere_4711", host::Show::Hidden, false).started);
  EXPECT_FALSE(host::run_command_line("\"C:\\Program Files\\Velmo\\l3codecx.exe\"", host::Show::Normal, true).started);
  EXPECT_FALSE(host::run_command_line("", host::Show::Normal, true).started);
  // A folder is no program.
  EXPECT_FALSE(host::run_command_line("/tmp", host::Show::Normal, true).started);
  // The table's programs on a machine without them, and one that is on the
  // path but cannot be executed (its interpreter is missing).
  ASSERT_EQ(mkdir((dir + "/empty").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir + "/broken").c_str(), 0755), 0);
  {
    std::ofstream script(dir + "/broken/xdg-open");
    script << "#!/nonexistent/interpreter\n";
  }
  ASSERT_EQ(chmod((dir + "/broken/xdg-open").c_str(), 0755), 0);
  const std::string path = getenv("PATH") ? getenv("PATH") : "";
  for (const char* folder : {"/empty", "/broken"}) {
    setenv("PATH", (dir + folder).c_str(), 1);
    for (const char* line : {"\"C:\\Program Files\\OpenOffice.org 2.0\\program\\swriter.exe\" \"a.odt\"",
                             "\"C:\\Windows\\notepad.exe\" \"a.odt\"",
                             "\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" \"http://x.example/\"",
                             "cmd /c \"C:\\Teldrum\\openoffice.html\""}) {
      EXPECT_FALSE(host::run_command_line(line, host::Show::Normal, true).started) << folder << " " << line;
      EXPECT_FALSE(host::run_command_line(line, host::Show::Minimized, false).started) << folder << " " << line;
    }
  }
  setenv("PATH", path.c_str(), 1);
}

TEST_F(RealChildren, WaitingReallyWaitsAndGivesTheExitCode) {
  auto start = std::chrono::steady_clock::now();
  host::RunResult r = host::run_command_line("/bin/sh -c \"sleep 0.3; exit 7\"", host::Show::Hidden, true);
  auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_GE(took, std::chrono::milliseconds(300));
}

TEST_F(RealChildren, AHiddenChildWritesToDevNull) {
  const std::string out = dir + "/fd.txt";
  // The shell looks at its own streams from a subshell, whose output is a pipe.
  std::string script =
      "/bin/sh -c \"r=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2); printf '%s\\n' \\\"$r\\\" > "
      "\\\"$0\\\"\" ";
  ASSERT_TRUE(host::run_command_line(script + out, host::Show::Hidden, true).started);
  EXPECT_EQ(read(out), "/dev/null\n/dev/null\n/dev/null\n");
}

// No descriptor of the caller reaches the child but the standard three and
// those passed on, also one opened without close-on-exec; a passed one is
// still the same open file.
TEST_F(RealChildren, OnlyTheStandardAndThePassedDescriptorsReachTheChild) {
  const int opened = ::open((dir + "/stray.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const int stray = ::fcntl(opened, F_DUPFD, 40);  // a copy without close-on-exec, far up
  ::close(opened);
  const int passed = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(stray, 3);
  ASSERT_GE(passed, 3);
  host::RunRequest req;
  req.program = "/bin/sh";
  req.args = {"-c", "cd /proc/$$/fd && for f in *; do printf '%s %s\\n' \"$f\" \"$(readlink $f)\"; done > \"$0\"",
              dir + "/fds.txt"};
  req.wait = true;
  req.kept_descriptors = {passed};
  ASSERT_TRUE(host::run_program(req).started);
  ::close(stray);
  ::close(passed);
  std::istringstream lines(read(dir + "/fds.txt"));
  std::vector<std::string> above_standard;
  for (std::string l; std::getline(lines, l);)
    if (std::atoi(l.c_str()) > 2) above_standard.push_back(l);
  char real[4096];
  ASSERT_NE(realpath(dir.c_str(), real), nullptr);
  // The shell's own descriptors (a pipe, a copy of its output) come on top.
  int folder_seen = 0;
  for (const std::string& l : above_standard) {
    EXPECT_EQ(l.find("stray"), std::string::npos) << l;
    folder_seen += l.substr(l.find(' ') + 1) == real ? 1 : 0;
  }
  EXPECT_EQ(folder_seen, 1);
}

// The first descriptor above the standard three, opened without
// close-on-exec, reaches no child either, with nothing passed on.
TEST_F(RealChildren, ADescriptorThreeWithoutCloseOnExecReachesNoChild) {
  const int saved = ::fcntl(3, F_DUPFD_CLOEXEC, 50);  // whatever stands at 3 now, -1 when nothing
  const int opened = ::open((dir + "/stray.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (opened != 3) {
    ASSERT_EQ(::dup2(opened, 3), 3);
    ::close(opened);
  }
  ASSERT_EQ(::fcntl(3, F_SETFD, 0), 0);  // without close-on-exec
  host::RunRequest req;
  req.program = "/bin/sh";
  // What the shell itself holds at 3, as another program sees it.
  req.args = {"-c", "readlink /proc/$$/fd/3 > \"$0\"; echo end >> \"$0\"", dir + "/fd3.txt"};
  req.wait = true;
  const bool started = host::run_program(req).started;
  if (saved >= 0) {
    ::dup3(saved, 3, O_CLOEXEC);
    ::close(saved);
  } else {
    ::close(3);
  }
  ASSERT_TRUE(started);
  EXPECT_EQ(read(dir + "/fd3.txt"), "end\n");
}

TEST_F(RealChildren, StartsInTheFolderAsked) {
  host::RunRequest req;
  req.program = "/bin/sh";
  req.args = {"-c", "pwd > here.txt"};
  req.folder = dir;
  req.wait = true;
  ASSERT_TRUE(host::run_program(req).started);
  char real[4096];
  ASSERT_NE(realpath(dir.c_str(), real), nullptr);
  EXPECT_EQ(read(dir + "/here.txt"), std::string(real) + "\n");
}

TEST_F(RealChildren, ARelativeProgramIsFoundFromTheCallersFolder) {
  // The program lies in a folder of the caller's folder and starts in that
  // folder: the relative path is not looked for again from inside it.
  ASSERT_EQ(mkdir((dir + "/tools").c_str(), 0755), 0);
  {
    std::ofstream script(dir + "/tools/mark.sh");
    script << "#!/bin/sh\npwd > here.txt\n";
  }
  ASSERT_EQ(chmod((dir + "/tools/mark.sh").c_str(), 0755), 0);
  char was[4096];
  ASSERT_NE(getcwd(was, sizeof was), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  for (const char* program : {"tools/mark.sh", "tools\\mark.sh", "./tools/mark.sh"}) {
    SCOPED_TRACE(program);
    std::remove((dir + "/tools/here.txt").c_str());
    host::RunRequest req;
    req.program = program;
    req.folder = "tools";
    req.wait = true;
    host::RunResult r = host::run_program(req);
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exit_code, 0);
    char real[4096];
    ASSERT_NE(realpath((dir + "/tools").c_str(), real), nullptr);
    EXPECT_EQ(read(dir + "/tools/here.txt"), std::string(real) + "\n");
  }
  ASSERT_EQ(chdir(was), 0);
}

TEST_F(RealChildren, AChildNotWaitedForLeavesNoZombie) {
  host::RunResult r = host::run_command_line("/bin/true", host::Show::Hidden, false);
  ASSERT_TRUE(r.started);
  ASSERT_GT(r.pid, 0);
  const std::string stat = "/proc/" + std::to_string(r.pid) + "/stat";
  bool gone = false;
  // reaped within moments; the minute is for a loaded machine
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!gone && std::chrono::steady_clock::now() < until) {
    gone = access(stat.c_str(), F_OK) != 0;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone) << "the child is still in the process table: " << read(stat);
}

TEST(HeadlessRecording, ProgramsAreRecordedNotRun) {
  setenv("TELDRUM_BACKEND", "headless", 1);
  unsetenv("TELDRUM_RUN_REAL");
  host::set_run_handler(nullptr);
  host::transcript_clear();
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // Would fail if it were run: nothing of the kind exists.
  host::RunResult r = host::run_command_line(
      "\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" \"x \\\"y\\\".html\"", host::Show::Normal, true);
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_EQ(host::transcript_lines().size(), 1u);
  EXPECT_EQ(host::transcript_lines()[0],
            std::string("run \"C:\\\\Program Files\\\\Internet Explorer\\\\iexplore.exe\" args=[\"x \\\"y\\\".html\"] "
                        "folder=\"") +
                cwd + "\" show=normal wait=yes");
  host::run_command_line("cmd /c \"a b.html\" more", host::Show::Minimized, false);
  EXPECT_EQ(host::transcript_lines().back(),
            std::string("run \"cmd\" args=[\"/c\", \"a b.html\", \"more\"] folder=\"") + cwd +
                "\" show=minimized wait=no");
}

TEST(HeadlessRecording, AnInstalledHandlerAnswers) {
  setenv("TELDRUM_BACKEND", "headless", 1);
  std::vector<host::RunRequest> seen;
  host::set_run_handler([&](const host::RunRequest& r) {
    seen.push_back(r);
    host::RunResult res;
    res.started = r.program != "missing.exe";
    return res;
  });
  EXPECT_TRUE(host::run_command_line("editor.exe \"the doc.odt\"", host::Show::Hidden, true).started);
  EXPECT_FALSE(host::run_command_line("missing.exe", host::Show::Normal, true).started);
  host::set_run_handler(nullptr);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].program, "editor.exe");
  EXPECT_EQ(seen[0].args, (Args{"the doc.odt"}));
  EXPECT_EQ(seen[0].show, host::Show::Hidden);
  EXPECT_TRUE(seen[0].wait);
}

}  // namespace
