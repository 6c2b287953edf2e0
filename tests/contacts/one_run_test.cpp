// Two real teldrum processes on one program folder: the first to start
// holds the folder and runs; the other shows that Teldrum already runs there
// and ends with a non-zero code without changing any file, whatever path
// and words it was started with. A run killed with SIGKILL holds nothing
// but through the packer it started, which keeps the folder held until it
// ends: a start meanwhile is refused, and an archive never holds what a
// later start wrote. Then the next start runs at once, tells of the
// abnormal end and clears what the killed run left half written. Under odd
// rights (run as an unprivileged user) a start loses nothing: a folder that
// cannot be read is refused, an index or a codes file that cannot be read
// is never made anew. The control center runs beside a run and
// changes nothing. Two copies started together that create
// persons and add ledger lines leave every person listed, no code twice and
// every line.
//
// The packer of these runs is a stand-in that waits for a gate file, so a
// run is held at its shut-down backup for as long as a test needs.
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "contacts/person_index.h"
#include "host/cp1253.h"
#include "teldrum_run_fixture.h"

namespace {

using teldrum_run::read_file;
using teldrum_run::write_file;
namespace fs = std::filesystem;

const char* const kDate = "2026-03-04 10:00:00";
const char* const kAlreadyRunning = "Το Teldrum εκτελείται ήδη σε αυτόν τον φάκελο.";
const char* const kAbnormalEnd = "δεν τερματίστηκε κανονικά";
const int kRefusedExitCode = 1;

// The stand-in packer: tells it started (its process id), then waits until
// the gate (a FIFO) is opened for writing, and ends with 0.
const char* const kGatePacker =
    "#!/bin/sh\n"
    "echo $$ > \"$TELDRUM_TEST_GATE.started\"\n"
    ": < \"$TELDRUM_TEST_GATE\"\n";

std::string click(int x, int y) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 40\nclick " + std::to_string(x) + " " +
         std::to_string(y) + "\nwait 300\n";
}
// The main menu: eight buttons 23 pixels high and 10 apart from y 150.
std::string menu(int button) { return click(320, 161 + 33 * (button - 1)); }

class OneRun : public teldrum_run::TeldrumRunTest {
 protected:
  void SetUp() override {
    make_program_folder();
    runs = root / "runs";  // scripts and transcripts, outside the folder
    fs::create_directories(runs);
    gate = runs / "gate";
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    write_file(folder / "KavroPack" / "KavroPack.exe", kGatePacker);
    fs::permissions(folder / "KavroPack" / "KavroPack.exe", fs::perms::owner_all);
    write_file(folder / "Database" / "map.map", "");
    write_file(folder / "database.dat", "0\r\n");
    fs::remove(folder / "Database" / "empty.txt");
    fs::create_directories(folder / "User" / "default" / "Financial");
    fs::create_directories(root / "Backup");
  }
  void TearDown() override {
    for (pid_t p : started)
      if (::waitpid(p, nullptr, WNOHANG) == 0) {
        ::kill(p, SIGKILL);
        ::waitpid(p, nullptr, 0);
      }
    kill_gate_packer();
    TeldrumRunTest::TearDown();
  }

  // "boot" of an earlier run: its end state and the last backup's date.
  void boot(int state, const std::string& backup = "4\r\n3\r\n2026") {
    write_file(folder / "boot", std::to_string(state) + "\r\n v0.40\r\n" + backup + "\r\n");
  }

