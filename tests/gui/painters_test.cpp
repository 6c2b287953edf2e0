// The painters against a synthetic skin in which every piece and every
// colour-table entry has a colour of its own: pixels of the framebuffer out.
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui/painters.h"
#include "gui/start.h"
#include "gui/toolkit_state.h"
#include "gui_fixture.h"
#include "host/display.h"
#include "pictures/picture_drawing.h"

namespace {

constexpr Colour kBackground = 0x445566;

class Painters : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    set_transparent_colour(make_colour(123, 123, 0));
    // the progress bar takes input: keep the window open meanwhile
    host::headless::set_script("wait 600000\n");
    clear();
  }
  static void clear() { host::fill_surface(host::framebuffer(), kBackground); }
  static Colour at(int x, int y) { return host::framebuffer().get(x, y) & 0xFFFFFF; }
  static Colour piece(const char* name) {
    for (const SkinPiece& p : kSkinPieces)
      if (std::string(p.name) == name) return p.colour;
    return 0xFFFFFFFF;
  }
  // How many pixels of the colour lie in the rectangle (inclusive).
  static int count(Colour c, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (at(x, y) == c) ++n;
    return n;
  }
  // Columns of the leftmost and rightmost pixel of the colour in the band of rows.
  static std::pair<int, int> columns(Colour c, int y1, int y2) {
    int lo = INT_MAX, hi = INT_MIN;
    const host::Surface& s = host::framebuffer();
    for (int y = y1; y <= y2; ++y)
      for (int x = 0; x < s.width; ++x)
        if (at(x, y) == c) lo = std::min(lo, x), hi = std::max(hi, x);
    return {lo, hi};
  }
  static std::vector<Colour> region(int x1, int y1, int x2, int y2) {
    std::vector<Colour> v;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) v.push_back(at(x, y));
    return v;
  }
  // Whether an error text was printed: the text cursor moved down.
  static int printed_lines(const std::function<void()>& paint) {
    set_text_cursor(0, 300);
    const int y = text_cursor_y();
    paint();
    return (text_cursor_y() - y) / std::max(1, text_height("A"));
  }
};

struct ButtonLook {
  const char* value;
  bool light;
  int caption_colour;  // colour-table entry, 0 for black
  int errors;
};

TEST_F(Painters, SkinnedButtonLooksByValue) {
  const std::vector<ButtonLook> looks = {
      {"1", false, 16, 0}, {"2", false, 17, 0}, {"3", true, 0, 0}, {"4", false, 18, 0}, {"7", false, 16, 1},
      {"", false, 16, 1},
  };
  const int x1 = 50, y1 = 60, x2 = 130, y2 = 83;
  const int L = sizex("btncleft");
  int idle_left = 0;
  for (const ButtonLook& b : looks) {
    SCOPED_TRACE(std::string("value '") + b.value + "'");
    // the button without its caption, to tell the caption's pixels
    clear();
    draw_skinned_button(b.value, "", x1, y1, x2, y2);
    const std::vector<Colour> bare = region(x1, y1, x2 + 2, y2);
    clear();
    set_text_colour(0x010203);
    EXPECT_EQ(printed_lines([&] { draw_skinned_button(b.value, "HIH", x1, y1, x2, y2); }), b.errors);
    EXPECT_EQ(text_colour(), 0x010203u);
    const char* left = b.light ? "btncleftlight" : "btncleft";
    const char* mid = b.light ? "btncmainlight" : "btncmain";
    const char* right = b.light ? "btncrightlight" : "btncright";
    EXPECT_EQ(at(x1 + 1, y1 + 1), piece(left));
    EXPECT_EQ(at(x1 + L + 1, y1 + 1), piece(left));
    EXPECT_EQ(at(x1 + L + 2, y1 + 1), piece(mid));   // the body: the main piece's first column stretched
    EXPECT_EQ(at(x2 - L - 1, y1 + 20), piece(mid));  // down to its last row
    EXPECT_EQ(at(x2 - L - 1, y1 + 21), kBackground);
    EXPECT_EQ(at(x2 - L + 1, y1 + 5), piece(right));
    EXPECT_EQ(at(x2 + 1, y1 + 5), piece(right));
    EXPECT_EQ(at(x2 + 2, y1 + 5), kBackground);
    EXPECT_EQ(at(x1, y1 + 5), kBackground);
    const Colour caption = b.caption_colour ? gui_colour(b.caption_colour) : 0;
    EXPECT_GT(count(caption, x1, y1, x2, y2), 0) << "no caption in its colour";
    for (int k : {16, 17, 18}) {
      if (k != b.caption_colour) {
        EXPECT_EQ(count(gui_colour(k), x1, y1, x2, y2), 0);
      }
    }
    // the caption's leftmost column, centred in the button
    const std::vector<Colour> full = region(x1, y1, x2 + 2, y2);
    int lo = INT_MAX;
    const int w = x2 + 2 - x1 + 1;
    for (size_t i = 0; i < full.size(); ++i)
      if (full[i] != bare[i]) lo = std::min(lo, x1 + static_cast<int>(i % w));
    ASSERT_NE(lo, INT_MAX);
    const int off = (x2 - x1 - text_width("HIH")) / 2;
    EXPECT_GE(lo, x1 + off + (b.light ? 1 : 0));
    EXPECT_LE(lo, x1 + off + (b.light ? 1 : 0) + 2);
    if (std::string(b.value) == "1") idle_left = lo;
    if (b.light) {
      EXPECT_EQ(lo, idle_left + 1);  // held down, the caption moves one pixel right
    }
  }
}

