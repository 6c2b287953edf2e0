/*
 * Draws each kind of toolkit object straight onto the window from skin pictures, the colour table
 * and text, with draw_object choosing the painter by the object's kind code. The dispatch
 * functions walk the object table from slot 1 to object_count and pass each object's VALUE,
 * corners and extra fields to a painter, which works out the look afresh on each call. Derived
 * coordinates go through px so the int drawing calls cannot overflow. The one kept state is the
 * list of pixels under the focus frame: draw_focus_frame fills it and erase_focus_frame uses it
 * up, so they belong together in pairs.
 */
#include "gui/painters.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "gui/bottom_pictures.h"
#include "gui/frame.h"
#include "gui/objects.h"
#include "gui/popup.h"
#include "gui/start.h"
#include "gui/toolkit_state.h"
#include "pictures/picture_drawing.h"
#include "pictures/picture_queries.h"
#include "platform/kavrounit.h"

namespace {

constexpr Colour BLACK = 0x000000;
constexpr Colour WHITE = 0xFFFFFF;

// Coordinates that sums of object edges and picture sizes produce, kept
// where int arithmetic in the drawing calls cannot overflow; everything this
// far out lies outside any window.
int px(std::int64_t v) {
  // 2^29 is 536870912, so two clamped values add up to at most 2^30 and still fit in an int, while
  // every window coordinate lies well inside the range.
  constexpr std::int64_t limit = 1 << 29;
  return static_cast<int>(std::clamp(v, -limit, limit));
}

// Puts back the text colour a painter found. The pen width is not kept:
// the painters that widen the pen end at width 1, and later drawing relies
// on that.
class TextColourKeeper {
 public:
  // Reads the text colour once, at construction. The destructor sets it back on every way out of
  // the painter, including the early returns of the text boxes.
  TextColourKeeper() : text_(text_colour()) {}
  ~TextColourKeeper() { set_text_colour(text_); }
  TextColourKeeper(const TextColourKeeper&) = delete;
  TextColourKeeper& operator=(const TextColourKeeper&) = delete;

 private:
  Colour text_;
};

// Compares two texts with the ASCII letters a..z folded to upper case, so "Large" equals "LARGE".
// Other bytes are compared as they are, and texts of different lengths never match.
bool same_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

std::int32_t size_x(std::string_view p) { return picture_attribute(p, "SIZEX"); }
std::int32_t size_y(std::string_view p) { return picture_attribute(p, "SIZEY"); }

// The text read as a whole number (optional sign, decimal digits, 32 bits);
// 0 when it is not one.
std::int32_t whole_number_or_zero(std::string_view s) {
  // std::from_chars takes a '-' but not a '+'. So a leading '+' is dropped, but only when a digit
  // follows it: "+-5" and a lone "+" still read as 0, while "+12" gives 12.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (s.empty() || s.front() < '0' || s.front() > '9') return 0;
  }
  std::int32_t v = 0;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  // The whole text must be used up: "12a" stops at 'a' and gives 0. A number outside the 32-bit
  // range ends with an error code and also gives 0.
  return (ec == std::errc() && p == end && !s.empty()) ? v : 0;
}

// The size word of the picture and check buttons: "s" or "l"; an unknown
// word prints its error text and gives the small size.
std::string size_letter(std::string_view word, std::string_view error) {
  if (same_ascii(word, "small")) return "s";
  if (same_ascii(word, "large")) return "l";
  print_centered(error);
  return "s";
}

// A value of "1" .. last, or "1" after the error text.
std::string accepted_value(const std::string& value, char last, std::string_view error) {
  // The value must be exactly one character from '1' to last. With last '4', "4" passes, while
  // "0", "5", "12" and "" print the error and fall back to "1".
  if (value.size() == 1 && value[0] >= '1' && value[0] <= last) return value;
  print_centered(error);
  return "1";
}

// The left margin that centres the caption between x1 and x2. With x1 10, x2 110 and a caption 40
// pixels wide, off is 60 and the result is 30. A caption as wide as the space or wider gets 0 and
// starts at x1.
int caption_offset(int x1, int x2, const std::string& caption) {
  std::int64_t off = std::int64_t(x2) - x1 - text_width(caption);
  return off > 0 ? px(off / 2) : 0;
}

