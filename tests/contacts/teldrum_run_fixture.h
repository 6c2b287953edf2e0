// The real teldrum binary of this build, run in a program folder of the
// test's own on the headless backend: the command-line words and a script of
// mouse, keys and box answers in; the exit status, the transcript's lines and
// the files it leaves out.
#pragma once
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace teldrum_run {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void write_file(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

class TeldrumRunTest : public ::testing::Test {
 protected:
  void TearDown() override {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }

  // A fresh folder "Teldrum" in a temporary root with the named parts of the
  // shipped data/ (all of it when none are named) and the packer of this
  // build in its "KavroPack" folder.
  void make_program_folder(std::initializer_list<const char*> data_parts = {}) {
    char tmpl[] = "/tmp/teldrum_run_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    folder = root / "Teldrum";
    fs::create_directories(folder);
    const fs::path data = fs::path(TELDRUM_SOURCE_DIR) / "data";
    if (data_parts.size() == 0) fs::copy(data, folder, fs::copy_options::recursive);
    for (const char* part : data_parts) fs::copy(data / part, folder / part, fs::copy_options::recursive);
    fs::create_directories(folder / "KavroPack");
    fs::copy_file(fs::path(TELDRUM_BINARY_DIR) / "packer", folder / "KavroPack" / "KavroPack.exe");
  }

  // Starts the program of this build ("teldrum", "guicenter") in the
  // folder with the words, on the headless backend with the virtual clock at
  // the date ("YYYY-MM-DD hh:mm:ss") and the script; killed by an alarm
  // after 120 seconds, far above what a run takes in the sanitizer build on
  // a loaded machine, so only a run that waits for good meets it. A
  // `memory_bytes` other than 0 bounds its address space, so a read without
  // end fails the run instead of filling the machine (not under
  // AddressSanitizer, which needs far more).
  pid_t start_program(const std::string& program, const std::vector<std::string>& words, const std::string& date,
                      const std::string& script, rlim_t memory_bytes = 0) const {
    write_file(folder / "script.in", script);
    fs::remove(folder / "transcript.txt");
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(120);
      ::setenv("TELDRUM_BACKEND", "headless", 1);
      ::setenv("TELDRUM_SCRIPT", "script.in", 1);
      ::setenv("TELDRUM_TRANSCRIPT", "transcript.txt", 1);
      ::setenv("TELDRUM_DATE", date.c_str(), 1);
      ::unsetenv("TELDRUM_SNAPSHOTS");
      ::unsetenv("TELDRUM_RUN_REAL");
      for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
#if !defined(__SANITIZE_ADDRESS__)
      if (memory_bytes != 0) {
        const rlimit memory{memory_bytes, memory_bytes};
        ::setrlimit(RLIMIT_AS, &memory);
      }
#endif
      std::string binary = std::string(TELDRUM_BINARY_DIR) + "/" + program;
      std::vector<char*> argv;
      argv.push_back(binary.data());
      std::vector<std::string> copies = words;
      for (std::string& w : copies) argv.push_back(w.data());
      argv.push_back(nullptr);
      ::alarm(120);
      ::execv(binary.c_str(), argv.data());
      ::_exit(121);
    }
    return pid;
  }

  // Waits for a started run. Answers its exit status (-1 when it did not
  // exit by itself) and leaves its transcript's lines in `lines`.
  int finish_program(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    lines.clear();
    std::istringstream in(read_file(folder / "transcript.txt"));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Runs teldrum in the folder with the words, at the date, on the script,
  // as start_program does, and waits for it.
  int run_teldrum(const std::vector<std::string>& words, const std::string& date, const std::string& script) {
    return finish_program(start_program("teldrum", words, date, script));
  }

  // Where the first line with the prefix stands in the transcript; -1 when
  // there is none.
  int at(const std::string& prefix) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
  }
  std::vector<std::string> starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  // The whole transcript, for failure messages.
  std::string all() const {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
  }

  fs::path root, folder;
  std::vector<std::string> lines;
  // Further variables for the runs, set after the fixture's own.
  std::vector<std::pair<std::string, std::string>> environment;
};

}  // namespace teldrum_run
