#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "host/clock.h"
#include "host/display_backend.h"
#include "platform/cp_text.h"
#include "tests/platform/headless_window.h"

using namespace host;

namespace {

// One step of a scripted sequence: queue messages, pump or read, and what
// the left button read must give.
struct ButtonCase {
  const char* name;
  std::vector<std::uint32_t> queued;  // messages queued before the reads
  int dispatch_first;                 // pump steps of another pump before the reads (a cursor
                                      // message and the mouse message after it are one step)
  std::vector<int> reads;             // successive read_mouse_button(1) results
};

class WindowProcedure : public HeadlessWindow {};

TEST_F(WindowProcedure, ButtonStatesAcrossSequences) {
  const ButtonCase cases[] = {
      {"click still queued", {MSG_SETCURSOR, MSG_LBUTTONDOWN, MSG_SETCURSOR, MSG_LBUTTONUP}, 0, {1, 2, 0}},
      // A press no one has read yet is never lost: not to its own release,
      // nor to the cursor messages that reset the buttons.
      {"click dispatched before the read: the press, then the release",
       {MSG_SETCURSOR, MSG_LBUTTONDOWN, MSG_SETCURSOR, MSG_LBUTTONUP}, 2, {1, 2, 0}},
      {"press then a move keeps the press", {MSG_SETCURSOR, MSG_LBUTTONDOWN, MSG_SETCURSOR, MSG_MOUSEMOVE}, 2, {1, 0}},
      {"a release alone goes with the next cursor message",
       {MSG_SETCURSOR, MSG_LBUTTONUP, MSG_SETCURSOR, MSG_MOUSEMOVE}, 2, {0}},
      {"press read, then a move", {MSG_SETCURSOR, MSG_LBUTTONDOWN, MSG_SETCURSOR, MSG_MOUSEMOVE}, 0, {1, 0, 0}},
      {"right button leaves the left alone", {MSG_SETCURSOR, MSG_RBUTTONDOWN}, 1, {0}},
      {"empty queue", {}, 0, {0, 0}},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    drain();
    reset_mouse_buttons();
    for (std::uint32_t m : c.queued) post(m);
    for (int i = 0; i < c.dispatch_first; ++i) ASSERT_TRUE(pump_step_nonblocking());
    EXPECT_EQ(host::message_waiting(), c.dispatch_first == 0 && !c.queued.empty());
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

// Deactivation keeps the window's picture in the screen copy; reactivation
// asks for a redraw and puts the copy back only while nothing has been drawn
// since: what the window drew while it had no focus stays on the screen.
TEST_F(WindowProcedure, DeactivationKeepsThePictureAndReactivationAsksForARedraw) {
  const Colour red = make_colour(255, 0, 0);
  for (bool drawn_since : {false, true}) {
    SCOPED_TRACE(drawn_since ? "drawn while inactive" : "nothing drawn while inactive");
    drain();
    (void)redraw_requested();
    fill_rectangle(0, 0, 640, 480, 0, 0);
    fill_rectangle(10, 10, 20, 20, red, red);
    post(MSG_ACTIVATE, 0);
    drain();
    ASSERT_NE(screen_copy(), nullptr);
    EXPECT_EQ(screen_copy()->get(15, 15), red);
    EXPECT_FALSE(redraw_requested());
    if (drawn_since) put_pixel(15, 15, 0x123456);
    post(MSG_ACTIVATE, 0x10000);  // deactivated while minimised: the whole parameter counts
    drain();
    EXPECT_EQ(get_pixel(15, 15), drawn_since ? 0x123456u : red);
    EXPECT_EQ(get_pixel(25, 25), 0u);
    EXPECT_TRUE(redraw_requested());
    EXPECT_FALSE(redraw_requested());
  }
}

TEST_F(WindowProcedure, HidingAndShowingWorkLikeActivation) {
  drain();
  (void)redraw_requested();
  put_pixel(3, 3, 0x123456);
  post(MSG_SHOWWINDOW, 0);
  drain();
  ASSERT_NE(screen_copy(), nullptr);
  EXPECT_EQ(screen_copy()->get(3, 3), 0x123456u);
  put_pixel(3, 3, 0);
  post(MSG_SHOWWINDOW, 1);
  drain();
  EXPECT_EQ(get_pixel(3, 3), 0u);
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

TEST_F(WindowProcedure, AltF4EndsTheProgramWithZero) {
  // As typed: Alt held, F4 arrives as a system key.
  window_module_reset();
  open(640, 480, "keydown ALT\nkey F4\nkeyup ALT\nkey A");
  try {
    for (int i = 0; i < 10; ++i) {
      host::sleep_ms(30);
      drain();
    }
    FAIL() << "the program did not end";
  } catch (const ProgramEnded& e) {
    EXPECT_EQ(e.code, 0);
  }
  EXPECT_EQ(window_handle(), 0u);
  EXPECT_NE(last_key_down_slot(), 'A');
}

// The program's own end under way: a close from outside is taken by it,
// and its steps are not run a second time.
TEST_F(WindowProcedure, ACloseDuringTheProgramsOwnEndIsTakenByIt) {
  int runs = 0;
  set_close_from_outside([&] { ++runs; });
  begin_close_steps();
  post(MSG_CLOSE);
  drain();
  post(MSG_SYSKEYDOWN, 0x73);
  drain();
  EXPECT_EQ(runs, 0);
  EXPECT_NE(window_handle(), 0u) << "the close was taken, the window stays for the end to close";
  EXPECT_TRUE(close_steps_under_way());
}

// A display that goes away ends the process, so these run in a child: the
// script's `lose` (or a loss at the process's exit) with close steps set
// that say each run of theirs on a pipe. The child's exit code and the
// number of runs of the steps.
struct LostRun {
  int exit_code = -1;
  int step_runs = 0;
};

LostRun run_losing_child(const std::string& script, bool lose_at_exit, void (*steps_body)()) {
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    static int fd;
    static void (*body)();
    fd = out[1];
    body = steps_body;
    host::set_exit_hook(nullptr);
    window_module_reset();
    host::headless::reset();
    host::headless::set_script(script);
    open_graphics_window("test", 640, 480, 0);
    set_close_from_outside([] {
      (void)!::write(fd, "steps\n", 6);
      body();
      exit_program(0);
    });
    // Stands in for the clean-up at the exit that still talks to the
    // display (the window system's library closing its connection).
    if (lose_at_exit) std::atexit([] { host::detail::display_lost("the connection to the X display was lost"); });
    ::alarm(120);  // only so that a child that hangs ends
    for (;;) pump_step_blocking();
  }
  ::close(out[1]);
  LostRun r;
  std::string said;
  char buf[256];
  ssize_t n;
  while ((n = ::read(out[0], buf, sizeof buf)) > 0) said.append(buf, static_cast<size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  for (size_t at = said.find("steps\n"); at != std::string::npos; at = said.find("steps\n", at + 1)) ++r.step_runs;
  return r;
}

// The display gone under the program runs the close steps once: a SIGTERM
// that comes while they run (a logout ends the X server and sends it) is
// taken by them, and a loss again at the exit after them ends the process
// with the steps' own exit code.
TEST_F(WindowProcedure, ALostDisplayRunsTheCloseStepsOnce) {
  struct Case {
    const char* what;
    const char* script;
    bool lose_at_exit;
    void (*body)();
  };
  const Case cases[] = {
      {"a SIGTERM while the steps run", "wait 100\nlose\n", false,
       [] {
         ::raise(SIGTERM);
         refresh_window();
         refresh_window();
       }},
      {"a close while the steps run", "wait 100\nlose\n", false,
       [] {
         host::post_message(host::Message{MSG_CLOSE, 0, 0, 0});
         refresh_window();
       }},
      {"the display lost again at the exit", "wait 100\nlose\n", true, [] {}},
      {"the display lost first at the exit after a close", "wait 100\nclose\n", true, [] {}},
  };
  for (const Case& c : cases) {
    const LostRun r = run_losing_child(c.script, c.lose_at_exit, c.body);
    EXPECT_EQ(r.step_runs, 1) << c.what;
    EXPECT_EQ(r.exit_code, 0) << c.what;
  }
}

TEST_F(WindowProcedure, F4WithoutAltIsAKey) {
  drain();
  post(MSG_KEYDOWN, 0x73);
  drain();
  EXPECT_EQ(last_key_down_slot(), 0x73);
  EXPECT_NE(window_handle(), 0u);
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
  // The window system reports the window elsewhere (a window manager that
  // stopped it short, another program that moved it): the origin is there.
  host::detail::window_moved(130, 70);
  EXPECT_EQ(window_x(), 130);
  EXPECT_EQ(window_y(), 70);
  EXPECT_EQ(mouse_x(), sx - 130);
  EXPECT_EQ(mouse_y(), sy - 70);
  set_mouse_position(5, 6);
  host::cursor_position(sx, sy);
  EXPECT_EQ(sx, 135);
  EXPECT_EQ(sy, 76);
}

TEST_F(WindowProcedure, MousePositionsBeyondAnIntStopAtItsEdge) {
  const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  set_mouse_position(10, 20);
  ::move_window(lo, 0);
  EXPECT_EQ(mouse_x(), hi);  // the pointer lies more than an int to the right
  EXPECT_EQ(mouse_y(), 20);
  ::move_window(5, 0);
  set_mouse_position(hi, lo);
  int sx = 0, sy = 0;
  host::cursor_position(sx, sy);
  EXPECT_EQ(sx, hi);
  EXPECT_EQ(sy, lo);
}

TEST_F(WindowProcedure, SizeZeroIsTheScreenPlusOneBorder) {
  window_module_reset();
  open_graphics_window("editor", 0, 0, 0);
  EXPECT_EQ(window_width(), host::screen_width() + 1);
  EXPECT_EQ(window_height(), host::screen_height() + 1);
}

TEST_F(WindowProcedure, StyleCodesGiveTheirStyleBits) {
  const struct {
    int code;
    std::uint32_t bits, ex;
    bool brush;
  } cases[] = {
      {0, 0x90000000u, 0, true},          {1, 0x10800000u, 0, true},    {2, 0x10000002u, 0, true},
      {3, 0x10040000u, 0, true},          {4, 0x90000000u, 0x20, true}, {5, 0x90000000u, 0x80, true},
      {6, 0x11800000u, 0, true},          {7, 0x91000000u, 0x20, true}, {9, 0x10000009u, 0, true},
      {10, 0x90000020u, 0, false},        {11, 0x1000000Bu, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    window_module_reset();
    open_graphics_window("styled", 64, 48, c.code);
    EXPECT_EQ(window_style_bits(), c.bits);
    EXPECT_EQ(window_extended_style(), c.ex);
    EXPECT_EQ(window_class_has_brush(), c.brush);
  }
}

TEST_F(WindowProcedure, CursorWordsIgnoreOnlyAsciiCase) {
  // Every word in any mix of case is its system cursor; anything else is a
  // file, which here does not exist (the pointer is hidden, nothing fails).
  const struct {
    const char* word;
    int id;
  } cases[] = {
      {"arrow", 32512},     {"App_Starting", 32650}, {"wait", 32514},      {"Wait", 32514},
      {"EMPTY", 32641},     {"move", 32640},         {"size_nesw", 32643}, {"SIZE_NS", 32645},
      {"Size_Nwse", 32642}, {"size_we", 32644},      {"WAIT ", 0},         {"βελόνα"_cp, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    set_mouse_cursor("ARROW");
    if (c.id == 32512) set_mouse_cursor("wait");
    set_mouse_cursor(c.word);
    EXPECT_EQ(host::current_system_cursor(), c.id);
  }
}

TEST_F(WindowProcedure, CursorFilesAreFoundWithoutRegardToCase) {
  char folder[] = "/tmp/cursor-case-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder;
  std::ifstream in(std::string(TELDRUM_SOURCE_DIR) + "/data/Resources/Pointers/Arrow.cur", std::ios::binary);
  ASSERT_TRUE(in);
  std::ofstream(dir + "/Arrow.cur", std::ios::binary) << in.rdbuf();
  EXPECT_TRUE(host::set_cursor_from_file(dir + "\\ARROW.CUR"));
  EXPECT_TRUE(host::set_cursor_from_file(dir + "/arrow.cur"));
  EXPECT_FALSE(host::set_cursor_from_file(dir + "/other.cur"));
  std::filesystem::remove_all(dir);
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