// The shown part of a text box's text: the whole text when it is narrower
// than the limit, else the leading characters whose summed widths stay
// below it.
std::string fitted_box_text(const std::string& text, std::int64_t limit) {
  // Characters are measured one at a time, and the loop stops at the first one that would bring
  // the sum to the limit. With limit 20 and 8-pixel characters, 8 and 16 pass and the third (24)
  // stops, so two characters show.
  if (text_width(text) < limit) return text;
  std::string shown;
  std::int64_t w = 0;
  for (char ch : text) {
    const int cw = text_width(std::string_view(&ch, 1));
    if (cw + w >= limit) break;
    shown += ch;
    w += cw;
  }
  return shown;
}

// The one-line frame of the text and password boxes.
void draw_box_frame(int x1, int y1, int x2) {
  // The pen width is the Textbox_Size from the metrics file, put back to 1 at the end. The box is
  // one text line plus 8 pixels tall, filled with colour 7 and outlined with colour 6; the
  // object's y2 plays no part.
  set_line_style(0, 0, textbox_size());
  const int bottom = px(std::int64_t(y1) + text_height("A") + 8);
  fill_rectangle(x1, y1, x2, bottom, gui_colour(7), gui_colour(7));
  draw_rectangle(x1, y1, x2, bottom, gui_colour(6));
  set_line_style(0, 0, 1);
}

}  // namespace

// ---------------------------------------------------------------- dispatch

void draw_object(int index) {
  // Slots run from 1 to OBJECT_SLOTS; any other index draws nothing.
  if (index < 1 || index > OBJECT_SLOTS) return;
  const OBJECTDATA o = object_data(index);  // a copy: painters may pump messages
  switch (o.KIND) {
    case KIND_WINDOW:
      // A window painter takes a width and height rather than a second corner. They are worked out
      // in 64 bits and clamped, so a far-off corner cannot overflow.
      draw_window(o.VALUE, 1, o.X1, o.Y1, px(std::int64_t(o.X2) - o.X1), px(std::int64_t(o.Y2) - o.Y1));
      break;
    case KIND_TEXTBOX: draw_textbox(o.VALUE, o.X1, o.Y1, o.X2, o.Y2); break;
    case KIND_COMMENT:
    case KIND_LABEL: draw_label(o.VALUE, o.X1, o.Y1); break;
    case KIND_PROGRESSBAR: draw_progress_bar(o.VALUE, o.X1, o.Y1, o.X2, o.Y2); break;
    case KIND_CHECKBOXL: draw_check_button("large", o.VALUE, o.X1, o.Y1); break;
    case KIND_CHECKBOX: draw_check_button("small", o.VALUE, o.X1, o.Y1); break;
    case KIND_BUTTON: draw_picture_button("small", o.VALUE, o.X1, o.Y1); break;
    case KIND_BUTTONC: draw_skinned_button(o.VALUE, o.EXTRA1, o.X1, o.Y1, o.X2, o.Y2); break;
    case KIND_BUTTONL: draw_picture_button("large", o.VALUE, o.X1, o.Y1); break;
    case KIND_ICON: draw_icon(o.EXTRA1, o.ICONLABEL, o.X1, o.Y1); break;
    case KIND_TEXTBOX_PASSWORD: draw_password_box(o.VALUE, o.X1, o.Y1, o.X2, o.Y2); break;
    case KIND_BUTTONRUX: draw_rux_button(o.VALUE, o.EXTRA1, o.X1, o.Y1); break;
    case KIND_BORDER: draw_border(o.VALUE, o.X1, o.Y1, o.X2, o.Y2); break;
    case KIND_DROPDOWN: draw_dropdown(o.VALUE, o.EXTRA1, o.X1, o.Y1, o.X2, o.Y2); break;
    default: break;  // LAYER, MAINWINDOWMOVE, DATA and emptied slots
  }
}

// Matches NAME without regard to ASCII case and draws only the first match. When no object has the
// name, the error text is printed.
void draw_object_by_name(std::string_view name) {
  for (int i = 1; i <= object_count(); ++i) {
    if (same_ascii(object_data(i).NAME, name)) {
      draw_object(i);
      return;
    }
  }
  print_centered("REACHES END+1 PROBLEM!!");
}