TEST_F(Painters, ACaptionWiderThanItsButtonStartsAtTheLeftEdge) {
  const std::string caption = "A caption far wider than the button";
  draw_skinned_button("1", caption, 50, 60, 90, 83);
  const auto [lo, hi] = columns(gui_colour(16), 62, 62 + text_height(caption));
  EXPECT_LE(lo, 50 + 3);
  EXPECT_GT(hi, 50 + text_width(caption) - 10);  // it runs on past the right piece
}

struct PictureLook {
  const char* size;
  const char* value;
  const char* picture;
  int errors;
};

TEST_F(Painters, PictureButtonsAndCheckBoxes) {
  // One transparent pixel in the corner of every piece.
  for (const char* p : {"btns1", "btns2", "btns3", "btnl1", "btnl2", "btnl3", "chks1", "chks2", "chks3", "chkl1",
                        "chkl2", "chkl3"})
    set_picture_cell(picture_attribute(p, "X") + 1, picture_attribute(p, "Y") + 1, make_colour(123, 123, 0));
  const std::vector<PictureLook> buttons = {
      {"small", "1", "btns1", 0}, {"SMALL", "2", "btns2", 0}, {"small", "3", "btns3", 0}, {"large", "3", "btnl3", 0},
      {"small", "4", "btns1", 1}, {"huge", "2", "btns2", 1},  {"huge", "4", "btns1", 2},
  };
  for (const PictureLook& c : buttons) {
    SCOPED_TRACE(std::string("button ") + c.size + " " + c.value);
    clear();
    EXPECT_EQ(printed_lines([&] { draw_picture_button(c.size, c.value, 100, 100); }), c.errors);
    EXPECT_EQ(at(101, 101), 0u);  // the transparent pixel shows black
    EXPECT_EQ(at(102, 101), piece(c.picture));
    EXPECT_EQ(at(100 + sizex(c.picture) + 1, 100 + sizey(c.picture) + 1), piece(c.picture));
    EXPECT_EQ(at(100 + sizex(c.picture) + 2, 102), kBackground);
    EXPECT_EQ(at(100, 102), kBackground);
  }
  const std::vector<PictureLook> checks = {
      {"small", "1", "chks1", 0}, {"small", "3", "chks3", 0}, {"Large", "2", "chkl2", 0},
      {"small", "x", "chks1", 1}, {"tiny", "9", "chks1", 2},
  };
  for (const PictureLook& c : checks) {
    SCOPED_TRACE(std::string("check box ") + c.size + " " + c.value);
    clear();
    EXPECT_EQ(printed_lines([&] { draw_check_button(c.size, c.value, 100, 100); }), c.errors);
    EXPECT_EQ(at(101, 101), kBackground);  // the transparent pixel keeps what the window showed
    EXPECT_EQ(at(102, 101), piece(c.picture));
  }
}

