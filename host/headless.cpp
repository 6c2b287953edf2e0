// The headless backend: the input script, its pacing on the virtual clock,
// message-box answers, snapshots and PNG files.
#include "host/headless.h"

#include <png.h>

#include <cctype>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <sstream>
#include <vector>

#include "host/clock.h"
#include "host/display_backend.h"
#include "host/files.h"
#include "host/keymap.h"
#include "host/process_exit.h"
#include "host/program_name.h"
#include "host/start_folder.h"
#include "host/transcript.h"

namespace host {
namespace headless {
namespace {

// Timed steps each wait their gap and count as one delivery; the instant ones take no gap, keep no
// pending wait for themselves, and are run by run_leading_instants just before the timed step that
// follows them.
enum class Op {
  // Timed: each is one step of the session.
  Move, Down, Up, Click, Key, KeyDown, KeyUp, TypeChar, Keys, Deactivate, Activate,
  Minimize, Restore, Paint, Close, Snapshot, Signal, Lose,
  // Instant: they take effect just before the next timed step.
  CapsLock, Clipboard,
};

// Per op: Move and Click keep x in a and y in b, the buttons (1 left, 2 middle, 3 right) in c;
// Key, KeyDown, KeyUp and TypeChar keep the key code in a, TypeChar its shift in b; CapsLock keeps
// 1 for on in a; Signal keeps the signal number in a. gap_us is set only for timed commands, in
// virtual microseconds after the previous delivery.
struct Command {
  Op op = Op::Move;
  int a = 0, b = 0, c = 0;  // coordinates, button, key code, shift
  std::string text;
  std::vector<int> keys;  // keys: +code down, -code up
  std::uint64_t gap_us = 0;
  bool instant() const { return op == Op::CapsLock || op == Op::Clipboard; }
};

// 20 ms between steps until a pace line says otherwise.
constexpr std::uint64_t kDefaultPaceUs = 20000;
// How long the window may stay open after the script's closing close was
// taken by something else (a message box answered by it): no input can
// come any more, so the run ends.
constexpr std::uint64_t kAfterCloseUs = 60ull * 1000 * 1000;

// One state for the whole run, reached through st(); reset() replaces all of it but the screen
// size.
struct State {
  std::uint64_t now_us = 0;
  std::vector<Command> script;
  size_t next = 0;
  std::uint64_t end_gap_us = kDefaultPaceUs;
  // Gaps count from here, so a step is due at last_us plus its own gap, whatever time the program
  // spent in between.
  std::uint64_t last_us = 0;  // when the previous step was delivered
  bool close_sent = false;
  // Pumps in a row that found nothing to deliver; 64 of them move the virtual clock on by 1 ms.
  int idle_peeks = 0;
  std::deque<std::string> answers;
  int pointer_x = 0, pointer_y = 0;
  // Where the window stands on the screen. A move takes effect move_lag
  // pumps after it was asked for, as on a desktop whose window system
  // answers late; input meanwhile counts from where the window still is.
  int window_x = 0, window_y = 0;
  int target_x = 0, target_y = 0;
  // move_lag is the number of pumps a move waits; move_countdown counts them down for the move in
  // progress.
  int move_lag = 0, move_countdown = 0;
  std::string clipboard;
  int screen_w = 1024, screen_h = 768;
  bool screensaver_allowed = true;
};

State& st() {
  static State s;
  return s;
}

void warn(const std::string& what) { std::fprintf(stderr, "%s headless: %s\n", program_name(), what.c_str()); }

std::string lower(std::string s) {
  for (char& c : s) c = (char)std::tolower((unsigned char)c);
  return s;
}

// At most nine characters, so the value stays below 10^9 and fits an int without overflow; a lone
// "-" or any non-digit fails.
bool parse_int(const std::string& s, int& v) {
  if (s.empty() || s.size() > 9) return false;
  size_t i = 0;
  bool neg = false;
  if (s[0] == '-') { neg = true; i = 1; }
  if (i == s.size()) return false;
  long r = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    r = r * 10 + (s[i] - '0');
  }
  v = (int)(neg ? -r : r);
  return true;
}

// An empty word is the left button; an unknown one returns 1 with ok false, and callers reject the
// line.
int parse_button(const std::string& w, bool& ok) {
  ok = true;
  std::string l = lower(w);
  if (l.empty() || l == "left") return 1;
  if (l == "middle") return 2;
  if (l == "right") return 3;
  ok = false;
  return 1;
}

// The trailing %c makes sscanf return 7 when anything follows the seconds, so only an exact "Y-M-D
// h:m:s" gives 6.
bool parse_date(const std::string& text, LocalTime& t) {
  int y, mo, d, h, mi, s;
  char tail;
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
  if (y < 1601 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 ||
      mi > 59 || s < 0 || s > 59)
    return false;
  t = LocalTime{};
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  return true;
}

// A wait line sets the gap of the next timed command only; a pace line sets it for every later
// one. With "pace 50", "move 1 2", "wait 300", "click 3 4", "key A" the gaps are 50 000, 300 000
// and 50 000 µs.
void parse(std::string_view text) {
  State& s = st();
  std::uint64_t pace = kDefaultPaceUs;
  long long pending_wait = -1;
  auto add = [&](Command c) {
    if (!c.instant()) {
      c.gap_us = pending_wait >= 0 ? (std::uint64_t)pending_wait : pace;
      pending_wait = -1;
    }
    s.script.push_back(std::move(c));
  };
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Scripts with CRLF line ends read like LF ones.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    line = line.substr(start);
    size_t sp = line.find_first_of(" \t");
    std::string word = lower(line.substr(0, sp));
    std::string rest;
    if (sp != std::string::npos) {
      size_t r = line.find_first_not_of(" \t", sp);
      if (r != std::string::npos) rest = line.substr(r);
    }
    // The text commands keep their text as written (trailing blanks too).
    std::istringstream args(rest);
    // The blank-separated words of the arguments, for the commands that check their count.
    std::vector<std::string> w;
    for (std::string t; args >> t;) w.push_back(t);
    auto bad = [&] { warn("line " + std::to_string(number) + " ignored: " + line); };
    Command c;
    int x, y;
    bool ok = true;
    if (word == "move") {
      if (w.size() != 2 || !parse_int(w[0], x) || !parse_int(w[1], y)) { bad(); continue; }
      c.op = Op::Move, c.a = x, c.b = y;
      add(c);
    } else if (word == "down" || word == "up") {
      int b = parse_button(w.empty() ? "" : w[0], ok);
      if (!ok || w.size() > 1) { bad(); continue; }
      c.op = word == "down" ? Op::Down : Op::Up, c.c = b;
      add(c);
    } else if (word == "click") {
      if (w.size() < 2 || w.size() > 3 || !parse_int(w[0], x) || !parse_int(w[1], y)) { bad(); continue; }
      int b = parse_button(w.size() == 3 ? w[2] : "", ok);
      if (!ok) { bad(); continue; }
      c.op = Op::Click, c.a = x, c.b = y, c.c = b;
      add(c);
    } else if (word == "key" || word == "keydown" || word == "keyup") {
      // Exactly one word, and vk_from_name must know it (0 is unknown).
      int vk = w.size() == 1 ? vk_from_name(w[0]) : 0;
      if (!vk) { bad(); continue; }
      c.op = word == "key" ? Op::Key : word == "keydown" ? Op::KeyDown : Op::KeyUp, c.a = vk;
      add(c);
    } else if (word == "keys") {
      // +K down, -K up, K down and up: all in one delivery.
      c.op = Op::Keys;
      // "+shift a -shift" gives shift down, a down, a up, shift up. A token of one character, "+"
      // or "-" included, is a key name with no sign. One unknown name rejects the whole line.
      bool good = !w.empty();
      for (const std::string& t : w) {
        const char sign = t.size() > 1 && (t[0] == '+' || t[0] == '-') ? t[0] : 0;
        const int vk = vk_from_name(sign ? t.substr(1) : t);
        if (!vk) good = false;
        if (sign != '-') c.keys.push_back(vk);
        if (sign != '+') c.keys.push_back(-vk);
      }
      if (!good) { bad(); continue; }
      add(c);
    } else if (word == "type") {
      // Each character is its own timed step with its own gap, so "type ab" types two paced keys;
      // blanks in rest are typed too. A character no key types is warned about and skipped, the
      // others still typed.
      for (char ch : rest) {
        int vk;
        bool shift;
        if (!vk_from_char(ch, vk, shift)) {
          warn("line " + std::to_string(number) + ": no key types '" + std::string(1, ch) + "'");
          continue;
        }
        Command t;
        t.op = Op::TypeChar;
        t.a = vk;
        t.b = shift;
        add(t);
      }
    } else if (word == "capslock") {
      // An instant command: it takes effect before the next timed step, with no gap of its own.
      std::string v = w.size() == 1 ? lower(w[0]) : "";
      if (v != "on" && v != "off") { bad(); continue; }
      c.op = Op::CapsLock, c.a = v == "on";
      add(c);
    } else if (word == "wait" || word == "pace") {
      // Milliseconds, stored as microseconds. A second wait before the same timed command replaces
      // the first.
      if (w.size() != 1 || !parse_int(w[0], x) || x < 0) { bad(); continue; }
      if (word == "wait")
        pending_wait = (long long)x * 1000;
      else
        pace = (std::uint64_t)x * 1000;
    } else if (word == "deactivate" || word == "activate" || word == "minimize" || word == "restore" ||
               word == "paint" || word == "close" || word == "lose") {
      if (!w.empty()) { bad(); continue; }
      c.op = word == "deactivate" ? Op::Deactivate
             : word == "activate" ? Op::Activate
             : word == "minimize" ? Op::Minimize
             : word == "restore"  ? Op::Restore
             : word == "paint"    ? Op::Paint
             : word == "lose"     ? Op::Lose
                                  : Op::Close;
      add(c);
    } else if (word == "signal") {
      // The signals that close the window from outside, sent to the
      // program itself at this step.
      const std::string sig = w.size() == 1 ? w[0] : std::string();
      // Only these three names are accepted; the number is raised at this step.
      if (sig == "TERM") c.a = SIGTERM;
      else if (sig == "HUP") c.a = SIGHUP;
      else if (sig == "INT") c.a = SIGINT;
      else { bad(); continue; }
      c.op = Op::Signal;
      add(c);
    } else if (word == "snapshot") {
      // One word with no slash and not "." or "..", so the PNG is written straight inside the
      // snapshot folder.
      if (w.size() != 1 || w[0] == "." || w[0] == ".." || w[0].find('/') != std::string::npos) {
        bad();
        continue;
      }
      c.op = Op::Snapshot, c.text = w[0];
      add(c);
    } else if (word == "answer") {
      // Answers are queued at parse time, not steps; take_answer hands them out in script order.
      static const char* const words[] = {"yes", "no", "ok", "cancel", "retry", "abort", "ignore"};
      std::string a = w.size() == 1 ? lower(w[0]) : "";
      bool known = false;
      for (const char* k : words) known = known || a == k;
      if (!known) { bad(); continue; }
      s.answers.push_back(a);
    } else if (word == "date") {
      LocalTime t;
      if (!parse_date(rest, t)) { bad(); continue; }
      // Sets the virtual start date while parsing, not as a step.
      set_virtual_start(t);
    } else if (word == "clipboard") {
      c.op = Op::Clipboard, c.text = rest;
      add(c);
    } else {
      bad();
    }
  }
  // The gap before the close sent after the last step: a trailing wait, else the pace at the end
  // of the script.
  s.end_gap_us = pending_wait >= 0 ? (std::uint64_t)pending_wait : pace;
}

void run_instant(const Command& c) {
  if (c.op == Op::CapsLock) detail::set_caps_lock(c.a != 0);
  if (c.op == Op::Clipboard) st().clipboard = c.text;
}

// A Caps Lock key toggles the caps state on its down only, before the key goes in.
void press(int vk, bool down) {
  if (down && vk == VK_CAPITAL) detail::set_caps_lock(!detail::caps_lock());
  detail::input_key(vk, down);
}

// The transcript records the snapshot whether or not the file was written.
void snapshot(const std::string& name) {
  std::string path = snapshot_folder() + "/" + name + ".png";
  if (save_png(framebuffer(), path)) {
    transcript("snapshot " + name + " " + path);
  } else {
    warn("snapshot " + name + " could not be written to " + path);
    transcript("snapshot " + name + " failed");
  }
}

void run_timed(const Command& c) {
  State& s = st();
  switch (c.op) {
    // The pointer is kept in screen coordinates, so it stays where it is
    // when the window moves under it; the script gives window coordinates,
    // counted from the window's position that the program last set. The
    // messages count from where the window really stands.
    case Op::Move: {
      // With the origin last set to (100, 50) and the window still at (0, 0) while a move lags,
      // "move 10 10" puts the pointer at (110, 60) on the screen and in the message.
      int wx, wy;
      detail::window_origin(wx, wy);
      s.pointer_x = wx + c.a, s.pointer_y = wy + c.b;
      detail::input_mouse_move(s.pointer_x - s.window_x, s.pointer_y - s.window_y, s.pointer_x, s.pointer_y);
      break;
    }
    case Op::Down:
    case Op::Up:
      detail::input_button(c.c, c.op == Op::Down, s.pointer_x - s.window_x, s.pointer_y - s.window_y,
                           s.pointer_x, s.pointer_y);
      break;
    // One step: the pointer moves, then the button goes down and up at that spot.
    case Op::Click: {
      int wx, wy;
      detail::window_origin(wx, wy);
      s.pointer_x = wx + c.a, s.pointer_y = wy + c.b;
      const int x = s.pointer_x - s.window_x, y = s.pointer_y - s.window_y;
      detail::input_mouse_move(x, y, s.pointer_x, s.pointer_y);
      detail::input_button(c.c, true, x, y, s.pointer_x, s.pointer_y);
      detail::input_button(c.c, false, x, y, s.pointer_x, s.pointer_y);
      break;
    }
    case Op::Key: press(c.a, true), press(c.a, false); break;
    case Op::KeyDown: press(c.a, true); break;
    case Op::KeyUp: press(c.a, false); break;
    // Shift is held around the key only when the character needs it.
    case Op::TypeChar:
      if (c.b) press(VK_SHIFT, true);
      press(c.a, true);
      press(c.a, false);
      if (c.b) press(VK_SHIFT, false);
      break;
    case Op::Keys:
      // A positive code is a key going down, a negative one the same key going up, in script
      // order.
      for (int k : c.keys) press(k > 0 ? k : -k, k > 0);
      break;
    case Op::Deactivate: detail::input_activate(false, false); break;
    case Op::Activate: detail::input_activate(true, false); break;
    case Op::Minimize: detail::input_show(false, false); break;
    case Op::Restore: detail::input_show(true, false); break;
    // The paint goes straight into the message queue, with zero arguments.
    case Op::Paint: detail::queue_push({MSG_PAINT, 0, 0, 0}); break;
    case Op::Close: detail::input_close(); break;
    case Op::Snapshot: snapshot(c.text); break;
    // The signal is sent to this process, so the program's own handlers take it.
    case Op::Signal: ::raise(c.a); break;
    // As the real window tells it, from inside the look for input.
    case Op::Lose: detail::display_lost("the connection to the X display was lost"); break;
    default: break;
  }
}

// Runs the instant commands up to the next timed one; called after loading a script and before
// each delivery.
void run_leading_instants() {
  State& s = st();
  while (s.next < s.script.size() && s.script[s.next].instant()) run_instant(s.script[s.next++]);
}

// When the next step is due; false when nothing more will come.
bool next_due(std::uint64_t& due) {
  // Instant commands are skipped to find the next timed one, whose due time is its gap after the
  // last delivery.
  State& s = st();
  size_t i = s.next;
  while (i < s.script.size() && s.script[i].instant()) ++i;
  if (i < s.script.size()) {
    due = s.last_us + s.script[i].gap_us;
    return true;
  }
  // After the script the window is closed from outside, once, when there is
  // a window to close.
  if (s.close_sent || !detail::window_open()) return false;
  due = s.last_us + s.end_gap_us;
  return true;
}

// The delivery time becomes last_us, so the next gap counts from now. With the script used up this
// sends the closing close, and next_due answers false from then on.
void deliver_next() {
  State& s = st();
  run_leading_instants();
  s.last_us = s.now_us;
  s.idle_peeks = 0;
  if (s.next < s.script.size()) {
    run_timed(s.script[s.next++]);
  } else {
    s.close_sent = true;
    detail::input_close();
  }
}

void load_environment() {
  State& s = st();
  // "800x600" scans 2 fields; "800x600px" scans 3 and is refused with a warning, keeping 1024x768.
  if (const char* scr = std::getenv("TELDRUM_SCREEN")) {
    int w = 0, h = 0;
    char tail;
    if (std::sscanf(scr, "%dx%d%c", &w, &h, &tail) == 2 && w >= 1 && h >= 1 && w <= 16384 && h <= 16384) {
      s.screen_w = w, s.screen_h = h;
    } else {
      warn(std::string("TELDRUM_SCREEN \"") + scr + "\" is not WxH; using 1024x768");
    }
  }
  if (const std::string path = environment_path("TELDRUM_SCRIPT"); !path.empty()) load_script_file(path);
}

class HeadlessBackend : public detail::Backend {
 public:
  // The virtual start date is read before any script is loaded.
  HeadlessBackend() { detail::read_virtual_start(); }
  const char* name() const override { return "headless"; }
  // The title and size are not used; a new window stands at (0, 0) with no move pending.
  bool open_window(const std::string&, int, int) override {
    State& s = st();
    s.window_x = s.window_y = s.target_x = s.target_y = 0;
    s.move_countdown = 0;
    return true;
  }
  void close_window() override {}
  // First the lagging move counts down; then no input is given while messages are queued, so each
  // step is delivered only after the program has taken the previous ones.
  void pump() override {
    State& s = st();
    if (s.move_countdown > 0 && --s.move_countdown == 0) s.window_x = s.target_x, s.window_y = s.target_y;
    if (!detail::queue_empty()) return;
    std::uint64_t due;
    if (next_due(due) && s.now_us >= due) {
      deliver_next();
      return;
    }
    // A loop that polls without sleeping still moves the clock on.
    if (++s.idle_peeks >= 64) {
      s.idle_peeks = 0;
      s.now_us += 1000;
    }
    // Sixty virtual seconds after the closing close with the window still open, the run ends with
    // exit code 4.
    if (s.close_sent && detail::window_open() && s.now_us - s.last_us >= kAfterCloseUs) {
      warn("the input script has ended and its close did not close the window; ending the run");
      end_program(4);
    }
  }
  // Instead of sleeping, the clock jumps to the due time and the step is delivered; false once
  // nothing more will come.
  bool wait() override {
    State& s = st();
    std::uint64_t due;
    if (!next_due(due)) return false;
    if (s.now_us < due) s.now_us = due;
    deliver_next();
    return true;
  }
  void present(const Surface&, bool) override {}
  void screen_size(int& w, int& h) override {
    w = st().screen_w;
    h = st().screen_h;
  }
  void cursor_position(int& x, int& y) override {
    x = st().pointer_x;
    y = st().pointer_y;
  }
  void set_cursor_position(int x, int y) override {
    st().pointer_x = x;
    st().pointer_y = y;
  }
  void capture_pointer(bool) override {}
  // With lag 0 the move is immediate; else a move made during a countdown replaces the target and
  // starts the countdown again.
  void move_window(int x, int y) override {
    State& s = st();
    s.target_x = x, s.target_y = y;
    if (s.move_lag <= 0) {
      s.window_x = x, s.window_y = y;
    } else {
      s.move_countdown = s.move_lag;
    }
  }
  // Nothing on screen shows it here, so the transcript does.
  void set_topmost(bool on) override { transcript(on ? "topmost on" : "topmost off"); }
  void minimize() override { transcript("minimize"); }
  void set_screensaver_allowed(bool on) override {
    st().screensaver_allowed = on;
    transcript(on ? "system screensaver on" : "system screensaver off");
  }
  bool screensaver_allowed() override { return st().screensaver_allowed; }
  void set_title(const std::string&) override {}
  void set_shape(const Region*) override {}
  void set_system_cursor(int) override {}
  void set_cursor_image(const detail::CursorImage*) override {}
  bool clipboard_set(const std::string& utf8) override {
    st().clipboard = utf8;
    return true;
  }
  std::string clipboard_get() override { return st().clipboard; }
};

}  // namespace

