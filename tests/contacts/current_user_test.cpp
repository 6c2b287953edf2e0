// The current user, the personal window and the user window, driven
// directly on the headless backend with scripted clicks and keys.
#include <set>

#include <gtest/gtest.h>

#include "contacts/current_user.h"
#include "platform/cp_text.h"
#include "screen_fixture.h"

namespace screen_test {
namespace {

using backup_test::read_bytes;

// Each test starts with no current user and a fresh screen; folder_files snapshots the program
// folder so a test can show that a click wrote nothing, and tick checks a box's column before
// clicking it.
class CurrentUser : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Without this reset a user set by an earlier test would leak in, and the checks that
    // current_user() is "" would depend on test order.
    current_user_reset();
  }
  std::set<std::string> folder_files() const {
    std::set<std::string> names;
    // Full path strings from a recursive walk, so a file created or removed in any subfolder
    // changes the set.
    for (const auto& e : fs::recursive_directory_iterator(folder)) names.insert(e.path().string());
    return names;
  }
  // The check box of intensity i and mood j, where the layout puts it: the
  // column at 30 i + 71, the rows from y 70 down.
  static std::string tick(int i, int j) {
    const std::string name = "scale(" + std::to_string(i) + "," + std::to_string(j) + ")";
    // Checking the column before clicking makes a layout shift fail here instead of silently
    // ticking another box; for example, i = 2 must sit at x 131.
    EXPECT_EQ(obj(name).X1, 30 * i + 71);
    return click(name);
  }
};

TEST_F(CurrentUser, EmptyUntilTheDefaultIsSet) {
  EXPECT_EQ(current_user(), "");
  set_default_user();
  EXPECT_EQ(current_user(), "default");
}

TEST_F(CurrentUser, PersonalWindowLayout) {
  // Built, then left at once by its close button.
  bool returned = run_screen("wait 40\n", [] { personal_window(); });
  // False here, whereas leaving by the exit button in LeavingDeletesTheTableFile makes run_screen
  // return true.
  EXPECT_FALSE(returned);
  EXPECT_EQ(obj("acom(3").VALUE, "3");
  EXPECT_EQ(obj("acom(3").X1, 166);
  EXPECT_EQ(obj("acom(3").Y1, 53);
  EXPECT_EQ(obj("scale(1,1)").Y1, 70);
  for (int j = 2; j <= 8; ++j) {
    const std::string above = "scale(4," + std::to_string(j - 1) + ")";
    // Each row starts 10 pixels below the bottom of the row above, and row 1 starts at y 70, so a
    // wrong row height shows up in whichever row follows it.
    EXPECT_EQ(obj("scale(4," + std::to_string(j) + ")").Y1, obj(above).Y2 + 10) << j;
  }
  EXPECT_EQ(obj("acat(1,3").VALUE, std::string("θυμωμένος"_cp));
  EXPECT_EQ(obj("acat(1,8").VALUE, std::string("όχι ερωτικός"_cp));
  EXPECT_EQ(obj("acat(1,8").Y1, obj("scale(1,8)").Y1 + 3);
  // find_object gives an index below 1 when no object has the name, so the names really lack the
  // closing parenthesis that the lookups above omit.
  EXPECT_LT(find_object("acat(1,3)"), 1) << "the mood comments' names have no closing parenthesis";
  // today's date and time from the virtual clock (7 March 2009, 12:00)
  EXPECT_EQ(obj("day").VALUE, "7");
  EXPECT_EQ(obj("month").VALUE, "3");
  EXPECT_EQ(obj("year").VALUE, "2009");
  EXPECT_EQ(obj("hour").VALUE, "12");
  EXPECT_EQ(obj("date_com").Y1, 450);
  EXPECT_EQ(obj("day").X1, obj("date_com").X2 + 10);
  EXPECT_EQ(obj("date_com2").X1, obj("day").X2 + 10);
  EXPECT_EQ(obj("ok").X1, 440);
  EXPECT_EQ(obj("ok").EXTRA1, std::string("Εγγραφή"_cp));
  EXPECT_EQ(obj("exit").X1, obj("ok").X2 + 10);
  // every object inside the window
  for (int i = 1; i <= object_count(); ++i) {
    const OBJECTDATA& o = object_data(i);
    if (o.NAME.empty()) continue;
    EXPECT_LE(o.X2, 639) << o.NAME;
    EXPECT_LE(o.Y2, 479) << o.NAME;
  }
}

