// The object table: sizing by kind, window controls, lookups by NAME, the
// hit map and its generation base.
#include <climits>
#include <string>
#include <vector>

#include "gui/objects.h"
#include "gui/toolkit_state.h"
#include "gui_fixture.h"

namespace {

using ObjectTable = GuiFixture;

// One row per kind: what create_object is given, then the edges and fields the slot must hold
// afterwards.
struct SizingCase {
  const char* what;
  std::string type, value, cursor;
  int x1, y1, x2, y2;
  // expected
  int ex1, ey1, ex2, ey2;
  std::string evalue, eextra1, ecursor, elabel;
  int ekind;
};

TEST_F(ObjectTable, SizesEveryKindFromItsEdges) {
  // ta is the height of one line of text, from which text boxes take their height.
  const int ta = text_height("A");
  const std::string narrow = "a", wide = "A much longer caption", label = "Label text";
  const int wide_w = text_width(wide);
  // These two asserts put the narrow caption under the classic button's minimum width of 44 and
  // the wide one over it. The narrow case then ends at 10 + 44 = 54 and the wide one at 10 +
  // wide_w + 20; both run from 20 to 43, so they are 23 high.
  ASSERT_LE(text_width(narrow) + 20, 44);
  ASSERT_GT(wide_w + 20, 44);
  const int label_w = text_width(label), label_h = text_height(label);
  const int cb = sizex("chks1"), cbh = sizey("chks1");

  // An X1 of -1 centres in the 640-wide window, so a layer with both X edges at -1 sits at column
  // 320 alone. An ICON value "Home(star)" splits into the label "Home" and the picture "star" kept
  // in EXTRA1, with VALUE set to "1" and the size taken from the picture. A DROPDOWN's cursor
  // becomes "SELECT", and an unknown type is stored as DATA with its edges as passed. The text box
  // with Y1 -7 expects Y2 = 8 + ta, the same as for a Y1 of 0.
  const std::vector<SizingCase> cases = {
      {"narrow classic button", "BUTTONC", narrow, "", 10, 20, 0, 0, 10, 20, 54, 43, "1", narrow, "", "", KIND_BUTTONC},
      {"wide classic button", "buttonc", wide, "", 10, 20, 0, 0, 10, 20, 10 + wide_w + 20, 43, "1", wide, "", "", KIND_BUTTONC},
      {"centred label", "LABEL", label, "", -1, 10, -1, 0, (640 - label_w) / 2, 10, (640 - label_w) / 2 + label_w,
       10 + label_h, label, "", "", "", KIND_LABEL},
      {"centred layer is one column", "LAYER", "1", "", -1, 5, -1, 9, 320, 5, 320, 9, "1", "", "", "", KIND_LAYER},
      {"comment with negative X1", "Comment", label, "", -5, 3, 0, 0, -5, 3, label_w, 3 + label_h, label, "", "", "",
       KIND_COMMENT},
      {"icon label and picture", "ICON", "Home(star)", "", 30, 40, 0, 0, 30, 40, 39, 49, "1", "star", "", "Home", KIND_ICON},
      {"icon sized from stored X1", "ICON", "Home(star)", "", -5, 40, 0, 0, -5, 40, 4, 49, "1", "star", "", "Home", KIND_ICON},
      {"picture button by first picture", "BUTTONRUX", "ok", "", 5, 6, 0, 0, 5, 6, 20, 16, "1", "ok", "", "", KIND_BUTTONRUX},
      {"drop-down cursor", "DROPDOWN", "red,green,blue", "TYPE", 10, 10, 100, 0, 10, 10, 100, 10 + text_height("red,green,blue"),
       "1", "red,green,blue", "SELECT", "", KIND_DROPDOWN},
      {"DATA as passed", "DATA", "xyz", "USE", 1, 2, 3, 4, 1, 2, 3, 4, "xyz", "", "USE", "", KIND_DATA},
      {"unknown kind as DATA", "GADGET", "q", "", -9, -8, -7, -6, -9, -8, -7, -6, "q", "", "", "", KIND_DATA},
      {"text box one line high", "TEXTBOX", "typed", "", 10, -7, 200, 0, 10, -7, 200, 0 + 8 + ta, "typed", "", "", "",
       KIND_TEXTBOX},
      {"password box", "TEXTBOX-PASSWORD", "pw", "", 10, 30, 200, 0, 10, 30, 200, 38 + ta, "pw", "", "", "",
       KIND_TEXTBOX_PASSWORD},
      {"progress bar", "PROGRESSBAR", "50", "", 10, 30, 200, 0, 10, 30, 200, 30 + text_height("50"), "50", "", "", "",
       KIND_PROGRESSBAR},
      {"check box", "CHECKBOX", "3", "", 3, 4, 0, 0, 3, 4, 3 + cb, 4 + cbh, "3", "", "", "", KIND_CHECKBOX},
      {"centred check box", "checkbox", "1", "", -1, 4, -1, 0, (640 - cb) / 2, 4, (640 - cb) / 2 + cb,
       4 + cbh, "1", "", "", "", KIND_CHECKBOX},
      {"large check box", "CHECKBOXL", "1", "", 3, 4, 0, 0, 3, 4, 3 + sizex("chkl1"), 4 + sizey("chkl1"), "1", "", "",
       "", KIND_CHECKBOXL},
      {"picture button", "Button", "1", "", 3, 4, 0, 0, 3, 4, 3 + sizex("btns1"), 4 + sizey("btns1"), "1", "", "", "",
       KIND_BUTTON},
      {"large picture button", "BUTTONL", "1", "", 3, 4, 0, 0, 3, 4, 3 + sizex("btnl1"), 4 + sizey("btnl1"), "1", "",
       "", "", KIND_BUTTONL},
      {"border as passed", "BORDER", "Group", "", -3, -3, 50, 60, -3, -3, 50, 60, "Group", "", "", "", KIND_BORDER},
      {"window title", "WINDOW", "Title", "", 100, 100, 300, 200, 100, 100, 300, 200, "Title", "", "", "", KIND_WINDOW},
      {"drag handle", "MAINWINDOWMOVE", "1", "", 1, 2, 3, 4, 1, 2, 3, 4, "1", "", "", "", KIND_MAINWINDOWMOVE},
  };
  // Each case starts from an empty table, so the object is always slot 1.
  for (const SizingCase& c : cases) {
    SCOPED_TRACE(c.what);
    reset_objects(0);
    create_object("obj", c.type, c.value, "", "", c.cursor, c.x1, c.y1, c.x2, c.y2);
    const OBJECTDATA& o = object_data(1);
    EXPECT_EQ(o.X1, c.ex1);
    EXPECT_EQ(o.Y1, c.ey1);
    EXPECT_EQ(o.X2, c.ex2);
    EXPECT_EQ(o.Y2, c.ey2);
    EXPECT_EQ(o.VALUE, c.evalue);
    EXPECT_EQ(o.EXTRA1, c.eextra1);
    EXPECT_EQ(o.CURSOR, c.ecursor);
    EXPECT_EQ(o.ICONLABEL, c.elabel);
    EXPECT_EQ(o.KIND, c.ekind);
    // TYPE keeps the string as passed, case included, even though the kind is matched without
    // regard to case.
    EXPECT_EQ(o.TYPE, c.type);
    // EXTRA2 starts at 0 for every kind.
    EXPECT_EQ(o.EXTRA2, 0);
  }
}

// Only kinds that occupy a slot have codes here; WINDOWCONTROLS and DATA both answer 0, as the
// empty string does.
TEST_F(ObjectTable, KindCodesIgnoreCaseAndKnowNoPseudoKinds) {
  EXPECT_EQ(object_kind_code("textbox-password"), 13);
  EXPECT_EQ(object_kind_code("MainWindowMove"), 17);
  EXPECT_EQ(object_kind_code("WINDOWCONTROLS"), 0);
  EXPECT_EQ(object_kind_code("DATA"), 0);
  EXPECT_EQ(object_kind_code(""), 0);
}

// names lists the expected slot names, slot 1 first; minimise says whether the move handle and
// minimise control are made too.
struct ControlsCase {
  const char* window;
  const char* type;
  std::vector<std::string> names;  // slots in order
  bool minimise;
};

// The main window is recognised without regard to case. Other windows get only the exit control,
// and WINDOWCONTROLS makes the controls without a window slot.
TEST_F(ObjectTable, WindowControlsForMainAndOtherWindows) {
  const std::vector<ControlsCase> cases = {
      {"main_window", "WINDOW", {"main_window", "wnd_exit", "movehandle", "wnd_minimize"}, true},
      {"MAIN_WINDOW", "window", {"MAIN_WINDOW", "wnd_exit", "movehandle", "wnd_minimize"}, true},
      {"dialog", "WINDOW", {"dialog", "wnd_exit"}, false},
      {"main_window", "WINDOWCONTROLS", {"wnd_exit", "movehandle", "wnd_minimize"}, true},
      {"dialog", "windowcontrols", {"wnd_exit"}, false},
  };
  // upmiddle2 23 high, btnexit 13 x 11, upright 7 wide, the maximize and minimize pieces 13 x 11.
  const int ctrl_y = 40 + (23 - 11) / 2;
  // With these sizes, ctrl_y = 40 + 6 = 46, exit_x1 = 600 - 20 = 580 and m = 580 - 32 = 548. So
  // the minimise control spans 548 to 561 and the move handle ends at 546.
  const int exit_x1 = 600 - 7 - 13;
  const int m = exit_x1 - 2 - 13 - 2 - 13 - 2;
  for (const ControlsCase& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + c.type);
    reset_objects(0);
    create_object(c.window, c.type, "Title", "", "", "", 30, 40, 600, 400);
    ASSERT_EQ(object_count(), static_cast<int>(c.names.size()));
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(object_name_by_index(static_cast<int>(i) + 1), c.names[i]);
    EXPECT_EQ(toolkit_state().minimize_control_created, c.minimise);
    // After WINDOW, the last created name is the window itself, even though the controls come
    // after it in the table.
    if (std::string(c.type) == "WINDOW" || std::string(c.type) == "window") {
      EXPECT_EQ(last_created_object_name(), c.window);
    }
    const int e = find_object("wnd_exit");
    ASSERT_GT(e, 0);
    const OBJECTDATA& x = object_data(e);
    EXPECT_EQ(x.KIND, KIND_LAYER);
    EXPECT_EQ(x.VALUE, "1");
    EXPECT_EQ(x.CURSOR, "SELECT");
    EXPECT_EQ(x.OWNINGWINDOW, "");
    EXPECT_EQ(x.X1, exit_x1);
    EXPECT_EQ(x.Y1, ctrl_y);
    EXPECT_EQ(x.X2, 600 - 7);
    EXPECT_EQ(x.Y2, ctrl_y + 11);
    // the exit control lies on top of the window in the hit map
    EXPECT_EQ(object_at_point(exit_x1 + 1, ctrl_y + 1), e);
    if (c.minimise) {
      const OBJECTDATA& h = object_data(find_object("movehandle"));
      EXPECT_EQ(h.KIND, KIND_MAINWINDOWMOVE);
      EXPECT_EQ(h.X1, 30);
      EXPECT_EQ(h.Y1, 40);
      EXPECT_EQ(h.X2, m - 2);
      EXPECT_EQ(h.Y2, ctrl_y + 11);
      const OBJECTDATA& n = object_data(find_object("wnd_minimize"));
      EXPECT_EQ(n.KIND, KIND_LAYER);
      EXPECT_EQ(n.X1, m);
      EXPECT_EQ(n.Y1, ctrl_y);
      EXPECT_EQ(n.X2, m + 13);
      EXPECT_EQ(n.Y2, ctrl_y + 11);
    }
  }
}

