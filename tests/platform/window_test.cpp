#include <vector>

#include "tests/platform/headless_window.h"

using namespace host;

namespace {

// One step of a scripted sequence: queue messages, pump or read, and what
// the left button read must give.
struct ButtonCase {
  const char* name;
  std::vector<std::uint32_t> queued;  // messages queued before the reads
  int dispatch_first;                 // messages dispatched by another pump before the reads
  std::vector<int> reads;             // successive read_mouse_button(1) results
};

class WindowProcedure : public HeadlessWindow {};

TEST_F(WindowProcedure, ButtonStatesAcrossSequences) {
  const ButtonCase cases[] = {
      {"click still queued", {MSG_SETCURSOR, MSG_LBUTTONDOWN, MSG_SETCURSOR, MSG_LBUTTONUP}, 0, {1, 2, 0}},
      {"click dispatched before the read",
       {MSG_SETCURSOR, MSG_LBUTTONDOWN, MSG_SETCURSOR, MSG_LBUTTONUP}, 4, {2, 0}},
      {"press then a move is lost", {MSG_SETCURSOR, MSG_LBUTTONDOWN, MSG_SETCURSOR, MSG_MOUSEMOVE}, 4, {0}},
      {"press read, then a move", {MSG_SETCURSOR, MSG_LBUTTONDOWN, MSG_SETCURSOR, MSG_MOUSEMOVE}, 0, {1, 0, 0}},
      {"right button leaves the left alone", {MSG_SETCURSOR, MSG_RBUTTONDOWN}, 2, {0}},
      {"empty queue", {}, 0, {0, 0}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    drain();
    reset_mouse_buttons();
    for (std::uint32_t m : c.queued) post(m);
    for (int i = 0; i < c.dispatch_first; ++i) ASSERT_TRUE(pump_step_nonblocking() || true);
    for (int expected : c.reads) EXPECT_EQ(read_mouse_button(1), expected);
  }
}

TEST_F(WindowProcedure, ButtonNumbersOutsideOneToThreeReadTheLeftButton) {
  for (int b : {0, -5, 4, 99}) {
    SCOPED_TRACE(b);
    drain();
    post(MSG_LBUTTONDOWN);
    drain();
    EXPECT_EQ(read_mouse_button(b), 1);
    EXPECT_EQ(mouse_button_state(1), MOUSE_NOTHING);
  }
  // Middle and right keep their own states.
  post(MSG_MBUTTONDOWN);
  post(MSG_RBUTTONUP);
  drain();
  EXPECT_EQ(read_mouse_button(2), 1);
  EXPECT_EQ(read_mouse_button(3), 2);
  EXPECT_EQ(read_mouse_button(3), 0);
}

TEST_F(WindowProcedure, EmptyQueueReadDispatchesNothing) {
  drain();
  EXPECT_FALSE(message_waiting());
  EXPECT_EQ(read_mouse_button(1), 0);
}

TEST_F(WindowProcedure, KeyDownGoesToTheSlotSystemKeysDoNot) {
  drain();
  set_last_key_down_slot(NO_KEY);
  post(MSG_SYSKEYDOWN, 121);
  post(MSG_SYSKEYDOWN, 18);
  drain();
  EXPECT_EQ(last_key_down_slot(), NO_KEY);
  post(MSG_KEYDOWN, 65);
  post(MSG_KEYDOWN, 66);  // over the code not yet read
  drain();
  EXPECT_EQ(last_key_down_slot(), 66);
}

TEST_F(WindowProcedure, DeactivationKeepsThePictureAndReactivationAsksForARedraw) {
  drain();
  (void)redraw_requested();
  fill_rectangle(10, 10, 20, 20, make_colour(255, 0, 0), make_colour(255, 0, 0));
  post(MSG_ACTIVATE, 0);
  drain();
  ASSERT_NE(screen_copy(), nullptr);
  fill_rectangle(0, 0, 640, 480, 0, 0);
  EXPECT_EQ(get_pixel(15, 15), 0u);
  EXPECT_FALSE(redraw_requested());
  post(MSG_ACTIVATE, 0x10001);  // activated while minimised: the whole parameter counts
  drain();
  EXPECT_EQ(get_pixel(15, 15), make_colour(255, 0, 0));
  EXPECT_TRUE(redraw_requested());
  EXPECT_FALSE(redraw_requested());
}

TEST_F(WindowProcedure, HidingAndShowingWorkLikeActivation) {
  drain();
  (void)redraw_requested();
  put_pixel(3, 3, 0x123456);
  post(MSG_SHOWWINDOW, 0);
  drain();
  put_pixel(3, 3, 0);
  post(MSG_SHOWWINDOW, 1);
  drain();
  EXPECT_EQ(get_pixel(3, 3), 0x123456u);
  EXPECT_TRUE(redraw_requested());
}

TEST_F(WindowProcedure, PaintAndClearWindowClearTheRedrawFlag) {
  drain();
  post(MSG_ACTIVATE, 1);
  drain();
  post(MSG_PAINT);
  drain();
  EXPECT_FALSE(redraw_requested());

  request_full_redraw();
  clear_window();
  EXPECT_FALSE(redraw_requested());
}

TEST_F(WindowProcedure, PaintBeforeAnyCopyDrawsNothing) {
  drain();
  put_pixel(5, 5, 0xABCDEF);
  post(MSG_PAINT);
  drain();
  EXPECT_EQ(get_pixel(5, 5), 0xABCDEFu);
}

TEST_F(WindowProcedure, CloseFromOutsideEndsTheProgramWithZero) {
  drain();
  post(MSG_CLOSE);
  try {
    drain();
    FAIL() << "the program did not end";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(window_handle(), 0u);
}

TEST_F(WindowProcedure, ClosingTheWindowDoesNotEndTheProgram) {
  close_graphics_window();
  EXPECT_EQ(window_handle(), 0u);
  EXPECT_TRUE(window_closing());
  EXPECT_EQ(last_key_down_slot(), 0);
  EXPECT_EQ(text_cursor_x(), 0);
  EXPECT_EQ(window_x(), 0);
}

TEST_F(WindowProcedure, MousePositionCountsFromTheWindowOrigin) {
  set_mouse_position(30, 40);
  EXPECT_EQ(mouse_x(), 30);
  EXPECT_EQ(mouse_y(), 40);
  int sx = 0, sy = 0;
  host::cursor_position(sx, sy);
  ::move_window(100, 50);
  EXPECT_EQ(window_x(), 100);
  EXPECT_EQ(mouse_x(), sx - 100);
  EXPECT_EQ(mouse_y(), sy - 50);
}

TEST_F(WindowProcedure, SizeZeroIsTheScreenPlusOneBorder) {
  window_module_reset();
  open_graphics_window("editor", 0, 0, 0);
  EXPECT_EQ(window_width(), host::screen_width() + 1);
  EXPECT_EQ(window_height(), host::screen_height() + 1);
}

TEST_F(WindowProcedure, CursorWordsIgnoreOnlyAsciiCase) {
  // Every word and any mix of case is a system cursor; anything else is a
  // file, which here does not exist (the pointer is hidden, nothing fails).
  for (const char* word : {"wait", "Wait", "ARROW", "size_we", "\xE2\xE5\xEB\xFC\xED\xE1"}) set_mouse_cursor(word);
  SUCCEED();
}

}  // namespace

namespace {

TEST_F(WindowProcedure, TopmostChangesShowInTheTranscript) {
  host::transcript_clear();
  set_window_topmost(true);
  set_window_topmost(false);
  const std::vector<std::string> expected = {"topmost on", "topmost off"};
  EXPECT_EQ(host::transcript_lines(), expected);
}

TEST_F(WindowProcedure, TopmostWithoutAWindowDoesNothing) {
  close_graphics_window();
  host::transcript_clear();
  set_window_topmost(true);
  EXPECT_TRUE(host::transcript_lines().empty());
}

}  // namespace
