// Message boxes in the window: the box's own loop answered by scripted keys
// and clicks, ESCAPE and closing per button set, input aimed at the window
// meanwhile, the picture of the box, and its layout.
#include <csignal>
#include <string>
#include <vector>

#include "host/font.h"
#include "platform/cp_text.h"
#include "platform/msgbox.h"
#include "tests/platform/headless_window.h"

using namespace host;

namespace {

// The last transcript line of a box.
std::string last_box_line() {
  const auto& lines = host::transcript_lines();
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (it->rfind("box ", 0) == 0) return *it;
  return std::string();
}

struct Set {
  const char* word;
  std::vector<std::string> answers;  // in button order
  const char* escape;                // what ESCAPE and closing give; "" none
};

const Set kSets[] = {
    {"OK", {"ok"}, "ok"},
    {"OK/CANCEL", {"ok", "cancel"}, "cancel"},
    {"ABORT/RETRY/IGNORE", {"abort", "retry", "ignore"}, ""},
    {"YES/NO/CANCEL", {"yes", "no", "cancel"}, "cancel"},
    {"YES/NO", {"yes", "no"}, ""},
    {"RETRY/CANCEL", {"retry", "cancel"}, "cancel"},
};

class BoxLoop : public HeadlessWindow {
 protected:
  void SetUp() override {
    HeadlessWindow::SetUp();
    set_message_box_script_input(true);
  }
  void TearDown() override {
    set_message_box_script_input(false);
    set_message_box_drawn_hook(nullptr);
    HeadlessWindow::TearDown();
  }
  // The box's answer to a script of input; "exit N" when the run ended.
  std::string answer(const std::string& script, const char* buttons, const char* modality = "") {
    open(640, 480, script);
    drain();
    redraw_requested();
    try {
      std::string a = message_box("Ερώτηση"_cp, "Να σωθεί;"_cp, buttons, "?",
                                  modality);
      EXPECT_TRUE(redraw_requested()) << "the redraw flag is set after every box";
      return a;
    } catch (const ProgramEnded& e) {
      return "exit " + std::to_string(e.code);
    }
  }
  static MessageBoxLayout layout(const char* buttons) {
    return message_box_layout("Ερώτηση"_cp, "Να σωθεί;"_cp,
                              message_box_buttons_bits(buttons) + 32, 640, 480);
  }
  static std::string click_at(const host::Rect& r) {
    return "click " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2) + "\n";
  }
};

TEST_F(BoxLoop, EveryButtonByKeyboard) {
  for (const Set& s : kSets) {
    int n = static_cast<int>(s.answers.size());
    for (int i = 0; i < n; ++i) {
      std::string right, tab, left;
      for (int j = 0; j < i; ++j) right += "key RIGHT\n", tab += "key TAB\n";
      for (int j = 0; j < (n - i) % n; ++j) left += "key LEFT\n";
      EXPECT_EQ(answer(right + "key ENTER", s.word), s.answers[i]) << s.word << " right x" << i;
      EXPECT_EQ(answer(tab + "key SPACE", s.word), s.answers[i]) << s.word << " tab x" << i;
      EXPECT_EQ(answer(left + "key ENTER", s.word), s.answers[i]) << s.word << " left, wrapping";
    }
    // Moving past the last button comes back to the first.
    std::string round;
    for (int j = 0; j < n; ++j) round += "key DOWN\n";
    EXPECT_EQ(answer(round + "key ENTER", s.word), s.answers[0]) << s.word;
  }
}

TEST_F(BoxLoop, ShiftTabMovesBack) {
  EXPECT_EQ(answer("keydown SHIFT\nkey TAB\nkeyup SHIFT\nkey ENTER", "YES/NO/CANCEL"), "cancel");
}

TEST_F(BoxLoop, EveryButtonByMouse) {
  for (const Set& s : kSets) {
    MessageBoxLayout L = layout(s.word);
    ASSERT_EQ(L.button_count, static_cast<int>(s.answers.size())) << s.word;
    for (int i = 0; i < L.button_count; ++i)
      EXPECT_EQ(answer(click_at(L.buttons[i]), s.word), s.answers[i]) << s.word << " button " << i;
  }
}

