// A program folder with the shipped skin and Art, and the toolkit started in
// it as the main block starts it, for running Teldrum's screens in the test
// process on the headless backend: input scripts in, the object table, the
// files on disk and the framebuffer out.
#pragma once
#include <filesystem>
#include <string>

#include "backup_fixture.h"
#include "contacts/program.h"
#include "contacts/screens.h"
#include "gui/event_turn.h"
#include "gui/objects.h"
#include "gui/start.h"
#include "gui/toolkit_state.h"
#include "host/display.h"
#include "pictures/picture_table.h"

namespace screen_test {

namespace fs = std::filesystem;

class ScreenTest : public backup_test::ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    setenv("TELDRUM_SNAPSHOTS", folder.c_str(), 1);  // snapshots beside the test's files
    const fs::path data = fs::path(TELDRUM_SOURCE_DIR) / "data";
    fs::copy(data / "Resources", folder / "Resources", fs::copy_options::recursive);
    fs::copy(data / "Art", folder / "Art", fs::copy_options::recursive);
    screens_reset();
    start_module_reset();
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
    set_screensaver_time(0xFFFFFFFFu);  // out of the way of scripted pauses
    // the new window's activation and show
    while (pump_step_nonblocking()) {
    }
    (void)redraw_requested();
  }

  void TearDown() override {
    screens_reset();
    reset_objects(0);
    unsetenv("TELDRUM_SNAPSHOTS");
    ProgramFolderTest::TearDown();
  }

  // Runs the screen routine on the script. When the script runs out the
  // window is closed from outside, which ends the program: true when the
  // routine returned by itself before that.
  template <typename Screen>
  bool run_screen(const std::string& script, Screen screen) {
    if (window_handle() == 0) {
      // closed from outside at the end of the last script
      window_module_reset();
      host::headless::set_script("");
      open_graphics_window("test", 640, 480, 0);
      while (pump_step_nonblocking()) {
      }
      (void)redraw_requested();
    }
    host::headless::set_script(script);
    try {
      screen();
      return true;
    } catch (const backup_test::ProgramEnded&) {
      return false;
    }
  }

  static const OBJECTDATA& obj(const std::string& name) { return object_data(find_object(name)); }
  // A click two pixels inside the object's top left corner, as the user
  // would click it, and a pause for the screen to take it.
  static std::string click(const std::string& name) {
    const OBJECTDATA& o = obj(name);
    return click_at(o.X1 + 4, o.Y1 + 4);
  }
  static std::string click_at(int x, int y) {
    return "move " + std::to_string(x) + " " + std::to_string(y) + "\nwait 40\nclick " + std::to_string(x) + " " +
           std::to_string(y) + "\nwait 40\n";
  }
  static bool transcript_has(const std::string& needle) {
    for (const auto& l : host::transcript_lines())
      if (l.find(needle) != std::string::npos) return true;
    return false;
  }
};

}  // namespace screen_test
