// A program folder made from the shipped data (skin, Art, Sounds) with the
// toolkit started as the main block starts it, so that a screen routine of
// the program runs on the headless backend as it does in the program:
// scripted pointer and keys in, the transcript, the framebuffer and the files
// out.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "backup_fixture.h"
#include "contacts/program.h"
#include "gui/editors.h"
#include "gui/event_turn.h"
#include "gui/frame.h"
#include "gui/objects.h"
#include "gui/start.h"
#include "gui/text_memory.h"
#include "host/cp1253.h"
#include "pictures/picture_table.h"

namespace screen_test {

namespace fs = std::filesystem;
using backup_test::ProgramEnded;

class ScreenProgramTest : public backup_test::ProgramFolderTest {
 protected:
  void SetUp() override {
    backup_test::ProgramFolderTest::SetUp();
    fs::copy(fs::path(TELDRUM_SOURCE_DIR) / "data", folder, fs::copy_options::recursive);
    host::set_run_handler([this](const host::RunRequest& r) {
      runs.push_back(r);
      host::RunResult res;
      res.started = true;
      return res;
    });
    start_module_reset();
    frame_module_reset();
    editors_module_reset();
    event_turn_reset();
    keyboard_module_reset();
    reset_pictures();
    reset_objects(0);
    set_font("arial", "greek", 15, 0, 0, 0);
    set_keyboard_language("Greek");
    start_gui("default");
    load_logo_pictures();
    set_gui_parameter(1, 1);
    set_gui_parameter(4, 2);
  }

  // The script for the screen; after its last command the window is closed
  // from outside, which ends the program (ProgramEnded).
  static void script(const std::string& text) { host::headless::set_script(text); }

  // Runs the screen routine; true when it returned by itself, false when
  // the program ended inside it (the script ran out first).
  template <typename F>
  bool returns(F screen) {
    try {
      screen();
      return true;
    } catch (const ProgramEnded& e) {
      ended_code = e.code;
      return false;
    }
  }

  static std::string cp(const char* utf8) { return host::utf8_to_cp1253(utf8); }
  static std::string q(const char* utf8) { return host::transcript_quote(cp(utf8)); }
  static std::vector<std::string> lines_starting(const std::string& prefix) {
    return backup_test::ProgramFolderTest::lines_starting(prefix);
  }

  std::vector<host::RunRequest> runs;
  int ended_code = -1;
};

}  // namespace screen_test