// Draws every object whose OWNINGWINDOW names the window, in slot order, so a later slot paints
// over an earlier one where they overlap.
void draw_window_objects(std::string_view window_name) {
  for (int i = 1; i <= object_count(); ++i)
    if (same_ascii(object_data(i).OWNINGWINDOW, window_name)) draw_object(i);
}

void draw_all_objects() {
  redraw_requested();
  // A modifier row left on the screen goes, so that the screen is drawn
  // again as it was first drawn.
  take_away_bottom_picture(BottomPicture::modifier_row);
  // The keyboard language flag is drawn before the objects, so an object that reaches into its
  // corner paints over it.
  draw_language_flag(keyboard_language());
  for (int i = 1; i <= object_count(); ++i) draw_object(i);
}

namespace {
// What the window showed under the focus frame, pixel by pixel.
struct FramePixel {
  // Window coordinates of one frame dot; under is the colour read there before the frame was
  // drawn.
  int x, y;
  Colour under;
};
// The frame dots now on screen, in the order they were drawn; empty when no frame is shown.
std::vector<FramePixel> under_focus_frame;
}  // namespace

void draw_focus_frame() {
  const OBJECTDATA& o = object_data(toolkit_state().focused_object);
  const Colour yellow = make_colour(255, 255, 50);
  // Only the columns and rows that can reach the window are visited.
  const std::int64_t xa = std::max<std::int64_t>(o.X1, -2), xb = std::min<std::int64_t>(o.X2, window_width() + 2);
  const std::int64_t ya = std::max<std::int64_t>(o.Y1, -2), yb = std::min<std::int64_t>(o.Y2, window_height() + 2);
  std::vector<FramePixel> kept;
  // One dot per column. Odd columns put it on the top edge Y1 and even columns on the bottom row
  // Y2-1, so each horizontal edge is dotted every other pixel and the two edges alternate. For x =
  // 10..13 the dots go bottom, top, bottom, top.
  for (std::int64_t x = xa; x <= xb; ++x) kept.push_back({px(x), (x % 2 != 0) ? o.Y1 : px(std::int64_t(o.Y2) - 1), 0});
  // The same for rows: odd rows dot the left edge X1, even rows the right column X2-1.
  for (std::int64_t y = ya; y <= yb; ++y) kept.push_back({(y % 2 != 0) ? o.X1 : px(std::int64_t(o.X2) - 1), px(y), 0});
  // Everything under the frame is read before any of it is drawn, so a
  // pixel met twice keeps what was there before the frame. Drawn again
  // over the same frame, a pixel that still shows it keeps what it covered.
  const std::vector<FramePixel>& before = under_focus_frame;
  // The old list counts as the same frame only when its length matches. Even then, each dot's
  // position is checked one by one in the loop.
  const bool same_place = before.size() == kept.size();
  for (size_t i = 0; i < kept.size(); ++i) {
    FramePixel& p = kept[i];
    p.under = get_pixel(p.x, p.y);
    if (same_place && p.under == yellow && before[i].x == p.x && before[i].y == p.y) p.under = before[i].under;
  }
  for (const FramePixel& p : kept) put_pixel(p.x, p.y, yellow);
  // Kept for erase_focus_frame. A second draw with no erase between replaces the list, and the
  // same-place check carries the older colours over into it.
  under_focus_frame = std::move(kept);
}

void erase_focus_frame() {
  const Colour yellow = make_colour(255, 255, 50);
  // Backwards, so that a pixel met twice ends with what it showed first.
  for (auto p = under_focus_frame.rbegin(); p != under_focus_frame.rend(); ++p)
    if (get_pixel(p->x, p->y) == yellow) put_pixel(p->x, p->y, p->under);
  // Clearing the list makes a second erase do nothing.
  under_focus_frame.clear();
}

// ---------------------------------------------------------------- buttons

