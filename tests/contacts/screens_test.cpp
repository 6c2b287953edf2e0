// The screen pattern: the frame drawn and deleted, "window_ready" and the
// rebuild from it, flash files that cannot be written, and password boxes
// kept out of flash files.
#include <gtest/gtest.h>

#include "gui/painters.h"
#include "platform/cp_text.h"
#include "refusing_files.h"
#include "screen_fixture.h"

namespace screen_test {
namespace {

using backup_test::read_bytes;

class Screens : public ScreenTest {};

TEST_F(Screens, FrameLeavesItsControlsButNotTheWindowObject) {
  draw_screen_frame("Teldrum , Δοκιμή.."_cp, 0, 0, 639, 479);
  EXPECT_LT(find_object("main_window"), 1);
  EXPECT_GT(find_object("wnd_exit"), 0);
  // the frame stays on the window: its title bar is not the screen's colour
  EXPECT_NE(get_pixel(320, 5), get_pixel(320, 300));
}

TEST_F(Screens, ReadyFrameComesBackWithoutTheContent) {
  draw_ready_frame("Teldrum , Δοκιμή.."_cp, 0, 0, 639, 479);
  ASSERT_TRUE(fs::exists(folder / "window_ready"));
  const int frame_count = object_count();
  create_object("content", "buttonc", "x", "no", "", "", 100, 100, 0, 0);
  EXPECT_TRUE(back_to_ready_frame());
  EXPECT_LT(find_object("content"), 1);
  EXPECT_GT(find_object("wnd_exit"), 0);
  EXPECT_EQ(object_count(), frame_count);
  leave_ready_frame();
  EXPECT_FALSE(fs::exists(folder / "window_ready"));
}

TEST_F(Screens, DamagedReadyFileRebuildsTheFrameFromScratch) {
  draw_ready_frame("Teldrum , Δοκιμή.."_cp, 0, 0, 639, 479);
  backup_test::write_bytes(folder / "window_ready", "7\r\n8\r\n");
  create_object("content", "buttonc", "x", "no", "", "", 100, 100, 0, 0);
  EXPECT_FALSE(back_to_ready_frame());
  EXPECT_LT(find_object("content"), 1);
  EXPECT_GT(find_object("wnd_exit"), 0);
}

TEST_F(Screens, UnwritableFlashFileIsReportedOnceAndNeverStopsTheProgram) {
  // A folder where the file would be: it can be neither emptied nor written.
  fs::create_directory(folder / "window_ready");
  host::headless::set_script("answer ok\n");
  draw_ready_frame("Teldrum , Δοκιμή.."_cp, 0, 0, 639, 479);
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_FALSE(redraw_requested()) << "the box's own redraw request is dropped";
  for (int i = 0; i < 3; ++i) {
    create_object("content", "buttonc", "x", "no", "", "", 100, 100, 0, 0);
    EXPECT_FALSE(back_to_ready_frame());
    EXPECT_LT(find_object("content"), 1);
    EXPECT_GT(find_object("wnd_exit"), 0);
    draw_ready_frame("Teldrum , Δοκιμή.."_cp, 0, 0, 639, 479);
  }
  EXPECT_EQ(boxes().size(), 1u) << "no box again on each rebuild";
  leave_ready_frame();
  EXPECT_TRUE(fs::is_directory(folder / "window_ready"));
}

TEST_F(Screens, FailedSaveNeverReadsAnOlderFileBack) {
  // An old table of another screen is left on disk, and cannot be written
  // again (refused for every user, root included).
  reset_objects(0);
  create_object("old", "buttonc", "x", "no", "", "", 10, 10, 0, 0);
  ASSERT_TRUE(save_flash_file("query_interaction"));
  refusing_files::refuse_writing("query_interaction");
  host::headless::set_script("answer ok\n");
  reset_objects(0);
  create_object("new", "buttonc", "x", "no", "", "", 10, 10, 0, 0);
  const bool saved = save_flash_file("query_interaction");
  refusing_files::refuse_nothing();
  EXPECT_FALSE(saved);
  EXPECT_NE(read_bytes(folder / "query_interaction").find("old"), std::string::npos) << "the old table is there";
  EXPECT_FALSE(read_flash_file("query_interaction"));
  EXPECT_GT(find_object("new"), 0);
  EXPECT_LT(find_object("old"), 1);

  // Once deleted, the file is written and read again, with no box.
  delete_flash_file("query_interaction");
  EXPECT_TRUE(save_flash_file("query_interaction"));
  EXPECT_NE(read_bytes(folder / "query_interaction").find("new"), std::string::npos);
  reset_objects(0);
  EXPECT_TRUE(read_flash_file("query_interaction"));
  EXPECT_GT(find_object("new"), 0);
  EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(Screens, PasswordTextNeverReachesTheFileAndComesBackAfterReading) {
  reset_objects(0);
  create_object("user", "textbox", "maria", "", "", "", 100, 100, 250, 0);
  create_object("pass", "TEXTBOX-PASSWORD", "kr1fo$", "", "", "", 100, 130, 250, 0);
  ASSERT_TRUE(save_flash_file("GUI_Prototype"));
  EXPECT_EQ(object_value("pass"), "kr1fo$") << "the box keeps its text on the screen";
  const std::string bytes = read_bytes(folder / "GUI_Prototype");
  EXPECT_EQ(bytes.find("kr1fo$"), std::string::npos);
  EXPECT_NE(bytes.find("maria"), std::string::npos);

  reset_objects(0);
  ASSERT_TRUE(read_flash_file("GUI_Prototype"));
  EXPECT_EQ(object_value("user"), "maria");
  EXPECT_EQ(object_value("pass"), "kr1fo$");

  delete_flash_file("GUI_Prototype");
  EXPECT_FALSE(fs::exists(folder / "GUI_Prototype"));
  EXPECT_FALSE(read_flash_file("GUI_Prototype"));
}

TEST_F(Screens, PlacementHelpersReadTheObjectCreatedLast) {
  reset_objects(0);
  create_object("a", "buttonc", "Έξοδος"_cp, "no", "", "", 40, 150, 0, 0);
  EXPECT_EQ(last_x1(), 40);
  EXPECT_EQ(last_y1(), 150);
  EXPECT_EQ(last_x2(), object_x2("a"));
  EXPECT_EQ(last_y2(), object_y2("a"));
  EXPECT_GT(last_y2(), 150);
}

}  // namespace
}  // namespace screen_test
