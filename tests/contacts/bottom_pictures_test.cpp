// The toolkit's own pictures at the window's bottom on the screens whose
// objects come near it: the modifier row of the text editors and the
// keyboard-language flag. On each screen the row is shown (SHIFT held while
// a letter is typed) and taken away again (SHIFT released), the flag is
// switched twice with F1, the edit is left with ESCAPE and F5 draws the
// screen again; a row that a latched SHIFT and a letter left on the screen
// goes with F5 too. While the row or a flag shows, every pixel that the screen
// shows differently from the same screen drawn without any flag lies where
// the frame alone shows the same as that screen: the pictures stand on the
// frame's own background, never on an object. After F5 the window equals
// its first drawing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "contacts/calendar.h"
#include "contacts/current_user.h"
#include "contacts/finance_window.h"
#include "contacts/ledger.h"
#include "contacts/screens.h"
#include "gui/toolkit_state.h"
#include "host/headless.h"
#include "person_screens_fixture.h"

namespace screens_test {
namespace {

class BottomPictures : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    setenv("TELDRUM_SNAPSHOTS", folder.c_str(), 1);
    fs::create_directories(folder / "User" / "default" / "Financial");
    fs::create_directories(folder / "Cache");
    set_default_user();
    init_finance_unit();
  }
  void TearDown() override {
    final_finance_unit();
    unsetenv("TELDRUM_SNAPSHOTS");
    ScreensTest::TearDown();
  }
  host::Surface shot(const std::string& name) const {
    host::Surface s;
    EXPECT_TRUE(host::headless::load_png((folder / (name + ".png")).string(), s)) << name;
    return s;
  }
};

struct ScreenCase {
  const char* what;
  std::function<void()> screen;
  const char* box;     // the text box edited, "" for a screen without one
  int frame_x2, frame_y2;  // the frame the screen draws first
};

// The pointer rests where the window puts it at a start, over no object;
// moving it there and back draws the activity dot as every later rest does.
const std::string kRest = "move 638 478\nwait 30\nmove 639 479\nwait 60\n";