  // Starts teldrum in the folder (any path to it) with the words on the
  // script, without waiting; its transcript goes to runs/<name>.txt. With a
  // barrier (a pipe) the process waits, before it becomes teldrum, until the
  // barrier's write end is closed.
  pid_t start(const std::string& name, const fs::path& in, const std::vector<std::string>& words,
              const std::string& script, const int* barrier = nullptr, std::optional<uid_t> as_user = std::nullopt) {
    write_file(runs / (name + ".in"), script);
    fs::remove(runs / (name + ".txt"));
    pid_t pid = ::fork();
    if (pid == 0) {
      if (barrier) {
        ::close(barrier[1]);
        char c;
        while (::read(barrier[0], &c, 1) > 0) {
        }
        ::close(barrier[0]);
      }
      if (as_user && (::setgroups(0, nullptr) != 0 || ::setgid(*as_user) != 0 || ::setuid(*as_user) != 0))
        ::_exit(119);
      if (::chdir(in.c_str()) != 0) ::_exit(120);
      ::setenv("TELDRUM_BACKEND", "headless", 1);
      ::setenv("TELDRUM_SCRIPT", (runs / (name + ".in")).c_str(), 1);
      ::setenv("TELDRUM_TRANSCRIPT", (runs / (name + ".txt")).c_str(), 1);
      ::setenv("TELDRUM_DATE", kDate, 1);
      ::setenv("TELDRUM_RUN_REAL", "1", 1);  // the stand-in packer runs
      ::setenv("TELDRUM_TEST_GATE", gate.c_str(), 1);
      ::unsetenv("TELDRUM_SNAPSHOTS");
      std::string binary = std::string(TELDRUM_BINARY_DIR) + "/teldrum";
      std::vector<std::string> copies = words;
      std::vector<char*> argv{binary.data()};
      for (std::string& w : copies) argv.push_back(w.data());
      argv.push_back(nullptr);
      ::alarm(300);
      ::execv(binary.c_str(), argv.data());
      ::_exit(121);
    }
    started.push_back(pid);
    return pid;
  }
  // The exit code of the process (-1 when it was killed), waiting for it.
  static int exit_code(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -2;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Which of the processes ends first (waits up to 120 seconds; -1 when
  // none did); its exit code goes to `code`.
  static int first_to_end(const std::vector<pid_t>& pids, int& code) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < until) {
      for (size_t i = 0; i < pids.size(); ++i) {
        int status = 0;
        if (::waitpid(pids[i], &status, WNOHANG) == pids[i]) {
          code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
          return static_cast<int>(i);
        }
      }
      ::usleep(1000);
    }
    return -1;
  }
  // Waits until the stand-in packer of a run has started (120 seconds at most).
  bool packer_waits() const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < until) {
      if (!read_file(fs::path(gate.string() + ".started")).empty()) return true;
      ::usleep(1000);
    }
    return false;
  }
  // Lets the waiting packer go on: the gate opened for writing and closed.
  void open_gate() {
    fs::remove(gate.string() + ".started");
    int fd = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (fd < 0 && std::chrono::steady_clock::now() < until) {
      fd = ::open(gate.c_str(), O_WRONLY | O_NONBLOCK);  // while a reader waits
      if (fd < 0) ::usleep(1000);
    }
    ASSERT_GE(fd, 0) << "no packer waits at the gate";
    ::close(fd);
  }
  // Waits until no process holds the folder (its lock can be taken, and is
  // let go at once); false when it is still held after the time.
  bool folder_free_within(std::chrono::seconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool free = false;
    while (!(free = ::flock(fd, LOCK_EX | LOCK_NB) == 0) && std::chrono::steady_clock::now() < until) ::usleep(1000);
    ::close(fd);
    return free;
  }
  void kill_gate_packer() {
    const std::string pid = read_file(fs::path(gate.string() + ".started"));
    if (!pid.empty()) ::kill(std::atoi(pid.c_str()), SIGKILL);
    fs::remove(gate.string() + ".started");
  }

  std::vector<std::string> transcript(const std::string& name) const {
    std::vector<std::string> out;
    std::istringstream in(read_file(runs / (name + ".txt")));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  static std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }
  // A refused start's transcript: the one box that says so, then its end.
  static bool refused(const std::vector<std::string>& t) {
    return t.size() == 3 && t[0].rfind("box caption=\"Teldrum\"", 0) == 0 &&
           t[0].find(kAlreadyRunning) != std::string::npos && t[1].rfind("clock ", 0) == 0 && t[2] == "exit 1";
  }

  // Everything below the temporary root but the runs' own files: each
  // entry's kind, contents, inode and change times.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      const fs::path& p = e.path();
      if (p.string().rfind(runs.string(), 0) == 0) continue;
      struct stat st;
      ::lstat(p.c_str(), &st);
      std::string v = std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
                      std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
                      std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
      if (S_ISREG(st.st_mode)) v += " " + read_file(p);
      out[p.string()] = v;
    }
    return out;
  }

  fs::path runs, gate;
  std::vector<pid_t> started;
};

