// The popup list menu on the headless backend: scripted pointer and keys in,
// the chosen row and the framebuffer out.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/popup.h"
#include "gui/start.h"
#include "gui_fixture.h"
#include "host/display.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the popup menu tests. SetUp leaves a striped screen and a known text colour, so each
// test can check that the menu gives both back unchanged.
class PopupMenu : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // Something on the screen that the menu has to give back.
    for (int y = 0; y < 480; y += 3) draw_line(0, y, 640, y, make_colour(y % 256, 255 - y % 256, 40));
    // KeysAndClicksChooseRows compares text_colour() before and after each menu, so this odd
    // colour is the one the menu must leave in place.
    set_text_colour(make_colour(1, 2, 3));
  }
  // Five rows, matching the count of 5 that the first test passes to popup_list_menu.
  const std::vector<std::string> items = {"first", "second", "third row", "fourth", "fifth"};
  // One row is as tall as the current font's "A", so row positions follow the font;
  // MoreThanAHundredItemsAreCut changes the font and gets smaller rows.
  int row_height() const { return text_height("A"); }
  // The y of the middle of row r of a box whose top is at y1.
  int row_y(int y1, int r) const { return y1 + (r - 1) * row_height() + row_height() / 2; }
};

struct KeyCase {
  const char* what;
  std::string script;  // %ROW<n>% and %ABOVE%, %BELOW% are filled in below
  // The value popup_list_menu must return. In these cases rows count from 1, 0 comes back for
  // escape and for clicks outside, -1 for enter above the box, and a pointer below the box counts
  // rows on past the last one (8).
  int expected;
};

