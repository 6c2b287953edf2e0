// The event turn end to end on the headless backend: scripted pointer and
// keys in; VALUEs, focus, the transcript and the framebuffer out.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui/event_turn.h"
#include "gui/frame.h"
#include "gui/painters.h"
#include "host/headless.h"
#include "turn_fixture.h"

namespace {

using Strings = std::vector<std::string>;

constexpr Colour kBtns1 = 0x0000A0, kBtns2 = 0x0000B0, kBtns3 = 0x0000C0;
constexpr Colour kFlagUk = 0x112233, kFlagGr = 0x332211;

// ---------------------------------------------------------------- keys

class EventTurnKeys : public TurnFixture {
 protected:
  void SetUp() override {
    TurnFixture::SetUp();
    create_object("b1", "BUTTON", "1", "", "", "", 20, 20, 0, 0);  // focused: the first object
    create_object("b2", "BUTTON", "1", "", "", "", 60, 20, 0, 0);
    create_object("note", "LABEL", "Note", "", "", "", 20, 60, 0, 0);
    draw_all_objects();
  }

 public:
  Colour flag() const { return pixel(window_width() - 39, window_height() - 19); }
};

struct KeyCase {
  const char* what;
  std::string language;  // keyboard language before the key
  std::string script;
  std::function<void(EventTurnKeys&)> before;  // extra setup, may be empty
  std::function<void(EventTurnKeys&)> check;
};

TEST_F(EventTurnKeys, KeysWithThePointerStillActAloneAndAlikeUnderCapsLock) {
  const std::vector<KeyCase> cases = {
      {"F1 english to greek", "english", "key F1", nullptr,
       [](EventTurnKeys& f) {
         EXPECT_TRUE(same_text(keyboard_language(), "greek"));
         EXPECT_EQ(f.flag(), kFlagGr);
       }},
      {"F1 greek to english", "greek", "key F1", nullptr,
       [](EventTurnKeys& f) {
         EXPECT_TRUE(same_text(keyboard_language(), "english"));
         EXPECT_EQ(f.flag(), kFlagUk);
       }},
      {"F1 from no language", "", "key F1", nullptr,
       [](EventTurnKeys& f) {
         EXPECT_TRUE(same_text(keyboard_language(), "english"));
         EXPECT_EQ(f.flag(), kFlagUk);
       }},
      {"F2 twice", "english", "answer ok\nanswer ok\nkey F2\nkey F2", nullptr,
       [](EventTurnKeys&) {
         EXPECT_TRUE(keyboard_field_mode());
         const auto& lines = host::transcript_lines();
         std::vector<std::string> boxes;
         for (const auto& l : lines)
           if (l.rfind("box ", 0) == 0) boxes.push_back(l);
         ASSERT_EQ(boxes.size(), 2u);
         EXPECT_EQ(boxes[0],
                   "box caption=\"KavroGUI\" text=\"Keyboard field text set to basic mode\" buttons=OK icon=none "
                   "answer=ok");
         EXPECT_EQ(boxes[1],
                   "box caption=\"KavroGUI\" text=\"Keyboard field text set to advanced mode\" buttons=OK "
                   "icon=none answer=ok");
       }},
      {"F5 redraws every object", "english", "key F5",
       [](EventTurnKeys&) { fill_rectangle(0, 0, 100, 40, 0, 0); },
       [](EventTurnKeys& f) {
         EXPECT_EQ(f.pixel(21, 21), kBtns1);
         EXPECT_EQ(f.pixel(61, 21), kBtns1);
       }},
      {"F12 answered no goes on", "english", "answer no\nkey F12\nwait 600\nkey TAB", nullptr,
       [](EventTurnKeys&) {
         EXPECT_NE(window_handle(), 0u);
         EXPECT_EQ(focused_object_name(), "b2");  // keys are read again afterwards
       }},
      {"TAB moves the focus", "english", "key TAB", nullptr,
       [](EventTurnKeys&) { EXPECT_EQ(focused_object_name(), "b2"); }},
      {"TAB twice skips the label and wraps", "english", "key TAB\nkey TAB", nullptr,
       [](EventTurnKeys&) { EXPECT_EQ(focused_object_name(), "b1"); }},
      {"ENTER presses the focused object", "english", "key ENTER", nullptr,
       [](EventTurnKeys&) {
         EXPECT_EQ(object_value("b1"), "3");
         EXPECT_EQ(activated_object_name(), "b1");
         EXPECT_EQ(hovered_object_name(), "b1");
       }},
      {"space presses the focused object", "english", "key TAB\nkey SPACE", nullptr,
       [](EventTurnKeys&) {
         EXPECT_EQ(object_value("b1"), "1");
         EXPECT_EQ(object_value("b2"), "3");
       }},
      {"ENTER with nothing focused", "english", "key ENTER",
       [](EventTurnKeys&) { toolkit_state().focused_object = 0; },
       [](EventTurnKeys&) {
         EXPECT_EQ(object_value("b1"), "1");
         EXPECT_EQ(activated_object_name(), "");
       }},
      {"another key is consumed and does nothing", "english", "key A\nkey ESCAPE\nkey F3", nullptr,
       [](EventTurnKeys&) {
         EXPECT_EQ(focused_object_name(), "b1");
         EXPECT_EQ(object_value("b1"), "1");
         EXPECT_EQ(poll_key(), "");
       }},
  };
  for (const char* caps : {"off", "on"}) {
    for (const KeyCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", caps lock " + caps);
      reset_objects(0);
      SetUp();
      host::transcript_clear();
      if (c.language.empty())
        keyboard_module_reset();
      else
        set_keyboard_language(c.language);
      if (c.before) c.before(*this);
      run(std::string("capslock ") + caps + "\n" + c.script);
      c.check(*this);
    }
  }
}

