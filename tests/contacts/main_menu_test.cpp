// The main menu driven on the headless backend: its button column, each
// button's screen and the rebuild after it, "settings", the redraw request
// read only after a press; and the custom categories the main block loads.
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "contacts/calendar.h"
#include "contacts/finance_window.h"
#include "contacts/holidays.h"
#include "contacts/main_menu.h"
#include "contacts/person_screens.h"
#include "contacts/persons.h"
#include "contacts/program.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "screen_fixture.h"
#include "tests/platform/line_ends.h"

namespace screen_test {
namespace {

using backup_test::read_bytes;
using backup_test::write_bytes;

// "Έξοδος", the last of the eight buttons: 23 pixels high, 10 apart, from
// y 150, centred.
const std::string kExitClick = "move 320 390\nwait 40\nclick 320 390\nwait 40\n";
// Over no object of the menu.
const std::string kRest = "move 560 440\nwait 60\n";

class MainMenu : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // an empty persons index, so the person screens have one to read
    write_bytes(folder / "Database" / "map.map", "");
    write_bytes(folder / "database.dat", "0\r\n");
  }
  // Runs the menu on the script (which should end with a press of
  // "Έξοδος") and answers how many times the menu was built.
  int builds(const std::string& script) {
    const std::int32_t base = generation_base();
    EXPECT_TRUE(run_screen(script, [] { main_menu(); })) << "the menu ends through its exit";
    return (generation_base() - base) / OBJECT_SLOTS;
  }
  std::string shot(const std::string& name) const { return read_bytes(folder / (name + ".png")); }
  // Pixels that differ between two snapshots, leaving out the window's
  // four corners, whose rounded edge keeps what was drawn under it.
  // Pixels inside the rectangle (x1, y1)-(x2, y2) are left out too.
  int differing_pixels(const std::string& a, const std::string& b, int x1 = -1, int y1 = -1, int x2 = -2,
                       int y2 = -2) const {
    host::Surface sa(1, 1), sb(1, 1);
    if (!host::headless::load_png((folder / (a + ".png")).string(), sa) ||
        !host::headless::load_png((folder / (b + ".png")).string(), sb))
      return -1;
    if (sa.width != sb.width || sa.height != sb.height) return -1;
    int n = 0;
    for (int y = 0; y < sa.height; ++y)
      for (int x = 0; x < sa.width; ++x) {
        const bool corner = (x < 4 || x >= sa.width - 4) && (y < 4 || y >= sa.height - 4);
        const bool left_out = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        if (!corner && !left_out && sa.get(x, y) != sb.get(x, y)) ++n;
      }
    return n;
  }
};

TEST_F(MainMenu, ButtonColumnFromY150TenPixelsApartAndCentred) {
  ASSERT_TRUE(run_screen("wait 40\n" + kExitClick, [] { main_menu(); }));
  const char* names[] = {"newclient", "searchclient", "calender", "financial",
                         "holiday",   "settings",     "about",    "exit"};
  const char* captions[] = {"Νέα Επαφή"_cp,           "Αναζήτηση Επαφής"_cp,    "Άνοιγμα Ημερολογίου"_cp,
                            "Διαχείρηση Οικονομικών"_cp, "Προβολή Εορταζόντων"_cp, "Ρυθμίσεις Εφαρμογής"_cp,
                            "Πληροφορίες"_cp,         "Έξοδος"_cp};
  std::int32_t y = 150;
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(names[k]);
    const OBJECTDATA& o = obj(names[k]);
    EXPECT_EQ(o.KIND, KIND_BUTTONC);
    EXPECT_EQ(o.EXTRA1, captions[k]);
    EXPECT_EQ(o.OWNINGWINDOW, "no");
    EXPECT_EQ(o.Y1, y);
    EXPECT_LE(std::abs(o.X1 + o.X2 - 639), 1) << "centred: " << o.X1 << ".." << o.X2;
    y = o.Y2 + 10;
  }
  EXPECT_LT(find_object("main_window"), 1) << "the window object leaves the table";
  EXPECT_GT(find_object("wnd_exit"), 0);
  EXPECT_GT(find_object("wnd_minimize"), 0);
  EXPECT_EQ(main_menu_title(), "Teldrum , version  v0.40");
}