// A reset clears focus, hover, activation, active window and the last created name, switches key
// input back on and turns auto advance off.
TEST_F(ObjectTable, TheFirstObjectTakesTheFocusAndAResetClearsIt) {
  create_object("a", "TEXTBOX", "", "", "", "", 1, 1, 50, 0);
  create_object("b", "TEXTBOX", "", "", "", "", 1, 40, 50, 0);
  EXPECT_EQ(toolkit_state().focused_object, 1);
  EXPECT_EQ(last_created_object_name(), "b");
  toolkit_state().hovered_object = 2;
  toolkit_state().activated_object = 2;
  toolkit_state().active_window_name = "w";
  toolkit_state().key_input_enabled = false;
  toolkit_state().textbox_auto_advance = true;
  reset_objects(0);
  EXPECT_EQ(toolkit_state().focused_object, 0);
  EXPECT_EQ(toolkit_state().hovered_object, 0);
  EXPECT_EQ(activated_object_name(), "");
  EXPECT_EQ(toolkit_state().active_window_name, "");
  EXPECT_TRUE(toolkit_state().key_input_enabled);
  EXPECT_FALSE(toolkit_state().textbox_auto_advance);
  EXPECT_EQ(last_created_object_name(), "");
  EXPECT_EQ(object_count(), 0);
}