TEST_F(EventTurnKeys, F12AnsweredYesClosesTheWindowAndEndsAtOnce) {
  int code = -1;
  try {
    run("answer yes\nkey F12\nkey TAB");
  } catch (const ProgramEnded& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(window_handle(), 0u);
  const auto& lines = host::transcript_lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 3],
            "box caption=\"Closing KavroGUI application\" text=\"Are you sure you want to close this application "
            "?\\nAny unsaved progress will be lost..\" buttons=YES/NO icon=! answer=yes");
  EXPECT_EQ(lines.back(), "exit 0");  // nothing of the programs' own shut-down
  EXPECT_EQ(focused_object_name(), "b1");
}

TEST_F(EventTurnKeys, NoKeyIsReadInATurnInWhichThePointerMoved) {
  // The move arrives first; the key comes with no gap after it and is taken
  // into the keyboard's pending keys during the turn that sees the move.
  host::headless::set_script("move 300 300\npace 0\nkey TAB\nwait 100000\n");
  int moved_turn = -1;
  for (int n = 0; n < 200 && moved_turn < 0; ++n) {
    gui_event_turn();
    if (last_mouse_x() == 300) moved_turn = n;
  }
  ASSERT_GE(moved_turn, 0);
  EXPECT_EQ(focused_object_name(), "b1");
  EXPECT_TRUE(host::async_key_state(9) & 1) << "the TAB had come by then";
  gui_event_turn();  // the pointer stood still: now the key is read
  EXPECT_EQ(focused_object_name(), "b2");
}

TEST_F(EventTurnKeys, KeysAreIgnoredWhileKeyInputIsOff) {
  toolkit_state().key_input_enabled = false;
  run("key TAB");
  EXPECT_EQ(focused_object_name(), "b1");
}

TEST_F(EventTurnKeys, NoKeyIsReadBeforeTheFirstScreenOfARun) {
  // A run's toolkit state before any reset_objects: keys wait for a screen.
  toolkit_state() = ToolkitState();
  run("key TAB");
  EXPECT_EQ(toolkit_state().focused_object, 0);
  EXPECT_EQ(poll_key(), "tab") << "the key is still there for the first screen";
  reset_objects(0);
  EXPECT_TRUE(toolkit_state().key_input_enabled);
}

// ---------------------------------------------------------------- clicks by kind

class EventTurnClicks : public TurnFixture {
 protected:
  // A fresh table with the window at (0, 0) and a title bar's drag handle.
  void start_with_title_bar() {
    reset_objects(0);
    TurnFixture::SetUp();
    move_window(0, 0);
    create_object("handle", "MAINWINDOWMOVE", "1", "", "", "", 10, 10, 200, 30);
  }
};

struct ClickCase {
  const char* what;
  std::string type, value;
  int x1, y1, x2, y2;
  std::function<std::string(const std::string& name)> script;
  Strings expected;
};

