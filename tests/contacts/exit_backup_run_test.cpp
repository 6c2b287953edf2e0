// "Έξοδος" with a backup due, run as the real teldrum of this build on the
// headless backend with the real packer behind a gate: a close from outside
// during the backup (SIGTERM, SIGHUP, a terminal's Ctrl+C to the whole
// process group, twice) is taken by the end steps under way. The run ends
// once, with 0, the archive made, "boot" written as a normal end with the
// new date, and no box about a run state that this run wrote. The display gone under the menu ends the
// run as a close does, every box of the end answered as a close answers it.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "teldrum_run_fixture.h"

namespace {

using teldrum_run::read_file;
using teldrum_run::write_file;
namespace fs = std::filesystem;

const char* const kDate = "2026-03-04 10:00:00";
const char* const kArchive = "bu_td_4_3_2026.kvp";
const char* const kBackupRecords = "Πρόβλημα στις backup εγγραφές";

// The packer behind a gate: tells it started (its process id), waits until
// the gate (a FIFO) is opened for writing, then becomes the real packer.
const char* const kGatedPacker =
    "#!/bin/sh\n"
    "echo $$ > \"$TELDRUM_TEST_GATE.started\"\n"
    ": < \"$TELDRUM_TEST_GATE\"\n"
    "exec ./real_packer\n";

// A click on the main menu's "Έξοδος" (the eighth button, from y 150 in
// steps of 33).
const char* const kExit = "move 320 392\nwait 40\nclick 320 392\nwait 300\n";

// How long a test waits for a child's step before it gives up: only so that
// a run that hangs ends the test; any load stays far below it.
constexpr auto kLongWait = std::chrono::seconds(120);

class ExitBackup : public teldrum_run::TeldrumRunTest {
 protected:
  void SetUp() override {
    make_program_folder();
    gate = root / "gate";
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    const fs::path kp = folder / "KavroPack";
    fs::rename(kp / "KavroPack.exe", kp / "real_packer");
    write_file(kp / "KavroPack.exe", kGatedPacker);
    fs::permissions(kp / "KavroPack.exe", fs::perms::owner_all);
    write_file(folder / "Database" / "map.map", "");
    write_file(folder / "database.dat", "0\r\n");
    // A normal end of this version, backed up long ago: the menu comes at
    // once and the end makes the partial backup.
    write_file(folder / "boot", "0\r\n v0.40\r\n1\r\n1\r\n2020\r\n");
  }

  // Starts teldrum in a process group of its own, as a shell starts a
  // command in a terminal, with the real packer allowed to run; its
  // standard error goes to a file.
  pid_t start(const std::string& script) {
    write_file(root / "script.in", script);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::setpgid(0, 0);
      const int err = ::open((root / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err < 0 || ::dup2(err, 2) < 0 || ::chdir(folder.c_str()) != 0) ::_exit(120);
      ::setenv("TELDRUM_BACKEND", "headless", 1);
      ::setenv("TELDRUM_SCRIPT", (root / "script.in").c_str(), 1);
      ::setenv("TELDRUM_TRANSCRIPT", (folder / "transcript.txt").c_str(), 1);
      ::setenv("TELDRUM_DATE", kDate, 1);
      ::setenv("TELDRUM_RUN_REAL", "1", 1);
      ::setenv("TELDRUM_TEST_GATE", gate.c_str(), 1);
      ::unsetenv("TELDRUM_SNAPSHOTS");
      std::string binary = std::string(TELDRUM_BINARY_DIR) + "/teldrum";
      ::alarm(300);  // a run that hangs ends; none comes near it
      ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      ::_exit(121);
    }
    ::setpgid(pid, pid);
    return pid;
  }