// The clock is kept; gaps count from now, and the leading instant commands run at once, so a caps
// lock or clipboard line at the top is in effect before the first step.
void set_script(std::string_view text) {
  State& s = st();
  s.script.clear();
  s.next = 0;
  s.answers.clear();
  s.close_sent = false;
  s.last_us = s.now_us;
  s.idle_peeks = 0;
  s.end_gap_us = kDefaultPaceUs;
  parse(text);
  run_leading_instants();
}

// Every refusal installs an empty script, so the run still gets its closing close after the
// default gap.
bool load_script_file(const std::string& path) {
  const auto refuse = [&](const std::string& why) {
    warn("the script " + path + " " + why + "; running an empty script");
    set_script("");
    return false;
  };
  // Only a file: a FIFO or a device there is refused at the open, without
  // waiting for it.
  std::FILE* f = open_disk_file(path, "rb");
  // An ENXIO error is reported as not a file, any other failure as unreadable.
  if (!f) return refuse(errno == ENXIO ? "is not a file" : "cannot be read");
  // Read in pieces and never past the largest size: a huge file is refused
  // without being held in memory.
  std::string text;
  char piece[65536];
  size_t n;
  while ((n = std::fread(piece, 1, sizeof piece, f)) > 0) {
    text.append(piece, n);
    // At most MAX_SCRIPT_BYTES plus one 64 KiB piece is ever held before the file is refused.
    if (text.size() > MAX_SCRIPT_BYTES) {
      std::fclose(f);
      return refuse("is larger than " + std::to_string(MAX_SCRIPT_BYTES) + " bytes");
    }
  }
  // fread returning 0 is either the end of the file or an error; ferror tells the two apart.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return refuse("cannot be read");
  set_script(text);
  return true;
}