TEST_F(MainMenu, EachButtonOpensItsScreenAndTheMenuIsBuiltAgainAfterIt) {
  ASSERT_TRUE(run_screen("wait 40\n" + kExitClick, [] { main_menu(); }));
  const OBJECTDATA close = obj("wnd_exit");
  const std::string close_click = click_at(close.X1 + (close.X2 - close.X1) / 2, close.Y1 + (close.Y2 - close.Y1) / 2);
  struct Entry {
    const char* name;
    void (*screen)();
  } entries[] = {
      {"newclient", [] { (void)new_person_window(); }}, {"searchclient", find_persons_window},
      {"calender", calendar_window},                     {"financial", finance_window},
      {"holiday", holidays_window},                      {"about", about_window},
  };
  std::map<std::string, std::string> press;
  for (const Entry& e : entries) press[e.name] = click(e.name);
  // Each screen on its own, as its routine shows it; the about window asks
  // whether to visit the download page.
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    ASSERT_TRUE(run_screen("answer no\n" + kRest + "snapshot alone_" + e.name + "\n" + close_click, e.screen));
  }
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.name);
    const std::string script = "answer no\n" + kRest + "snapshot before\n" + press[e.name] + "wait 300\n" + kRest +
                               "snapshot inside\n" + close_click + "wait 300\n" + kRest + "snapshot after\n" +
                               kExitClick;
    ASSERT_TRUE(run_screen(script, [] { main_menu(); }));
    EXPECT_GT(differing_pixels("inside", "before"), 10000) << "another screen was shown";
    // It is the button's own screen: the very picture of that screen alone,
    // and far from every other one.
    for (const Entry& other : entries) {
      const int differing = differing_pixels("inside", std::string("alone_") + other.name);
      if (&other == &e)
        EXPECT_EQ(differing, 0) << "its own screen";
      else
        EXPECT_GT(differing, 5000) << "not the screen of " << other.name;
    }
    EXPECT_EQ(differing_pixels("after", "before"), 0) << "the menu was built again as it was";
    EXPECT_EQ(object_value(e.name), "1") << "released before its screen opened";
  }
}

TEST_F(MainMenu, SettingsDoesNothing) {
  // the layout is known once the menu is built
  ASSERT_TRUE(run_screen("wait 40\n" + kExitClick, [] { main_menu(); }));
  const std::string script = "wait 40\n" + kRest + "snapshot before\n" + click("settings") + "wait 200\n" + kRest +
                             "snapshot after\n" + kExitClick;
  host::transcript_clear();
  EXPECT_EQ(builds(script), 1);
  // Only the pressed button itself may look pressed or focused now.
  const OBJECTDATA& b = obj("settings");
  EXPECT_EQ(differing_pixels("after", "before", b.X1 - 4, b.Y1 - 4, b.X2 + 4, b.Y2 + 4), 0);
  EXPECT_TRUE(host::transcript_lines().size() <= 2) << "no box, no program";
}

TEST_F(MainMenu, RedrawRequestIsReadOnlyAfterAPress) {
  ASSERT_TRUE(run_screen("wait 40\n" + kExitClick, [] { main_menu(); }));
  const std::string restore = "minimize\nwait 100\nrestore\nwait 200\n";
  // right after the build the request stays pending (exit reads no request)
  EXPECT_EQ(builds("wait 40\n" + restore + kExitClick), 1);
  // after a press, the next request rebuilds the menu at once
  EXPECT_EQ(builds("wait 40\n" + click("settings") + restore + kExitClick), 2);
  // a request pending before the press is acted on at the press
  EXPECT_EQ(builds("wait 40\n" + restore + click("settings") + "wait 100\n" + kExitClick), 2);
}

// A click reaches the window while another window has the focus; the screen
// it opens stays when the focus comes back: the copy of the main menu saved
// as the focus went is not put back over it.
TEST_F(MainMenu, TheFocusComingBackKeepsTheScreenOpenedWithoutIt) {
  ASSERT_TRUE(run_screen("wait 40\n" + kExitClick, [] { main_menu(); }));
  const std::string script = "wait 40\n" + kRest + "snapshot menu\ndeactivate\nwait 100\n" + click("newclient") +
                             "wait 300\n" + kRest + "snapshot opened\nactivate\nwait 300\nsnapshot back\n";
  run_screen(script, [] { main_menu(); });
  ASSERT_GT(differing_pixels("opened", "menu"), 10000) << "New Persons opened without the focus";
  EXPECT_EQ(differing_pixels("back", "opened"), 0);
}

