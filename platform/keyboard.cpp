// The keyboard: key names, the keyboard language, and the routines that take
// keys from the window's messages.
//
// Typed keys are never lost between pumps: every key-down that the window
// procedure records is also kept here, in order, until a key reader takes
// it. poll_key and wait_key take the oldest pending key first, and the
// last-key-down slot goes back to NO_KEY only when nothing is pending any
// more.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string_view>

#include "host/clock.h"
#include "host/display.h"
#include "host/headless.h"
#include "host/process_exit.h"
#include "host/program_name.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"

namespace {

constexpr int kVkCapital = 20;
constexpr size_t kMaxPending = 256;

struct PendingKey {
  int code = 0;
  bool shifted = false;  // SHIFT was down when it went down
};

struct KeyboardState {
  std::string language;        // "", "greek", "english" (read_text_line writes the upper-case forms)
  int last_key = 0;
  bool last_key_shifted = false;
  std::deque<PendingKey> pending;  // key-downs not taken yet, oldest first
  std::uint64_t recorded = 0;  // key-downs recorded so far
};

KeyboardState k;

const char* table_name(int code) {
  static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                         "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
  static const char* const kFunctions[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                           "F7", "F8", "F9", "F10", "F11", "F12"};
  static const char* const kPad[] = {"*", "+", "\\", "-", ".", "/"};
  static const char* const kSigns[] = {";", "=", ",", "-", ".", "/", "`"};
  static const char* const kBrackets[] = {"[", "\\", "]", "'"};
  if (code >= 48 && code <= 57) return kDigits[code - 48];
  if (code >= 65 && code <= 90) return kLetters[code - 65];
  if (code >= 96 && code <= 105) return kDigits[code - 96];
  if (code >= 106 && code <= 111) return kPad[code - 106];
  if (code >= 112 && code <= 123) return kFunctions[code - 112];
  if (code >= 186 && code <= 192) return kSigns[code - 186];
  if (code >= 219 && code <= 222) return kBrackets[code - 219];
  switch (code) {
    case 1: return "LEFT MOUSE";
    case 2: return "RIGHT MOUSE";
    case 4: return "MIDDLE MOUSE";
    case 8: return "BACKSPACE";
    case 9: return "TAB";
    case 13: return "ENTER";
    case 16: return "SHIFT";
    case 17: return "CONTROL";
    case 18: return "ALT";
    case 19: return "PAUSE";
    case 27: return "ESCAPE";
    case 32: return " ";
    case 33: return "PAGE UP";
    case 34: return "PAGE DOWN";
    case 35: return "END";
    case 36: return "HOME";
    case 37: return "LEFT ARROW";
    case 38: return "UP ARROW";
    case 39: return "RIGHT ARROW";
    case 40: return "DOWN ARROW";
    case 44: return "PRINTSCREEN";
    case 45: return "INSERT";
    case 46: return "DELETE";
    case 91: return "WINDOWS";
    case 93: return "MENU";
    case 144: return "NUM LOCK";
    case 145: return "SCROLL LOCK";
    default: return "";
  }
}

// The Greek letter of a Latin letter key, capital and small (code page 1253).
struct GreekKey {
  char capital, small;
};
constexpr GreekKey kGreek[26] = {
    {U'Α'_cp, U'α'_cp},  // A
    {U'Β'_cp, U'β'_cp},  // B
    {U'Ψ'_cp, U'ψ'_cp},  // C
    {U'Δ'_cp, U'δ'_cp},  // D
    {U'Ε'_cp, U'ε'_cp},  // E
    {U'Φ'_cp, U'φ'_cp},  // F
    {U'Γ'_cp, U'γ'_cp},  // G
    {U'Η'_cp, U'η'_cp},  // H
    {U'Ι'_cp, U'ι'_cp},  // I
    {U'Ξ'_cp, U'ξ'_cp},  // J
    {U'Κ'_cp, U'κ'_cp},  // K
    {U'Λ'_cp, U'λ'_cp},  // L
    {U'Μ'_cp, U'μ'_cp},  // M
    {U'Ν'_cp, U'ν'_cp},  // N
    {U'Ο'_cp, U'ο'_cp},  // O
    {U'Π'_cp, U'π'_cp},  // P
    {':', ';'},          // Q
    {U'Ρ'_cp, U'ρ'_cp},  // R
    {U'Σ'_cp, U'σ'_cp},  // S
    {U'Τ'_cp, U'τ'_cp},  // T
    {U'Θ'_cp, U'θ'_cp},  // U
    {U'Ω'_cp, U'ω'_cp},  // V
    {U'Σ'_cp, U'ς'_cp},  // W
    {U'Χ'_cp, U'χ'_cp},  // X
    {U'Υ'_cp, U'υ'_cp},  // Y
    {U'Ζ'_cp, U'ζ'_cp},  // Z
};

std::string upper_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string lower_ascii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Takes the oldest pending key; the slot goes back to NO_KEY when it was
// the last one.
int take_pending() {
  const PendingKey key = k.pending.front();
  k.pending.pop_front();
  if (k.pending.empty()) set_last_key_down_slot(NO_KEY);
  k.last_key_shifted = key.shifted;
  return key.code;
}

// Before a reader takes messages: the slot is cleared unless keys are still
// pending.
void prepare_slot() {
  if (k.pending.empty()) set_last_key_down_slot(NO_KEY);
}

// Headless, without a window, once the script is spent no key can ever come:
// a reader that would wait for one ends the run (exit code 4) instead of
// hanging. With a window the script's end closes it, which ends the run.
void end_when_no_key_can_come() {
  if (!k.pending.empty() || window_handle() != 0 || !host::is_headless()) return;
  if (host::headless::script_pending() || host::message_waiting()) return;
  std::fprintf(stderr, "%s: waiting for a key that the input script cannot give\n", host::program_name());
  host::end_program(4);
}

}  // namespace

