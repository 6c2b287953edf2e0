// The keyboard: key names by Caps Lock and language, the language words, and
// the key readers on scripted input (pending keys kept in order, the
// asynchronous latch, line input).
#include <string>
#include <vector>

#include "host/clock.h"
#include "platform/cp_text.h"
#include "tests/platform/headless_window.h"

using namespace host;

namespace {

class Keyboard : public HeadlessWindow {
 protected:
  void SetUp() override {
    keyboard_module_reset();
    HeadlessWindow::SetUp();
  }
  void TearDown() override {
    HeadlessWindow::TearDown();
    keyboard_module_reset();
  }
  // A fresh window whose script starts as given.
  void script(const std::string& text) {
    keyboard_module_reset();
    open(640, 480, text);
    drain();
  }
  // Lets the virtual clock run until the script has delivered its commands
  // (each one when the queue is empty and its time has come).
  static void run_script(int commands) {
    for (int i = 0; i < commands; ++i) {
      host::sleep_ms(30);
      drain();
    }
  }
};

struct NameCase {
  int code;
  bool caps;
  bool greek;
  const char* name;
};

TEST_F(Keyboard, NamesByCodeCapsLockAndLanguage) {
  const NameCase cases[] = {
      {13, false, false, "enter"},
      {13, true, false, "ENTER"},
      {65, false, false, "a"},
      {65, true, false, "A"},
      {112, false, false, "f1"},
      {123, true, false, "F12"},
      {32, false, false, " "},
      {37, false, false, "left arrow"},
      {40, true, false, "DOWN ARROW"},
      {33, true, false, "PAGE UP"},
      {1, false, false, "left mouse"},
      {4, true, false, "MIDDLE MOUSE"},
      {96, false, false, "0"},
      {105, false, false, "9"},
      {106, false, false, "*"},
      {108, false, false, "\\"},
      {186, false, false, ";"},
      {192, false, false, "`"},
      {219, false, false, "["},
      {222, false, false, "'"},
      {144, true, false, "NUM LOCK"},
      {91, false, false, "windows"},
      {18, false, false, "alt"},
      {121, false, false, "f10"},
      // No name.
      {20, false, false, ""},
      {0, false, false, ""},
      {300, false, false, ""},
      {-1, false, false, ""},
      {12, false, false, ""},
      {92, false, false, ""},
      {124, false, false, ""},
      {223, false, false, ""},
      // Greek mode: letter keys give Greek letters, everything else stays.
      {87, false, true, "ς"_cp},  // W: final sigma
      {83, false, true, "σ"_cp},  // S: sigma
      {81, false, true, ";"},     // Q
      {87, true, true, "Σ"_cp},   // W: SIGMA
      {83, true, true, "Σ"_cp},   // S: SIGMA
      {81, true, true, ":"},      // Q
      {65, false, true, "α"_cp},  // alpha
      {65, true, true, "Α"_cp},   // ALPHA
      {67, false, true, "ψ"_cp},  // C: psi
      {85, true, true, "Θ"_cp},   // U: THETA
      {86, false, true, "ω"_cp},  // V: omega
      {74, true, true, "Ξ"_cp},   // J: XI
      {186, false, true, ";"},
      {49, false, true, "1"},
      {32, true, true, " "},
      {13, true, true, "ENTER"},
      {219, false, true, "["},
  };
  for (const NameCase& c : cases) {
    script(c.caps ? "capslock on" : "capslock off");
    set_keyboard_language(c.greek ? "Greek" : "English");
    EXPECT_EQ(key_name(c.code), c.name) << "code " << c.code << " caps " << c.caps << " greek " << c.greek;
  }
}

TEST_F(Keyboard, EveryNamedCodeOnce) {
  int named = 0;
  for (int code = -5; code < 400; ++code)
    if (!key_name(code).empty()) ++named;
  EXPECT_EQ(named, 102);
}

TEST_F(Keyboard, CaseFollowsCapsLockAloneNeverShift) {
  // Shift held, Caps Lock off: still small.
  script("capslock off\nkeydown SHIFT");
  run_script(1);
  ASSERT_NE(key_state(16) & 0x8000, 0);
  EXPECT_EQ(key_name(13), "enter");
  EXPECT_EQ(key_name(65), "a");
  // Pressing Caps Lock turns it on, but while its key is held names stay small.
  script("capslock off\nkeydown 20\nkeyup 20");
  run_script(1);
  ASSERT_EQ(key_state(20) & 0x8001, 0x8001);
  EXPECT_EQ(key_name(65), "a");
  run_script(1);
  ASSERT_EQ(key_state(20), 1);
  EXPECT_EQ(key_name(65), "A");
}

TEST_F(Keyboard, LanguageWords) {
  EXPECT_EQ(keyboard_language(), "");
  const struct {
    const char* word;
    const char* stored;
  } cases[] = {{"Greek", "greek"},   {"GREEK", "greek"},     {"gReEk", "greek"}, {"", "english"},
               {"english", "english"}, {"greek ", "english"}, {"ελλ"_cp, "english"}, {"Greece", "english"}};
  for (const auto& c : cases) {
    set_keyboard_language(c.word);
    EXPECT_EQ(keyboard_language(), c.stored) << c.word;
  }
  EXPECT_EQ(system_keyboard_language(), "english");
}

TEST_F(Keyboard, PollKeyTakesOneKeyAndForgetsNothing) {
  set_keyboard_language("english");
  EXPECT_EQ(poll_key(), "");
  EXPECT_EQ(last_key(), 0);

  post(MSG_KEYDOWN, 65);
  post(MSG_KEYUP, 65);
  EXPECT_EQ(poll_key(), "a");
  EXPECT_EQ(last_key(), 65);
  EXPECT_EQ(poll_key(), "");  // the key-up
  EXPECT_EQ(poll_key(), "");
  EXPECT_EQ(last_key(), 0);

  // Two keys typed between two reads, both dispatched by another pump.
  post(MSG_KEYDOWN, 66);
  post(MSG_KEYUP, 66);
  post(MSG_KEYDOWN, 67);
  post(MSG_KEYUP, 67);
  drain();
  EXPECT_NE(last_key_down_slot(), NO_KEY);
  EXPECT_EQ(poll_key(), "b");
  EXPECT_NE(last_key_down_slot(), NO_KEY);  // one is still pending
  EXPECT_EQ(poll_key(), "c");
  EXPECT_EQ(last_key_down_slot(), NO_KEY);
  EXPECT_EQ(poll_key(), "");

  // A key without a name: the empty name, but its code is the last key.
  post(MSG_KEYDOWN, 12);
  EXPECT_EQ(poll_key(), "");
  EXPECT_EQ(last_key(), 12);

  // System keys never reach the readers.
  post(MSG_SYSKEYDOWN, 121);
  post(MSG_SYSKEYDOWN, 18);
  EXPECT_EQ(poll_key(), "");
  EXPECT_EQ(poll_key(), "");
  EXPECT_EQ(last_key(), 0);
}

TEST_F(Keyboard, KeysFromTheScriptInOrder) {
  script("type ab\nkey ENTER\nkey F10");
  set_keyboard_language("greek");
  std::vector<std::string> got;
  for (int i = 0; i < 200 && got.size() < 3; ++i) {
    std::string k = poll_key();
    if (!k.empty()) got.push_back(k);
    host::sleep_ms(5);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"α"_cp, "β"_cp, "enter"}));
}