TEST_F(MainMenu, CloseControlEndsTheMenuAsExitDoes) {
  ASSERT_TRUE(run_screen("wait 40\n" + kExitClick, [] { main_menu(); }));
  const OBJECTDATA close = obj("wnd_exit");
  EXPECT_TRUE(run_screen("wait 40\n" + click_at(close.X1 + 3, close.Y1 + 3), [] { main_menu(); }));
}

// ---------------------------------------------------------------- custom categories

class CustomCategories : public backup_test::ProgramFolderTest {};

TEST_F(CustomCategories, FromTheFile) {
  struct Case {
    const char* title;
    std::string file;
    int count;
    std::vector<std::pair<int, std::string>> names;
  };
  std::string twenty_five;
  for (int i = 1; i <= 25; ++i) twenty_five += "custom_db_category(c" + std::to_string(i) + ")\r\n";
  std::vector<Case> cases = {
      {"other keys skipped, a name ends at its first comma",
       std::string("custom_db_category(Φίλοι)\r\nxyz(1)\r\ncustom_db_category(Δουλειά,σημείωση)\r\n"_cp), 2,
       {{1, "Φίλοι"_cp}, {2, "Δουλειά"_cp}}},
      {"25 lines give 20, the 20th holding the 25th", twenty_five, 20, {{1, "c1"}, {19, "c19"}, {20, "c25"}}},
      {"key in any case, empty lines and LF ends", "\nCUSTOM_DB_CATEGORY(a)\n\ncustom_db_category(b)", 2,
       {{1, "a"}, {2, "b"}}},
  };
  for (const line_ends::Style& style : line_ends::styles())
    cases.push_back({style.name,
                     line_ends::joined({"custom_db_category(a)", "xyz(1)", "", "custom_db_category(b)"}, style), 2,
                     {{1, "a"}, {2, "b"}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    write_bytes(folder / "custom_db.dat", c.file);
    load_custom_categories();
    EXPECT_EQ(custom_field_count(), c.count);
    for (const auto& [i, name] : c.names) EXPECT_EQ(custom_category(i), name) << i;
  }
}

// A line past the file module's line bound, or a file past a megabyte,
// ends the reading there, as the end of the file.
TEST_F(CustomCategories, AFileIsReadUpToItsBounds) {
  const std::string first = "custom_db_category(a)\r\n", last = "custom_db_category(b)\r\n";
  const std::string file = (folder / "custom_db.dat").string();
  const std::int64_t past = line_ends::lines_past(std::int64_t(1) << 20, first.size(), last.size(), 1023);
  struct Case {
    const char* what;
    std::function<bool()> write;
    int count;
  };
  const std::vector<Case> cases = {
      {"zero bytes without end", [&] { return line_ends::write_endless(file, first); }, 1},
      {"a line past the line bound",
       [&] { return line_ends::write_with_zero_lines(file, first, std::int64_t(TEXT_LINE_BYTES) + 1, 1, last); }, 1},
      {"the last line past the file bound",
       [&] { return line_ends::write_with_zero_lines(file, first, 1023, past, last); }, 1},
      {"the last line within the file bound",
       [&] { return line_ends::write_with_zero_lines(file, first, 1023, past - 1, last); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.write());
    load_custom_categories();
    EXPECT_EQ(custom_field_count(), c.count);
    EXPECT_EQ(custom_category(1), "a");
  }
}

TEST_F(CustomCategories, MissingFileLeavesNone) {
  write_bytes(folder / "custom_db.dat", "custom_db_category(a)\r\n");
  load_custom_categories();
  ASSERT_EQ(custom_field_count(), 1);
  fs::remove(folder / "custom_db.dat");
  load_custom_categories();
  EXPECT_EQ(custom_field_count(), 0);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(CustomCategories, TheShippedExampleHasAtMostSixCategories) {
  fs::copy_file(fs::path(TELDRUM_SOURCE_DIR) / "data" / "custom_db.dat", folder / "custom_db.dat");
  load_custom_categories();
  EXPECT_GE(custom_field_count(), 1);
  EXPECT_LE(custom_field_count(), 6);
  for (int i = 1; i <= custom_field_count(); ++i) EXPECT_FALSE(custom_category(i).empty());
}

}  // namespace
}  // namespace screen_test
