// Message boxes drawn inside the graphics window, with a modal loop of their
// own.
//
// A box behaves as the system's own: the window is deactivated while it
// shows (its picture goes to the screen copy) and activated after it (the
// copy comes back and the redraw flag is set). The box takes the keys:
// arrows and TAB move between the buttons, ENTER or space presses the chosen
// one, ESCAPE and closing give Cancel where the box has it and OK on an OK
// box, and do nothing on the others. Mouse input outside the box goes on to
// the window procedure (so it is recorded there) unless the box is task
// modal; the window's own activation and show messages are kept from it
// while the box stands, because the box, not the window, has the focus.
//
// Headless, the answer comes from the input script ("answer WORD") and the
// box is not drawn. Every box writes one transcript line:
//   box caption=<q> text=<q> buttons=<WORD> icon=<WORD> answer=<word>
// (q: transcript_quote; WORD: OK, OK/CANCEL, ABORT/RETRY/IGNORE,
// YES/NO/CANCEL, YES/NO or RETRY/CANCEL, and !, ?, X, I or none). A box the
// script has no answer for writes "answer=none (no answer in the script)",
// an answer that is not one of its buttons "answer=<word> (not a button of
// this box)", and the run ends with exit code 3.
#include "platform/msgbox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "host/clock.h"
#include "host/cp1253.h"
#include "host/display.h"
#include "host/font.h"
#include "host/headless.h"
#include "host/process_exit.h"
#include "host/program_name.h"
#include "host/transcript.h"
#include "platform/cp_text.h"
#include "platform/kavrounit.h"