TEST_F(BoxLoop, APressReleasedOffTheButtonPressesNothing) {
  MessageBoxLayout L = layout("YES/NO");
  const host::Rect& no = L.buttons[1];
  std::string script = "move " + std::to_string(no.left + 3) + " " + std::to_string(no.top + 3) +
                       "\ndown\nmove " + std::to_string(L.frame.left + 2) + " " + std::to_string(L.frame.top + 30) +
                       "\nup\nkey ENTER";
  // The press chose "no" without pressing it; ENTER presses the chosen one.
  EXPECT_EQ(answer(script, "YES/NO"), "no");
}

TEST_F(BoxLoop, EscapeAndClosingPerButtonSet) {
  for (const Set& s : kSets) {
    std::string expect = *s.escape ? s.escape : s.answers[0];
    // Where ESCAPE does nothing, the ENTER after it presses the first button.
    EXPECT_EQ(answer("key ESCAPE\nkey ENTER", s.word), expect) << s.word;
    EXPECT_EQ(answer("close\nkey ENTER", s.word), expect) << s.word;
    EXPECT_EQ(answer("keydown ALT\nkey F4\nkeyup ALT\nkey ENTER", s.word), expect) << s.word;
  }
}

// With the program's own end set for a close from outside, a close that
// comes while a box is open runs that end; a close while the end runs (and
// shows a box of its own) answers that box as before.
TEST_F(BoxLoop, ACloseFromOutsideRunsTheProgramsOwnEndFromABox) {
  for (const char* close : {"close\n", "keydown ALT\nkey F4\nkeyup ALT\n"}) {
    SCOPED_TRACE(close);
    int ran = 0;
    std::string inner, outer;
    open(640, 480, std::string(close) + "wait 50\n" + close + "wait 50\nkey ENTER\n");
    drain();
    set_close_from_outside([&] {
      ++ran;
      inner = message_box("Τέλος"_cp, "Αντίγραφο"_cp, "OK/CANCEL", "I", "");
      host::end_program(0);
    });
    try {
      outer = message_box("Ερώτηση"_cp, "Να σωθεί;"_cp, "YES/NO", "?", "");
    } catch (const ProgramEnded& e) {
      outer = "exit " + std::to_string(e.code);
    }
    EXPECT_EQ(outer, "exit 0");
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(inner, "cancel");
    set_close_from_outside(nullptr);
  }
}