void keyboard_record_key_down(int code, bool shifted) {
  if (k.pending.size() >= kMaxPending) k.pending.pop_front();
  k.pending.push_back({code, shifted});
  ++k.recorded;
}

std::string key_name(int code) {
  if (code < 1 || code > 222) return std::string();
  std::string name = table_name(code);
  if (name.empty()) return name;
  // Only Caps Lock toggled on and not held gives upper case; Shift is never read.
  bool caps = host::key_state(kVkCapital) == 1;
  name = caps ? upper_ascii(name) : lower_ascii(name);
  if (name.size() == 1 && upper_ascii(k.language) == "GREEK") {
    char c = name[0];
    if (c >= 'A' && c <= 'Z') name[0] = kGreek[c - 'A'].capital;
    else if (c >= 'a' && c <= 'z') name[0] = kGreek[c - 'a'].small;
  }
  return name;
}

std::string keyboard_language() { return k.language; }

void set_keyboard_language(const std::string& word) {
  k.language = upper_ascii(word) == "GREEK" ? "greek" : "english";
}

// Keys arrive in US positions whatever the desktop's layout, so the layout
// the routines see is always the US one (00000409).
std::string system_keyboard_language() { return "english"; }

void set_last_key(int code) { k.last_key = code; }
int last_key() { return k.last_key; }
bool last_key_shifted() { return k.last_key_shifted; }

std::string poll_key() {
  prepare_slot();
  pump_step_nonblocking();
  int code = 0;
  bool got = false;
  if (!k.pending.empty()) {
    code = take_pending();
    got = true;
  } else if (last_key_down_slot() != NO_KEY) {
    // A code written into the slot without passing through the record.
    code = last_key_down_slot();
    k.last_key_shifted = false;
    got = true;
  }
  if (k.pending.empty()) set_last_key_down_slot(NO_KEY);
  if (!got) {
    k.last_key = 0;
    k.last_key_shifted = false;
    return std::string();
  }
  k.last_key = code;
  return key_name(code);
}

std::string wait_key() {
  prepare_slot();
  for (;;) {
    if (!k.pending.empty()) break;
    if (last_key_down_slot() != NO_KEY) {
      int code = last_key_down_slot();
      set_last_key_down_slot(NO_KEY);
      k.last_key = code;
      k.last_key_shifted = false;
      return key_name(code);
    }
    end_when_no_key_can_come();
    pump_step_blocking();
  }
  int code = take_pending();
  k.last_key = code;
  return key_name(code);
}

bool key_arrived() {
  prepare_slot();
  std::uint64_t before = k.recorded;
  int slot_before = last_key_down_slot();
  pump_step_blocking();
  return k.recorded != before || (slot_before == NO_KEY && last_key_down_slot() != NO_KEY);
}

bool key_is_down(int code) {
  if (host::message_waiting()) pump_step_nonblocking();
  return host::async_key_state(code) != 0;
}

void wait_for_key_named(const std::string& name) {
  std::string want = upper_ascii(name);
  while (upper_ascii(wait_key()) != want) {
  }
}

std::string read_text_line() {
  set_text_colour(text_colour());
  int x = text_cursor_x();
  int y = text_cursor_y();
  std::string line, previous;
  int count = 0;
  for (;;) {
    std::string key = poll_key();
    host::sleep_ms(10);
    if (key.empty()) {
      end_when_no_key_can_come();
      continue;
    }
    std::string upper = upper_ascii(key);
    if (upper == "ENTER") break;
    if (upper == "F1") {
      k.language = upper_ascii(k.language) == "ENGLISH" ? "GREEK" : "ENGLISH";
      continue;
    }
    if (upper == "F2") continue;
    if (upper == "BACKSPACE") {
      if (count > 0) {
        line.pop_back();
        --count;
      }
      int w = text_width(previous), h = text_height(previous);
      Colour bg = read_background_colour();
      for (int i = x; i <= x + w; ++i) draw_line(i, y, i, y + h, bg);
      previous = line.empty() ? std::string() : line.substr(line.size() - 1);
      x -= text_width(previous);
      continue;
    }
    x += text_width(previous);
    draw_text_at(x, y, key);
    line += key;
    ++count;
    previous = key;
  }
  move_text_cursor_down(text_height(line) + 1);
  return line;
}

void keyboard_module_reset() { k = KeyboardState(); }