// True while a timed step is left, or the closing close is still to be sent to an open window.
bool script_pending() {
  std::uint64_t due;
  return next_due(due);
}

// A negative lag counts as 0: moves are then immediate.
void set_window_move_lag(int pumps) { st().move_lag = pumps < 0 ? 0 : pumps; }

// Answers come out in the order the script gave them; false when none are left.
bool take_answer(std::string& word) {
  State& s = st();
  if (s.answers.empty()) return false;
  word = s.answers.front();
  s.answers.pop_front();
  return true;
}

void reset() {
  display_init();
  detail::reset_display_state();
  State& s = st();
  // The screen size read from the environment survives the reset; everything else, the script,
  // clock, pointer, clipboard and move lag included, returns to its defaults.
  int sw = s.screen_w, sh = s.screen_h;
  s = State();
  s.screen_w = sw, s.screen_h = sh;
  detail::reset_virtual_start();
}

bool save_png(const Surface& s, const std::string& path) {
  // An empty surface, or one with fewer pixels than width × height, is not written.
  if (s.width <= 0 || s.height <= 0 || s.pixels.size() < (size_t)s.width * s.height) return false;
  std::vector<std::uint8_t> rgb((size_t)s.width * s.height * 3);
  std::uint8_t* o = rgb.data();
  for (size_t i = 0, n = (size_t)s.width * s.height; i < n; ++i) {
    // A Colour keeps red in its low byte: 0x00336699 is written as R 0x99, G 0x66, B 0x33; the top
    // byte is dropped.
    Colour c = s.pixels[i];
    *o++ = (std::uint8_t)(c & 0xFF);
    *o++ = (std::uint8_t)((c >> 8) & 0xFF);
    *o++ = (std::uint8_t)((c >> 16) & 0xFF);
  }
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = (png_uint_32)s.width;
  img.height = (png_uint_32)s.height;
  img.format = PNG_FORMAT_RGB;
  bool ok = png_image_write_to_file(&img, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&img);
  return ok;
}