TEST_F(OneRun, OfTwoCopiesStartedTogetherOneRunsAndTheOtherRefuses) {
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    boot(0, "1\r\n1\r\n2020");  // the shut-down backs up, and waits at the gate
    int barrier[2];
    ASSERT_EQ(::pipe(barrier), 0);
    const std::vector<pid_t> pids = {start("a", folder, {"pasxa"}, "answer ok\n", barrier),
                                     start("b", folder, {"pasxa"}, "answer ok\n", barrier)};
    ::close(barrier[0]);
    ::close(barrier[1]);  // both go
    int code = -1;
    const int loser = first_to_end(pids, code);
    ASSERT_GE(loser, 0) << "neither copy ended";
    EXPECT_EQ(code, kRefusedExitCode);
    const std::string loser_name = loser == 0 ? "a" : "b", winner_name = loser == 0 ? "b" : "a";
    EXPECT_TRUE(refused(transcript(loser_name))) << joined(transcript(loser_name));
    ASSERT_TRUE(packer_waits()) << "the other copy runs up to its shut-down backup";
    open_gate();
    EXPECT_EQ(exit_code(pids[1 - loser]), 0);
    const std::vector<std::string> t = transcript(winner_name);
    EXPECT_FALSE(refused(t)) << joined(t);
    EXPECT_EQ(t.back(), "exit 0") << joined(t);
    // The one run's shut-down, and no copy's complaint of the other.
    EXPECT_EQ(read_file(folder / "boot"), "0\r\n v0.40\r\n4\r\n3\r\n2026\r\n");
    if (HasFailure()) break;
  }
}

TEST_F(OneRun, AStartOnAHeldFolderShowsTheBoxAndChangesNoFile) {
  boot(0, "1\r\n1\r\n2020");
  write_file(folder / "Database" / "nikos_papas_1.dat", "CODE(1)\r\nNAME(Nikos)\r\nSURNAME(Papas)\r\n");
  write_file(folder / "Database" / "map.map", "nikos_papas_1.dat\r\n");
  write_file(folder / "database.dat", "1\r\n");
  write_file(root / "Backup" / "bu_td_1_1_2020.kvp", "an archive");
  fs::create_directory_symlink(folder, root / "link");
  // The holder waits at its shut-down backup, "boot" at 1 meanwhile.
  const pid_t holder = start("holder", folder, {"pasxa"}, "answer ok\n");
  ASSERT_TRUE(packer_waits());
  ASSERT_EQ(read_file(folder / "boot").substr(0, 3), "1\r\n");
  const std::map<std::string, std::string> before = snapshot();

  struct Case {
    fs::path in;
    std::vector<std::string> words;
  } cases[] = {
      {folder, {}},
      {root / "link", {}},
      {folder / "Database" / "..", {}},
      {folder, {"delay"}},
      {root / "link", {"holidays"}},
      {folder, {"pasxa"}},
  };
  for (const Case& c : cases) {
    std::string words;
    for (const std::string& w : c.words) words += w + " ";
    SCOPED_TRACE(c.in.string() + " " + words);
    // a script that would run the menu and leave by its exit
    const pid_t second = start("second", c.in, c.words, "answer ok\nanswer ok\nwait 300\n" + menu(8));
    EXPECT_EQ(exit_code(second), kRefusedExitCode);
    EXPECT_TRUE(refused(transcript("second"))) << joined(transcript("second"));
    EXPECT_TRUE(snapshot() == before) << "a file changed";
  }
  // The control center takes no hold, and writes nothing.
  write_file(runs / "center.in", "wait 200\nclose\n");
  pid_t center = ::fork();
  if (center == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(120);
    ::setenv("TELDRUM_BACKEND", "headless", 1);
    ::setenv("TELDRUM_SCRIPT", (runs / "center.in").c_str(), 1);
    ::unsetenv("TELDRUM_TRANSCRIPT");
    const std::string binary = std::string(TELDRUM_BINARY_DIR) + "/guicenter";
    ::alarm(60);
    ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    ::_exit(121);
  }
  started.push_back(center);
  EXPECT_EQ(exit_code(center), 0);
  EXPECT_TRUE(snapshot() == before) << "a file changed";
  open_gate();
  EXPECT_EQ(exit_code(holder), 0);
  EXPECT_EQ(transcript("holder").back(), "exit 0");
  EXPECT_EQ(read_file(folder / "boot"), "0\r\n v0.40\r\n4\r\n3\r\n2026\r\n");
}