// Lookups ignore case and answer the highest slot with that name. object_geometry's "x" key gives
// that slot's width, 60 - 50 = 10, and an unknown key or name gives -1.
TEST_F(ObjectTable, LookupsAnswerTheLastMatchAndDeleteOneAtATime) {
  create_object("dup", "LAYER", "first", "win", "", "", 10, 10, 20, 20);
  create_object("other", "LAYER", "x", "win", "", "", 30, 30, 40, 40);
  create_object("DUP", "LAYER", "second", "", "", "", 50, 50, 60, 60);
  EXPECT_EQ(object_value("dup"), "second");
  EXPECT_EQ(find_object("Dup"), 3);
  EXPECT_EQ(object_x1("dup"), 50);
  EXPECT_EQ(object_geometry("dup", "x"), 10);
  EXPECT_EQ(object_geometry("dup", "Z"), -1);
  EXPECT_EQ(object_geometry("none", "X1"), -1);

  // Deleting empties a slot in place: the count stays 3, the slot's name reads "", its hit area
  // goes, and lookups fall back to the lower "dup".
  EXPECT_TRUE(delete_object("dup", "NAME"));
  EXPECT_EQ(object_value("dup"), "first");
  EXPECT_EQ(object_x1("dup"), 10);  // the lookup does not answer the emptied slot
  EXPECT_EQ(object_at_point(55, 55), 0);
  EXPECT_EQ(object_count(), 3);  // the emptied slot stays counted
  EXPECT_EQ(object_name_by_index(3), "");

  // The key is matched without regard to case, and so is the value "WIN" against the owning window
  // "win".
  EXPECT_TRUE(delete_object("WIN", "owningwindow"));  // the last object of that window: "other"
  EXPECT_EQ(object_value("other"), "");
  EXPECT_EQ(object_value("dup"), "first");
  // A key that is neither NAME nor owningwindow deletes by NAME here, taking the last "dup"; once
  // none is left, delete answers false.
  EXPECT_TRUE(delete_object("dup", "any other key"));
  EXPECT_EQ(find_object("dup"), -1);
  EXPECT_FALSE(delete_object("dup", "NAME"));

  // Index 0 and indexes past the count answer an empty name.
  EXPECT_EQ(object_name_by_index(0), "");
  EXPECT_EQ(object_name_by_index(4), "");
  EXPECT_EQ(object_value("missing"), "");
  EXPECT_EQ(get_object_property("missing", "VALUE"), "");
}

