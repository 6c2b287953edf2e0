// A process that saves, creates and deletes persons is killed (SIGKILL) at
// random moments, many times over. After every kill each person file, the
// index and "database.dat" are whole (their old or their new version, never
// empty or cut), every listed person has its file, every person file on disk
// carries a code that "database.dat" has given out already, and the next run
// goes on from what is left without a message and without giving a code
// twice, whatever the names of the persons.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "persons_fixture.h"
#include "platform/files.h"

namespace persons_test {
namespace {

using PersonsKill = PersonsTest;

// The two versions of the saved person: long enough that a save takes a
// while, different in every line.
std::string version_text(char mark) { return std::string(900, mark); }

void fill_version(char mark) {
  clear_person();
  PERSONDATA& p = current_person();
  p.CODE = "1";
  p.NAME = std::string("Saved") + mark;
  p.SURNAME = "Person";
  p.OTHER = version_text(mark);
  for (int i = 0; i < MAX_CUSTOM_FIELDS; ++i) p.CUSTOM[1][i] = version_text(mark);
  p.BIRTH[0] = mark == 'a' ? 1 : 2;
}

std::string version_bytes(char mark) {
  fill_version(mark);
  save_person("saved.dat");
  std::string bytes;
  file_read_all("Database\\saved.dat", bytes);
  return bytes;
}

// The next run, as the program does it at start, then saving, creating and
// deleting persons until it is killed.
// A byte goes to the pipe after every round, so the test knows the pace.
[[noreturn]] void run_until_killed(unsigned seed, int pipe_out) {
  // A box or a stop of the program ends this process, never the test's.
  host::set_exit_hook([](int code) { _exit(100 + code); });
  std::mt19937 random(seed);
  check_database_map();
  for (unsigned round = 0;; ++round) {
    fill_version(round % 2 ? 'b' : 'a');
    if (save_person("saved.dat") != PersonSave::written) _exit(10);
    std::int32_t code = next_person_code();
    if (code <= 0) _exit(11);
    // Two surnames: a code given twice would make two different files.
    if (!create_person(std::to_string(code), "Kid", random() % 2 ? "Run" : "Ran")) _exit(12);
    if (commit_person_code() != code) _exit(13);
    if (random() % 3 == 0) {
      std::string index;
      file_read_all("Database\\map.map", index);
      std::string first = index.substr(0, index.find('\r'));
      if (!first.empty() && !delete_person(first)) _exit(14);
    }
    if (::write(pipe_out, "r", 1) != 1) _exit(15);
  }
}

bool is_temporary(const std::string& name) { return name.find(".tmp") != std::string::npos; }

// The code of a created person's file name ("kid_run_12.dat" gives 12), -1
// for a name that no creation of the run makes.
std::int32_t created_code(const std::string& name) {
  if (name.size() < 13 || (name.rfind("kid_run_", 0) != 0 && name.rfind("kid_ran_", 0) != 0) ||
      name.substr(name.size() - 4) != ".dat")
    return -1;
  const std::string code = name.substr(8, name.size() - 12);
  if (code.find_first_not_of("0123456789") != std::string::npos) return -1;
  return std::stoi(code);
}

// The four lines the creation of that file writes.
std::string created_bytes(const std::string& name) {
  const std::string code = std::to_string(created_code(name));
  const std::string surname = name.rfind("kid_run_", 0) == 0 ? "Run" : "Ran";
  return crlf({"CODE(" + code + ")", "NAME(Kid)", "SURNAME(" + surname + ")", cp("COUNTRY(Ελλάδα)")});
}

TEST_F(PersonsKill, FilesAreAlwaysWholeAndTheNextRunGoesOn) {
  const std::string version_a = version_bytes('a');
  const std::string version_b = version_bytes('b');
  ASSERT_NE(version_a, version_b);
  write_bytes(db("map.map"), "");
  write_bytes(folder / "database.dat", "0\r\n");

  std::mt19937 random(20091107);
  const int kills = 80;
  int saved_seen[2] = {0, 0};
  std::int32_t last_code = 0;
  for (int k = 0; k < kills; ++k) {
    host::transcript_clear();
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    unsigned seed = random();
    auto started = std::chrono::steady_clock::now();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipe_ends[0]);
      run_until_killed(seed, pipe_ends[1]);
    }
    ::close(pipe_ends[1]);
    // After the first round, the kill falls anywhere in the next two or so.
    char byte;
    bool round_done = ::read(pipe_ends[0], &byte, 1) == 1;
    auto first_round = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    if (round_done) ::usleep(static_cast<useconds_t>(random() % (2 * first_round.count() + 1)));
    ::kill(child, SIGKILL);
    ::close(pipe_ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the run ended by itself (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ") after kill " << k;

    // The next start after the kill ends what it cut off: a delete leaves
    // the person whole or gone, and nothing of its own behind.
    relist_cut_creation();
    ASSERT_FALSE(fs::exists(db(".deleting"))) << "a delete's file left waiting after kill " << k;
    ASSERT_FALSE(fs::exists(db("map2.map"))) << "the scratch index left after kill " << k;

    // The saved person: one version or the other (or not yet written).
    if (fs::exists(db("saved.dat"))) {
      std::string saved = get("saved.dat");
      ASSERT_TRUE(saved == version_a || saved == version_b) << "saved.dat cut after kill " << k << ": "
                                                            << saved.size() << " bytes";
      ++saved_seen[saved == version_b];
    }
    // The codes: one whole number and its line end.
    std::string codes = read_bytes(folder / "database.dat");
    ASSERT_GE(codes.size(), 3u) << k;
    ASSERT_EQ(codes.substr(codes.size() - 2), "\r\n") << k;
    std::int32_t stored = next_person_code() - 1;
    ASSERT_GE(stored, last_code) << "the stored code went back after kill " << k;
    last_code = stored;
    // The index: whole CR LF lines, each naming a created person's file that
    // holds exactly the lines of its creation.
    std::string index = get("map.map");
    ASSERT_TRUE(index.empty() || index.substr(index.size() - 2) == "\r\n") << "index cut after kill " << k;
    std::set<std::string> listed;
    for (std::size_t at = 0; at < index.size();) {
      std::size_t end = index.find("\r\n", at);
      std::string line = index.substr(at, end - at);
      at = end + 2;
      ASSERT_GT(created_code(line), 0) << line;
      ASSERT_TRUE(listed.insert(line).second) << "listed twice: " << line;
      ASSERT_EQ(get(line), created_bytes(line)) << "listed person without its whole file after kill " << k << ": "
                                                << line;
    }
    // Every person file, listed or not (a creation stopped before the index
    // took it, or a deletion before its file was erased): whole, its code
    // given out already, and no code in two files.
    std::set<std::int32_t> codes_on_disk;
    for (auto& e : fs::directory_iterator(folder / "Database")) {
      std::string name = e.path().filename().string();
      if (name == "map.map" || name == "saved.dat" || is_temporary(name)) continue;
      const std::int32_t code = created_code(name);
      ASSERT_GT(code, 0) << name;
      ASSERT_EQ(get(name), created_bytes(name)) << "person file cut after kill " << k << ": " << name;
      ASSERT_LE(code, stored) << "the file " << name << " carries a code that the next person gets again, after kill "
                              << k;
      ASSERT_TRUE(codes_on_disk.insert(code).second) << "the code " << code << " given twice, after kill " << k;
    }
    // The next run's start finds nothing to mend.
    check_database_map();
    EXPECT_EQ(next_person_code(), stored + 1) << k;
    ASSERT_TRUE(boxes().empty()) << k;
  }
  // The kills fell at many moments: both versions were seen, persons were made.
  EXPECT_GT(saved_seen[0], 0);
  EXPECT_GT(saved_seen[1], 0);
  EXPECT_GT(last_code, kills / 2);
}

}  // namespace
}  // namespace persons_test