TEST_F(OneRun, AKilledRunHoldsTheFolderUntilItsPackerEndsThenTheNextStartClearsWhatItLeft) {
  boot(0, "1\r\n1\r\n2020");
  // Ledger folders reached through links: a user folder and a user's
  // ledger folder.
  fs::create_directories(root / "Elsewhere" / "Financial");
  fs::create_directories(root / "Ledger");
  fs::create_directory_symlink(root / "Elsewhere", folder / "User" / "linked");
  fs::create_directories(folder / "User" / "second");
  fs::create_directory_symlink(root / "Ledger", folder / "User" / "second" / "Financial");
  const pid_t killed = start("killed", folder, {"pasxa"}, "answer ok\n");
  ASSERT_TRUE(packer_waits());
  // What the killed run's writers left half made.
  const std::string pid = std::to_string(static_cast<long>(killed));
  const std::vector<fs::path> leftovers = {
      folder / ("boot.tmp" + pid + "_1"),
      folder / "Database" / ("map.map.tmp" + pid + "_2"),
      folder / "Database" / ("map.map.tmp~" + pid),
      folder / "User" / "default" / "Financial" / ("finance_4_3_2026.dat.tmp" + pid + "_3"),
      root / "Elsewhere" / "Financial" / ("finance_4_3_2026.dat.tmp" + pid + "_4"),
      root / "Ledger" / ("finance_4_3_2026.dat.tmp" + pid + "_5"),
      root / "Backup" / (".bu_td_4_3_2026.kvp.part" + pid)};
  for (const fs::path& p : leftovers) write_file(p, "half written");
  ::kill(killed, SIGKILL);
  EXPECT_EQ(exit_code(killed), -1);
  // Its packer still runs (a program it started) and holds the folder: a
  // start now is refused as a second copy is, and changes nothing.
  const std::map<std::string, std::string> before_packer_ends = snapshot();
  const pid_t early = start("early", folder, {}, "answer ok\nwait 300\nclose\n");
  EXPECT_EQ(exit_code(early), kRefusedExitCode);
  EXPECT_TRUE(refused(transcript("early"))) << joined(transcript("early"));
  EXPECT_TRUE(snapshot() == before_packer_ends) << "a file changed";
  // Once the packer has ended, the next start runs at once.
  open_gate();
  ASSERT_TRUE(folder_free_within(std::chrono::seconds(120)));
  const auto before = std::chrono::steady_clock::now();
  const pid_t next = start("next", folder, {}, "answer ok\nwait 300\nclose\n");
  // The close from outside ends the run as "Έξοδος" does: with the backup
  // that is due, whose packer waits at the gate.
  open_gate();
  EXPECT_EQ(exit_code(next), 0);
  // A start that waited for the folder would wait until its alarm; a
  // start and its shut-down take seconds at most, however loaded the machine.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(120));
  const std::vector<std::string> t = transcript("next");
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0].rfind("box caption=\" \"", 0), 0u) << joined(t);
  EXPECT_NE(t[0].find(kAbnormalEnd), std::string::npos) << joined(t);
  for (const fs::path& p : leftovers) EXPECT_FALSE(fs::exists(p)) << p;
}