TEST_F(ObjectTable, PropertiesByKey) {
  create_object("o", "DATA", "v", "w", "s", "c", 1, 2, 3, 4);
  // The string passed comes back as the result, even for a numeric key or a missing object;
  // numeric keys such as EXTRA2 and Y2 take the integer instead.
  EXPECT_EQ(set_object_property("o", "extra2", "ret", 77), "ret");
  EXPECT_EQ(object_data(1).EXTRA2, 77);
  set_object_property("o", "Y2", "", 99);
  EXPECT_EQ(object_y2("o"), 99);
  set_object_property("o", "extra1", "list", 0);
  EXPECT_EQ(get_object_property("o", "EXTRA1"), "list");
  // An unknown key changes nothing, and get_object_property answers "" for a numeric field such as
  // X1.
  set_object_property("o", "bogus", "nothing", 5);
  EXPECT_EQ(set_object_property("missing", "VALUE", "t", 0), "t");
  EXPECT_EQ(get_object_property("o", "X1"), "");
  // Renaming moves every lookup to the new name while KIND stays as it was.
  set_object_property("o", "name", "renamed", 0);
  EXPECT_EQ(find_object("o"), -1);
  EXPECT_EQ(find_object("renamed"), 1);
  EXPECT_EQ(object_data(1).KIND, KIND_DATA);
}