TEST_F(CurrentUser, TicksSurviveMinimiseAndRestore) {
  // The layout is known only once built: build it, then run it for real.
  run_screen("wait 40\n", [] { personal_window(); });
  const std::string script = tick(2, 3) + tick(5, 8) + "minimize\nwait 200\nrestore\nwait 300\n";
  // Read 4 pixels inside an unticked box before the run, as the reference that the ticked box's
  // pixel must differ from.
  const Colour unticked = get_pixel(obj("scale(3,3)").X1 + 4, obj("scale(3,3)").Y1 + 4);
  bool returned = run_screen(script, [] { personal_window(); });
  ASSERT_FALSE(returned);
  EXPECT_EQ(object_value("scale(2,3)"), "3");
  EXPECT_EQ(object_value("scale(5,8)"), "3");
  EXPECT_EQ(object_value("scale(3,3)"), "1");
  EXPECT_NE(get_pixel(obj("scale(2,3)").X1 + 4, obj("scale(2,3)").Y1 + 4), unticked) << "shown ticked";
  // The redraw went through the table file: it holds both ticks.
  const std::string table = read_bytes(folder / "GUI_Prototype");
  // In the table file each object is a name line, a type line, then a value line, all ended by
  // CRLF; the lambda skips the type line, so "scale(2,3)\r\nT\r\n3\r\n" gives "3".
  const auto value_after = [&](const std::string& name) {
    const size_t at = table.find(name + "\r\n");
    if (at == std::string::npos) return std::string("missing");
    const size_t type_end = table.find("\r\n", at + name.size() + 2);
    return table.substr(type_end + 2, table.find("\r\n", type_end + 2) - type_end - 2);
  };
  EXPECT_EQ(value_after("scale(2,3)"), "3");
  EXPECT_EQ(value_after("scale(5,8)"), "3");
  EXPECT_EQ(value_after("scale(1,1)"), "1");
}

TEST_F(CurrentUser, RecordButtonIsReleasedAtOnceAndChangesNothing) {
  run_screen("wait 40\n", [] { personal_window(); });
  // Removed beforehand and dropped from the after-set, so only the files that existed before are
  // compared.
  fs::remove(folder / "GUI_Prototype");
  const std::set<std::string> before = folder_files();
  const std::string script = click("ok") + "wait 100\n";
  run_screen(script, [] { personal_window(); });
  // "1" is the unpressed value, so the record button springs back within the same click.
  EXPECT_EQ(object_value("ok"), "1");
  std::set<std::string> after = folder_files();
  after.erase((folder / "GUI_Prototype").string());
  EXPECT_EQ(after, before);
  EXPECT_EQ(current_user(), "");
}

TEST_F(CurrentUser, LeavingDeletesTheTableFile) {
  run_screen("wait 40\n", [] { personal_window(); });
  const std::string script = tick(1, 1) + click("exit");
  EXPECT_TRUE(run_screen(script, [] { personal_window(); }));
  EXPECT_FALSE(fs::exists(folder / "GUI_Prototype"));
}

TEST_F(CurrentUser, UserWindowNeverWritesThePasswordToItsFile) {
  run_screen("wait 40\n", [] { user_choice_window(); });
  EXPECT_EQ(obj("user_c").X1, 186);
  EXPECT_EQ(obj("user_c").Y1, 221);
  EXPECT_EQ(obj("pass").KIND, KIND_TEXTBOX_PASSWORD);
  EXPECT_EQ(obj("ok").EXTRA1, std::string("Είσοδος"_cp));
  EXPECT_EQ(obj("ok").Y1, obj("pass").Y2 + 30);

  const std::string script = click("user") + "type maria\nkey ENTER\nwait 40\n" + click("pass") +
                             "type kryfo7\nkey ENTER\nwait 40\n" + "minimize\nwait 200\nrestore\nwait 300\n";
  ASSERT_FALSE(run_screen(script, [] { user_choice_window(); }));
  const std::string typed_user = object_value("user");
  const std::string typed_pass = object_value("pass");
  // The lengths of "kryfo7" and "maria" show that both boxes still hold what was typed after the
  // minimise and restore.
  ASSERT_EQ(typed_pass.size(), 6u) << "the typed password stays in the box after the redraw";
  ASSERT_EQ(typed_user.size(), 5u);
  const std::string table = read_bytes(folder / "GUI_Prototype");
  EXPECT_NE(table.find(typed_user), std::string::npos);
  // The password was in the box during the redraw, yet the table file that the redraw goes through
  // never holds it, while the user name does.
  EXPECT_EQ(table.find(typed_pass), std::string::npos);
  EXPECT_EQ(current_user(), "");
}

}  // namespace
}  // namespace screen_test