TEST_F(EventTurnClicks, EachKindChangesItsValueAsClicked) {
  // A press is read only in the turn after it arrives (every mouse message
  // comes with the cursor message that forgets the buttons), so the second
  // click comes once the first one's work is done.
  auto twice = [](const std::string& n) { return click(n) + "wait 300\n" + click(n); };
  auto drag_small = [](const std::string& n) {
    return "move 100 20\ndown\nmove 102 22\nmove 98 18\nmove 100 20\nup\n";
  };
  const std::vector<ClickCase> cases = {
      {"picture button", "BUTTON", "1", 20, 20, 0, 0, twice, {"1", "3", "1"}},
      {"large picture button", "BUTTONL", "1", 20, 20, 0, 0, twice, {"1", "3", "1"}},
      {"check box", "CHECKBOX", "1", 20, 20, 0, 0, twice, {"1", "3", "1"}},
      {"large check box", "CHECKBOXL", "1", 20, 20, 0, 0, twice, {"1", "3", "1"}},
      {"rux button", "BUTTONRUX", "ok", 20, 20, 0, 0, twice, {"1", "3", "1"}},
      {"layer", "LAYER", "1", 20, 20, 60, 40, twice, {"1", "4", "1"}},
      {"icon", "ICON", "Home(star)", 20, 20, 0, 0, twice, {"1", "4", "1"}},
      {"layer named wnd_minimize without window controls", "LAYER", "1", 20, 20, 60, 40, twice, {"1", "4", "1"}},
      {"classic button released inside", "BUTTONC", "Go", 20, 20, 0, 0, click, {"1", "4"}},
      {"classic button released outside", "BUTTONC", "Go", 20, 20, 0, 0,
       [](const std::string& n) { return move_to(n) + "down\nmove 400 300\nup\n"; }, {"1"}},
      {"classic button out and back in", "BUTTONC", "Go", 20, 20, 0, 0,
       [](const std::string& n) { return move_to(n) + "down\nmove 400 300\n" + move_to(n) + "up\n"; }, {"1", "4"}},
      {"classic button at 4 clicked again", "BUTTONC", "Go", 20, 20, 0, 0, twice, {"1", "4"}},
      {"window drag of at most 2 pixels", "MAINWINDOWMOVE", "1", 10, 10, 200, 30, drag_small, {"1", "3"}},
      {"label has no value change", "LABEL", "Text", 20, 20, 0, 0, click, {"Text"}},
      {"comment has no click step", "COMMENT", "Text", 20, 20, 0, 0, click, {"Text"}},
      {"data has no click step", "DATA", "x", 20, 20, 60, 40, click, {"x"}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_objects(0);
    TurnFixture::SetUp();
    const std::string name = std::string(c.what).find("wnd_minimize") != std::string::npos ? "wnd_minimize" : "it";
    create_object(name, c.type, c.value, "", "", "", c.x1, c.y1, c.x2, c.y2);
    draw_all_objects();
    EXPECT_EQ(run(c.script(name), name), c.expected);
    if (c.type != "DATA" && c.type != "COMMENT") {
      EXPECT_EQ(activated_object_name(), name);
    }
    EXPECT_EQ(window_x(), 0);
    EXPECT_EQ(window_y(), 0);
  }
}

TEST_F(EventTurnClicks, PictureButtonLooksFollowHoverAndValue) {
  create_object("b", "BUTTON", "1", "", "", "", 20, 20, 0, 0);
  draw_all_objects();
  run(move_to("b"));
  EXPECT_EQ(pixel(21, 21), kBtns2) << "hover look";
  EXPECT_EQ(dot(), make_colour(255, 0, 0));
  run(click("b"));
  EXPECT_EQ(pixel(21, 21), kBtns3) << "pressed";
  run(click("b"));
  EXPECT_EQ(pixel(21, 21), kBtns2) << "idle again, and hovered";
  run("move 300 300");
  EXPECT_EQ(pixel(21, 21), kBtns1) << "the pointer left";
  EXPECT_EQ(dot(), make_colour(0, 255, 0));
}

TEST_F(EventTurnClicks, ClassicButtonPressedByKeyTakes70ms) {
  create_object("go", "BUTTONC", "Go", "", "", "", 20, 20, 0, 0);
  draw_all_objects();
  const auto seen = run_watch("key ENTER", "go");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].value, "4");
  EXPECT_GE(seen[1].turn_ms, 70u);
  // the "4" look: the caption in the activated-text colour
  const OBJECTDATA& o = obj("go");
  EXPECT_GT(count_colour(gui_colour(18), o.X1, o.Y1, o.X2, o.Y2), 0);
}

TEST_F(EventTurnClicks, TheMinimiseControlOfAMainWindowMinimises) {
  create_object("main_window", "WINDOWCONTROLS", "", "", "", "", 0, 0, 640, 0);
  ASSERT_TRUE(toolkit_state().minimize_control_created);
  ASSERT_GT(find_object("wnd_minimize"), 0);
  EXPECT_EQ(screen_copy(), nullptr);
  EXPECT_EQ(run(click("wnd_minimize"), "wnd_minimize"), Strings({"1"}));
  EXPECT_EQ(activated_object_name(), "wnd_minimize");
  // Hiding the window put its picture into the screen copy.
  EXPECT_NE(screen_copy(), nullptr);
}

// The window's own "_" hides the window; restored, the window shows the
// focus where it stood before the click, framed when it was, and ENTER or
// SPACE then press that object: the hidden "_" never takes the focus, so
// they do not minimise the window again.
TEST_F(EventTurnClicks, AfterTheMinimiseControlAndARestoreTheKeysPressWhatHasTheFocus) {
  const Colour yellow = make_colour(255, 255, 50);
  struct Case {
    const char* what;
    std::string before;  // keys before the click on "_"
    std::string key;     // the key after the restore
    bool framed;         // the button's focus shows its frame
  };
  // The button is the screen's first object: the focus rests on it, without
  // a frame, from the start; two TABs bring it back there, framed, past the
  // title bar's mover.
  const std::string two_tabs = "key TAB\nwait 100\nkey TAB\nwait 100\n";
  const std::vector<Case> cases = {
      {"TAB round onto the button, ENTER", two_tabs, "ENTER", true},
      {"TAB round onto the button, SPACE", two_tabs, "SPACE", true},
      {"the first object's focus, ENTER", "", "ENTER", false},
      {"the first object's focus, SPACE", "", "SPACE", false},
  };
  auto minimised = [] {
    int n = 0;
    for (const auto& l : host::transcript_lines()) n += l == "minimize";
    return n;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_objects(0);
    TurnFixture::SetUp();
    create_object("bc", "BUTTONC", "1", "no", "", "", 50, 100, 150, 0);
    create_object("main_window", "WINDOWCONTROLS", "", "", "", "", 0, 0, 640, 0);
    ASSERT_TRUE(toolkit_state().minimize_control_created);
    draw_all_objects();
    host::transcript_clear();
    const std::string rest = "move " + std::to_string(kRestX) + " " + std::to_string(kRestY) + "\nwait 100\n";
    run(c.before + click("wnd_minimize") + "wait 100\n" + rest + "restore\nwait 200\n");
    EXPECT_EQ(minimised(), 1) << "the click on \"_\" minimises the window once";
    EXPECT_EQ(focused_object_name(), "bc");
    // The restored window shows the frame around the focus, and only there.
    const OBJECTDATA& f = obj("bc");
    const int framed = count_colour(yellow, f.X1 - 4, f.Y1 - 4, f.X2 + 4, f.Y2 + 4);
    if (c.framed) {
      EXPECT_GT(framed, 10) << "no frame around the focus after the restore";
    }
    EXPECT_EQ(count_colour(yellow), c.framed ? framed : 0) << "a focus frame shows elsewhere";
    run("key " + c.key + "\nwait 200\n");
    EXPECT_EQ(minimised(), 1) << c.key << " after the restore minimised the window again";
    EXPECT_EQ(object_value("bc"), "4") << c.key << " did not press the focused button";
  }
}