bool load_png(const std::string& path, Surface& s) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  // Images larger than 16384 on a side are refused before their pixels are read.
  if (img.width == 0 || img.height == 0 || img.width > 16384 || img.height > 16384) {
    png_image_free(&img);
    return false;
  }
  // libpng converts whatever the file holds to 8-bit RGB while reading.
  img.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  s.resize((int)img.width, (int)img.height, 0);
  const std::uint8_t* p = rgb.data();
  for (size_t i = 0, n = (size_t)img.width * img.height; i < n; ++i, p += 3)
    s.pixels[i] = (Colour)p[0] | ((Colour)p[1] << 8) | ((Colour)p[2] << 16);
  // The generation moves on so users of the surface see new pixels.
  s.generation++;
  return true;
}

std::string snapshot_folder() {
  const std::string f = environment_path("TELDRUM_SNAPSHOTS");
  // Without the variable, snapshots go to the current directory.
  return f.empty() ? std::string(".") : f;
}

}  // namespace headless

namespace detail {

Backend* make_headless_backend() {
  headless::load_environment();
  return new headless::HeadlessBackend();
}

std::uint64_t virtual_now_us() { return headless::st().now_us; }
void virtual_advance_us(std::uint64_t us) { headless::st().now_us += us; }
// A loop that sleeps moves the clock itself, so its idle pumps start counting again from zero.
void note_sleep() { headless::st().idle_peeks = 0; }

}  // namespace detail
}  // namespace host
