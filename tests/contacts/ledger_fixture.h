// A program folder of its own for each ledger test: a fresh temporary folder
// made current with the user's "Financial" folder and "Cache", the default
// user, the headless window for message boxes, and small file helpers.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "contacts/current_user.h"
#include "contacts/fields.h"
#include "contacts/ledger.h"
#include "contacts/ledger_printout.h"
#include "contacts/program_folder.h"
#include "host/clock.h"
#include "host/cp1253.h"
#include "host/headless.h"
#include "host/process.h"
#include "host/transcript.h"
#include "tests/platform/headless_window.h"

namespace ledger_test {

namespace fs = std::filesystem;

// cp turns the UTF-8 text of the sources into code page 1253 bytes, the form written to day files
// and pages; utf8 turns such bytes back for readable failure messages.
inline std::string cp(const std::string& utf8) { return host::utf8_to_cp1253(utf8); }
inline std::string utf8(const std::string& cp1253) { return host::cp1253_to_utf8(cp1253); }

// Missing parent folders are made first, and binary mode keeps CR LF and code page bytes exactly
// as given.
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

class LedgerFixture : public HeadlessWindow {
 protected:
  void SetUp() override {
    // mkdtemp fills in the XXXXXX in place, so tmpl holds the new folder's name afterwards.
    char tmpl[] = "/tmp/teldrum_ledger_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    old_cwd = fs::current_path();
    // The temporary root becomes current before the program folder is set up below; TearDown puts
    // the old current folder back.
    fs::current_path(root);
    financial = root / "User" / "default" / "Financial";
    fs::create_directories(financial);
    fs::create_directories(root / "Cache");
    // Clearing the variable and the run handler keeps each test from inheriting a run setting from
    // the environment or an earlier test.
    unsetenv("TELDRUM_RUN_REAL");
    host::set_run_handler(nullptr);
    program_folder_reset();
    program_folder_init();
    set_default_user();
    init_field_splitter();
    init_finance_unit();
    HeadlessWindow::SetUp();
  }
  // Steps run roughly in reverse of SetUp; the current folder is restored before the tree is
  // removed, and the error_code keeps a failed removal from throwing.
  void TearDown() override {
    HeadlessWindow::TearDown();
    host::set_run_handler(nullptr);
    final_finance_unit();
    program_folder_reset();
    fs::current_path(old_cwd);
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Numbers are written without leading zeros, e.g. 5 March 2009 gives finance_5_3_2009.dat.
  fs::path day_path(int d, int m, int y) const {
    return financial / ("finance_" + std::to_string(d) + "_" + std::to_string(m) + "_" + std::to_string(y) + ".dat");
  }
  // A day file of the given lines (UTF-8 in the source), each ended CR LF.
  void write_day(int d, int m, int y, const std::vector<std::string>& lines) const {
    std::string bytes;
    for (const std::string& l : lines) bytes += cp(l) + "\r\n";
    write_bytes(day_path(d, m, y), bytes);
  }
  // rfind(prefix, 0) == 0 keeps only transcript lines that begin with prefix.
  static std::vector<std::string> lines_starting(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : host::transcript_lines())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  static std::vector<std::string> boxes() { return lines_starting("box "); }
  static std::vector<std::string> runs() { return lines_starting("run "); }
  static std::vector<std::string> sounds() { return lines_starting("sound "); }

  fs::path root, financial, old_cwd;
};

}  // namespace ledger_test