void draw_skinned_button(const std::string& value, const std::string& caption, int x1, int y1, int x2, int y2) {
  TextColourKeeper keep;
  // Values 1..4 choose the look; anything else prints the error and draws value 1.
  const std::string v = accepted_value(value, '4', "Error in value of button !");
  // Value 3 uses the three "light" pictures and black caption text moved one pixel right. Values
  // 1, 2 and 4 use the plain pictures, with caption colours 16, 17 and 18 of the colour table.
  const bool light = (v == "3");
  const char* left = light ? "btncleftlight" : "btncleft";
  const char* mid = light ? "btncmainlight" : "btncmain";
  const char* right = light ? "btncrightlight" : "btncright";
  const std::int64_t L = size_x(left);
  // H is the middle picture's height plus one. mx and my place the middle picture in picture
  // memory, one column in from its left edge.
  const std::int64_t H = std::int64_t(size_y(mid)) + 1;
  const std::int64_t mx = std::int64_t(picture_attribute(mid, "X")) + 1, my = picture_attribute(mid, "Y");
  // The middle runs between the two end pieces: from L past x1 to L-1 before x2, so it meets the
  // right piece, which is drawn at x2-L.
  const int from = px(x1 + L), to = px(std::int64_t(x2) - L + 1);
  // Each row i from 1 to H becomes one horizontal line in the colour of row my+i of the middle
  // picture's column, so that single column is stretched across the button. Rows beyond the
  // picture memory height are not read.
  for (std::int64_t i = 1; i <= H && i <= PICTURE_MEMORY_HEIGHT; ++i)
    draw_line(from, px(y1 + i), to, px(y1 + i), get_picture_memory_pixel(px(mx), px(my + i)));
  // The end pieces are drawn after the middle, so they cover its ends.
  draw_picture(left, x1, y1);
  draw_picture(right, px(std::int64_t(x2) - L), y1);
  if (light) set_text_colour(BLACK);
  else set_text_colour(gui_colour(v == "2" ? 17 : v == "4" ? 18 : 16));
  const int off = caption_offset(x1, x2, caption);
  draw_text_at(px(std::int64_t(x1) + off + (light ? 1 : 0)), px(std::int64_t(y1) + 2), caption);
}

void draw_picture_button(std::string_view size_word, const std::string& value, int x, int y) {
  // The picture name is built from the size letter and the value: "large" with value "2" gives
  // "btnl2".
  const std::string s = size_letter(size_word, "Error in size of button !");
  const std::string v = accepted_value(value, '3', "Error in value of button !");
  const std::string p = "btn" + s + v;
  fill_picture_box(p, x, y, BLACK);
  draw_picture(p, x, y);
}

void draw_check_button(std::string_view size_word, const std::string& value, int x, int y) {
  const std::string s = size_letter(size_word, "Error in size of check-button !");
  const std::string v = accepted_value(value, '3', "Error in value of check-button !");
  // Check buttons get no black fill first: a small check button with value "3" draws "chks3"
  // straight over what is already there.
  draw_picture("chk" + s + v, x, y);
}

void draw_rux_button(const std::string& value, const std::string& base_name, int x, int y) {
  // Values 2, 3 and 4 all show the base name's picture "1", and value 1 shows picture "0". Any
  // other value draws nothing and prints no error.
  if (value == "2" || value == "3" || value == "4") blit_picture(base_name + "1", x, y);
  else if (value == "1") blit_picture(base_name + "0", x, y);
}

void draw_icon(const std::string& picture, const std::string& label, int x, int y) {
  set_text_colour(BLACK);
  // The label gets a space on each side, and this padded width sets the width of the label box.
  const std::string t = " " + label + " ";
  const std::int64_t tw = text_width(t);
  const std::int64_t S = size_y(picture);
  draw_picture(picture, px(x + (tw - S) / 2), y);
  const Colour box = make_colour(208, 219, 241);
  // The label box starts 5 pixels below the picture and is one text line tall. It is filled before
  // the text goes on it.
  const int top = px(y + S + 5);
  fill_rectangle(x, top, px(x + tw), px(y + S + 5 + text_height("A")), box, box);
  draw_text_at(x, top, t);
  set_text_colour(WHITE);  // the colour it found is not put back
}