TEST_F(EventTurnClicks, DropDownChoosesThroughThePopupMenu) {
  struct Case {
    const char* what;
    std::function<std::string()> after_open;
    Strings expected;  // the drop-down's value as it went, from "3"
  };
  const int rh = text_height("A");
  const std::vector<Case> cases = {
      {"item 2 chosen",
       [&] {
         const OBJECTDATA& o = obj("dd");
         const std::string p = std::to_string(o.X1 + 5) + " " + std::to_string(o.Y2 + 2 + rh + rh / 2);
         return "move " + p + "\nwait 100\nclick " + p + "\n";
       },
       {"3", "2"}},
      // A list closed without a choice keeps what the box showed.
      {"closed with ESCAPE", [] { return std::string("key ESCAPE\n"); }, {"3"}},
      {"closed by a click outside it", [] { return std::string("move 600 20\nwait 100\nclick 600 20\n"); }, {"3"}},
      {"closed by a second press on its box", [&] { return "wait 100\n" + click("dd"); }, {"3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_objects(0);
    TurnFixture::SetUp();
    create_object("dd", "DROPDOWN", "red,green,blue", "", "", "", 100, 100, 250, 0);
    set_object_property("dd", "VALUE", "3", 0);
    draw_all_objects();
    const host::Surface before = host::framebuffer();
    EXPECT_EQ(run(click("dd") + "wait 200\n" + c.after_open(), "dd"), c.expected);
    EXPECT_EQ(activated_object_name(), "dd");
    // The list is gone and the window shows what it showed before, except
    // the drop-down's own box, which shows a new choice, and the turn's
    // activity dot in the corner.
    const OBJECTDATA& o = obj("dd");
    const int box_bottom = o.Y1 + sizey("btncmain") + 2;
    const host::Surface& after = host::framebuffer();
    int outside_changed = 0, inside_changed = 0;
    for (int y = 0; y < after.height; ++y)
      for (int x = 0; x < after.width; ++x) {
        const bool in_box = x >= o.X1 && x <= o.X2 + 1 && y >= o.Y1 && y <= box_bottom;
        const bool in_dot =
            x >= after.width - 6 && x <= after.width - 5 && y >= after.height - 6 && y <= after.height - 5;
        if (after.get(x, y) != before.get(x, y) && !in_dot) ++(in_box ? inside_changed : outside_changed);
      }
    EXPECT_EQ(outside_changed, 0);
    EXPECT_EQ(inside_changed > 0, c.expected.size() > 1);
  }
}

// A drop-down near the window's bottom opens its list over its own box: a
// row chosen there shows in the box at once, while the pointer still rests
// where it clicked.
TEST_F(EventTurnClicks, ADropDownShowsItsChoiceAtOnce) {
  reset_objects(0);
  TurnFixture::SetUp();
  const int y = window_height() - 40;
  create_object("dd", "DROPDOWN", "red,green,blue,cyan,magenta", "", "", "", 100, y, 250, 0);
  draw_all_objects();
  const OBJECTDATA o = obj("dd");
  // The last row of the list, pulled up inside the window, lies over the box.
  const int rh = text_height("A");
  const std::string p = std::to_string(o.X1 + 5) + " " + std::to_string(o.Y1 + rh / 2);
  run(click("dd") + "wait 200\nmove " + p + "\nwait 100\nclick " + p + "\nwait 300\n", "dd");
  const std::string chosen = object_value("dd");
  ASSERT_NE(chosen, "1");
  // The box as it is now, and as a drop-down with that value draws it.
  const host::Surface now = host::framebuffer();
  draw_object(find_object("dd"));
  const host::Surface& drawn = host::framebuffer();
  int differ = 0;
  for (int yy = o.Y1; yy <= o.Y1 + sizey("btncmain"); ++yy)
    for (int x = o.X1; x <= o.X2; ++x) differ += now.get(x, yy) != drawn.get(x, yy);
  EXPECT_EQ(differ, 0) << "the box still showed another choice than " << chosen;
}

TEST_F(EventTurnClicks, WindowDragMovesTheWindowBeyondTwoPixelsAndAsksForARedraw) {
  struct Case {
    const char* what;
    std::string script;
    int wx, wy;
  };
  const std::vector<Case> cases = {
      {"at most 2 pixels", "move 100 20\ndown\nmove 102 22\nmove 98 18\nup\n", 0, 0},
      {"50 by 40", "move 100 20\ndown\nmove 150 60\nwait 100\nup\n", 50, 40},
      // script positions count from the window, which moved 30 to the right
      {"there and back", "move 100 20\ndown\nmove 130 20\nwait 100\nmove 70 20\nwait 100\nup\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_with_title_bar();
    redraw_requested();
    EXPECT_EQ(run(c.script, "handle"), Strings({"1", "3"}));
    EXPECT_EQ(window_x(), c.wx);
    EXPECT_EQ(window_y(), c.wy);
    EXPECT_TRUE(redraw_requested());
    EXPECT_EQ(focused_object_name(), "handle");
  }
}

// ENTER on the focused title bar: the window follows the pointer with no
// button down. The pointer moves by (60, 40) and stands still for two
// seconds, then a click far away ends the follow, and a later move leaves
// the window where it is. The window moves by exactly what the pointer
// moved, also when the window system carries out each move only some
// messages later (mouse messages meanwhile count from where the window
// still stands).
TEST_F(EventTurnClicks, AfterEnterTheWindowMovesByWhatThePointerMoves) {
  const std::string script =
      "move 100 20\nwait 100\nkey TAB\nwait 100\nkey ENTER\nwait 200\n"
      "move 160 60\nwait 2000\n"
      // counted from the window, which stands at (60, 40) now
      "click 900 700\nwait 200\nmove 300 300\nwait 200\n";
  for (int lag : {0, 1, 3, 8}) {
    SCOPED_TRACE("window moves " + std::to_string(lag) + " pumps late");
    start_with_title_bar();
    host::headless::set_window_move_lag(lag);
    EXPECT_EQ(run(script, "handle"), Strings({"1", "3"}));
    // the pointer went from (100, 20) to (960, 740) on the screen
    EXPECT_EQ(window_x(), 860);
    EXPECT_EQ(window_y(), 720);
    EXPECT_EQ(focused_object_name(), "handle");
    host::headless::set_window_move_lag(0);
  }
}

// However far the pointer goes, some of the title bar stays on the screen
// (1024 x 768): its whole height, and 40 columns, though the point held is
// far below it.
// Far beyond each edge, the follow stops where 40 columns of the title bar
// and its whole height stay on the screen (1024 x 768): the columns and
// rows that the screen shows. With the shipped frame, the main window's
// drag handle runs from (0, 0) down to row 24, the outline leaves the
// window's column 0 and the title band's rows 0 and 1 out, and the title
// band runs down to row 27.
TEST_F(EventTurnClicks, TheFollowKeepsSomeOfTheTitleBarOnTheScreen) {
  const struct {
    bool shipped_frame;
    const char* move;
    int x, y;
  } rows[] = {
      {false, "move 100 -2000", 0, -10},
      {false, "move 100 5000", 0, 737},
      {false, "move -5000 300", -161, 0},
      {false, "move 5000 300", 974, 0},
      {true, "move 100 -2000", 0, -2},
      {true, "move 100 5000", 0, 768 - 1 - 27},
      {true, "move 5000 300", 1024 - 40 - 1, 0},
      {true, "move -5000 300", -505, 0},
  };
  const std::filesystem::path old = std::filesystem::current_path();
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.shipped_frame ? "shipped frame, " : "") + r.move);
    start_with_title_bar();
    std::string handle = "handle";
    if (r.shipped_frame) {
      reset_objects(0);
      frame_module_reset();
      reset_pictures();
      std::filesystem::current_path(std::filesystem::path(TELDRUM_SOURCE_DIR) / "data");
      start_gui("default");
      std::filesystem::current_path(old);
      ASSERT_NE(last_window_region(), nullptr);
      create_object("main_window", "WINDOW", "Teldrum", "", "", "", 0, 0, 639, 479);
      draw_all_objects();
      handle = "movehandle";
      ASSERT_EQ(obj(handle).Y2, 24);
    }
    const std::string script = std::string("move 100 300\nwait 100\nkey TAB\nwait 100\nkey ENTER\nwait 200\n") +
                               r.move + "\nwait 500\ndown\nup\nwait 200\n";
    EXPECT_EQ(run(script, handle), Strings({"1", "3"}));
    EXPECT_EQ(window_x(), r.x);
    EXPECT_EQ(window_y(), r.y);
  }
}