TEST_F(Painters, PicturePairButton) {
  const std::vector<std::pair<const char*, Colour>> cases = {
      {"1", piece("ok0")}, {"2", piece("ok1")}, {"3", piece("ok1")}, {"4", piece("ok1")}, {"0", kBackground},
      {"", kBackground},
  };
  for (const auto& [value, colour] : cases) {
    SCOPED_TRACE(value);
    clear();
    EXPECT_EQ(printed_lines([&] { draw_rux_button(value, "ok", 200, 200); }), 0);
    EXPECT_EQ(at(201, 201), colour);
    EXPECT_EQ(at(216, 211), colour);
    EXPECT_EQ(at(217, 211), kBackground);
  }
}

TEST_F(Painters, IconCentredOverItsLabel) {
  const std::vector<std::string> labels = {"", "A long label under the icon"};
  for (const std::string& label : labels) {
    SCOPED_TRACE(label);
    clear();
    const int x = 300, y = 100;
    draw_icon("star", label, x, y);
    const int tw = text_width(" " + label + " ");
    const int S = sizey("star");
    const int px0 = x + (tw - S) / 2;  // negative offset for a label narrower than the picture
    EXPECT_EQ(at(px0 + 1, y + 1), piece("star"));
    EXPECT_EQ(at(px0 + 10, y + 10), piece("star"));
    EXPECT_EQ(at(px0, y + 1), kBackground);
    EXPECT_EQ(at(x + 1, y + S + 6), make_colour(208, 219, 241));
    EXPECT_EQ(at(x + 1, y + S + 4), kBackground);
    if (!label.empty()) {
      EXPECT_GT(count(0, x, y + S + 5, x + tw, y + S + 5 + text_height("A")), 0);
    }
  }
}

TEST_F(Painters, TextBoxShowsTheStartOfALongText) {
  const int x1 = 20, y1 = 40, x2 = 120;  // 100 wide: text up to 95 pixels
  const int ta = text_height("A");
  std::string long_text;
  while (text_width(long_text) < 200) long_text += "abcdefgh";
  std::string short_text = "abc";
  while (text_width(short_text + "x") < 80) short_text += "x";
  for (const std::string& text : {short_text, long_text}) {
    SCOPED_TRACE(text);
    clear();
    draw_textbox(text, x1, y1, x2, 0);
    std::string expected = text;
    if (text_width(text) >= 95) {
      expected.clear();
      int w = 0;
      for (char ch : text) {
        const int cw = text_width(std::string(1, ch));
        if (cw + w >= 95) break;
        expected += ch;
        w += cw;
      }
      EXPECT_LT(expected.size(), text.size());
    }
    const std::vector<Colour> drawn = region(x1, y1, x2 + 2, y1 + ta + 10);
    clear();
    draw_textbox("", x1, y1, x2, 0);
    EXPECT_EQ(at(x2 - 3, y1 + 4), gui_colour(7));  // the inside
    EXPECT_EQ(at(x1, y1 + 5), gui_colour(6));      // the outline
    EXPECT_EQ(at(x2 + 3, y1 + 5), kBackground);
    EXPECT_EQ(at(x1 + 5, y1 + ta + 8), gui_colour(6));
    set_text_colour(gui_colour(8));
    draw_text_at(x1 + 4, y1 + 4, expected);
    EXPECT_TRUE(region(x1, y1, x2 + 2, y1 + ta + 10) == drawn);
  }
}

TEST_F(Painters, PasswordBoxDrawsOneStarPerCharacter) {
  draw_password_box("abc", 20, 40, 200, 0);
  const std::vector<Colour> drawn = region(20, 40, 202, 60);
  clear();
  draw_password_box("", 20, 40, 200, 0);
  set_text_colour(gui_colour(8));
  const int star = text_width("*");
  for (int i = 0; i < 3; ++i) draw_text_at(24 + i * star, 44, "*");
  EXPECT_TRUE(region(20, 40, 202, 60) == drawn);
  // a text far longer than the box: the stars run past it, and the call ends
  clear();
  draw_password_box(std::string(100000, 'x'), 20, 40, 100, 0);
  EXPECT_GT(count(gui_colour(8), 101, 40, 639, 60), 0);
}

