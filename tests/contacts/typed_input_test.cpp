// What was typed stays when a screen is drawn again: on each screen with
// text boxes a text is typed and the edit ended with ENTER, then the screen
// is drawn again in each way a user meets (the box of F2 closed, F5, the
// window minimized and restored). After each the box shows the typed text
// pixel for pixel as it showed before, it holds the text, and the focus
// stands where it stood with its frame. Also: F5 shows the focus frame of
// an object reached by TAB, and on the calendar ENTER after a typed month
// moves on to the year. A click that comes while a form is built again
// reaches the new form.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "contacts/calendar.h"
#include "contacts/current_user.h"
#include "contacts/finance_window.h"
#include "contacts/ledger.h"
#include "contacts/screens.h"
#include "gui/toolkit_state.h"
#include "host/cp1253.h"
#include "person_screens_fixture.h"

namespace screens_test {
namespace {

class TypedInput : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    fs::create_directories(folder / "User" / "default" / "Financial");
    fs::create_directories(folder / "Cache");
    set_default_user();
    init_finance_unit();
    set_today(7, 5, 2009);
  }
  void TearDown() override {
    final_finance_unit();
    ScreensTest::TearDown();
  }
  // The pixels inside a box's border, from the last run's frame.
  std::vector<Colour> inside(const Box& b) const {
    std::vector<Colour> out;
    for (int y = b.y1 + 2; y <= b.y2 - 2; ++y)
      for (int x = b.x1 + 2; x <= b.x2 - 2; ++x) out.push_back(last_frame()[size_t(y) * 640 + x]);
    return out;
  }
  struct Focus {
    std::string name;
    bool framed;
    bool operator==(const Focus& o) const { return name == o.name && framed == o.framed; }
  };
  static Focus focus_now() {
    const ToolkitState& st = toolkit_state();
    return {object_data(st.focused_object).NAME, st.framed_object != 0 && st.framed_object == st.focused_object};
  }
};

struct Screen {
  const char* what;
  std::function<void()> run;
  const char* box;
  const char* keys;      // typed into the box
  const char* expected;  // the box's text after them
};

TEST_F(TypedInput, ATypedTextAndTheFocusStayWhenTheScreenIsDrawnAgain) {
  put_person("a_b_1.dat", {"CODE(1)", "NAME(Άννα)", "SURNAME(Ρήγα)"});
  put_index({"a_b_1.dat"});
  write_bytes(folder / "database.dat", "1\r\n");
  const std::vector<Screen> screens = {
      {"New Persons", [] { new_person_window(); }, "name", "abc", "αβψ"},
      {"Find Persons", [] { find_persons_window(); }, "id", "12", "12"},
      {"the ledger", [] { finance_window(); }, "amount", "42", "42"},
      {"Open Person", [] { load_person("a_b_1.dat"), open_person_window(); }, "other", "abc", "αβψ"},
      {"the calendar's month", [] { calendar_window(); }, "month", "12", "12"},
      {"the calendar's year", [] { calendar_window(); }, "year", "2027", "2027"},
  };
  const struct {
    const char* what;
    const char* script;
  } ways[] = {
      {"F2's box", "key F2\nwait 100\nanswer ok\nwait 300\nkey F2\nwait 100\nanswer ok\nwait 300\n"},
      {"F5", "key F5\nwait 300\n"},
      {"minimize and restore", "minimize\nwait 200\nrestore\nwait 300\n"},
  };
  const std::string rest = "move 639 479\nwait 60\n";
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.what);
    // Where the box is, then how the box and the focus look once typed into.
    run("", s.run);
    const Box b = box(s.box);
    const std::string typing = click_at(b) + "wait 100\nkey END\nkey BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\n"
                               "key BACKSPACE\ntype " + std::string(s.keys) + "\nkey ENTER\nwait 200\n" + rest;
    run(typing, s.run);
    ASSERT_EQ(object_value(s.box), host::utf8_to_cp1253(s.expected));
    const std::vector<Colour> typed = inside(b);
    const Focus focus = focus_now();
    for (const auto& w : ways) {
      SCOPED_TRACE(w.what);
      run(typing + w.script + rest, s.run);
      EXPECT_EQ(object_value(s.box), host::utf8_to_cp1253(s.expected)) << "the typed text is gone";
      EXPECT_TRUE(inside(b) == typed) << "the box does not show the typed text";
      const Focus after = focus_now();
      EXPECT_TRUE(after == focus) << "the focus was on " << focus.name << (focus.framed ? " (framed)" : "")
                                  << ", is on " << after.name << (after.framed ? " (framed)" : "");
    }
  }
}

