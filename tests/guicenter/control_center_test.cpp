/*
 * Runs the control center dialog in a headless window inside a throwaway program folder, drives it
 * with input scripts, and checks object values, the current skin, saved snapshots and the
 * transcript. SetUp copies the shipped resources into a temporary folder and makes that folder the
 * current directory; TearDown moves back and deletes it. start opens the window, resets the
 * pictures, starts the toolkit and builds the dialog once, so a test can read object positions
 * before it writes its script. control_center_dialog then runs that script until the script clicks
 * "exit".
 */
#include <filesystem>
#include <string>

#include "gui/objects.h"
#include "gui/start.h"
#include "guicenter/control_center.h"
#include "platform/cp_text.h"
#include "pictures/picture_table.h"
#include "tests/platform/headless_window.h"

namespace fs = std::filesystem;

namespace {

// A program folder with the shipped resources and a second skin "skin2".
class ControlCenter : public HeadlessWindow {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    // The process id is part of the folder name, so test processes running side by side each get
    // their own folder.
    dir_ = fs::temp_directory_path() / ("guicenter_test_" + std::to_string(::getpid()));
    // Clears anything left by an earlier run with the same id, so the recursive copies below never
    // meet existing files.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(fs::path(TELDRUM_SOURCE_DIR) / "data" / "Resources", dir_ / "Resources", fs::copy_options::recursive);
    // skin2 is a copy of skin1, so a second valid skin exists to switch to.
    fs::copy(dir_ / "Resources" / "skin1", dir_ / "Resources" / "skin2", fs::copy_options::recursive);
    // From here on, every relative path resolves inside the copy.
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The base teardown runs while the temporary folder is still current and present; the folder
    // is deleted last.
    HeadlessWindow::TearDown();
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  // Opens the dialog's window and starts the toolkit; answers the dialog's
  // positions (built once, as the dialog builds itself again).
  void start(const std::string& script_after_build) {
    open(1024, 768);
    reset_pictures();
    start_control_center_toolkit();
    set_keyboard_language("english");  // the typed skin names are Latin
    int left = 0;
    build_control_center_dialog(left);
    // Every test here passes an empty script and then sets its own, because the script needs the
    // positions that only the build provides.
    host::headless::set_script(script_after_build);
  }
  // Integer middle of the object, for example x1 10 and x2 21 give x 15.
  static std::string centre(const char* name) {
    return std::to_string((object_x1(name) + object_x2(name)) / 2) + " " +
           std::to_string((object_y1(name) + object_y2(name)) / 2);
  }
  // True when any transcript line contains part anywhere.
  static bool transcript_has(const std::string& part) {
    for (const std::string& l : host::transcript_lines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  fs::path old_, dir_;
};

TEST_F(ControlCenter, ShowsTheToolkitDefaults) {
  start("");
  EXPECT_EQ(object_value("skin"), "skin1");
  EXPECT_EQ(object_value("type_cursor_speed"), "220");
  EXPECT_EQ(object_value("special_key_speed"), "11");
  EXPECT_EQ(object_value("type_speed"), "2");
  EXPECT_EQ(object_value("cpu_speed"), "10");
  EXPECT_LT(find_object("window1"), 1);  // its frame stays on the screen only
}

// The comments of the dialog, byte for byte as the user reads them.
TEST_F(ControlCenter, LabelsReadAsWritten) {
  start("");
  struct Case {
    const char* name;
    const char* text;
  };
  // The Greek labels go through _cp, so the expected text is in code page 1253 bytes like the
  // objects' values; the CPU line is plain ASCII and needs no conversion.
  const Case cases[] = {
      {"thecomment", "Περίβλημα : "_cp},
      {"speedcomment", "Ταχύτητα cursor πληκτρολόγησης : "_cp},
      {"speed4comment", "Ταχύτητα πληκτρολόγησης ειδικών κουμπιών: "_cp},
      {"speed2comment", "Ταχύτητα πληκτρολόγησης : "_cp},
      {"speed3comment", "CPU time : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An assert, so a missing object ends the test before its value is read.
    ASSERT_GE(find_object(c.name), 1);
    EXPECT_EQ(object_value(c.name), std::string(c.text));
  }
}

TEST_F(ControlCenter, VersionsComeBackOnAKey) {
  start("");
  // Each "snapshot name" step is read back below as name.png; the 300 ms gap between "versions"
  // and "still" shows that the screen holds without input.
  std::string script = "snapshot before\nclick " + centre("version") +
                       "\nwait 200\nsnapshot versions\nwait 300\nsnapshot still\nkey SPACE\nwait 200\nsnapshot after\n"
                       "click " + centre("exit") + "\n";
  // A button away from the pointer, which rests on "version".
  const int bx1 = object_x1("default"), by1 = object_y1("default");
  const int bx2 = object_x2("default"), by2 = object_y2("default");
  // The band the three version lines occupy: it starts 50 px above the middle and is three lines
  // of text_height("Z") + 1 tall. For example, with a height of 768 and a text height of 15, it
  // covers rows 334 to 381.
  const int text_top = window_height() / 2 - 50, text_bottom = text_top + 3 * (text_height("Z") + 1);
  host::headless::set_script(script);
  control_center_dialog();
  host::Surface before, versions, still, after;
  ASSERT_TRUE(host::headless::load_png("before.png", before));
  ASSERT_TRUE(host::headless::load_png("versions.png", versions));
  ASSERT_TRUE(host::headless::load_png("still.png", still));
  ASSERT_TRUE(host::headless::load_png("after.png", after));
  // The versions screen: the three lines in the middle of a cleared window,
  // no dialog; it stays until the key.
  const Colour cleared = versions.get(1, 1);
  int lit = 0, dialog = 0;
  for (int y = 0; y < versions.height; ++y)
    for (int x = 0; x < versions.width; ++x) {
      if (versions.get(x, y) == cleared) continue;
      // Non-background pixels inside the band count as version text, and those anywhere else count
      // as dialog.
      if (y >= text_top && y < text_bottom) ++lit;
      else ++dialog;
    }
  EXPECT_GT(lit, 300) << "the version lines are shown";
  EXPECT_EQ(dialog, 0) << "nothing but the version lines";
  EXPECT_EQ(still.pixels, versions.pixels) << "the versions wait for a key";
  // After the key the dialog is back as it was.
  int differ = 0, button = 0;
  for (int y = by1; y <= by2; ++y)
    for (int x = bx1; x <= bx2; ++x) {
      differ += after.get(x, y) != before.get(x, y);
      // button shows the region was not blank before, so a zero for differ cannot come from
      // comparing two empty areas.
      button += before.get(x, y) != cleared;
    }
  EXPECT_GT(button, 50);
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(object_value("skin"), "skin1");
}

TEST_F(ControlCenter, VersionLines) {
  start("");
  set_text_cursor(0, 0);
  show_versions();
  // show_versions leaves the text cursor just below the same three-line band as in the test above.
  EXPECT_EQ(text_cursor_y(), window_height() / 2 - 50 + 3 * (text_height("Z") + 1));
  EXPECT_EQ(platform_version(), "0.921");
  EXPECT_EQ(picture_library_version(), "0.751");
  EXPECT_EQ(gui_version(), "0.6999.9");
}

TEST_F(ControlCenter, TypedSkinLoadsOnOk) {
  start("");
  std::string script = "click " + centre("skin") + "\nkey END\n";
  // Five backspaces after END erase exactly the five letters of "skin1".
  for (int i = 0; i < 5; ++i) script += "key BACKSPACE\n";
  script += "type skin2\nkey ENTER\nwait 100\nclick " + centre("ok") + "\nwait 200\nclick " + centre("exit") + "\n";
  host::headless::set_script(script);
  control_center_dialog();
  EXPECT_EQ(current_skin(), "skin2");
  EXPECT_EQ(object_value("skin"), "skin2");
}

TEST_F(ControlCenter, BadSkinNamesFallBackToSkin1) {
  // Neither an unknown name nor a name with a parent step may change the skin.
  for (const char* name : {"nosuchskin", "../skin2"}) {
    SCOPED_TRACE(name);
    // Each case restarts the window and the dialog.
    start("");
    // Cleared so the box line checked below must come from this case.
    host::transcript_clear();
    std::string script = "click " + centre("skin") + "\nkey END\n";
    for (int i = 0; i < 5; ++i) script += "key BACKSPACE\n";
    script += std::string("type ") + name + "\nkey ENTER\nwait 100\nclick " + centre("ok") +
              "\nanswer ok\nwait 200\nclick " + centre("exit") + "\n";
    host::headless::set_script(script);
    control_center_dialog();
    EXPECT_EQ(current_skin(), "skin1");
    EXPECT_EQ(object_value("skin"), "skin1");
    EXPECT_TRUE(transcript_has("box caption=")) << "the toolkit says the skin is missing";
  }
}

}  // namespace