TEST_F(Painters, LabelsAndBordersInTheirColours) {
  draw_label("Label", 30, 30);
  EXPECT_GT(count(gui_colour(10), 30, 30, 30 + text_width("Label"), 30 + text_height("Label")), 0);
  clear();
  set_comment_colour(make_colour(1, 200, 3), "label");
  draw_label("Label", 30, 30);
  EXPECT_GT(count(make_colour(1, 200, 3), 30, 30, 80, 50), 0);
  set_comment_colour(make_colour(9, 9, 9), "TEXTBOX");
  EXPECT_EQ(gui_colour(10), make_colour(1, 200, 3));
  set_gui_colour(10, table_colour(10));

  clear();
  const int x1 = 20, y1 = 100, x2 = 200, y2 = 180;
  draw_border("Group", x1, y1, x2, y2);
  const Colour c = gui_colour(3);
  const int t = x1 + (x2 - x1) / 9, hh = text_height("A") / 2, t2 = t + 4 + text_width("Group");
  EXPECT_EQ(at(x1 + 1, y1), c);
  EXPECT_EQ(at(t, y1 - hh + 1), c);  // the bars beside the title
  EXPECT_EQ(at(t, y1 + hh - 1), c);
  EXPECT_EQ(at(t2, y1 - hh + 1), c);
  EXPECT_EQ(count(c, t + 1, y1, t2 - 1, y1), 0);  // the title's gap in the top edge
  EXPECT_GT(count(gui_colour(10), t + 2, y1 - hh, t2, y1 + hh), 0);
  EXPECT_EQ(at(t2 + 5, y1), c);
  EXPECT_EQ(at(x1, y1 + 40), c);
  EXPECT_EQ(at(x2, y1 + 40), c);
  EXPECT_EQ(at(x1 + 40, y2), c);
  EXPECT_EQ(at(x1 + 40, y1 + 40), kBackground);
}

struct ProgressCase {
  const char* value;
  bool bar;
  bool full;
};

TEST_F(Painters, ProgressBarValues) {
  const int x1 = 20, y1 = 200, x2 = 220;
  const int ta = text_height("A");
  const Colour red = make_colour(255, 0, 0);
  const std::vector<ProgressCase> cases = {
      {"150", true, true}, {"100", true, true}, {"50", true, false}, {"-5", false, false},
      {"abc", false, false}, {"", false, false}, {"1", false, false},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.value);
    clear();
    draw_progress_bar(c.value, x1, y1, x2, 0);
    const int reds = count(red, x1, y1, x2, y1 + ta + 8);
    EXPECT_EQ(reds > 0, c.bar);
    if (c.bar) {
      EXPECT_EQ(at(x1 + 5, y1 + 4), red);
      EXPECT_EQ(at(x2 - 5, y1 + 4) == red, c.full);
    }
    EXPECT_EQ(at(x1 + 2, y1 + ta + 5), 0u);  // the box is black inside
    EXPECT_EQ(at(x1, y1 + 10), make_colour(44, 0, 255));
    // the value is shown as it is, followed by "%", in white
    const std::string t = std::string(c.value) + "%";
    EXPECT_GT(count(0xFFFFFF, x1 + 4 + (x2 - x1 - text_width(t)) / 2, y1 + 4,
                    x1 + 4 + (x2 - x1 - text_width(t)) / 2 + text_width(t), y1 + 4 + ta),
              0);
  }
}

