// A program folder of its own for each test of the program folder, run
// state and backup modules: a fresh temporary folder made current, the
// headless backend with its window, a virtual date, and program ends turned
// into exceptions.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "contacts/program_folder.h"
#include "contacts/run_state.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/process.h"
#include "host/process_exit.h"
#include "host/transcript.h"
#include "platform/kavrounit.h"

namespace backup_test {

namespace fs = std::filesystem;

struct ProgramEnded {
  int code;
};

inline void write_bytes(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

inline std::string read_bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline std::string without_cr(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '\r') out += c;
  return out;
}

class ProgramFolderTest : public ::testing::Test {
 protected:
  // The program folder's name inside the temporary root.
  virtual std::string folder_name() const { return "Teldrum"; }

  void SetUp() override {
    char tmpl[] = "/tmp/teldrum_backup_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    folder = root / folder_name();
    fs::create_directories(folder);
    old_cwd = fs::current_path();
    fs::current_path(folder);

    setenv("TELDRUM_BACKEND", "headless", 1);
    unsetenv("TELDRUM_RUN_REAL");
    host::headless::reset();
    window_module_reset();
    host::transcript_clear();
    host::set_exit_hook([](int code) { throw ProgramEnded{code}; });
    host::set_run_handler(nullptr);
    program_folder_reset();
    run_state_reset();
    program_folder_init();
    set_version(" v0.40");
    set_today(7, 3, 2009);
    open_graphics_window("test", 640, 480, 0);
  }

  void TearDown() override {
    window_module_reset();
    host::set_run_handler(nullptr);
    host::set_exit_hook(nullptr);
    unsetenv("TELDRUM_RUN_REAL");
    program_folder_reset();
    run_state_reset();
    fs::current_path(old_cwd);
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  static void set_version(const std::string& v) {
    set_program_version(v);
    add_backup_folder("Financial");
    add_backup_folder("Database");
  }

  static void set_today(int day, int month, int year) {
    host::LocalTime t;
    t.day = day;
    t.month = month;
    t.year = year;
    t.hour = 12;
    host::set_virtual_start(t);
  }

  // The message boxes answer in this order.
  static void answers(const std::string& words) {
    std::string script;
    std::istringstream in(words);
    std::string w;
    while (in >> w) script += "answer " + w + "\n";
    host::headless::set_script(script);
  }

  static std::vector<std::string> lines_starting(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : host::transcript_lines())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  static std::vector<std::string> boxes() { return lines_starting("box "); }
  static std::vector<std::string> runs() { return lines_starting("run "); }

  // The folder as the program writes it (code page 1253, ending in "\").
  std::string folder_text() const { return program_folder(); }

  fs::path root, folder, old_cwd;
};

// The packer program of this build.
inline std::string packer_binary() { return std::string(TELDRUM_BINARY_DIR) + "/packer"; }

// Puts a packer into the program folder where packer_path points.
inline void install_packer(const fs::path& folder) {
  fs::create_directories(folder / "KavroPack");
  fs::copy_file(packer_binary(), folder / "KavroPack" / "KavroPack.exe", fs::copy_options::overwrite_existing);
}

}  // namespace backup_test