// A second close from outside (the window system's close, Alt+F4, SIGTERM)
// that comes while the program's own end runs is taken by it: the window
// stays and the end goes on to its last step.
TEST_F(BoxLoop, ASecondCloseWhileTheEndRunsIsTakenByIt) {
  for (const char* second : {"close\n", "keydown ALT\nkey F4\nkeyup ALT\n", "signal"}) {
    SCOPED_TRACE(second);
    const bool signal = std::string(second) == "signal";
    int ran = 0;
    bool window_kept = false;
    open(640, 480, std::string("close\nwait 50\n") + (signal ? "" : second) + "wait 50\nwait 50\n");
    drain();
    set_close_from_outside([&] {
      ++ran;
      if (signal) ::raise(SIGTERM);
      for (int i = 0; i < 20; ++i) {
        pump_step_nonblocking();
        delay_ms(10);
      }
      window_kept = window_handle() != 0;
      host::end_program(0);
    });
    int code = -1;
    try {
      for (;;) pump_step_blocking();
    } catch (const ProgramEnded& e) {
      code = e.code;
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(window_kept);
    set_close_from_outside(nullptr);
  }
}

TEST_F(BoxLoop, ABoxThatCannotBeAnsweredEndsTheRun) {
  // The script ends; closing from outside cannot close a YES/NO box.
  EXPECT_EQ(answer("key ESCAPE", "YES/NO"), "exit 3");
  EXPECT_EQ(last_box_line(),
            "box caption=\"Ερώτηση\" text=\"Να σωθεί;\" buttons=YES/NO icon=? answer=none (the input script ended)");
  // An OK box is closed by the window's closing at the end of the script.
  EXPECT_EQ(answer("", "OK"), "ok");
}

TEST_F(BoxLoop, ARunWhoseClosingCloseABoxTookStillEnds) {
  // The OK box takes the script's last close as its answer; the window
  // stays open, and readers that wait for input then end the run.
  for (int reader = 0; reader < 3; ++reader) {
    SCOPED_TRACE(reader);
    EXPECT_EQ(answer("", "OK"), "ok");
    ASSERT_NE(window_handle(), 0u);
    try {
      if (reader == 0) wait_key();
      if (reader == 1) read_text_line();
      for (;;) poll_key();
    } catch (const ProgramEnded& e) {
      EXPECT_EQ(e.code, 4);
    }
  }
}

TEST_F(BoxLoop, KeysGoToTheBoxNotToTheWindow) {
  EXPECT_EQ(answer("type xy\nkey ENTER", "OK"), "ok");
  EXPECT_EQ(poll_key(), "");
  EXPECT_EQ(last_key(), 0);
}

TEST_F(BoxLoop, MouseInputOutsideAnOwnerlessBoxReachesTheWindow) {
  // Outside the box the click is recorded, its press kept for the window
  // to read before its release; the box then answers ENTER.
  for (const char* modality : {"", "system"}) {
    SCOPED_TRACE(modality);
    EXPECT_EQ(answer("click 5 5\nkey ENTER", "OK", modality), "ok");
    EXPECT_EQ(mouse_button_state(1), 1);
    EXPECT_EQ(read_mouse_button(1), 1);
    EXPECT_EQ(read_mouse_button(1), 2);
  }
  // A task-modal box keeps the window from every input.
  EXPECT_EQ(answer("click 5 5\nkey ENTER", "OK", "application"), "ok");
  EXPECT_EQ(mouse_button_state(1), MOUSE_NOTHING);
}

TEST_F(BoxLoop, TheWindowComesBackAsItWasAndATranscriptLineIsWritten) {
  open(640, 480, "key ENTER");
  fill_window(make_colour(0, 128, 0));
  Surface before = framebuffer();
  transcript_clear();
  EXPECT_EQ(message_box("T", "one\ntwo", "OK/CANCEL", "!", ""), "ok");
  EXPECT_EQ(framebuffer().pixels, before.pixels);
  ASSERT_EQ(transcript_lines().size(), 1u);
  EXPECT_EQ(transcript_lines()[0], "box caption=\"T\" text=\"one\\ntwo\" buttons=OK/CANCEL icon=! answer=ok");
}

TEST_F(BoxLoop, ThePictureOfABox) {
  open(640, 480, "key RIGHT\nkey ENTER");
  fill_window(make_colour(0, 128, 0));
  std::vector<Surface> pictures;
  set_message_box_drawn_hook([&] { pictures.push_back(framebuffer()); });
  const std::string caption = "Προσοχή"_cp;
  const std::string text = "Γραμμή ήδη\nΔεύτερη"_cp;  // two lines
  EXPECT_EQ(message_box(caption, text, "YES/NO", "X", ""), "no");
  ASSERT_EQ(pictures.size(), 2u);  // as shown, and after the focus moved
  MessageBoxLayout L = message_box_layout(caption, text, 4 + 16, 640, 480);
  const Surface& p = pictures[0];
  // Outside the box the window is untouched; the box lies inside the window.
  EXPECT_EQ(p.get(L.frame.left - 1, L.frame.top), make_colour(0, 128, 0));
  EXPECT_EQ(p.get(L.frame.right, L.frame.bottom - 1), make_colour(0, 128, 0));
  EXPECT_GE(L.frame.left, 0);
  EXPECT_LE(L.frame.right, 640);
  // The title bar is navy with light caption pixels on it.
  int navy = 0, light = 0;
  for (int y = L.title.top; y < L.title.bottom; ++y)
    for (int x = L.title.left; x < L.title.right; ++x) {
      Colour c = p.get(x, y);
      if (c == 0x800000) ++navy;
      if ((c & 0xFF) > 0xA0 && ((c >> 16) & 0xFF) > 0xA0) ++light;
    }
  EXPECT_GT(navy, (L.title.right - L.title.left) * (L.title.bottom - L.title.top) / 2);
  EXPECT_GT(light, 20);
  // Two lines of dark text, one under the other.
  int line_h = (L.text.bottom - L.text.top) / 2;
  for (int line = 0; line < 2; ++line) {
    int dark = 0;
    for (int y = L.text.top + line * line_h; y < L.text.top + (line + 1) * line_h; ++y)
      for (int x = L.text.left; x < L.text.right; ++x)
        if ((p.get(x, y) & 0xFF) < 0x60) ++dark;
    EXPECT_GT(dark, 30) << "line " << line;
  }
  // The stop icon is red.
  EXPECT_EQ(p.get((L.icon.left + L.icon.right) / 2 + 8, L.icon.top + 6) & 0xFFFF, 0x00E0u);
  // The chosen button is framed in black; the focus moved to the second.
  const host::Rect& yes = L.buttons[0];
  const host::Rect& no = L.buttons[1];
  EXPECT_EQ(pictures[0].get(yes.left, (yes.top + yes.bottom) / 2), 0u);
  EXPECT_NE(pictures[0].get(no.left, (no.top + no.bottom) / 2), 0u);
  EXPECT_NE(pictures[1].get(yes.left, (yes.top + yes.bottom) / 2), 0u);
  EXPECT_EQ(pictures[1].get(no.left, (no.top + no.bottom) / 2), 0u);
}

TEST_F(BoxLoop, GreekButtonCaptionsHaveGlyphs) {
  FontSpec spec;
  spec.face = "arial";
  spec.charset = 161;
  spec.height = 16;
  Font* f = create_font(spec);
  for (unsigned char c : std::string("ΆκυροΝαιΌχΜτίωσηΕπνάλψΠβε"_cp))
    EXPECT_TRUE(font_has_glyph(f, c)) << int(c);
  delete_font(f);
}

struct LayoutCase {
  int width, height;
  const char* text;
};

TEST(MessageBoxLayout, StaysInsideTheWindowAndKeepsItsButtons) {
  const std::string long_line(400, 'w');
  std::string many_lines;
  for (int i = 0; i < 80; ++i) many_lines += "line\n";
  std::string words;
  for (int i = 0; i < 60; ++i) words += "word ";
  const LayoutCase cases[] = {
      {640, 480, "short"}, {640, 480, long_line.c_str()}, {640, 480, many_lines.c_str()},
      {640, 480, words.c_str()}, {120, 80, words.c_str()}, {30, 20, "tiny"}, {1, 1, ""},
      {1025, 769, ""},
  };
  for (const auto& c : cases) {
    for (unsigned type : {0u, 2u, 3u, 0x30u + 4u}) {
      MessageBoxLayout L = message_box_layout("caption", c.text, type, c.width, c.height);
      EXPECT_GE(L.frame.left, 0) << c.width;
      EXPECT_GE(L.frame.top, 0) << c.width;
      EXPECT_LE(L.frame.right, std::max(c.width, 1)) << c.width;
      EXPECT_LE(L.frame.bottom, std::max(c.height, 1)) << c.width;
      EXPECT_GE(L.button_count, 1);
    }
  }
  // A long text wraps within the box rather than widening it past the window.
  MessageBoxLayout L = message_box_layout("c", words, 0, 640, 480);
  EXPECT_LE(L.text.right, L.frame.right);
  EXPECT_GT(L.text.bottom - L.text.top, 16);
  // Buttons stand in a row, centred, in the order of their set.
  L = message_box_layout("c", "t", 3, 640, 480);
  ASSERT_EQ(L.button_count, 3);
  EXPECT_EQ(L.button_ids[0], BOX_IDYES);
  EXPECT_EQ(L.button_ids[2], BOX_IDCANCEL);
  EXPECT_LT(L.buttons[0].right, L.buttons[1].left);
  EXPECT_LT(L.buttons[1].right, L.buttons[2].left);
  EXPECT_NEAR((L.buttons[0].left + L.buttons[2].right) / 2, (L.frame.left + L.frame.right) / 2, 1);
}

}  // namespace