TEST_F(Painters, DropDownShowsTheChosenItemOrError) {
  const int x1 = 30, y1 = 300, x2 = 200;
  auto shown = [&](const std::string& value, const std::string& items) {
    clear();
    draw_dropdown(value, items, x1, y1, x2, 0);
    return region(x1, y1, x2 + 3, y1 + 30);
  };
  EXPECT_TRUE(shown("2", "red,green,blue") == shown("1", "green"));
  EXPECT_FALSE(shown("2", "red,green,blue") == shown("1", "red"));
  const auto error = shown("1", "Error");
  for (const char* bad : {"4", "0", "x", "-1", "26"}) {
    SCOPED_TRACE(bad);
    EXPECT_TRUE(shown(bad, "red,green,blue") == error);
  }
  // the arrow button and the arrow
  shown("1", "red");
  EXPECT_EQ(at(x2 - 29, y1 + 2), piece("btncleft"));
  EXPECT_GT(count(0xFFFFFF, x2 - 30, y1, x2, y1 + 20), 0);
  EXPECT_EQ(at(x1 + 2, y1 + 10), 0u);
  // a long item is cut to the room left of the arrow button
  const auto cut = shown("1", std::string(200, 'w'));
  EXPECT_EQ(count(gui_colour(8), x2 - 20, y1, x2, y1 + 30), 0);
}

TEST_F(Painters, OpenDropDownAnswersTheChosenItem) {
  struct Case {
    const char* items;
    int row;  // the pointer's row in the list
    const char* key;
    const char* answer;
  };
  const std::vector<Case> cases = {
      {"only", 1, "ENTER", "1"}, {"red,green,blue", 3, "ENTER", "3"},
      // Closed without a choice: the value it had.
      {"red,green,blue", 2, "ESCAPE", "1"}, {"red,green,blue", 9, "ENTER", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.items) + " " + c.key);
    reset_objects(0);
    create_object("dd", "DROPDOWN", c.items, "", "", "", 30, 300, 200, 0);
    const int top = object_y2("dd") + 2, rh = text_height("A");
    host::headless::set_script("move 40 " + std::to_string(top + (c.row - 1) * rh + rh / 2) + "\nwait 50\nkey " +
                               c.key + "\nwait 100000\n");
    const host::Surface before = host::framebuffer();
    EXPECT_EQ(open_dropdown(1), c.answer);
    EXPECT_TRUE(host::framebuffer().pixels == before.pixels);
    EXPECT_EQ(object_value("dd"), "1");  // the caller stores the answer
  }
}

TEST_F(Painters, FitTextToWidth) {
  const int w4 = text_width("abcd");
  EXPECT_EQ(gui_fit_text_to_width("abc", 1000), "abc");
  EXPECT_EQ(gui_fit_text_to_width("abcdef", 0), "");
  const std::string r = gui_fit_text_to_width("abcdef", w4);
  EXPECT_TRUE(r == "ab.." || r == "abc..") << r;
  EXPECT_EQ(gui_fit_text_to_width("ab", 1), "a");  // one character may run past the width
}