void draw_classic_button(const std::string& value, const std::string& caption, int x1, int y1, int x2, int y2) {
  // When old_style_buttons was set from "enviroment.nfo", the skinned button is drawn in place of
  // the classic one.
  if (old_style_buttons()) {
    draw_skinned_button(value, caption, x1, y1, x2, y2);
    return;
  }
  const std::string v = accepted_value(value, '4', "Error in value of button !");
  // W and H are the button's width and height. X and Y turn offsets from the top left corner into
  // clamped window coordinates.
  const std::int64_t W = std::int64_t(x2) - x1, H = std::int64_t(y2) - y1;
  auto X = [&](std::int64_t dx) { return px(x1 + dx); };
  auto Y = [&](std::int64_t dy) { return px(y1 + dy); };
  const Colour grey = make_colour(192, 192, 192), light = make_colour(223, 223, 223), dark = make_colour(128, 128, 128);
  fill_rectangle(x1, y1, X(W), Y(H), grey, grey);
  // Values 1, 2 and 4 draw a raised edge: white and light lines along the top and left, dark and
  // black lines along the bottom and right. The caption uses colour 12, 13 or 14.
  if (v != "3") {
    draw_line(X(0), Y(0), X(W), Y(0), WHITE);
    draw_line(X(1), Y(1), X(W - 2), Y(1), light);
    draw_line(X(1), Y(H - 1), X(W - 1), Y(H - 1), dark);
    draw_line(X(0), Y(H), X(W), Y(H), BLACK);
    draw_line(X(0), Y(0), X(0), Y(H - 1), WHITE);
    draw_line(X(1), Y(1), X(1), Y(H - 2), light);
    draw_line(X(W - 1), Y(1), X(W - 1), Y(H - 2), dark);
    draw_line(X(W), Y(0), X(W), Y(H), BLACK);
    set_text_colour(gui_colour(v == "2" ? 13 : v == "4" ? 14 : 12));
    draw_text_at(X(caption_offset(x1, x2, caption)), Y(2), caption);
  } else {
    // Value 3 draws a pressed look: black outer and dark inner lines on all four sides, with a
    // black caption one pixel right of centre.
    draw_line(X(0), Y(0), X(W), Y(0), BLACK);
    draw_line(X(0), Y(1), X(W), Y(1), dark);
    draw_line(X(0), Y(H - 1), X(W), Y(H - 1), dark);
    draw_line(X(0), Y(H), X(W), Y(H), BLACK);
    draw_line(X(0), Y(0), X(0), Y(H), BLACK);
    draw_line(X(1), Y(1), X(1), Y(H - 1), dark);
    draw_line(X(W - 1), Y(1), X(W - 1), Y(H - 1), dark);
    draw_line(X(W), Y(0), X(W), Y(H), BLACK);
    set_text_colour(BLACK);
    draw_text_at(X(std::int64_t(caption_offset(x1, x2, caption)) + 1), Y(2), caption);
  }
  set_text_colour(WHITE);  // the colour it found is not put back
}

void draw_screen_frame() {
  const int w = window_width(), h = window_height();
  const Colour blue = make_colour(0, 0, 255);
  // A 5-pixel pen. The right and bottom lines sit at w-4 and h-4 so the wide lines stay inside the
  // window, and the pen goes back to 1 afterwards.
  set_line_style(0, 0, 5);
  draw_line(1, 1, w, 1, blue);
  draw_line(w - 4, 1, w - 4, h, blue);
  draw_line(w, h - 4, 1, h - 4, blue);
  draw_line(1, h, 1, 1, blue);
  set_line_style(0, 0, 1);
}

// ---------------------------------------------------------------- text and value kinds

void draw_textbox(const std::string& text, int x1, int y1, int x2, int y2) {
  TextColourKeeper keep;
  draw_box_frame(x1, y1, x2);
  // An empty text draws the empty box and stops; the text colour is still put back on return.
  if (text.empty()) return;
  set_text_colour(gui_colour(8));
  // The text starts 4 pixels in, and what shows must stay narrower than the box width less 5
  // pixels.
  draw_text_at(px(std::int64_t(x1) + 4), px(std::int64_t(y1) + 4), fitted_box_text(text, std::int64_t(x2) - x1 - 5));
}

void draw_password_box(const std::string& text, int x1, int y1, int x2, int y2) {
  TextColourKeeper keep;
  draw_box_frame(x1, y1, x2);
  if (text.empty()) return;
  set_text_colour(gui_colour(8));
  // One star per byte of the text, each one star's width to the right of the last.
  const std::int64_t star = text_width("*");
  const int y = px(std::int64_t(y1) + 4);
  for (size_t i = 0; i < text.size(); ++i) {
    const std::int64_t x = std::int64_t(x1) + 4 + std::int64_t(i) * star;
    if (x > window_width()) break;  // the rest lies beyond the window
    draw_text_at(px(x), y, "*");
  }
}