TEST_F(EventTurnClicks, AClickChangesTheValueWithinTwoTurns) {
  create_object("b", "BUTTON", "1", "", "", "", 20, 20, 0, 0);
  host::headless::set_script(click("b") + "wait 100000\n");
  // the turn in which the click arrives from outside
  int arrived = -1, changed = -1;
  for (int n = 0; n < 200 && changed < 0; ++n) {
    gui_event_turn();
    if (arrived < 0 && mouse_x() == obj("b").X1 + 2) arrived = n;
    if (object_value("b") == "3") changed = n;
  }
  ASSERT_GE(arrived, 0);
  ASSERT_GE(changed, 0);
  EXPECT_LE(changed - arrived + 1, 2);
}

TEST_F(EventTurnClicks, WindowsBecomeActiveByClicks) {
  create_object("A", "WINDOW", "A", "", "", "", 10, 10, 200, 100);
  create_object("B", "WINDOW", "B", "", "", "", 300, 10, 500, 100);
  struct Step {
    std::string script;
    std::string active;
    int extra_a, extra_b;
    Colour dot;  // after the click
  };
  const std::vector<Step> steps = {
      {"click 50 50\n", "A", 1, 0, make_colour(255, 57, 240)},
      {"click 350 50\n", "B", 0, 1, make_colour(252, 255, 39)},
      {"click 360 60\n", "B", 0, 1, make_colour(255, 0, 0)},  // only the pointer move's dot
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.script);
    run(s.script);
    EXPECT_EQ(toolkit_state().active_window_name, s.active);
    EXPECT_EQ(obj("A").EXTRA2, s.extra_a);
    EXPECT_EQ(obj("B").EXTRA2, s.extra_b);
    EXPECT_EQ(dot(), s.dot);
    EXPECT_EQ(activated_object_name(), s.active);
    EXPECT_EQ(focused_object_name(), s.active);
  }
}