// A transaction typed, the window minimized and restored, then added: the
// day file holds what was typed.
TEST_F(TypedInput, ATransactionTypedBeforeARestoreIsStoredAsTyped) {
  run("", [] { finance_window(); });
  const Box amount = box("amount"), label = box("label"), add = box("add");
  set_today(7, 5, 2009);  // a new window starts the clock again
  run(type_into(amount, "42") + type_into(label, "cafe") + "minimize\nwait 200\nrestore\nwait 300\n" +
          "move " + std::to_string(add.x1 + 4) + " " + std::to_string(add.y1 + 4) + "\nwait 60\n" + click_at(add) +
          "wait 500\n",
      [] { finance_window(); });
  EXPECT_EQ(read_bytes(folder / "User" / "default" / "Financial" / "finance_7_5_2009.dat"),
            host::utf8_to_cp1253("transact(ψαφε,,,,42,1,7,5,2009)\r\n"));
}

// A screen restored with nothing pressed is drawn again then, not at the
// next click: its loop takes the redraw request while nothing happens.
TEST_F(TypedInput, AScreenRestoredIsDrawnAgainWithoutAClick) {
  struct Screen {
    const char* what;
    std::function<void()> run;
  } screens[] = {
      {"Find Persons", [] { find_persons_window(); }},
      {"New Persons", [] { new_person_window(); }},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(s.what);
    bool still_requested = true;
    run("move 639 479\nwait 60\nminimize\nwait 200\nrestore\nwait 500\n", [&] {
      try {
        s.run();
      } catch (const ProgramEnded&) {
        still_requested = redraw_requested();
        throw;
      }
    });
    EXPECT_FALSE(still_requested) << "the screen was not drawn again";
  }
}

// TAB twice on New Persons, then F5: the focused object still shows its
// frame, and ENTER edits it.
TEST_F(TypedInput, F5LeavesTheFocusFrameShown) {
  run("", [] { new_person_window(); });
  run("move 639 479\nwait 60\nkey TAB\nwait 60\nkey TAB\nwait 60\n", [] { new_person_window(); });
  const Focus tabbed = focus_now();
  const std::vector<Colour> framed = last_frame();
  ASSERT_TRUE(tabbed.framed);
  run("move 639 479\nwait 60\nkey TAB\nwait 60\nkey TAB\nwait 60\nkey F5\nwait 300\n", [] { new_person_window(); });
  EXPECT_TRUE(focus_now() == tabbed);
  EXPECT_TRUE(last_frame() == framed) << "F5 changed the screen";
}

// On the calendar a month typed and ended with ENTER moves the focus on to
// the year, as on the other forms: the next ENTER edits the year.
TEST_F(TypedInput, OnTheCalendarEnterAfterATypedMonthMovesOnToTheYear) {
  run("", [] { calendar_window(); });
  const Box month = box("month");
  const std::string clear = "key END\nkey BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\nkey BACKSPACE\n";
  run(click_at(month) + "wait 100\n" + clear + "type 12\nkey ENTER\nwait 300\nkey ENTER\nwait 100\n" + clear +
          "type 2027\nkey ENTER\nwait 300\n",
      [] { calendar_window(); });
  EXPECT_EQ(object_value("month"), "12");
  EXPECT_EQ(object_value("year"), "2027");
}

// A click on the amount box right after "Προσθήκη", while the add plays
// its sound and the form is built again, reaches the new form: the amount
// typed then is the next transaction.
TEST_F(TypedInput, AClickWhileTheFormIsBuiltAgainReachesTheNewForm) {
  run("", [] { finance_window(); });
  const Box amount = box("amount"), add = box("add");
  const std::string on_add = "move " + std::to_string(add.x1 + 4) + " " + std::to_string(add.y1 + 4) + "\nwait 60\n";
  for (int gap : {0, 100, 300}) {
    SCOPED_TRACE("the click " + std::to_string(gap) + " ms after the add");
    set_today(7, 5, 2009);
    fs::remove(folder / "User" / "default" / "Financial" / "finance_7_5_2009.dat");
    run(type_into(amount, "42") + on_add + click_at(add) + "wait " + std::to_string(gap) + "\n" + click_at(amount) +
            "wait 100\ntype 25\nkey ENTER\nwait 100\n" + on_add + click_at(add) + "wait 500\n",
        [] { finance_window(); });
    EXPECT_EQ(read_bytes(folder / "User" / "default" / "Financial" / "finance_7_5_2009.dat"),
              "transact(,,,,42,1,7,5,2009)\r\ntransact(,,,,25,1,7,5,2009)\r\n");
  }
}

}  // namespace
}  // namespace screens_test
