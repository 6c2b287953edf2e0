// The fixture of the picture system's tests: a fresh picture system, a
// headless window, and a temporary current folder that the logs and the
// files the tests write go to.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/display.h"
#include "host/headless.h"
#include "host/process_exit.h"
#include "host/transcript.h"
#include "pictures/picture_table.h"
#include "pictures/rux_reader.h"
#include "platform/kavrounit.h"

struct ProgramStopped {
  int code;
};

inline void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

inline std::string read_bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

// The picture system as at program start.
inline void fresh_picture_system() {
  picture_system_init();
  reset_pictures();
  set_rux_current_colour(0);
  set_picture_setting(0, 0);
  for (int i = 1; i <= 8; ++i) set_picture_setting(i, 0);
}

inline RUX_INFO info(const std::string& name, int l, int t, int r, int b) {
  RUX_INFO i;
  i.name = name;
  i.left = l;
  i.top = t;
  i.right = r;
  i.bottom = b;
  return i;
}

class PictureTest : public ::testing::Test {
 protected:
  std::filesystem::path old_folder_, folder_;

  void SetUp() override {
    old_folder_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/ruxtest-XXXXXX";
    folder_ = mkdtemp(tmpl);
    std::filesystem::current_path(folder_);
    setenv("TELDRUM_BACKEND", "headless", 1);
    host::headless::reset();
    window_module_reset();
    host::transcript_clear();
    host::set_exit_hook([](int code) { throw ProgramStopped{code}; });
    open_window();
    fresh_picture_system();
  }
  void TearDown() override {
    window_module_reset();
    host::set_exit_hook(nullptr);
    std::filesystem::current_path(old_folder_);
    std::filesystem::remove_all(folder_);
  }
  virtual void open_window() { open_graphics_window("test", 640, 480, 0); }

  // Message-box answers for the boxes the next calls show.
  static void answer_boxes(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "answer ok\n";
    host::headless::set_script(s);
  }
  // Whether a transcript line holds the quoted text.
  static bool transcript_mentions(const std::string& text_cp1253) {
    const std::string q = host::transcript_quote(text_cp1253);
    for (const auto& l : host::transcript_lines())
      if (l.find(q) != std::string::npos) return true;
    return false;
  }
  static int transcript_count(const std::string& needle) {
    int n = 0;
    for (const auto& l : host::transcript_lines())
      if (l.find(needle) != std::string::npos) ++n;
    return n;
  }
};