// ---------------------------------------------------------------- text boxes

class EventTurnText : public TurnFixture {};

TEST_F(EventTurnText, AClickedTextBoxTakesTheEditedText) {
  struct Case {
    const char* what;
    std::string type;
    std::string typed;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"text box", "TEXTBOX", "type abc\nkey ENTER\n", "oldabc"},
      {"text box cancelled", "TEXTBOX", "type abc\nkey ESCAPE\n", "old"},
      {"password box", "TEXTBOX-PASSWORD", "type xy\nkey ENTER\n", "oldxy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_objects(0);
    TurnFixture::SetUp();
    create_object("box", c.type, "old", "", "", "", 50, 200, 250, 0);
    draw_all_objects();
    run(click("box") + "wait 100\n" + c.typed, "box");
    EXPECT_EQ(object_value("box"), c.expected);
    EXPECT_EQ(focused_object_name(), "box");
    EXPECT_EQ(activated_object_name(), "box");
  }
}

TEST_F(EventTurnText, AutoAdvanceMovesThePointerToTheNextTextBoxOnly) {
  struct Case {
    const char* edited;
    const char* next;
  };
  const std::vector<Case> cases = {
      {"tb1", "tb2"},  // over both password boxes
      {"pw1", "tb2"},  // never to the other password box
      {"tb2", "tb1"},  // wraps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edited);
    reset_objects(0);
    TurnFixture::SetUp();
    create_object("tb1", "TEXTBOX", "", "", "", "", 50, 100, 250, 0);
    create_object("pw1", "TEXTBOX-PASSWORD", "", "", "", "", 50, 150, 250, 0);
    create_object("pw2", "TEXTBOX-PASSWORD", "", "", "", "", 50, 200, 250, 0);
    create_object("tb2", "TEXTBOX", "", "", "", "", 50, 250, 250, 0);
    set_textbox_auto_advance(1);
    draw_all_objects();
    run(click(c.edited) + "wait 100\ntype q\nkey ENTER\n");
    EXPECT_EQ(object_value(c.edited), "q");
    EXPECT_EQ(mouse_x(), obj(c.next).X1 + 1);
    EXPECT_EQ(mouse_y(), obj(c.next).Y1 + 1);
    EXPECT_EQ(hovered_object_name(), c.next);
    EXPECT_EQ(focused_object_name(), c.next);
  }
}

TEST_F(EventTurnText, AutoAdvanceWithOnlyOneTextBoxStaysOnIt) {
  create_object("only", "TEXTBOX", "", "", "", "", 50, 100, 250, 0);
  create_object("l", "LABEL", "x", "", "", "", 50, 50, 0, 0);
  set_textbox_auto_advance(1);
  run(click("only") + "wait 100\ntype z\nkey ENTER\n");
  EXPECT_EQ(object_value("only"), "z");
  EXPECT_EQ(focused_object_name(), "only");
}