TEST_F(Keyboard, EachKeyTakenTellsWhetherShiftWasDownAsItWentDown) {
  // All the transitions are pumped before the first key is taken: each key
  // keeps its own message's SHIFT, whatever SHIFT's state is by then.
  script("keys A +SHIFT B C -SHIFT D\nkey E");
  set_keyboard_language("english");
  run_script(2);
  std::vector<std::string> got;
  for (int i = 0; i < 6; ++i) {
    const std::string k = i % 2 == 0 ? poll_key() : wait_key();
    got.push_back(k + (last_key_shifted() ? " shifted" : ""));
  }
  const std::vector<std::string> expected = {"a", "shift shifted", "b shifted", "c shifted", "d", "e"};
  EXPECT_EQ(got, expected);
}

TEST_F(Keyboard, WaitKeyTakesPendingKeysFirst) {
  script("key X\nkey ESCAPE");
  post(MSG_KEYDOWN, 72);  // H, typed before the wait
  drain();
  EXPECT_EQ(wait_key(), "h");
  EXPECT_EQ(last_key(), 72);
  EXPECT_EQ(wait_key(), "x");
  wait_for_key_named("ESCAPE");
  EXPECT_EQ(last_key(), 27);
  EXPECT_EQ(last_key_down_slot(), NO_KEY);
}

TEST_F(Keyboard, WaitForKeyNamedSkipsOtherKeys) {
  script("key A\nkey B\nkey ENTER\nkey C");
  wait_for_key_named("Enter");
  EXPECT_EQ(last_key(), 13);
  EXPECT_EQ(wait_key(), "c");
}