TEST_F(OneRun, TwoCopiesCreatingPersonsAndLedgerLinesLoseNothing) {
  // The last run ended abnormally: each copy's first box is the one its
  // start shows (the warning, or that Teldrum already runs).
  boot(1);
  const int persons = 12, transactions = 8;
  std::string script = "answer ok\nwait 300\n";
  for (int i = 0; i < persons; ++i) {
    const std::string surname = std::string("mpe") + static_cast<char>('a' + i);
    script += menu(1) + "click 309 181\nwait 100\ntype anna\nkey ENTER\nwait 100\n" +
              "click 309 219\nwait 100\ntype " + surname + "\nkey ENTER\nwait 100\n" + click(234, 305) +
              click(575, 454) + "answer no\nwait 300\n";
  }
  for (int i = 0; i < transactions; ++i)
    script += menu(4) + "click 140 358\nwait 100\ntype 42\nkey ENTER\nwait 100\n" + click(210, 460) +
              "answer ok\nwait 300\n" + click(400, 460);
  script += menu(8);

  int barrier[2];
  ASSERT_EQ(::pipe(barrier), 0);
  const pid_t a = start("a", folder, {}, script, barrier);
  const pid_t b = start("b", folder, {}, script, barrier);
  ::close(barrier[0]);
  ::close(barrier[1]);
  const int code_a = exit_code(a), code_b = exit_code(b);
  const int ran = (code_a == 0) + (code_b == 0);
  EXPECT_EQ(ran, 1) << "exit codes " << code_a << " and " << code_b;
  EXPECT_TRUE(refused(transcript(code_a == 0 ? "b" : "a")));

  // Every person file listed once, each code given once, the stored code
  // the last one given; every ledger line of every run.
  std::set<std::string> listed;
  const std::string index = read_file(folder / "Database" / "map.map");
  for (size_t at = 0; at < index.size();) {
    const size_t end = index.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << index;
    EXPECT_TRUE(listed.insert(index.substr(at, end - at)).second) << "listed twice: " << index.substr(at, end - at);
    at = end + 2;
  }
  std::set<std::string> files;
  std::set<int> codes;
  for (const auto& e : fs::directory_iterator(folder / "Database")) {
    const std::string name = e.path().filename().string();
    if (name == "map.map" || name == "map2.map") continue;
    files.insert(name);
    const std::string record = read_file(e.path());
    ASSERT_EQ(record.rfind("CODE(", 0), 0u) << name;
    EXPECT_TRUE(codes.insert(std::atoi(record.c_str() + 5)).second) << "a code given twice: " << name;
  }
  EXPECT_EQ(files, listed) << "every person file is listed";
  EXPECT_EQ(static_cast<int>(files.size()), ran * persons);
  EXPECT_EQ(read_file(folder / "database.dat"), std::to_string(files.size()) + "\r\n");
  const std::string day = read_file(folder / "User" / "default" / "Financial" / "finance_4_3_2026.dat");
  int lines = 0;
  for (size_t at = 0; (at = day.find("transact(,,,,42,", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, ran * transactions) << day;
}

// The script that creates persons through New Persons ("anna" and a surname
// of its own each), after the abnormal end's box.
std::string creating_persons(int persons) {
  std::string script = "answer ok\nwait 300\n";
  for (int i = 0; i < persons; ++i) {
    const std::string surname = std::string("mpe") + static_cast<char>('a' + i);
    script += menu(1) + "click 309 181\nwait 100\ntype anna\nkey ENTER\nwait 100\n" + "click 309 219\nwait 100\ntype " +
              surname + "\nkey ENTER\nwait 100\n" + click(234, 305) + click(575, 454) + "answer no\nwait 300\n";
  }
  return script + menu(8);
}

// The names an archive holds, one a line, and one member's bytes.
std::string from_archive(const std::string& command) {
  std::string out;
  if (std::FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

// The real packer, slowed by a large file that it packs before "Database":
// the run is killed while its shut-down backup packs. A start meanwhile,
// which would add persons, is refused as a second copy is, and the archive's
// index names only person files that the archive holds.
TEST_F(OneRun, AStartWhileAKilledRunsPackerPacksIsRefusedAndTheArchiveHoldsWhatItsIndexNames) {
  fs::copy_file(fs::path(TELDRUM_BINARY_DIR) / "packer", folder / "KavroPack" / "KavroPack.exe",
                fs::copy_options::overwrite_existing);
  boot(0, "1\r\n1\r\n2020");
  std::string index;
  for (int i = 1; i <= 5; ++i) {
    const std::string file = "nikos_papas" + std::to_string(i) + "_" + std::to_string(i) + ".dat";
    write_file(folder / "Database" / file, "CODE(" + std::to_string(i) + ")\r\nNAME(Nikos)\r\nSURNAME(Papas)\r\n");
    index += file + "\r\n";
  }
  write_file(folder / "Database" / "map.map", index);
  write_file(folder / "database.dat", "5\r\n");
  {
    std::string big(std::size_t(48) << 20, '\0');
    std::mt19937_64 random(7);
    for (std::size_t i = 0; i + 8 <= big.size(); i += 8) {
      const std::uint64_t v = random();
      std::memcpy(&big[i], &v, 8);
    }
    write_file(folder / "Financial" / "big.bin", big);
  }
  const pid_t killed = start("killed", folder, {"pasxa"}, "answer ok\n");
  // Its packer is at work once the archive's part is there.
  bool packing = false;
  for (int i = 0; i < 30000 && !packing; ++i) {
    for (const auto& e : fs::directory_iterator(root / "Backup"))
      packing = packing || e.path().filename().string().rfind(".bu_td_4_3_2026.kvp.part", 0) == 0;
    if (!packing) ::usleep(1000);
  }
  ASSERT_TRUE(packing) << "the shut-down backup did not start";
  ::kill(killed, SIGKILL);
  EXPECT_EQ(exit_code(killed), -1);
  const pid_t next = start("next", folder, {}, creating_persons(3));
  EXPECT_EQ(exit_code(next), kRefusedExitCode);
  EXPECT_TRUE(refused(transcript("next"))) << joined(transcript("next"));
  ASSERT_TRUE(folder_free_within(std::chrono::seconds(120))) << "the packer did not end";
  EXPECT_EQ(read_file(folder / "Database" / "map.map"), index);

  const fs::path archive = root / "Backup" / "bu_td_4_3_2026.kvp";
  ASSERT_TRUE(fs::is_regular_file(archive));
  std::set<std::string> held;
  std::istringstream names(from_archive("unzip -Z1 '" + archive.string() + "'"));
  for (std::string l; std::getline(names, l);) held.insert(l);
  EXPECT_TRUE(held.count("Financial/big.bin"));
  const std::string packed_index = from_archive("unzip -p '" + archive.string() + "' Database/map.map");
  EXPECT_EQ(packed_index, index);
  std::istringstream lines(packed_index);
  for (std::string l; std::getline(lines, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    EXPECT_TRUE(held.count("Database/" + l)) << "listed and not in the archive: " << l;
  }
}

// Each case run as a user whom the modes refuse (the suite runs as root,
// whom no mode refuses: the runs then take the user nobody). A persons
// index without the read right is told as a file that cannot be read and
// asks no first-run question; the first run keeps a codes file it cannot
// read; a program folder without the read right cannot be held, so the
// start is refused with a box and writes nothing.
TEST_F(OneRun, UnderOddRightsAStartLosesNothing) {
  const uid_t nobody = 65534;
  const bool as_root = ::geteuid() == 0;
  const std::optional<uid_t> user = as_root ? std::optional<uid_t>(nobody) : std::nullopt;
  fs::permissions(root, fs::perms(0755));
  std::string index;
  for (int i = 1; i <= 30; ++i) index += "anna_mpe" + std::to_string(i) + "_" + std::to_string(i) + ".dat\r\n";
  const fs::path map = folder / "Database" / "map.map", codes = folder / "database.dat";
  const std::string cannot_read_index = "File Error 5 ( `" + folder.string() + "\\\\Database\\\\map.map` )";
  const std::string cannot_read_persons = "File Error 5 ( `" + folder.string() + "\\\\Database` )";
  const std::string cannot_read_codes = "File Error 5 ( `" + folder.string() + "\\\\database.dat` )";
  const std::string not_created = "Η καταχώρηση δεν δημιουργήθηκε..";
  // Where the creation below ("anna", "mpenou" typed in Greek, code 31)
  // puts its person.
  const fs::path unreadable_person =
      folder / "Database" / person_file_name("31", host::utf8_to_cp1253("αννα"), host::utf8_to_cp1253("μπενοθ"));
  const fs::path persons = folder / "Database", day = folder / "User" / "default" / "Financial" / "finance_4_3_2026.dat";
  const std::string two_transactions = "transact(,,,,12,1,4,3,2026)\r\ntransact(,,,,30,2,4,3,2026)\r\n";
  // "Νέα Επαφή", a name and a surname, "Δημιουργία"; a ledger add of 42.
  const std::string create = menu(1) + "click 309 181\nwait 100\ntype anna\nkey ENTER\nwait 100\n" +
                             "click 309 219\nwait 100\ntype mpenou\nkey ENTER\nwait 100\n" + click(234, 305);
  const std::string add = menu(4) + "click 140 358\nwait 100\ntype 42\nkey ENTER\nwait 100\n" + click(210, 460);
  struct Case {
    const char* what;
    std::function<void()> put;
    std::string script;
    int exit_code;
    std::vector<std::string> boxes;  // what each box of the run says, in order
    std::vector<fs::path> kept;      // files that keep their bytes and modes
    bool refused_start;              // the start is refused: nothing changes
  } cases[] = {
      {"a persons index without the read right", [&] { fs::permissions(map, fs::perms(0200)); },
       "answer ok\nwait 300\nclose\n", 0, {cannot_read_index}, {map, codes}, false},
      {"a codes file without the read right at a first run",
       [&] {
         fs::remove(map);
         fs::permissions(codes, fs::perms(0200));
       },
       "answer yes\nanswer ok\nwait 300\nclose\n", 0,
       {"No contacts map was found", "Δεν ήταν δυνατή η δημιουργία του database.dat"}, {codes}, false},
      {"a persons folder without the search right", [&] { fs::permissions(persons, fs::perms(0600)); },
       "answer ok\nwait 300\nclose\n", 0, {cannot_read_persons}, {}, false},
      {"a persons folder of mode 0000", [&] { fs::permissions(persons, fs::perms(0000)); },
       "answer ok\nwait 300\nclose\n", 0, {cannot_read_persons}, {}, false},
      {"a ledger day without the read right",
       [&] {
         write_file(day, two_transactions);
         ASSERT_EQ(::chown(day.c_str(), nobody, nobody), 0);
         fs::permissions(day, fs::perms(0200));
       },
       add + "answer ok\nwait 300\n" + click(400, 460) + menu(8), 0, {"Αποτυχία εγγραφής"}, {day, map, codes},
       false},
      {"a ledger day made read-only",
       [&] {
         write_file(day, two_transactions);
         ASSERT_EQ(::chown(day.c_str(), nobody, nobody), 0);
         fs::permissions(day, fs::perms(0400));
       },
       add + "answer ok\nwait 300\n" + click(400, 460) + menu(8), 0, {"Αποτυχία εγγραφής"}, {day, map, codes},
       false},
      {"a codes file without the read right", [&] { fs::permissions(codes, fs::perms(0200)); },
       create + "answer ok\nanswer ok\nwait 300\nclose\n", 0, {cannot_read_codes, not_created}, {map, codes}, false},
      {"a person file without the read right at the new person's name",
       [&] {
         write_file(unreadable_person, "CODE(31)\r\nNAME(the user's)\r\n");
         ASSERT_EQ(::chown(unreadable_person.c_str(), nobody, nobody), 0);
         fs::permissions(unreadable_person, fs::perms(0200));
       },
       create + "answer ok\nanswer ok\nwait 300\nclose\n", 0, {"Υπάρχει ήδη αρχείο επαφής", not_created},
       {unreadable_person, map, codes}, false},
      {"a codes file that is a link leading nowhere",
       [&] {
         fs::remove(codes);
         fs::create_symlink("nowhere.dat", codes);
       },
       create + "answer ok\nanswer ok\nwait 300\nclose\n", 0, {cannot_read_codes, not_created}, {map}, false},
      {"a program folder of mode 0333", [&] { fs::permissions(folder, fs::perms(0333)); },
       "answer ok\nwait 300\nclose\n", kRefusedExitCode, {"Ο φάκελος του Teldrum δεν μπορεί να διαβαστεί"}, {}, true},
      {"a program folder of mode 0311", [&] { fs::permissions(folder, fs::perms(0311)); },
       "answer ok\nwait 300\nclose\n", kRefusedExitCode, {"Ο φάκελος του Teldrum δεν μπορεί να διαβαστεί"}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(folder, fs::perms(0755));
    fs::permissions(persons, fs::perms(0755));
    fs::remove(day);
    fs::remove(unreadable_person);
    boot(0);  // backed up today: the end makes no backup
    for (int i = 1; i <= 30; ++i)
      write_file(folder / "Database" / ("anna_mpe" + std::to_string(i) + "_" + std::to_string(i) + ".dat"),
                 "CODE(" + std::to_string(i) + ")\r\nNAME(Anna)\r\n");
    fs::remove(map);
    fs::remove(codes);
    write_file(map, index);
    write_file(codes, "30\r\n");
    // The program folder and the runs' files are the user's, as they would
    // be the program's.
    if (as_root)
      for (const fs::path& top : {folder, runs}) {
        ASSERT_EQ(::chown(top.c_str(), nobody, nobody), 0);
        for (const auto& e : fs::recursive_directory_iterator(top))
          ASSERT_EQ(::lchown(e.path().c_str(), nobody, nobody), 0);
      }
    auto persons_made = [&] {
      fs::permissions(persons, fs::perms(0755));
      return std::distance(fs::directory_iterator(persons), fs::directory_iterator());
    };
    const std::ptrdiff_t files_before = persons_made();
    c.put();
    // A kept file keeps its bytes, its mode and its inode: it was not
    // written anew, not even with the same bytes.
    auto inode = [](const fs::path& p) {
      struct stat st {};
      return ::stat(p.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    std::map<fs::path, std::pair<std::string, fs::perms>> before_kept;
    std::map<fs::path, ino_t> inodes;
    for (const fs::path& p : c.kept) before_kept[p] = {read_file(p), fs::status(p).permissions()}, inodes[p] = inode(p);
    const std::map<std::string, std::string> before = snapshot();
    const bool codes_link = fs::is_symlink(codes);

    const pid_t run = start("odd", folder, {}, c.script, nullptr, user);
    EXPECT_EQ(exit_code(run), c.exit_code);
    const std::vector<std::string> t = transcript("odd");
    std::vector<std::string> boxes;
    for (const std::string& l : t)
      if (l.rfind("box ", 0) == 0) boxes.push_back(l);
    EXPECT_EQ(boxes.size(), c.boxes.size()) << joined(t);
    for (size_t i = 0; i < boxes.size() && i < c.boxes.size(); ++i)
      EXPECT_NE(boxes[i].find(c.boxes[i]), std::string::npos) << boxes[i];
    for (const auto& [p, was] : before_kept) {
      EXPECT_EQ(read_file(p), was.first) << p;
      EXPECT_EQ(fs::status(p).permissions(), was.second) << p;
      EXPECT_EQ(inode(p), inodes[p]) << p << " was written anew";
    }
    EXPECT_EQ(fs::is_symlink(codes), codes_link);
    if (c.refused_start) {
      EXPECT_EQ(t.size(), 3u) << joined(t);
      EXPECT_TRUE(snapshot() == before) << "a file changed";
    }
    // Nothing was made in the persons folder (the file the case put there
    // stays).
    EXPECT_EQ(persons_made(), files_before + (fs::exists(unreadable_person) ? 1 : 0)) << "a person was made";
    fs::permissions(folder, fs::perms(0755));
    for (const fs::path& p : {map, codes, day})
      if (fs::exists(p)) fs::permissions(p, fs::perms(0644));
  }
}

}  // namespace