TEST_F(EventTurnText, TabInAClickedBoxMovesTheFocusFromThatBoxUnderOneFrame) {
  // A button (focused as the screen's first object) and four boxes. The
  // user clicks into a box, perhaps after TABs of the screen, types and
  // ends the edit with TAB: the focus goes to the object after the clicked
  // box, and the yellow frame shows around that object and nowhere else,
  // also after one more TAB of the screen.
  const Colour yellow = make_colour(255, 255, 50);
  struct Case {
    const char* what;
    bool advanced, auto_advance;
    std::string before;  // keys of the screen before the click
    const char* clicked;
    const char* after;   // keys of the screen after the edit
    const char* focus;   // focused after all of it
  };
  const std::vector<Case> cases = {
      {"advanced editor, focus on the first object", true, false, "", "tb3", "", "pw"},
      {"basic editor, focus on the first object", false, false, "", "tb3", "", "pw"},
      {"a frame drawn by TAB before the click", true, false, "key TAB\nwait 100\n", "tb3", "", "pw"},
      {"basic editor, a frame drawn by TAB before", false, false, "key TAB\nwait 100\n", "tb3", "", "pw"},
      {"the last box wraps to the first object", true, false, "key TAB\nwait 100\n", "pw", "", "btn"},
      {"a password box, basic editor", false, false, "key TAB\nwait 100\n", "pw", "", "btn"},
      {"one more TAB of the screen", true, false, "key TAB\nwait 100\n", "tb2", "key TAB\nwait 100\n", "pw"},
      {"the box framed before it was clicked", true, false, "key TAB\nwait 100\n", "tb1", "", "tb2"},
      {"auto-advance takes the box after the clicked one", true, true, "key TAB\nwait 100\n", "tb2", "", "tb3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_objects(0);
    TurnFixture::SetUp();
    set_keyboard_field_mode(c.advanced);
    create_object("btn", "BUTTON", "1", "", "", "", 20, 20, 0, 0);
    create_object("tb1", "TEXTBOX", "", "", "", "", 50, 100, 250, 0);
    create_object("tb2", "TEXTBOX", "", "", "", "", 50, 150, 250, 0);
    create_object("tb3", "TEXTBOX", "", "", "", "", 50, 200, 250, 0);
    create_object("pw", "TEXTBOX-PASSWORD", "", "", "", "", 50, 250, 250, 0);
    set_textbox_auto_advance(c.auto_advance ? 1 : 0);
    draw_all_objects();
    run(c.before + click(c.clicked) + "wait 100\ntype ab\nkey TAB\nwait 100\n" + c.after);
    EXPECT_EQ(object_value(c.clicked), "ab");
    EXPECT_EQ(focused_object_name(), c.focus);
    const OBJECTDATA& f = obj(c.focus);
    const int framed = count_colour(yellow, f.X1, f.Y1, f.X2, f.Y2);
    EXPECT_GT(framed, 10);
    EXPECT_EQ(count_colour(yellow), framed) << "a focus frame shows outside " << c.focus;
  }
}

TEST_F(EventTurnText, AClickTakesTheFrameThatAnEarlierTabDrewToTheClickedObject) {
  // A frame drawn by TAB follows the focus that a click moves: one frame,
  // around the clicked object; a screen without a frame gets none.
  const Colour yellow = make_colour(255, 255, 50);
  struct Case {
    const char* what;
    std::string before;  // keys of the screen before the click
    const char* clicked;
    bool framed;         // a frame shows afterwards
  };
  const std::vector<Case> cases = {
      {"a skinned button after TAB", "key TAB\nwait 100\n", "bc", true},
      {"a check box after TAB", "key TAB\nwait 100\n", "check", true},
      {"a picture button after two TABs", "key TAB\nwait 100\nkey TAB\nwait 100\n", "btn", true},
      {"the framed object itself", "key TAB\nwait 100\n", "other", true},
      {"no TAB: no frame", "", "check", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_objects(0);
    TurnFixture::SetUp();
    create_object("btn", "BUTTON", "1", "", "", "", 20, 20, 0, 0);
    create_object("other", "BUTTONC", "1", "no", "", "", 200, 20, 280, 0);
    create_object("bc", "BUTTONC", "1", "no", "", "", 50, 100, 150, 0);
    create_object("check", "CHECKBOX", "1", "", "", "", 50, 200, 0, 0);
    draw_all_objects();
    run(c.before + click(c.clicked) + "wait 100\nmove " + std::to_string(kRestX) + " " + std::to_string(kRestY) +
        "\nwait 100\n");
    EXPECT_EQ(focused_object_name(), c.clicked);
    const OBJECTDATA& f = obj(c.clicked);
    const int framed = count_colour(yellow, f.X1, f.Y1, f.X2, f.Y2);
    if (c.framed) {
      EXPECT_GT(framed, 10);
    }
    EXPECT_EQ(count_colour(yellow), c.framed ? framed : 0) << "a focus frame shows outside " << c.clicked;
  }
}

// ---------------------------------------------------------------- focus

class EventTurnFocus : public TurnFixture {};

TEST_F(EventTurnFocus, TabFindsTheNextFocusableSlot) {
  struct Case {
    const char* what;
    Strings types;       // slots 1..n ('' deletes the slot after creating it)
    int start, expected;
  };
  const std::vector<Case> cases = {
      {"label, text box, button: from 3 to 2", {"LABEL", "TEXTBOX", "BUTTON"}, 3, 2},
      {"an emptied slot takes no focus", {"LABEL", "TEXTBOX", "", "BUTTON"}, 2, 4},
      {"an emptied first slot takes no focus: round to the next", {"", "TEXTBOX", "BUTTON"}, 3, 2},
      {"an unknown kind draws nothing and takes no focus", {"BUTTON", "SLIDER", "BUTTON"}, 1, 3},
      {"skips label, comment, window, layer, progress bar and data",
       {"BUTTON", "LABEL", "COMMENT", "LAYER", "PROGRESSBAR", "DATA", "ICON", "WINDOW"}, 1, 7},
      {"border, drop-down and window mover qualify", {"BORDER", "DROPDOWN", "MAINWINDOWMOVE"}, 1, 2},
      {"nothing focusable ends with none", {"LABEL", "LAYER", "COMMENT", "data", "WINDOW"}, 2, 0},
      {"an empty table", {}, 0, 0},
      {"focus beyond the count wraps to 1", {"BUTTON", "BUTTON"}, 7, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_objects(0);
    TurnFixture::SetUp();
    for (size_t i = 0; i < c.types.size(); ++i) {
      const std::string name = "o" + std::to_string(i + 1);
      create_object(name, c.types[i].empty() ? "BUTTON" : c.types[i], "1", "", "", "", 20 + 30 * int(i), 20, 40 + 30 * int(i), 40);
      if (c.types[i].empty()) delete_object(name, "NAME");
    }
    toolkit_state().focused_object = c.start;
    run("key TAB");
    EXPECT_EQ(toolkit_state().focused_object, c.expected);
  }
}

TEST_F(EventTurnFocus, TabPassesOverAnObjectOutsideTheWindow) {
  create_object("a", "BUTTON", "1", "", "", "", 20, 20, 0, 0);
  create_object("far", "BUTTON", "1", "", "", "", 700, 20, 0, 0);
  create_object("below", "TEXTBOX", "", "", "", "", 20, 500, 100, 0);
  create_object("b", "BUTTON", "1", "", "", "", 100, 20, 0, 0);
  toolkit_state().focused_object = 1;
  EXPECT_EQ(focus_next_object(), 4);
  EXPECT_EQ(focus_next_object(), 1);
}

TEST_F(EventTurnFocus, TheFocusFrameIsDrawnAroundTheNewFocus) {
  create_object("a", "BUTTON", "1", "", "", "", 20, 20, 0, 0);
  create_object("b", "BUTTON", "1", "", "", "", 100, 20, 0, 0);
  const Colour yellow = make_colour(255, 255, 50);
  EXPECT_EQ(focus_next_object(), 2);
  const OBJECTDATA& b = obj("b");
  EXPECT_GT(count_colour(yellow, b.X1, b.Y1, b.X2, b.Y2), 0);
}

// ---------------------------------------------------------------- hover

TEST_F(EventTurnClicks, HoverLooksAreDrawnOnArrivalAndTakenAwayOnLeaving) {
  struct Case {
    const char* type;
    const char* value;
    Colour hover, idle;
  };
  const std::vector<Case> cases = {
      {"BUTTON", "1", 0x0000B0, 0x0000A0},   {"BUTTONL", "1", 0xB000B0, 0xA000A0},
      {"CHECKBOX", "1", 0x00B000, 0x00A000}, {"CHECKBOXL", "1", 0x00B0B0, 0x00A0A0},
      {"BUTTONRUX", "ok", 0x00F060, 0x0060F0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    reset_objects(0);
    TurnFixture::SetUp();
    create_object("it", c.type, c.value, "", "", "", 20, 20, 0, 0);
    draw_all_objects();
    EXPECT_EQ(pixel(21, 21), c.idle);
    run(move_to("it"));
    EXPECT_EQ(pixel(21, 21), c.hover);
    EXPECT_EQ(hovered_object_name(), "it");
    run("move 300 300");
    EXPECT_EQ(pixel(21, 21), c.idle);
    EXPECT_EQ(hovered_object_name(), "");
  }
}

TEST_F(EventTurnClicks, AnObjectsOwnCursorReplacesTheKindsCursor) {
  create_object("b", "BUTTON", "1", "", "", "WAIT", 20, 20, 0, 0);
  run(move_to("b"));
  EXPECT_EQ(current_cursor_file(), cursor_file_for_name("WAIT"));
  run("move 300 300");
  EXPECT_EQ(current_cursor_file(), cursor_file_for_name("ARROW"));
}

// ---------------------------------------------------------------- column lists

TEST_F(EventTurnClicks, ColumnListsFindTheObjectsListedForAColumn) {
  create_object("w", "WINDOW", "w", "", "", "", 10, 10, 200, 200);
  create_object("b", "BUTTON", "1", "", "", "", 50, 50, 0, 0);
  const int w = find_object("w"), b = find_object("b");
  set_column_list_entry(55, 1, w);
  set_column_list_entry(55, 2, b);
  toolkit_state().column_list_length = 1;
  EXPECT_TRUE(column_hit_test(1, 55, 55));
  EXPECT_TRUE(column_hit_test(2, 55, 55));
  EXPECT_FALSE(column_hit_test(2, 55, 300));
  EXPECT_FALSE(column_hit_test(1, 0, 55));
  EXPECT_FALSE(column_hit_test(1, 5000, 55));
  EXPECT_EQ(column_hit_count(55, 55), 2);

  // the window is passed over where the button covers the point too
  set_mouse_position(55, 55);
  EXPECT_TRUE(track_hover_by_columns());
  EXPECT_EQ(hovered_object_name(), "b");
  EXPECT_FALSE(track_hover_by_columns());  // still
  set_mouse_position(55, 150);
  EXPECT_TRUE(track_hover_by_columns());
  EXPECT_EQ(hovered_object_name(), "w");
  set_mouse_position(56, 55);  // a column with no list
  EXPECT_TRUE(track_hover_by_columns());
  EXPECT_EQ(hovered_object_name(), "");
  EXPECT_EQ(dot(), make_colour(0, 255, 0));

  toolkit_state().column_list_length = -5;  // nothing examined
  EXPECT_EQ(column_hit_count(55, 55), 0);
  toolkit_state().column_list_length = 1000;  // at most the 100 entries
  EXPECT_EQ(column_hit_count(55, 55), 2);
}

}  // namespace
