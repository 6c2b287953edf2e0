// The screen pattern: the frame drawn and deleted, "window_ready" and the
// rebuild from it, flash files that cannot be written, and password boxes
// kept out of flash files; every loaded picture drawn alone.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <vector>

#include "gui/painters.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_loading.h"
#include "pictures/transforms.h"
#include "platform/cp_text.h"
#include "platform/files.h"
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

// ---------------------------------------------------------------- pictures

// A picture's pixels, column by column, as its file gives them when it is
// loaded alone.
struct Pixels {
  int w = 0, h = 0;
  std::vector<Colour> cells;
  Colour at(int i, int j) const { return cells[size_t(i) * h + j]; }
};

Pixels selected_pixels(const std::string& name) {
  Pixels p;
  if (select_picture(name) == 0) return p;
  const PictureRegion r = current_region();
  p.w = r.x2 - r.x1 + 1;
  p.h = r.y2 - r.y1 + 1;
  for (int i = 0; i < p.w; ++i)
    for (int j = 0; j < p.h; ++j) p.cells.push_back(picture_cell(r.x1 + 1 + i, r.y1 + 1 + j));
  return p;
}

// Every picture that the start of the toolkit and of the program loads,
// drawn alone on a blank window, touches only its own rectangle and shows
// there only its own pixels: never a column or row of the picture stored
// beside it in the picture memory.
TEST_F(Screens, EveryLoadedPictureDrawsOnlyItsOwnPixels) {
  std::vector<std::string> names;
  for (int k = 1; k <= PICTURE_TABLE_SLOTS; ++k)
    if (const std::string n = picture_slot(k).name; !n.empty()) names.push_back(n);
  ASSERT_EQ(names.size(), 42u + 4u) << "the skin's pieces and the four of Art";

  // What each draw routine puts on the window, with the pictures as the
  // screens have them: the pixels of the picture's rectangle and the count
  // of pixels touched outside it.
  const Colour blank = make_colour(1, 2, 3), transparent = get_transparent_colour();
  constexpr int kX = 100, kY = 50;
  struct Drawn {
    Pixels inside;
    int outside = 0;
  };
  std::map<std::string, std::vector<Drawn>> drawn;
  for (const std::string& n : names) {
    const Pixels stored = selected_pixels(n);
    for (int routine = 0; routine < 2; ++routine) {
      fill_window(blank);
      if (routine == 0)
        draw_picture(n, kX, kY);
      else
        blit_picture(n, kX, kY);
      const host::Surface& s = host::framebuffer();
      Drawn d;
      d.inside.w = stored.w;
      d.inside.h = stored.h;
      for (int i = 0; i < stored.w; ++i)
        for (int j = 0; j < stored.h; ++j) d.inside.cells.push_back(s.get(kX + 1 + i, kY + 1 + j));
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
          const bool in = x > kX && x <= kX + stored.w && y > kY && y <= kY + stored.h;
          d.outside += !in && s.get(x, y) != blank;
        }
      drawn[n].push_back(std::move(d));
    }
  }

  // Each file loaded alone; "dezur_logo_inv" is the logo's mirror image.
  std::map<std::string, Pixels> own;
  for (const char* dir : {"Resources\\skin1\\", "Resources\\skin1\\Window\\", "Art\\"}) {
    ASSERT_TRUE(file_change_folder(folder.string() + "\\" + dir)) << dir;
    for (const std::string& n : names) {
      std::string file = n;
      for (char& c : file) c = char(std::tolower((unsigned char)c));
      if (!fs::exists(fs::current_path() / (file + ".rux"))) continue;
      reset_pictures();
      set_load_position(0, 0);
      load_rux_picture(file);
      own[n] = selected_pixels(file);
      if (n == "DEZUR_LOGO") {
        duplicate_picture(file, "dezur_logo_inv", 1000, 500);
        mirror_picture("dezur_logo_inv", "horizontaly");
        own["DEZUR_LOGO_INV"] = selected_pixels("dezur_logo_inv");
      }
    }
  }
  ASSERT_TRUE(file_change_folder(folder.string()));

  for (const std::string& n : names) {
    ASSERT_TRUE(own.count(n)) << n << ": no file";
    const Pixels& p = own[n];
    ASSERT_GT(p.w, 0) << n;
    for (size_t k = 0; k < drawn[n].size(); ++k) {
      const Drawn& d = drawn[n][k];
      const char* how = k == 0 ? " drawn" : " blitted";
      EXPECT_EQ(d.outside, 0) << n << how << ": pixels outside its rectangle";
      ASSERT_EQ(d.inside.w, p.w) << n;
      ASSERT_EQ(d.inside.h, p.h) << n;
      int wrong = 0, first_i = -1, first_j = -1;
      for (int i = 0; i < p.w; ++i)
        for (int j = 0; j < p.h; ++j) {
          const Colour want = p.at(i, j) == transparent ? blank : p.at(i, j);
          if (d.inside.at(i, j) != want && wrong++ == 0) first_i = i, first_j = j;
        }
      EXPECT_EQ(wrong, 0) << n << how << ", " << p.w << " x " << p.h << ": first wrong pixel at column "
                          << first_i << ", row " << first_j;
    }
  }
}

}  // namespace
}  // namespace screen_test