void draw_label(const std::string& text, int x, int y) {
  TextColourKeeper keep;
  set_text_colour(gui_colour(10));
  draw_text_at(x, y, text);
}

void draw_border(const std::string& title, int x1, int y1, int x2, int y2) {
  TextColourKeeper keep;
  const Colour c = gui_colour(3);
  // The title gap starts a ninth of the way along the top edge: x1 0 and x2 90 put it at 10.
  const int t = px(x1 + (std::int64_t(x2) - x1) / 9);
  const int hh = text_height("A") / 2;
  // up and down lie half a text line above and below the top edge. Each side of the gap gets a
  // short tick across the edge, and the title is drawn from up so it sits across the line.
  const int up = px(std::int64_t(y1) - hh), down = px(std::int64_t(y1) + hh);
  draw_line(x1, y1, t, y1, c);
  draw_line(t, y1, t, up, c);
  draw_line(t, y1, t, down, c);
  set_text_colour(gui_colour(10));
  draw_text_at(px(std::int64_t(t) + 2), up, title);
  // The gap closes 4 pixels past the title's width, which leaves 2 pixels on each side of the
  // title.
  const int t2 = px(std::int64_t(t) + 4 + text_width(title));
  draw_line(t2, y1, t2, up, c);
  draw_line(t2, y1, t2, down, c);
  draw_line(t2, y1, x2, y1, c);
  draw_line(x1, y1, x1, y2, c);
  draw_line(x2, y1, x2, y2, c);
  draw_line(x1, y2, x2, y2, c);
}

void draw_progress_bar(const std::string& percent, int x1, int y1, int x2, int y2) {
  TextColourKeeper keep;
  set_text_colour(WHITE);
  // The 4-pixel pen is for the outline only and goes back to 1 before the bar is filled.
  set_line_style(0, 0, 4);
  const int ta = text_height("A");
  const int bottom = px(std::int64_t(y1) + ta + 8);
  fill_rectangle(x1, y1, x2, bottom, BLACK, BLACK);
  draw_rectangle(x1, y1, x2, bottom, make_colour(44, 0, 255));
  const std::string t = percent + "%";
  // The percent text is centred and then moved 4 pixels right for the inner margin.
  const int tx = px(std::int64_t(x1) + 4 + (std::int64_t(x2) - x1 - text_width(t)) / 2);
  const int ty = px(std::int64_t(y1) + 4);
  draw_text_at(tx, ty, t);
  set_line_style(0, 0, 1);
  // The number read from the text, kept within 0..100. Text that is not a whole number counts as 0
  // and fills nothing.
  const std::int64_t p = std::clamp<std::int32_t>(whole_number_or_zero(percent), 0, 100);
  if (p > 0) {
    // The red part ends p percent of the width from x1, less the 4-pixel margin. With x1 0, x2 200
    // and 50, r is 96 and the fill runs from 4 to 96. A fill that would not pass x1+4 is skipped.
    const std::int64_t r = x1 + ((std::int64_t(x2) - x1) * p) / 100 - 4;
    if (r > std::int64_t(x1) + 4) {
      const Colour red = make_colour(255, 0, 0);
      fill_rectangle(px(std::int64_t(x1) + 4), px(std::int64_t(y1) + 3), px(r), px(std::int64_t(y1) + 4 + ta), red, red);
    }
  }
  // Between the two 1 ms waits, one pending key is taken and button 1 is read, so a key waiting
  // while the bar is drawn is used up here.
  delay_ms(1);
  poll_key();
  // The text is drawn again because the red fill may have covered it.
  draw_text_at(tx, ty, t);
  read_mouse_button(1);
  delay_ms(1);
}

