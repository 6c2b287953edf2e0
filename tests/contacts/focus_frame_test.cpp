// The focus frame on a whole screen: New Persons on the real skin, its
// focus moved by TAB and by ENTER from one text box to the next. After
// each path the framebuffer shows one dotted yellow frame, around the
// focused object, and no yellow anywhere else (the title bar's mover, the
// group border and the buttons keep no frame that an earlier step drew).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "contacts/calendar.h"
#include "contacts/current_user.h"
#include "contacts/finance_window.h"
#include "contacts/holidays.h"
#include "contacts/ledger.h"
#include "contacts/main_menu.h"
#include "contacts/program.h"
#include "gui/event_turn.h"
#include "gui/objects.h"
#include "gui/toolkit_state.h"
#include "person_screens_fixture.h"

namespace screens_test {
namespace {

using FocusFrame = ScreensTest;

// The yellow pixels in the whole window, and those on the lines where the
// frame of an object is drawn (the rows y1 and y2 - 1 from x1 to x2, the
// columns x1 and x2 - 1 from y1 to y2).
int yellow_in(const std::vector<Colour>& px) {
  const Colour yellow = make_colour(255, 255, 50);
  int n = 0;
  for (Colour c : px) n += c == yellow;
  return n;
}
int yellow_on_edges(const std::vector<Colour>& px, const Box& b) {
  const Colour yellow = make_colour(255, 255, 50);
  int n = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const bool row = (y == b.y1 || y == b.y2 - 1) && x >= b.x1 && x <= b.x2;
      const bool column = (x == b.x1 || x == b.x2 - 1) && y >= b.y1 && y <= b.y2;
      n += (row || column) && px[y * 640 + x] == yellow;
    }
  return n;
}

TEST_F(FocusFrame, NewPersonsShowsOneFrameAroundTheFocusWhateverMovedIt) {
  run("", [] { new_person_window(); });
  const Box name = box("name"), surname = box("surname");
  auto tabs = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "key TAB\nwait 100\n";
    return s;
  };
  struct Case {
    std::string what, script;
    const char* focus;  // NAME of the focused object
  };
  const std::vector<Case> cases = {
      {"one TAB: the title bar's mover", tabs(1), "movehandle"},
      {"two TABs: the name box", tabs(2), "name"},
      {"four TABs: Δημιουργία", tabs(4), "create"},
      {"five TABs: Έξοδος", tabs(5), "exit"},
      {"six TABs: the group border", tabs(6), "aborder"},
      {"seven TABs: round to the mover, past the emptied first slot", tabs(7), "movehandle"},
      {"eight TABs: the name box again", tabs(8), "name"},
      {"ENTER from the name to the surname", type_into(name, "ab") + "wait 300\n", "surname"},
      {"TABs, then ENTER from the name to the surname", tabs(5) + type_into(name, "ab") + "wait 300\n", "surname"},
      {"ENTER in the name and in the surname: round to the name",
       type_into(name, "ab") + type_into(surname, "cd") + "wait 300\n", "name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run(c.script, [] { new_person_window(); });
    ASSERT_EQ(focused_object_name(), cp(c.focus));
    const OBJECTDATA& f = object_data(toolkit_state().focused_object);
    const Box b{f.X1, f.Y1, f.X2, f.Y2};
    const int framed = yellow_on_edges(last_frame(), b);
    EXPECT_EQ(yellow_in(last_frame()), framed) << "a dotted frame shows away from the focused object";
    // Every column and row of a framed object gets one dot of the frame.
    if (b.x2 > b.x1) {
      EXPECT_GE(framed, (b.x2 - b.x1 + b.y2 - b.y1) * 9 / 10);
    }
  }
}

// Every screen, TAB after TAB once round all its stops and on: each stop
// shows one dotted frame, around an object that the screen draws (or the
// title bar's mover) and that ENTER presses, and the round comes back to
// the first stop.
TEST_F(FocusFrame, EveryStopOfEveryScreenFramesADrawnObject) {
  setenv("TELDRUM_SNAPSHOTS", folder.c_str(), 1);
  fs::create_directories(folder / "User" / "default" / "Financial");
  fs::create_directories(folder / "Cache");
  set_default_user();
  init_finance_unit();
  load_logo_pictures();
  put_person("a_b_1.dat", {"CODE(1)", "NAME(Άννα)", "SURNAME(Ρήγα)"});
  put_person("c_d_2.dat", {"CODE(2)", "NAME(Ίων)", "SURNAME(Δράγα)"});
  put_index({"a_b_1.dat", "c_d_2.dat"});
  write_bytes(folder / "database.dat", "2\r\n");
  const Colour yellow = make_colour(255, 255, 50);
  struct Case {
    const char* what;
    std::function<void()> screen;
  };
  const std::vector<Case> cases = {
      {"the main menu", [] { main_menu(); }},
      {"New Persons", [] { new_person_window(); }},
      {"Find Persons", [] { find_persons_window(); }},
      {"Open Person", [] { open_person_window(); }},
      {"the result list", [] { search_persons(0, PERSONQUERY{}, 0); }},
      {"the ledger", [] { finance_window(); }},
      {"the calendar", [] { calendar_window(); }},
      {"the holidays", [] { holidays_window(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load_person("a_b_1.dat");
    set_today(7, 5, 2009);
    run("", c.screen);
    std::vector<Box> objects;
    int drawn = 0;  // at most this many stops
    for (int i = 1; i <= object_count(); ++i) {
      const OBJECTDATA& o = object_data(i);
      objects.push_back({o.X1, o.Y1, o.X2, o.Y2});
      drawn += o.KIND > KIND_LAYER;
    }
    const int tabs = drawn + 1;
    std::string script;
    for (int k = 1; k <= tabs; ++k) script += "key TAB\nwait 10\nsnapshot tab" + std::to_string(k) + "\n";
    set_today(7, 5, 2009);
    run(script, c.screen);
    std::vector<int> framed;  // the slot framed after each TAB
    for (int k = 1; k <= tabs; ++k) {
      SCOPED_TRACE("TAB " + std::to_string(k));
      host::Surface shot;
      ASSERT_TRUE(host::headless::load_png((folder / ("tab" + std::to_string(k) + ".png")).string(), shot));
      std::vector<std::pair<int, int>> dots;  // the yellow pixels
      for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
          if (shot.get(x, y) == yellow) dots.push_back({x, y});
      ASSERT_FALSE(dots.empty()) << "a stop that shows no frame";
      // The frame's lines, as yellow_on_edges reads them.
      auto on_edges = [&](const Box& b) {
        for (auto [x, y] : dots) {
          const bool row = (y == b.y1 || y == b.y2 - 1) && x >= b.x1 && x <= b.x2;
          const bool column = (x == b.x1 || x == b.x2 - 1) && y >= b.y1 && y <= b.y2;
          if (!row && !column) return false;
        }
        return true;
      };
      int slot = 0;
      for (size_t i = 0; i < objects.size() && slot == 0; ++i) {
        const OBJECTDATA& o = object_data(int(i) + 1);
        if (o.KIND == KIND_DATA || o.KIND == KIND_WINDOW || o.KIND == KIND_LAYER) continue;
        if (on_edges(objects[i])) slot = int(i) + 1;
      }
      ASSERT_NE(slot, 0) << "the frame is not around one drawn object";
      // ENTER and space press the object that bears the focused NAME.
      const std::string name = object_data(slot).NAME;
      EXPECT_FALSE(name.empty());
      int named = 0;
      for (int i = 1; i <= object_count(); ++i)
        if (object_data(i).NAME == name) named = i;
      EXPECT_EQ(named, slot) << "ENTER presses another object than the framed " << utf8(name);
      framed.push_back(slot);
    }
    // The round: the stops, each once, then the first again.
    size_t round = 1;
    while (round < framed.size() && framed[round] != framed[0]) ++round;
    ASSERT_LT(round, framed.size()) << "no round";
    for (size_t k = round; k < framed.size(); ++k) EXPECT_EQ(framed[k], framed[k - round]);
  }
  final_finance_unit();
  unsetenv("TELDRUM_SNAPSHOTS");
}

}  // namespace
}  // namespace screens_test