struct ButtonStateCase {
  const char* type;
  int state;
  const char* expected;
};

TEST_F(ObjectTable, SetButtonStateOverKindsAndStates) {
  // Classic buttons go to "4" on state 1 and to "3" on any other nonzero state. LAYER and
  // BUTTONRUX go to "3" on any nonzero state, and these three kinds go to "1" on 0. TEXTBOX and
  // BUTTON keep their value, and ICON stays "1".
  const std::vector<ButtonStateCase> cases = {
      {"BUTTONC", 0, "1"},   {"BUTTONC", 1, "4"},   {"BUTTONC", 2, "3"},   {"BUTTONC", -1, "3"},
      {"LAYER", 0, "1"},     {"LAYER", 1, "3"},     {"LAYER", 7, "3"},     {"BUTTONRUX", 1, "3"},
      {"BUTTONRUX", 0, "1"}, {"TEXTBOX", 1, "start"}, {"BUTTON", 1, "start"}, {"ICON", 1, "1"},
  };
  for (const ButtonStateCase& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.state));
    reset_objects(0);
    create_object("b", c.type, "start", "", "", "", 10, 10, 40, 40);
    // create_object may replace the value (a BUTTONC's becomes "1"), so it is set back to the
    // case's start value before the state is applied.
    set_object_property("b", "VALUE", std::string(c.type) == "ICON" ? "1" : "start", 0);
    set_button_state("b", c.state);
    EXPECT_EQ(object_value("b"), c.expected);
  }
  set_button_state("nobody", 1);  // nothing to change, nothing breaks
}

// An exit is requested when wnd_exit or a slot named "exit" holds "4". Clearing resets such a
// value, leaving "exit" at "1".
TEST_F(ObjectTable, ExitRequestReadsExitAndWindowExit) {
  create_object("main_window", "WINDOW", "", "", "", "", 0, 0, 639, 479);
  EXPECT_FALSE(exit_requested());
  set_button_state("wnd_exit", 1);
  EXPECT_EQ(object_value("wnd_exit"), "3");  // a LAYER goes to "3", not "4"
  EXPECT_FALSE(exit_requested());
  set_object_property("wnd_exit", "VALUE", "4", 0);
  EXPECT_TRUE(exit_requested());
  clear_exit_request();
  EXPECT_FALSE(exit_requested());
  create_object("exit", "BUTTONC", "Exit", "", "", "", 10, 400, 0, 0);
  set_button_state("exit", 1);
  EXPECT_TRUE(exit_requested());
  clear_exit_request();
  EXPECT_EQ(object_value("exit"), "1");
}

TEST_F(ObjectTable, HitMapOverlapEraseAndBorder) {
  create_object("a", "LAYER", "1", "", "", "", 10, 10, 30, 30);
  create_object("b", "LAYER", "1", "", "", "", 20, 20, 40, 40);
  create_object("frame", "BORDER", "t", "", "", "", 5, 5, 50, 50);
  EXPECT_EQ(object_at_point(15, 15), 1);
  // Later slots paint over earlier ones where they overlap.
  EXPECT_EQ(object_at_point(25, 25), 2);  // the later object wins
  EXPECT_EQ(object_at_point(45, 45), 0);  // the border is not in the map
  EXPECT_EQ(object_at_point(10, 10), 1);  // edges are inclusive
  EXPECT_EQ(object_at_point(30, 30), 2);
  EXPECT_EQ(object_at_point(40, 40), 2);
  // Erasing clears only the cells that still carry slot 1, so the overlap that b painted stays
  // b's.
  erase_object_hit_area(1);
  EXPECT_EQ(object_at_point(15, 15), 0);
  EXPECT_EQ(object_at_point(25, 25), 2);  // b keeps the cells it painted
  // Painting again puts slot 1 back on top, over b's part of the overlap.
  paint_object_hit_area(1);
  EXPECT_EQ(object_at_point(25, 25), 1);
  paint_object_hit_area(0);
  paint_object_hit_area(251);  // outside 1..250: nothing
  // The map spans 1 to 2048 by 1 to 1068; points outside it answer 0.
  EXPECT_EQ(object_at_point(0, 0), 0);
  EXPECT_EQ(object_at_point(2049, 5), 0);
  EXPECT_EQ(object_at_point(5, 1069), 0);
}