void draw_dropdown(const std::string& value, const std::string& items, int x1, int y1, int x2, int y2) {
  TextColourKeeper keep;
  set_line_style(0, 0, 2);
  // The field is as tall as the skinned button's middle picture plus 2.
  fill_rectangle(x1, y1, x2, px(std::int64_t(y1) + size_y("btncmain") + 2), make_colour(44, 0, 255), BLACK);
  const int ta = text_height("A");
  const std::int64_t yb = std::int64_t(y1) + ta + 2;
  const std::int64_t a = size_y("btncleft") / 5;
  const std::int64_t L = size_x("btncleft");
  // The arrow button is a skinned button with value 1 and a blank caption. It is 28 pixels wide,
  // at the right end, and one text line plus 2 tall.
  draw_skinned_button("1", "   ", px(std::int64_t(x2) - 30), y1, px(std::int64_t(x2) - 2), px(yb));
  const std::int64_t xa = std::int64_t(x2) - 30 + L + 3;
  set_line_style(0, 0, 2);
  // Two white 2-pixel lines make a downward V. The first runs from a fifth of the end piece's
  // height below the top down to a point 6 pixels right; the second goes back up to near the
  // button's right edge.
  draw_line(px(xa), px(y1 + a + 2), px(xa + 6), px(yb - a + 2), WHITE);
  draw_line(px(xa + 6), px(yb - a + 2), px(std::int64_t(x2) - L - 1), px(y1 + a + 2), WHITE);
  set_line_style(0, 0, 1);
  // Splitting the item list overwrites the shared setting tokens, and setting_token below reads
  // the item just split. n is the number of pieces between separators.
  const int n = parse_setting_line(items);
  const std::int32_t v = whole_number_or_zero(value);
  const int dy = px((yb - y1 - ta) / 2);
  set_text_colour(gui_colour(8));
  const int tx = px(std::int64_t(x1) + 3), ty = px(std::int64_t(y1) + dy + 3);
  // A value outside 1..n, or beyond the 25 tokens a line keeps, shows "Error". Otherwise the item
  // is shown, cut to the field width left of the arrow button.
  if (v < 1 || v > n || v > 25) draw_text_at(tx, ty, "Error");
  else draw_text_at(tx, ty, gui_fit_text_to_width(setting_token(v), px(std::int64_t(x2) - 30 - x1)));
}

std::string open_dropdown(int index) {
  const OBJECTDATA o = object_data(index);
  // At most 25 items, the most that one split line keeps.
  const int n = std::min(parse_setting_line(o.EXTRA1), 25);
  std::vector<std::string> items;
  for (int k = 1; k <= n; ++k) items.push_back(setting_token(k));
  // Button 1's pending presses are cleared before the list opens, so the popup's own button reads
  // start afresh.
  flush_mouse_button(1);
  const int chosen = popup_list_menu(o.X1, px(std::int64_t(o.Y2) + 2), n, items);
  // A list closed without a choice (ESCAPE, a click outside it or on the
  // arrow again, ENTER off its rows) chose nothing new.
  if (chosen < 1 || chosen > n) return o.VALUE;
  // A row comes back as its number in text, so choosing the third item gives "3".
  return int_to_text(chosen);
}

std::string gui_fit_text_to_width(const std::string& text, int width) {
  std::string result;
  std::int64_t w = 0;
  // Characters are added while the running width is under width, so the character that crosses it
  // is kept. With 8-pixel characters and width 20, three are taken (8, 16, 24).
  for (size_t i = 0; w < width && i < text.size(); ++i) {
    w += text_width(std::string_view(&text[i], 1));
    result += text[i];
  }
  // A cut text longer than two characters ends in "..": "Settings" cut to "Set" becomes "S..". A
  // text that fit whole, or a cut of two characters or fewer, stays as it is.
  if (result.size() > 2 && result.size() < text.size()) result.replace(result.size() - 2, 2, "..");
  return result;
}

void draw_wrapped_comment(const std::string& text, int x1, int y1, int x2, int y2) {
  // An empty text draws nothing and leaves the text cursor where it was.
  if (text.empty()) return;
  TextColourKeeper keep;
  set_text_colour(gui_colour(10));
  std::string line;
  std::int64_t w = 0;
  std::int64_t y = y1;
  const std::int64_t room = std::int64_t(x2) - x1;
  for (char ch : text) {
    line += ch;
    w += text_width(std::string_view(&ch, 1));
    // A line is drawn as soon as its width plus 10 exceeds the room, including the character that
    // crossed; the next line goes one text height lower.
    if (room < w + 10) {
      draw_text_at(x1, px(y), line);
      y += text_height(line);
      line.clear();
      w = 0;
    }
  }
  // The rest is drawn even when it is empty, and the text cursor is left at the start of this last
  // line.
  draw_text_at(x1, px(y), line);
  set_text_cursor(x1, px(y));
}