namespace {

constexpr unsigned kButtonMask = 0x0F;
constexpr unsigned kIconMask = 0xF0;
constexpr unsigned kModalMask = 0x3000;
constexpr unsigned kTaskModal = 0x2000;

constexpr int kTitleHeight = 22;
constexpr int kPad = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kBorder = 3;

constexpr host::Colour kFace = 0xC0C0C0;
constexpr host::Colour kLight = 0xFFFFFF;
constexpr host::Colour kShadow = 0x808080;
constexpr host::Colour kDark = 0x000000;
constexpr host::Colour kTitle = 0x800000;  // navy
constexpr host::Colour kText = 0x000000;

constexpr int kVkTab = 9, kVkReturn = 13, kVkShift = 16, kVkEscape = 27, kVkSpace = 32, kVkLeft = 37,
              kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkF4 = 115;

bool g_script_input = false;
std::function<void()> g_drawn_hook;

struct ButtonSet {
  const char* word;
  int count;
  int ids[3];
};

const ButtonSet& button_set(unsigned type) {
  static const ButtonSet kSets[] = {
      {"OK", 1, {BOX_IDOK}},
      {"OK/CANCEL", 2, {BOX_IDOK, BOX_IDCANCEL}},
      {"ABORT/RETRY/IGNORE", 3, {BOX_IDABORT, BOX_IDRETRY, BOX_IDIGNORE}},
      {"YES/NO/CANCEL", 3, {BOX_IDYES, BOX_IDNO, BOX_IDCANCEL}},
      {"YES/NO", 2, {BOX_IDYES, BOX_IDNO}},
      {"RETRY/CANCEL", 2, {BOX_IDRETRY, BOX_IDCANCEL}},
  };
  unsigned b = type & kButtonMask;
  return kSets[b < 6 ? b : 0];
}

const char* icon_word(unsigned type) {
  switch (type & kIconMask) {
    case 0x10: return "X";
    case 0x20: return "?";
    case 0x30: return "!";
    case 0x40: return "I";
    default: return "none";
  }
}

// Button captions as the Greek edition of the system shows them (code page 1253).
const char* button_caption(int id) {
  switch (id) {
    case BOX_IDOK: return "OK";
    case BOX_IDCANCEL: return "Άκυρο"_cp;
    case BOX_IDABORT: return "Ματαίωση"_cp;
    case BOX_IDRETRY: return "Επανάληψη"_cp;
    case BOX_IDIGNORE: return "Παράβλεψη"_cp;
    case BOX_IDYES: return "Ναι"_cp;
    case BOX_IDNO: return "Όχι"_cp;
    default: return "";
  }
}

// The three fonts of the boxes, made once.
host::Font* text_font() {
  static host::Font* f = host::create_font(host::FontSpec{"arial", 161, 16, 400, false, 0});
  return f;
}
host::Font* caption_font() {
  static host::Font* f = host::create_font(host::FontSpec{"arial", 161, 16, 700, false, 0});
  return f;
}
host::Font* icon_font() {
  static host::Font* f = host::create_font(host::FontSpec{"arial", 161, 30, 700, false, 0});
  return f;
}

int width_of(host::Font* f, std::string_view s) { return host::text_extent(f, s).cx; }

// Lines of the text: line feeds break it, and lines wider than the room
// break at their last blank (or, for one long word, between characters).
std::vector<std::string> wrap_text(std::string_view text, int max_width) {
  std::vector<std::string> lines;
  host::Font* f = text_font();
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string_view para = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string line;
    for (size_t i = 0; i < para.size(); ++i) {
      char c = para[i];
      if (c == '\r') continue;
      line += c;
      if (line.size() > 1 && width_of(f, line) > max_width) {
        size_t blank = line.rfind(' ', line.size() - 2);
        if (blank != std::string::npos && blank > 0) {
          lines.push_back(line.substr(0, blank));
          line.erase(0, blank + 1);
        } else {
          line.pop_back();
          lines.push_back(line);
          line.assign(1, c);
        }
      }
    }
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

struct Box {
  std::string caption, text;
  unsigned type = 0;
  MessageBoxLayout layout;
  std::vector<std::string> lines;
  int focus = 0;
  int pressed = -1;  // the button held down by the mouse
};

MessageBoxLayout make_layout(const std::string& caption, const std::string& text, unsigned type, int ww, int wh,
                             std::vector<std::string>* lines_out) {
  MessageBoxLayout L;
  const ButtonSet& set = button_set(type);
  bool has_icon = (type & kIconMask) >= 0x10 && (type & kIconMask) <= 0x40;
  int cell = host::text_extent(text_font(), "").cy;
  if (cell < 1) cell = 16;

  int max_box = std::max(200, std::min(ww - 20, 640));
  int icon_room = has_icon ? kIconSize + kPad : 0;
  int max_text = std::max(40, max_box - 2 * kBorder - 2 * kPad - icon_room);
  std::vector<std::string> lines = wrap_text(text, max_text);
  int text_w = 0;
  for (const auto& l : lines) text_w = std::max(text_w, width_of(text_font(), l));
  int text_h = static_cast<int>(lines.size()) * cell;

  int bw[3] = {0, 0, 0};
  int buttons_w = 0;
  for (int i = 0; i < set.count; ++i) {
    bw[i] = std::max(kButtonWidth, width_of(text_font(), button_caption(set.ids[i])) + 22);
    buttons_w += bw[i] + (i ? kButtonGap : 0);
  }
  int caption_w = width_of(caption_font(), caption) + 24;
  int content_h = std::max(has_icon ? kIconSize : 0, text_h);
  int inner_w = std::max({icon_room + text_w, buttons_w, caption_w, 160});
  inner_w = std::min(inner_w, std::max(1, ww - 2 * kBorder - 2 * kPad));
  int box_w = inner_w + 2 * kBorder + 2 * kPad;
  int box_h = 2 * kBorder + kTitleHeight + kPad + content_h + kPad + 4 + kButtonHeight + kPad;
  box_w = std::min(box_w, std::max(1, ww));
  box_h = std::min(box_h, std::max(1, wh));

  int left = std::max(0, (ww - box_w) / 2);
  int top = std::max(0, (wh - box_h) / 2);
  L.frame = {left, top, left + box_w, top + box_h};
  L.title = {left + kBorder, top + kBorder, left + box_w - kBorder, top + kBorder + kTitleHeight};
  int content_top = L.title.bottom + kPad;
  int x = left + kBorder + kPad;
  if (has_icon) {
    L.icon = {x, content_top, x + kIconSize, content_top + kIconSize};
    x += icon_room;
  }
  int text_top = content_top + (content_h - text_h) / 2;
  L.text = {x, text_top, x + text_w, text_top + text_h};
  int bx = left + (box_w - buttons_w) / 2;
  int by = L.frame.bottom - kBorder - kPad - kButtonHeight;
  L.button_count = set.count;
  for (int i = 0; i < set.count; ++i) {
    L.button_ids[i] = set.ids[i];
    L.buttons[i] = {bx, by, bx + bw[i], by + kButtonHeight};
    bx += bw[i] + kButtonGap;
  }
  if (lines_out) *lines_out = std::move(lines);
  return L;
}

// ---------------------------------------------------------------- drawing

void span(host::Surface& s, int x1, int x2, int y, host::Colour c) { host::fill_rect(s, {x1, y, x2, y + 1}, c); }
void column(host::Surface& s, int x, int y1, int y2, host::Colour c) { host::fill_rect(s, {x, y1, x + 1, y2}, c); }

// A raised (or, pressed, sunken) edge of two pixels around the rectangle.
void edge(host::Surface& s, const host::Rect& r, bool sunken) {
  host::Colour outer_tl = sunken ? kDark : kLight, outer_br = sunken ? kLight : kDark;
  host::Colour inner_tl = sunken ? kShadow : kFace, inner_br = sunken ? kFace : kShadow;
  span(s, r.left, r.right - 1, r.top, outer_tl);
  column(s, r.left, r.top, r.bottom - 1, outer_tl);
  span(s, r.left, r.right, r.bottom - 1, outer_br);
  column(s, r.right - 1, r.top, r.bottom, outer_br);
  span(s, r.left + 1, r.right - 2, r.top + 1, inner_tl);
  column(s, r.left + 1, r.top + 1, r.bottom - 2, inner_tl);
  span(s, r.left + 1, r.right - 1, r.bottom - 2, inner_br);
  column(s, r.right - 2, r.top + 1, r.bottom - 1, inner_br);
}

void filled_circle(host::Surface& s, const host::Rect& box, host::Colour fill, host::Colour outline) {
  double r = (box.right - box.left) / 2.0;
  double cx = box.left + r, cy = box.top + r;
  for (int y = box.top; y < box.bottom; ++y) {
    double dy = y + 0.5 - cy;
    double h = r * r - dy * dy;
    if (h <= 0) continue;
    double half = std::sqrt(h);
    int x1 = static_cast<int>(std::lround(cx - half)), x2 = static_cast<int>(std::lround(cx + half));
    span(s, x1, x2, y, outline);
    if (x2 - x1 > 2 && h > 2 * r) span(s, x1 + 1, x2 - 1, y, fill);
  }
}

void filled_triangle(host::Surface& s, const host::Rect& box, host::Colour fill, host::Colour outline) {
  int w = box.right - box.left, h = box.bottom - box.top;
  double cx = box.left + w / 2.0;
  for (int y = box.top; y < box.bottom; ++y) {
    double half = (y - box.top + 1) * (w / 2.0) / h;
    int x1 = static_cast<int>(std::lround(cx - half)), x2 = static_cast<int>(std::lround(cx + half));
    if (y == box.bottom - 1) {
      span(s, x1, x2, y, outline);
    } else {
      span(s, x1, x2, y, outline);
      if (x2 - x1 > 2) span(s, x1 + 1, x2 - 1, y, fill);
    }
  }
}

void centred_glyph(host::Surface& s, const host::Rect& box, const char* glyph, host::Colour c, int dy) {
  host::Extent e = host::text_extent(icon_font(), glyph);
  int x = box.left + (box.right - box.left - e.cx) / 2;
  int y = box.top + (box.bottom - box.top - e.cy) / 2 + dy;
  host::draw_text(s, icon_font(), x, y, glyph, c, false, 0);
}

void draw_icon(host::Surface& s, const host::Rect& r, unsigned type) {
  switch (type & kIconMask) {
    case 0x10: {  // stop: a white cross on a red disc
      filled_circle(s, r, 0x0000E0, 0x000080);
      int m = 10;
      host::draw_line(s, r.left + m, r.top + m, r.right - m - 1, r.bottom - m - 1, kLight, 4);
      host::draw_line(s, r.right - m - 1, r.top + m, r.left + m, r.bottom - m - 1, kLight, 4);
      break;
    }
    case 0x20:  // question: a white "?" on a blue disc
      filled_circle(s, r, 0xC86400, 0x804000);
      centred_glyph(s, r, "?", kLight, 0);
      break;
    case 0x30:  // warning: a black "!" on a yellow triangle
      filled_triangle(s, r, 0x00D8FF, 0x000000);
      centred_glyph(s, r, "!", kDark, 3);
      break;
    case 0x40:  // information: a white "i" on a blue disc
      filled_circle(s, r, 0xC86400, 0x804000);
      centred_glyph(s, r, "i", kLight, 0);
      break;
    default: break;
  }
}

void draw_button(host::Surface& s, const Box& b, int i) {
  const host::Rect& r = b.layout.buttons[i];
  bool focused = i == b.focus;
  bool down = i == b.pressed;
  host::fill_rect(s, r, kFace);
  host::Rect e = r;
  if (focused) {
    // The chosen button has a black frame around its edge.
    span(s, r.left, r.right, r.top, kDark);
    span(s, r.left, r.right, r.bottom - 1, kDark);
    column(s, r.left, r.top, r.bottom, kDark);
    column(s, r.right - 1, r.top, r.bottom, kDark);
    e = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  if (down) {
    span(s, e.left, e.right, e.top, kShadow);
    column(s, e.left, e.top, e.bottom, kShadow);
  } else {
    edge(s, e, false);
  }
  const char* cap = button_caption(b.layout.button_ids[i]);
  host::Extent ext = host::text_extent(text_font(), cap);
  int off = down ? 1 : 0;
  int tx = r.left + (r.right - r.left - ext.cx) / 2 + off;
  int ty = r.top + (r.bottom - r.top - ext.cy) / 2 + off;
  host::draw_text(s, text_font(), tx, ty, cap, kText, false, 0);
  if (focused) {
    // A dotted focus rectangle around the caption.
    host::Rect f = {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
    for (int x = f.left; x < f.right; x += 2) {
      host::set_pixel(s, x, f.top, kDark);
      host::set_pixel(s, x, f.bottom - 1, kDark);
    }
    for (int y = f.top; y < f.bottom; y += 2) {
      host::set_pixel(s, f.left, y, kDark);
      host::set_pixel(s, f.right - 1, y, kDark);
    }
  }
}

void draw_box(const Box& b) {
  host::Surface& s = host::framebuffer();
  const MessageBoxLayout& L = b.layout;
  host::fill_rect(s, L.frame, kFace);
  edge(s, L.frame, false);
  host::fill_rect(s, L.title, kTitle);
  int cell = host::text_extent(caption_font(), "").cy;
  host::draw_text(s, caption_font(), L.title.left + 5, L.title.top + (kTitleHeight - cell) / 2, b.caption, kLight,
                  false, 0);
  if (!L.icon.empty()) draw_icon(s, L.icon, b.type);
  int line_h = host::text_extent(text_font(), "").cy;
  int y = L.text.top;
  for (const auto& line : b.lines) {
    if (y + line_h > L.buttons[0].top - 2) break;  // a box cut to the window keeps its buttons
    host::draw_text(s, text_font(), L.text.left, y, line, kText, false, 0);
    y += line_h;
  }
  for (int i = 0; i < L.button_count; ++i) draw_button(s, b, i);
  host::present();
  if (g_drawn_hook) g_drawn_hook();
}

// ---------------------------------------------------------------- the loop

void record(const std::string& caption, const std::string& text, unsigned type, const std::string& answer) {
  host::transcript("box caption=" + host::transcript_quote(caption) + " text=" + host::transcript_quote(text) +
                   " buttons=" + button_set(type).word + " icon=" + icon_word(type) + " answer=" + answer);
}

[[noreturn]] void fail_run(const std::string& caption, const std::string& text, unsigned type,
                           const std::string& why) {
  record(caption, text, type, why);
  std::fprintf(stderr, "%s: a message box could not be answered: %s\n", host::program_name(), why.c_str());
  host::end_program(3);
}

bool has_button(const ButtonSet& set, int id) {
  for (int i = 0; i < set.count; ++i)
    if (set.ids[i] == id) return true;
  return false;
}

// ESCAPE or closing: Cancel where the box has it, OK on an OK box, else 0.
int close_answer(const ButtonSet& set) {
  if (has_button(set, BOX_IDCANCEL)) return BOX_IDCANCEL;
  if (set.count == 1) return BOX_IDOK;
  return 0;
}

int hit_button(const MessageBoxLayout& L, int x, int y) {
  for (int i = 0; i < L.button_count; ++i)
    if (L.buttons[i].contains(x, y)) return i;
  return -1;
}

void pass_to_window(const host::Message& m) {
  std::intptr_t lparam = static_cast<std::intptr_t>((static_cast<std::uint32_t>(m.y) & 0xFFFF) << 16 |
                                                    (static_cast<std::uint32_t>(m.x) & 0xFFFF));
  window_procedure(window_handle(), m.type, m.wparam, lparam);
}

// Runs the box until a button is pressed; -1 when no input can come any more
// (the headless script ended).
int run_loop(Box& b) {
  const ButtonSet& set = button_set(b.type);
  bool task_modal = (b.type & kModalMask) == kTaskModal;
  draw_box(b);
  for (;;) {
    host::Message m;
    if (!host::peek_message(m)) {
      if (host::is_headless() && !host::headless::script_pending()) return -1;
      host::sleep_ms(10);
      continue;
    }
    const bool inside = b.layout.frame.contains(m.x, m.y);
    switch (m.type) {
      case host::MSG_KEYDOWN:
        switch (m.wparam) {
          case kVkTab:
            if (host::key_state(kVkShift) & 0x8000)
              b.focus = (b.focus + set.count - 1) % set.count;
            else
              b.focus = (b.focus + 1) % set.count;
            draw_box(b);
            break;
          case kVkLeft:
          case kVkUp:
            b.focus = (b.focus + set.count - 1) % set.count;
            draw_box(b);
            break;
          case kVkRight:
          case kVkDown:
            b.focus = (b.focus + 1) % set.count;
            draw_box(b);
            break;
          case kVkReturn:
          case kVkSpace:
            return set.ids[b.focus];
          case kVkEscape:
            if (int id = close_answer(set)) return id;
            break;
          default: break;
        }
        break;
      case host::MSG_SYSKEYDOWN:
        if (m.wparam == kVkF4 && (close_steps_under_way() || !close_from_outside())) {
          if (int id = close_answer(set)) return id;
        }
        break;
      case host::MSG_CLOSE:
        // The program's own end runs from the box too; a close while it
        // runs (or with none set) answers the box as its close button.
        if (close_steps_under_way() || !close_from_outside())
          if (int id = close_answer(set)) return id;
        break;
      case host::MSG_LBUTTONDOWN:
        if (inside) {
          int i = hit_button(b.layout, m.x, m.y);
          if (i >= 0) {
            b.pressed = i;
            b.focus = i;
            draw_box(b);
          }
        } else if (!task_modal) {
          pass_to_window(m);
        }
        break;
      case host::MSG_LBUTTONUP:
        if (b.pressed >= 0) {
          int i = hit_button(b.layout, m.x, m.y);
          int was = b.pressed;
          b.pressed = -1;
          if (i == was) return set.ids[i];
          draw_box(b);
        } else if (!inside && !task_modal) {
          pass_to_window(m);
        }
        break;
      case host::MSG_SETCURSOR:
      case host::MSG_MOUSEMOVE:
      case host::MSG_RBUTTONDOWN:
      case host::MSG_RBUTTONUP:
      case host::MSG_MBUTTONDOWN:
      case host::MSG_MBUTTONUP:
        if (!inside && !task_modal) pass_to_window(m);
        break;
      case host::MSG_PAINT:
        pass_to_window(m);
        draw_box(b);
        break;
      case host::MSG_ACTIVATE:
      case host::MSG_SHOWWINDOW:
        // The box keeps the focus; the window stays deactivated under it.
        draw_box(b);
        break;
      default: break;
    }
  }
}

int answer_id(const std::string& word) {
  static const struct { const char* word; int id; } kWords[] = {
      {"ok", BOX_IDOK},       {"cancel", BOX_IDCANCEL}, {"abort", BOX_IDABORT}, {"retry", BOX_IDRETRY},
      {"ignore", BOX_IDIGNORE}, {"yes", BOX_IDYES},     {"no", BOX_IDNO},
  };
  for (const auto& w : kWords)
    if (same_text(word, w.word)) return w.id;
  return 0;
}

}  // namespace

MessageBoxLayout message_box_layout(const std::string& caption, const std::string& text, unsigned type,
                                    int window_width, int window_height) {
  return make_layout(caption, text, type, window_width, window_height, nullptr);
}

void set_message_box_script_input(bool on) { g_script_input = on; }
void set_message_box_drawn_hook(std::function<void()> hook) { g_drawn_hook = std::move(hook); }

int show_message_box(const std::string& caption, const std::string& text, unsigned type) {
  const ButtonSet& set = button_set(type);
  const bool window = window_handle() != 0;
  const bool headless = host::is_headless();

  if (window && host::display_gone()) {
    // The display went away: the box is told on standard error and answered
    // as a close answers it (Cancel, OK), a question with neither by its
    // last button ("no"), which does nothing. No answer can come any more,
    // on the headless backend either.
    int id = close_answer(set);
    if (!id) id = set.ids[set.count - 1];
    std::fprintf(stderr, "%s: %s\n", host::cp1253_to_utf8(caption).c_str(), host::cp1253_to_utf8(text).c_str());
    record(caption, text, type, message_box_result_word(id));
    return id;
  }

  if (headless && !(g_script_input && window)) {
    std::string word;
    if (!host::headless::take_answer(word)) fail_run(caption, text, type, "none (no answer in the script)");
    int id = answer_id(word);
    if (!has_button(set, id)) fail_run(caption, text, type, word + " (not a button of this box)");
    if (window) window_procedure(window_handle(), host::MSG_ACTIVATE, 0, 0);
    record(caption, text, type, message_box_result_word(id));
    if (window) window_procedure(window_handle(), host::MSG_ACTIVATE, 1, 0);
    return id;
  }

  if (!window) {
    // Nowhere to draw: the box is told on standard error and answered with
    // its first button, as ENTER would.
    std::fprintf(stderr, "%s: %s\n", host::cp1253_to_utf8(caption).c_str(), host::cp1253_to_utf8(text).c_str());
    record(caption, text, type, message_box_result_word(set.ids[0]));
    return set.ids[0];
  }

  window_procedure(window_handle(), host::MSG_ACTIVATE, 0, 0);
  Box b;
  b.caption = caption;
  b.text = text;
  b.type = type;
  const host::Surface& fb = host::framebuffer();
  b.layout = make_layout(caption, text, type, fb.width, fb.height, &b.lines);
  int id = run_loop(b);
  if (id < 0) {
    restore_screen();
    window_procedure(window_handle(), host::MSG_ACTIVATE, 1, 0);
    fail_run(caption, text, type, "none (the input script ended)");
  }
  record(caption, text, type, message_box_result_word(id));
  // The box's own pixels go: the window's picture from before it comes back.
  restore_screen();
  window_procedure(window_handle(), host::MSG_ACTIVATE, 1, 0);
  host::present();
  return id;
}