TEST_F(Painters, FocusFrameExactPixels) {
  create_object("f", "LAYER", "1", "", "", "", 10, 20, 13, 23);
  toolkit_state().focused_object = 1;
  draw_focus_frame();
  const Colour yellow = make_colour(255, 255, 50);
  std::set<std::pair<int, int>> got;
  const host::Surface& s = host::framebuffer();
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (at(x, y) == yellow) got.insert({x, y});
  const std::set<std::pair<int, int>> expected = {{11, 20}, {13, 20}, {10, 22}, {12, 22},
                                                  {10, 21}, {10, 23}, {12, 20}};
  EXPECT_EQ(got, expected);
  clear();
  toolkit_state().focused_object = 0;
  draw_focus_frame();
  EXPECT_EQ(count(yellow, 0, 0, 639, 479), 0);
  create_object("huge", "LAYER", "1", "", "", "", INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  toolkit_state().focused_object = 2;
  draw_focus_frame();  // finishes at once
  EXPECT_EQ(count(yellow, 0, 0, 639, 479), 0);
}

// What each painter leaves behind for the text drawn after it: most put the
// text colour back, the icon and the classic button leave it white; the
// painters that widen the pen end at width 1, the others never touch it.
TEST_F(Painters, PaintersLeaveTextColourAndPenWidthAsTheyDo) {
  constexpr Colour kFound = 0x0A0B0C;
  constexpr int kPen = 3;
  constexpr Colour kWhite = 0xFFFFFF;
  create_object("dd", "DROPDOWN", "a,b", "", "", "", 10, 10, 200, 0);
  create_object("ic", "ICON", "l(star)", "", "", "", 40, 40, 0, 0);
  create_object("w", "WINDOW", "title", "", "", "", 0, 0, 300, 200);
  struct Case {
    const char* what;
    std::function<void()> paint;
    Colour colour_after;
    int pen_after;
  };
  const std::vector<Case> cases = {
      {"skinned", [] { draw_skinned_button("3", "x", 1, 1, 60, 20); }, kFound, kPen},
      {"skinned bad", [] { draw_skinned_button("9", "x", 1, 1, 60, 20); }, kFound, kPen},
      {"picture", [] { draw_picture_button("bad", "9", 1, 1); }, kFound, kPen},
      {"check", [] { draw_check_button("small", "2", 1, 1); }, kFound, kPen},
      {"rux", [] { draw_rux_button("1", "ok", 1, 1); }, kFound, kPen},
      {"icon", [] { draw_icon("star", "lbl", 40, 40); }, kWhite, kPen},
      {"classic raised", [] { draw_classic_button("2", "x", 1, 1, 60, 20); }, kWhite, kPen},
      {"classic sunken", [] { draw_classic_button("3", "x", 1, 1, 60, 20); }, kWhite, kPen},
      {"classic bad", [] { draw_classic_button("9", "x", 1, 1, 60, 20); }, kWhite, kPen},
      {"screen frame", [] { draw_screen_frame(); }, kFound, 1},
      {"textbox", [] { draw_textbox("text", 1, 1, 60, 0); }, kFound, 1},
      {"textbox empty", [] { draw_textbox("", 1, 1, 60, 0); }, kFound, 1},
      {"password", [] { draw_password_box("text", 1, 1, 60, 0); }, kFound, 1},
      {"password empty", [] { draw_password_box("", 1, 1, 60, 0); }, kFound, 1},
      {"label", [] { draw_label("text", 1, 1); }, kFound, kPen},
      {"border", [] { draw_border("t", 1, 10, 60, 50); }, kFound, kPen},
      {"progress", [] { draw_progress_bar("40", 1, 1, 100, 0); }, kFound, 1},
      {"dropdown", [] { draw_dropdown("1", "a,b", 1, 1, 100, 0); }, kFound, 1},
      {"dropdown error", [] { draw_dropdown("7", "a,b", 1, 1, 100, 0); }, kFound, 1},
      {"wrapped", [] { draw_wrapped_comment("a long comment wrapped", 1, 1, 40, 0); }, kFound, kPen},
      {"dispatch dropdown", [] { draw_object(1); }, kFound, 1},
      {"dispatch icon", [] { draw_object(2); }, kWhite, kPen},
      {"dispatch window", [] { draw_object(3); }, kFound, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_text_colour(kFound);
    set_line_style(0, 0, kPen);
    c.paint();
    EXPECT_EQ(text_colour(), c.colour_after);
    EXPECT_EQ(line_width(), c.pen_after);
  }
}

TEST_F(Painters, DrawingManyObjects) {
  // An empty table draws only the keyboard language's flag.
  set_keyboard_language("GREEK");
  draw_all_objects();
  EXPECT_EQ(count(kBackground, 0, 0, 639, 479), 640 * 480 - 6 * 4);
  EXPECT_EQ(at(640 - 40 + 1, 480 - 20 + 1), piece("gr"));

  // By name: the first match in slot order.
  clear();
  for (int i = 1; i <= 7; ++i) create_object(i == 3 || i == 7 ? "twin" : "o", "LABEL", "HIH", "", "", "", i * 40, 10, 0, 0);
  draw_object_by_name("TWIN");
  EXPECT_GT(count(gui_colour(10), 120, 10, 150, 30), 0);
  EXPECT_EQ(count(gui_colour(10), 280, 10, 310, 30), 0);
  EXPECT_EQ(printed_lines([] { draw_object_by_name("nobody"); }), 1);

  // By owning window, its name in any case.
  reset_objects(0);
  clear();
  create_object("a", "LABEL", "HIH", "main_window", "", "", 10, 10, 0, 0);
  create_object("b", "LABEL", "HIH", "second", "", "", 10, 50, 0, 0);
  draw_window_objects("MAIN_WINDOW");
  EXPECT_GT(count(gui_colour(10), 10, 10, 60, 30), 0);
  EXPECT_EQ(count(gui_colour(10), 10, 50, 60, 70), 0);

  // draw_all_objects clears a pending redraw request.
  request_full_redraw();
  draw_all_objects();
  EXPECT_FALSE(redraw_requested());
}

// Objects whose edges lie far outside the window, or whose sums pass the
// 32-bit range, still draw where they are and nowhere else: nothing above or
// left of the object's corner, nothing below its bottom, nothing at all for
// an object that starts beyond the window; the parts that reach into the
// window are drawn.
TEST_F(Painters, HugeEdgesDrawOnlyInsideTheWindow) {
  const char* kinds[] = {"WINDOW", "TEXTBOX", "COMMENT", "PROGRESSBAR", "CHECKBOX", "BUTTON", "BUTTONC", "ICON",
                         "TEXTBOX-PASSWORD", "BUTTONRUX", "BORDER", "DROPDOWN", "LABEL", "CHECKBOXL", "BUTTONL"};
  struct Edges {
    int x1, y1, x2, y2;
    std::set<std::string> seen;  // the kinds that show in the window
  };
  const std::set<std::string> every(std::begin(kinds), std::end(kinds));
  const std::vector<Edges> edges = {
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, {}},
      {INT_MAX, INT_MAX, INT_MIN, INT_MIN, {}},
      // beyond the window by a few pixels less than the 32-bit end: sums past it
      // must not wrap round into the window
      {10, INT_MAX - 5, 300, INT_MAX, {}},
      {INT_MAX - 5, 10, INT_MAX, 300, {}},
      {-100000, 5, 100000, 400,
       {"WINDOW", "TEXTBOX", "PROGRESSBAR", "BUTTONC", "TEXTBOX-PASSWORD", "BORDER", "DROPDOWN"}},
      {630, 470, 2000000000, 2000000000, every},
  };
  // the keyboard language's flag that draw_all_objects puts in the corner
  const int flag_x = window_width() - 40 + 1, flag_y = window_height() - 20 + 1;
  auto in_flag = [&](int x, int y) { return x >= flag_x && x < flag_x + 6 && y >= flag_y && y < flag_y + 4; };
  constexpr std::int64_t kReach = 30;  // how far text, captions and skin pieces may reach past the edges
  for (const char* k : kinds)
    for (const Edges& e : edges) {
      SCOPED_TRACE(std::string(k) + " at " + std::to_string(e.x1) + "," + std::to_string(e.y1) + " " +
                   std::to_string(e.x2) + "," + std::to_string(e.y2));
      reset_objects(0);
      clear();
      const std::string kind = k;
      // a state the picture and check buttons accept, so no error text is
      // printed at the text cursor; the picture-pair button's base name
      const std::set<std::string> stated = {"CHECKBOX", "CHECKBOXL", "BUTTON", "BUTTONL"};
      const std::string value = kind == "ICON" ? "l(star)" : stated.count(kind) ? "1" : "ok";
      create_object("o", k, value, "", "", "", e.x1, e.y1, e.x2, e.y2);
      object_slot(1)->X1 = e.x1;  // edges as given, whatever the sizing made of them
      object_slot(1)->Y1 = e.y1;
      object_slot(1)->X2 = e.x2;
      object_slot(1)->Y2 = e.y2;
      draw_all_objects();
      int drawn = 0, astray = 0;
      const host::Surface& s = host::framebuffer();
      for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
          if (at(x, y) == kBackground || in_flag(x, y)) continue;
          ++drawn;
          const bool before_corner = x < std::int64_t(e.x1) - kReach || y < std::int64_t(e.y1) - kReach;
          const bool below_bottom = e.y2 >= e.y1 && y > std::int64_t(e.y2) + kReach;
          if (before_corner || below_bottom) ++astray;
        }
      EXPECT_EQ(astray, 0) << "pixels drawn where the object is not";
      if (e.seen.count(k)) {
        EXPECT_GT(drawn, 0) << "nothing of the object in the window";
      }
    }
}

}  // namespace