// Cells hold the generation base plus the slot number, so after a reset moves the base on, old
// cells stop matching without being cleared.
TEST_F(ObjectTable, AResetMakesTheOldScreenReadEmpty) {
  // The reset below is not the one that wraps the base (that one clears the
  // map), whatever screens the tests before this one made.
  if (generation_base() >= 50000) reset_objects(0);
  create_object("a", "LAYER", "1", "", "", "", 10, 10, 30, 30);
  const std::int32_t cell = hit_map_cell(15, 15);
  EXPECT_EQ(cell, generation_base() + 1);
  reset_objects(0);
  EXPECT_EQ(hit_map_cell(15, 15), cell);  // not cleared
  EXPECT_EQ(object_at_point(15, 15), 0);  // but stale
  create_object("b", "LAYER", "1", "", "", "", 100, 100, 110, 110);
  EXPECT_EQ(object_at_point(15, 15), 0);
  EXPECT_EQ(object_at_point(105, 105), 1);
}

// Each reset moves the base 250 further. From 0 it reaches 50000 after 200 resets, and the 201st
// wraps it to 0 and clears the map. The highest cell seen is therefore 50000 + 250, slot 250 on
// the last base.
TEST_F(ObjectTable, GenerationBaseWrapsOnceIn201Screens) {
  // Run the base up to its wrap, whatever earlier screens left it at.
  int guard = 0;
  while (generation_base() != 0 && guard++ < 1000) {
    // Near the wrap, the loop fills the whole map so the check after it shows that the wrap
    // cleared every cell.
    if (generation_base() >= 50000) {
      create_object("old", "LAYER", "1", "", "", "", 1, 1, 2048, 1068);
      EXPECT_EQ(hit_map_cell(7, 7), generation_base() + 1);
    }
    reset_objects(0);
  }
  ASSERT_EQ(generation_base(), 0);
  EXPECT_EQ(hit_map_cell(7, 7), 0);  // the map was cleared at the wrap
  EXPECT_EQ(hit_map_cell(2048, 1068), 0);
  int resets = 0;
  std::int32_t highest_cell = 0;
  do {
    create_object("x", "LAYER", "1", "", "", "", 1, 1, 1, 1);
    // The 249 DATA objects bring the table to 250 slots, the last of them painting (3, 3) with
    // base + 250.
    for (int i = 0; i < 249; ++i) create_object("f", "DATA", "", "", "", "", 3, 3, 3, 3);
    highest_cell = std::max(highest_cell, hit_map_cell(3, 3));
    reset_objects(0);
    ++resets;
    EXPECT_EQ(object_at_point(1, 1), 0);
  } while (generation_base() != 0 && resets < 1000);
  EXPECT_EQ(resets, 201);
  EXPECT_EQ(highest_cell, 50250);
}