TEST_F(PopupMenu, KeysAndClicksChooseRows) {
  // The menu's top-left corner, so y is also the box top that row_y takes. With a 16-pixel row,
  // for example, row 3's middle is 100 + 32 + 8 = 140.
  const int x = 100, y = 100;
  // x = 120 lies inside the box, so the pointer stands in the middle of row r.
  auto at_row = [&](int r) { return "move 120 " + std::to_string(row_y(y, r)) + "\n"; };
  // y = 60 is above the box top at 100, so no row is lit when the keys start.
  const std::string above = "move 120 60\n";
  const std::vector<KeyCase> cases = {
      {"up from nothing highlights the last row", above + "key UP\nkey ENTER\n", 5},
      {"down from nothing first reaches 0", above + "key DOWN\nkey ENTER\n", 0},
      {"down twice from nothing reaches row 1", above + "key DOWN\nkey DOWN\nkey ENTER\n", 1},
      {"down on the last row wraps to the first", at_row(5) + "key DOWN\nkey ENTER\n", 1},
      {"up from row 3", at_row(3) + "key UP\nkey ENTER\n", 2},
      {"enter on row 3", at_row(3) + "key ENTER\n", 3},
      {"space on row 4", at_row(4) + "key SPACE\n", 4},
      {"escape", at_row(2) + "key ESCAPE\n", 0},
      {"enter above the box", above + "key ENTER\n", -1},
      {"enter below the box counts rows on", "move 120 " + std::to_string(row_y(y, 8)) + "\nkey ENTER\n", 8},
      {"the row follows the pointer beside the box", "move 600 " + std::to_string(row_y(y, 2)) + "\nkey ENTER\n", 2},
      {"a click on row 2", "click 120 " + std::to_string(row_y(y, 2)) + "\n", 2},
      {"a click on row 4 while row 2 is lit", at_row(2) + "wait 100\nclick 120 " + std::to_string(row_y(y, 4)) + "\n",
       4},
      {"a click on row 1 while row 5 is lit", at_row(5) + "wait 100\nclick 120 " + std::to_string(row_y(y, 1)) + "\n",
       1},
      {"a click outside", "click 400 " + std::to_string(row_y(y, 2)) + "\n", 0},
      {"a click on the box's left border", "click 100 " + std::to_string(row_y(y, 2)) + "\n", 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each script ends with a 2000 ms wait, so the last key or click is never the script's final
    // step.
    host::headless::set_script(c.script + "wait 2000\n");
    // A copy of the framebuffer, compared pixel for pixel after the menu closes.
    const host::Surface before = host::framebuffer();
    const Colour colour_before = text_colour();
    EXPECT_EQ(popup_list_menu(x, y, 5, items), c.expected);
    EXPECT_TRUE(host::framebuffer().pixels == before.pixels) << "the screen under the menu came back changed";
    EXPECT_EQ(text_colour(), colour_before);
  }
}

TEST_F(PopupMenu, ShowsTheBoxPulledInsideTheWindow) {
  // A folder named after the process id holds this run's snapshot files; it is removed at the end
  // of the test.
  const fs::path shots = fs::temp_directory_path() / ("popup_test_" + std::to_string(::getpid()));
  fs::create_directories(shots);
  // The script's "snapshot menu" step writes menu.png into this folder, and load_png reads it back
  // below.
  setenv("TELDRUM_SNAPSHOTS", shots.c_str(), 1);
  const std::vector<std::string> nine = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  int widest = 0;
  for (const auto& s : nine) widest = std::max(widest, text_width(s));
  struct Placement {
    int x, y;
    int ex1, ey1, ex2, ey2;
  };
  // The box is 9 rows tall. bw is the widest text plus 4, and the border spans bw + 4 columns.
  const int h = 9 * row_height(), bw = widest + 4;
  // Worked case: opened at (630, 470), the box is pulled left and up so its right border lands on
  // 630 (640 - bw - 14 + bw + 4) and its bottom on 466 (480 - h - 14 + h). Opened at (-5, -5) it
  // is pushed to (10, 10). Opened at (50, 60) it stays where it was opened.
  const std::vector<Placement> cases = {
      {630, 470, 640 - bw - 14, 480 - h - 14, 630, 466},
      {-5, -5, 10, 10, 10 + bw + 4, 10 + h},
      {50, 60, 50, 60, 50 + bw + 4, 60 + h},
  };
  for (const Placement& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    // the pointer on row 2 of where the box will be, then a picture of the menu
    host::headless::set_script("move " + std::to_string(c.ex1 + 5) + " " + std::to_string(row_y(c.ey1, 2)) +
                               "\nwait 100\nsnapshot menu\nkey ESCAPE\n");
    // ESCAPE closes the menu, and the expected return for that is 0.
    EXPECT_EQ(popup_list_menu(c.x, c.y, 9, nine), 0);
    host::Surface shot;
    ASSERT_TRUE(host::headless::load_png((shots / "menu.png").string(), shot));
    // Border, background and highlight are gui colours 3, 1 and 5, read after start so they match
    // the skin in use.
    const Colour border = gui_colour(3), back = gui_colour(1), lit = gui_colour(5);
    // The bounds start inverted, so the first border pixel found sets all four; together they give
    // the bounding box of every border-coloured pixel.
    int x1 = 10000, y1 = 10000, x2 = -1, y2 = -1;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (shot.get(x, y) == border) {
          x1 = std::min(x1, x);
          y1 = std::min(y1, y);
          x2 = std::max(x2, x);
          y2 = std::max(y2, y);
        }
    EXPECT_EQ(x1, c.ex1);
    EXPECT_EQ(y1, c.ey1);
    EXPECT_EQ(x2, c.ex2);
    EXPECT_EQ(y2, c.ey2);
    // row 1 plain, row 2 highlighted, from its inner edge to the box's inner edge
    EXPECT_EQ(shot.get(c.ex2 - 2, c.ey1 + 2), back);
    // Row 2 spans ey1 + row_height to ey1 + 2 * row_height - 1. It must be lit from the column
    // just inside the left border to two columns in from the right border, while rows 1 and 3 keep
    // the background.
    EXPECT_EQ(shot.get(c.ex1 + 1, c.ey1 + row_height() + 1), lit);
    EXPECT_EQ(shot.get(c.ex2 - 2, c.ey1 + 2 * row_height() - 2), lit);
    EXPECT_EQ(shot.get(c.ex2 - 2, c.ey1 + 3 * row_height() - 2), back);
  }
  fs::remove_all(shots);
}

// With 150 items only the first 100 become rows. The pointer at y 10 is above the box top at 40,
// so UP lights the last row shown.
TEST_F(PopupMenu, MoreThanAHundredItemsAreCut) {
  std::vector<std::string> many(150, "x");
  set_font("arial", "", 4, 400, 0, 0);  // a hundred rows fit in the window
  // The box opens at y 40 and is at most 400 pixels tall, so it stays within the 480-pixel window
  // and is not moved.
  ASSERT_LE(100 * row_height(), 400);
  host::headless::set_script("move 20 10\nwait 50\nkey UP\nkey ENTER\nwait 1000\n");
  EXPECT_EQ(popup_list_menu(20, 40, 150, many), 100);
  // Each menu consumes its script, so the second call needs its own.
  host::headless::set_script("move 20 10\nwait 50\nkey UP\nkey ENTER\nwait 1000\n");
  // A count of 7 with only two strings gives two rows, so UP from above the box lights row 2.
  EXPECT_EQ(popup_list_menu(20, 40, 7, {"a", "b"}), 2);  // a count beyond the list
}

struct DrainCase {
  const char* what;
  std::string script;
  // The key name handed to drain_key_repeats. The third case gives it in lower case.
  std::string wait_for;
  std::string next_key;  // what poll_key answers after the wait
};

TEST_F(PopupMenu, DrainKeyRepeats) {
  const std::vector<DrainCase> cases = {
      {"caps lock off: one key taken", "pace 0\nkey LEFT\nkey LEFT\nkey A\n", "LEFT ARROW", "left arrow"},
      {"caps lock on: every repeat taken", "pace 0\ncapslock on\nkey LEFT\nkey LEFT\nkey A\nkey B\n", "LEFT ARROW", "B"},
      {"the key's own name", "pace 0\nkey LEFT\nkey LEFT\nkey LEFT\nkey C\nkey D\n", "left arrow", "d"},
  };
  for (const DrainCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every script first switches caps lock off, so a case that turns it on does not carry that
    // into the next case.
    host::headless::set_script("pace 0\ncapslock off\n" + c.script + "wait 1000\n");
    // let the script's keys arrive
    for (int i = 0; i < 10; ++i) {
      // Handles every pending event, then lets the clock move on 1 ms. Ten rounds of this give the
      // scripted keys time to arrive before draining.
      while (pump_step_nonblocking()) {
      }
      delay_ms(1);
    }
    drain_key_repeats(c.wait_for);
    EXPECT_EQ(poll_key(), c.next_key);
    // Empties the key queue so leftover keys do not reach the next case.
    while (!poll_key().empty()) {
    }
  }
}

}  // namespace