TEST_F(BottomPictures, TheRowAndTheFlagCoverNoObjectAndF5GivesTheFirstDrawing) {
  put_person("a_b_1.dat", {"CODE(1)", "NAME(Άννα)", "SURNAME(Ρήγα)", "TELEPHONE(2310555001)"});
  std::vector<std::string> index;
  for (int i = 2; i <= 40; ++i) {
    const std::string file = "p" + std::to_string(i) + ".dat";
    const std::string n = std::to_string(i);
    put_person(file, {"CODE(" + n + ")", "NAME(Γιώργος)", "SURNAME(Οικονόμου" + n + ")"});
    index.push_back(file);
  }
  index.insert(index.begin(), "a_b_1.dat");
  put_index(index);
  write_bytes(folder / "database.dat", "40\r\n");
  set_categories({"Χόμπι", "Ομάδα"});

  const std::vector<ScreenCase> cases = {
      {"Open Person", [] { open_person_window(); }, "other", 640, 480},
      {"New Persons", [] { new_person_window(); }, "name", 639, 479},
      {"Find Persons", [] { find_persons_window(); }, "id", 639, 479},
      {"the result list", [] { search_persons(0, PERSONQUERY{}, 0); }, "", 640, 480},
      {"the ledger", [] { finance_window(); }, "tags", 639, 479},
      {"the calendar", [] { calendar_window(); }, "year", 640, 480},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.what);
    load_person("a_b_1.dat");
    // The frame alone.
    reopen();
    reset_objects(0);
    draw_screen_frame("", 0, 0, c.frame_x2, c.frame_y2);
    const std::vector<Colour> frame = host::framebuffer().pixels;
    set_today(7, 5, 2009);
    run("", c.screen);
    Box edited{0, 0, -1, -1};
    // Without a text box only the flag shows: F1 twice.
    std::string script = kRest + "snapshot first\nkey F1\nwait 60\nsnapshot flag\nkey F1\nwait 60\n";
    // The row left on the screen by a latched SHIFT and a letter, F1 twice.
    std::string left_row;
    if (*c.box) {
      edited = box(c.box);
      // SHIFT held while a letter is typed shows the row; the key after its
      // release takes it away.
      script = kRest + "snapshot first\n" + click_at(edited) +
               "wait 100\nkeydown SHIFT\nwait 100\nkey A\nwait 100\nsnapshot row\nkeyup SHIFT\nwait 60\n"
               "key F1\nwait 60\nsnapshot flag\nkey F1\nwait 60\nsnapshot taken_away\nkey ESCAPE\nwait 100\n";
      left_row = kRest + click_at(edited) + "wait 100\nkey SHIFT\nwait 60\nkey A\nwait 60\nkey F1\nwait 60\n" +
                 "key F1\nwait 60\nsnapshot left\nkey ESCAPE\nwait 100\n" + kRest +
                 "key F5\nwait 200\nsnapshot left_again\n";
    }
    set_today(7, 5, 2009);
    run(script + kRest + "key F5\nwait 200\nsnapshot again\n", c.screen);
    if (!left_row.empty()) {
      set_today(7, 5, 2009);
      run(left_row, c.screen);
    }
    // What the screen's objects draw on, their frames included.
    std::vector<Box> drawn;
    for (int i = 1; i <= object_count(); ++i) {
      const OBJECTDATA& o = object_data(i);
      if (o.KIND > KIND_LAYER && o.KIND <= KIND_LAST) drawn.push_back({o.X1, o.Y1, o.X2, o.Y2});
    }
    auto on_object = [&](int x, int y) {
      for (const Box& b : drawn)
        if (x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2) return true;
      return false;
    };
    // The edited box, and the event turn's activity dot near the corner.
    auto left_out = [&](int x, int y) {
      const bool dot = (x == 634 || x == 635) && (y == 474 || y == 475);
      return dot || (x >= edited.x1 - 3 && x <= edited.x2 + 3 && y >= edited.y1 - 3 && y <= edited.y2 + 3);
    };
    // The pixels where two pictures differ, outside the edited box.
    auto differing = [&](const host::Surface& a, const host::Surface& b) {
      std::vector<std::pair<int, int>> out;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
          if (!left_out(x, y) && a.get(x, y) != b.get(x, y)) out.push_back({x, y});
      return out;
    };
    const host::Surface first = shot("first"), again = shot("again"), flag = shot("flag");

    // The flags: where the two differ is where they stand.
    const auto flags = differing(first, flag);
    EXPECT_FALSE(flags.empty()) << "F1 changes the flag";
    Box place{640, 480, -1, -1};
    for (auto [x, y] : flags) {
      place = {std::min(place.x1, x), std::min(place.y1, y), std::max(place.x2, x), std::max(place.y2, y)};
    }
    EXPECT_TRUE(place.x2 - place.x1 >= 20 && place.x2 - place.x1 <= 30) << "one flag's width";
    int flag_on_objects = 0;
    for (int y = place.y1; y <= place.y2; ++y)
      for (int x = place.x1; x <= place.x2; ++x) flag_on_objects += on_object(x, y);
    EXPECT_EQ(flag_on_objects, 0) << "the flag stands on an object";

    if (*c.box) {
      // The row: where it shows, the first drawing shows the frame alone.
      const auto row = differing(shot("row"), first);
      EXPECT_GT(row.size(), 50u) << "the row shows";
      int row_on_objects = 0, row_on_drawing = 0;
      for (auto [x, y] : row) {
        row_on_objects += on_object(x, y);
        row_on_drawing += first.get(x, y) != frame[size_t(y) * 640 + x];
      }
      EXPECT_EQ(row_on_objects, 0) << "the row stands on an object";
      EXPECT_EQ(row_on_drawing, 0) << "the row covers what the screen drew";
      EXPECT_EQ(differing(shot("taken_away"), first).size(), 0u) << "the row taken away leaves pixels of its own";
      EXPECT_GT(differing(shot("left"), first).size(), 50u) << "the row is left on the screen";
    }
    // F5 shows the focused object's dotted frame again (an edit ended with
    // ESCAPE moved the focus on to the next box): only its yellow pixels
    // may differ from the first drawing.
    const OBJECTDATA focused = object_data(toolkit_state().focused_object);
    const bool framed = toolkit_state().framed_object == toolkit_state().focused_object && *c.box;
    auto on_frame = [&](size_t i, Colour c) {
      const int x = int(i % 640), y = int(i / 640);
      const bool edge = ((y == focused.Y1 || y == focused.Y2 - 1) && x >= focused.X1 && x <= focused.X2) ||
                        ((x == focused.X1 || x == focused.X2 - 1) && y >= focused.Y1 && y <= focused.Y2);
      return framed && edge && c == make_colour(255, 255, 50);
    };
    auto same_pictures = [&](const host::Surface& a, const host::Surface& b) {
      int differ = 0;
      for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        differ += a.pixels[i] != b.pixels[i] && !on_frame(i, b.pixels[i]);
      return differ;
    };
    EXPECT_EQ(same_pictures(first, again), 0) << "after F5, pixels that differ from the first drawing";
    if (*c.box) {
      EXPECT_EQ(same_pictures(first, shot("left_again")), 0) << "after F5 over a row left, pixels that differ";
    }
  }
}

}  // namespace
}  // namespace screens_test
