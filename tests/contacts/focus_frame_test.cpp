// The focus frame on a whole screen: New Persons on the real skin, its
// focus moved by TAB and by ENTER from one text box to the next. After
// each path the framebuffer shows one dotted yellow frame, around the
// focused object, and no yellow anywhere else (the title bar's mover, the
// group border and the buttons keep no frame that an earlier step drew).
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    const char* focus;  // NAME of the focused object; "" for the screen's emptied first slot
  };
  const std::vector<Case> cases = {
      {"one TAB: the title bar's mover", tabs(1), "movehandle"},
      {"two TABs: the name box", tabs(2), "name"},
      {"four TABs: Δημιουργία", tabs(4), "create"},
      {"five TABs: Έξοδος", tabs(5), "exit"},
      {"six TABs: the group border", tabs(6), "aborder"},
      {"seven TABs: round to the emptied first slot", tabs(7), ""},
      {"eight TABs: the mover again", tabs(8), "movehandle"},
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

}  // namespace
}  // namespace screens_test