  // The packer's process id once it waits at the gate; 0 when it never
  // came there.
  pid_t packer_at_gate() const {
    const fs::path started = gate.string() + ".started";
    const auto limit = std::chrono::steady_clock::now() + kLongWait;
    while (std::chrono::steady_clock::now() < limit) {
      const std::string text = read_file(started);
      if (!text.empty() && text.back() == '\n') return static_cast<pid_t>(std::stol(text));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  // Lets the packer on; false when no packer waits at the gate any more.
  bool open_gate() const {
    const int fd = ::open(gate.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }

  // The process group of a running process, from /proc; -1 when it runs no
  // more.
  static pid_t group_of(pid_t pid) {
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    const size_t paren = stat.rfind(')');
    if (paren == std::string::npos) return -1;
    std::istringstream rest(stat.substr(paren + 1));
    std::string state;
    long parent = 0, group = -1;
    rest >> state >> parent >> group;
    return state == "Z" ? -1 : static_cast<pid_t>(group);
  }

  // The run ended once, normally, with the backup made and dated.
  void expect_one_normal_end(int code, const std::string& what) {
    const std::string err = read_file(root / "stderr.txt");
    SCOPED_TRACE(what + "\n" + all() + "stderr:\n" + err);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(starting("exit ").size(), 1u);
    EXPECT_TRUE(starting("box ").empty());
    EXPECT_EQ(err.find(kBackupRecords), std::string::npos);
    EXPECT_EQ(starting("run ").size(), 1u) << "the packer runs once";
    EXPECT_EQ(read_file(folder / "boot"), "0\r\n v0.40\r\n4\r\n3\r\n2026\r\n");
    EXPECT_TRUE(fs::exists(root / "Backup" / kArchive));
  }

  fs::path gate;
};

// The close during the backup: signals sent while the packer waits at its
// gate (the program takes them when it looks for input after the packer).
TEST_F(ExitBackup, ACloseFromOutsideDuringTheBackupOfExitIsTakenByItsSteps) {
  struct Case {
    const char* what;
    int signal;     // sent while the packer waits
    bool to_group;  // to teldrum's whole process group, twice (Ctrl+C)
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, false},
      {"SIGHUP", SIGHUP, false},
      {"Ctrl+C twice in the terminal", SIGINT, true},
  };
  for (const Case& c : cases) {
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    const pid_t run = start(kExit);
    const pid_t packer = packer_at_gate();
    ASSERT_NE(packer, 0) << c.what << ": the packer never started\n" << read_file(root / "stderr.txt");
    // The packer runs in a process group of its own.
    EXPECT_EQ(group_of(run), run) << c.what;
    EXPECT_NE(group_of(packer), run) << c.what;
    for (int i = 0; i < (c.to_group ? 2 : 1); ++i) {
      ::kill(c.to_group ? -run : run, c.signal);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(open_gate()) << c.what << ": the packer was cut";
    expect_one_normal_end(finish_program(run), c.what);
  }
}

// The display gone under the menu: the end steps run without it, each box
// answered as a close answers it. Without a packer the question whether to
// fetch one is answered "no": no browser is started, and nothing waits.
TEST_F(ExitBackup, TheDisplayGoneUnderTheMenuEndsTheRunWithEveryBoxAnsweredAsACloseAnswersIt) {
  fs::remove(folder / "KavroPack" / "KavroPack.exe");
  write_file(folder / "boot", "1\r\n v0.40\r\n1\r\n1\r\n2020\r\n");
  // The abnormal end's notice at the start is answered from the script.
  const pid_t run = start("answer ok\nwait 300\nlose\n");
  const int code = finish_program(run);
  const std::string err = read_file(root / "stderr.txt");
  SCOPED_TRACE(all() + "stderr:\n" + err);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(starting("exit ").size(), 1u);
  const std::vector<std::string> boxes = starting("box ");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("answer=ok"), std::string::npos) << "the start's notice";
  EXPECT_NE(boxes[1].find("Δεν βρέθηκε εφαρμογή πακεταρίσματος"), std::string::npos);
  EXPECT_NE(boxes[1].find("buttons=YES/NO icon=! answer=no"), std::string::npos) << boxes[1];
  EXPECT_TRUE(starting("run ").empty()) << "no browser was started";
  EXPECT_NE(err.find("the connection to the X display was lost"), std::string::npos);
  // The run ended normally; the backup is still due.
  EXPECT_EQ(read_file(folder / "boot"), "0\r\n v0.40\r\n1\r\n1\r\n2020\r\n");
}

}  // namespace