TEST_F(Keyboard, KeyArrivedTellsOneMessageAndKeepsTheKey) {
  post(MSG_MOUSEMOVE, 0, 5, 5);
  EXPECT_FALSE(key_arrived());
  post(MSG_KEYDOWN, 68);
  EXPECT_TRUE(key_arrived());
  EXPECT_EQ(last_key(), 0);  // not named, not stored
  EXPECT_EQ(poll_key(), "d");
  post(MSG_SYSKEYDOWN, 121);
  EXPECT_FALSE(key_arrived());
}

TEST_F(Keyboard, KeyIsDownLatchesAPressUntilAsked) {
  // A whole press between two queries is seen once.
  script("key SHIFT");
  host::sleep_ms(30);
  EXPECT_TRUE(key_is_down(16));
  EXPECT_FALSE(key_is_down(16));
  // A held key is down at every query, and not after its release has been seen.
  script("keydown CONTROL\nkeyup CONTROL");
  host::sleep_ms(30);
  EXPECT_TRUE(key_is_down(17));
  EXPECT_TRUE(key_is_down(17));
  host::sleep_ms(30);
  drain();
  EXPECT_FALSE(key_is_down(17));
  EXPECT_FALSE(key_is_down(18));
  EXPECT_FALSE(key_is_down(-3));
  EXPECT_FALSE(key_is_down(100000));
}

TEST_F(Keyboard, ReadTextLineEchoesAndEndsAtEnter) {
  script("type ab\nkey BACKSPACE\ntype c\nkey TAB\nkey F2\nkey ENTER");
  set_keyboard_language("english");
  set_text_cursor(10, 20);
  std::string line = read_text_line();
  EXPECT_EQ(line, "actab");
  EXPECT_EQ(text_cursor_y(), 20 + text_height(line) + 1);
  EXPECT_EQ(text_cursor_x(), 10);
  // Something was drawn in the line's row, nothing below it.
  const Surface& fb = framebuffer();
  int lit = 0, below = 0;
  for (int y = 0; y < fb.height; ++y)
    for (int x = 0; x < fb.width; ++x)
      if (fb.get(x, y) != 0) (y >= 20 && y < 20 + text_height(line) ? lit : below)++;
  EXPECT_GT(lit, 20);
  EXPECT_EQ(below, 0);
}

TEST_F(Keyboard, ReadTextLineF1TogglesTheLanguage) {
  script("type a\nkey F1\ntype a\nkey F1\ntype a\nkey ENTER");
  set_keyboard_language("english");
  EXPECT_EQ(read_text_line(), "aαa"_cp);
  EXPECT_EQ(keyboard_language(), "ENGLISH");
  script("key F1\nkey ENTER");
  EXPECT_EQ(keyboard_language(), "");
  EXPECT_EQ(read_text_line(), "");
  EXPECT_EQ(keyboard_language(), "ENGLISH");
}

TEST_F(Keyboard, ReadTextLineAtTheBottomMovesTheCursorPastTheEdge) {
  // The cursor goes down after the line even where set_text_cursor would
  // refuse the point; the next print_line then starts again at the top.
  script("type q\nkey ENTER");
  set_keyboard_language("english");
  set_text_cursor(7, window_height() - 2);
  std::string line = read_text_line();
  EXPECT_EQ(line, "q");
  EXPECT_EQ(text_cursor_y(), window_height() - 2 + text_height(line) + 1);
  EXPECT_EQ(text_cursor_x(), 7);
  print_line("lost");
  EXPECT_EQ(text_cursor_y(), 0);
}

TEST_F(Keyboard, ReadTextLineBackspaceOnAnEmptyLine) {
  script("key BACKSPACE\nkey BACKSPACE\ntype z\nkey ENTER");
  set_keyboard_language("english");
  EXPECT_EQ(read_text_line(), "z");
}

TEST_F(Keyboard, WaitingWithoutAWindowForKeysThatCannotComeEndsTheRun) {
  script("key A");
  close_graphics_window();
  EXPECT_EQ(wait_key(), "a");
  for (int which = 0; which < 2; ++which) {
    try {
      which == 0 ? (void)wait_key() : (void)read_text_line();
      FAIL() << "returned without a key";
    } catch (const ProgramEnded& e) {
      EXPECT_EQ(e.code, 4);
    }
  }
}

}  // namespace