// Edges are kept as passed, but painting clips them to the map, and sizing from a far X1 stops at
// INT_MAX instead of wrapping around.
TEST_F(ObjectTable, HugeEdgesAreClippedToTheMap) {
  create_object("huge", "LAYER", "1", "", "", "", INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_EQ(object_data(1).X1, INT_MIN);
  EXPECT_EQ(object_at_point(1, 1), 1);
  EXPECT_EQ(object_at_point(2048, 1068), 1);
  create_object("far", "COMMENT", "text", "", "", "", INT_MAX, INT_MAX, 0, 0);
  EXPECT_EQ(object_data(2).X2, INT_MAX);  // no wrap around
  create_object("far icon", "ICON", "t(star)", "", "", "", INT_MAX, INT_MAX, 0, 0);
  EXPECT_EQ(object_data(3).X2, INT_MAX);
  // Reversed edges still paint the cells between them.
  create_object("reversed", "LAYER", "1", "", "", "", 100, 100, 50, 50);
  EXPECT_EQ(object_at_point(75, 75), 1);
  erase_object_hit_area(1);
  EXPECT_EQ(object_at_point(1, 1), 0);
  EXPECT_EQ(object_at_point(2048, 1068), 0);
  EXPECT_EQ(object_geometry("huge", "X"), INT_MAX);  // X2 - X1 does not overflow
}

// The 251st object, and a window that needs slots beyond 250, are both refused whole. Every slot,
// its map cells and the last created name stay as they were, and append_object_name answers 0 on
// the full table.
TEST_F(ObjectTable, A251stObjectIsRefused) {
  for (int i = 1; i <= 250; ++i)
    create_object("o" + std::to_string(i), "LAYER", std::to_string(i), "", "", "", i, 1, i, 1);
  ASSERT_EQ(object_count(), 250);
  create_object("extra", "LAYER", "x", "", "", "", 1, 1, 500, 500);
  create_object("main_window", "WINDOW", "x", "", "", "", 1, 1, 500, 500);
  EXPECT_EQ(object_count(), 250);
  EXPECT_EQ(find_object("extra"), -1);
  EXPECT_EQ(find_object("wnd_exit"), -1);
  EXPECT_EQ(last_created_object_name(), "o250");
  for (int i = 1; i <= 250; ++i) {
    ASSERT_EQ(object_name_by_index(i), "o" + std::to_string(i));
    ASSERT_EQ(object_value("o" + std::to_string(i)), std::to_string(i));
    ASSERT_EQ(object_at_point(i, 1), i);
  }
  EXPECT_EQ(append_object_name("x"), 0);
}

// The 248 DATA slots leave room for the window and its exit control only, so the move handle and
// minimise control are dropped and the flag stays false.
TEST_F(ObjectTable, WindowControlsThatDoNotFitAreDropped) {
  for (int i = 1; i <= 248; ++i) create_object("d", "DATA", "", "", "", "", 0, 0, 0, 0);
  create_object("main_window", "WINDOW", "", "", "", "", 0, 0, 639, 479);
  EXPECT_EQ(object_count(), 250);
  EXPECT_EQ(object_name_by_index(249), "main_window");
  EXPECT_EQ(object_name_by_index(250), "wnd_exit");
  EXPECT_FALSE(toolkit_state().minimize_control_created);
}

TEST_F(ObjectTable, CopyAndSwapSlots) {
  for (int i = 1; i <= 12; ++i) create_object("o" + std::to_string(i), "LAYER", "", "", "", "", i, i, i, i);
  copy_object_memory(1, 200, 60);  // 200 + 60 > 250: refused
  EXPECT_EQ(object_data(200).NAME, "");
  // With a count of 2, the expected slots 10 to 12 hold o1 to o3, and slot 9 is untouched.
  copy_object_memory(1, 10, 2);
  EXPECT_EQ(object_name_by_index(10), "o1");
  EXPECT_EQ(object_name_by_index(11), "o2");
  EXPECT_EQ(object_name_by_index(12), "o3");
  EXPECT_EQ(object_data(12).X1, 3);
  EXPECT_EQ(object_name_by_index(9), "o9");
  // These calls, with index 0 as source or destination or with a count of 0, leave slot 5 as it
  // was.
  copy_object_memory(0, 5, 1);
  copy_object_memory(5, 0, 1);
  copy_object_memory(1, 250, 0);
  EXPECT_EQ(object_name_by_index(5), "o5");
  swap_objects(1, 2);
  EXPECT_EQ(object_name_by_index(1), "o2");
  EXPECT_EQ(object_name_by_index(2), "o1");
  // Indexes outside the table are ignored, and slot 0 stays empty.
  swap_objects(0, 300);  // outside the table: nothing
  EXPECT_EQ(object_data(0).NAME, "");
}

}  // namespace
