// The drawing surface: colours, text at the text cursor, lines, rectangles,
// circles and pixels on the graphics window, the screen copy and the font.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "host/clock.h"
#include "host/display.h"
#include "host/font.h"
#include "host/transcript.h"
#include "platform/kavrounit.h"

namespace {

// The module's one drawing record. The text and background colours are mirrored into the window's
// device context, which draw_text reads; the draw colour and line style live only here.
struct DrawingState {
  Colour text_colour = 0;
  Colour draw_colour = 0;
  Colour background_colour = 0;
  // Only line_width is read by the drawing calls: it is the pen width of every draw_line,
  // draw_rectangle and draw_circle.
  int line_a = 0, line_b = 0, line_width = 0;
  int cursor_x = 0, cursor_y = 0;
  // Set only by set_window_rect; window_width and window_height answer rect_right and rect_bottom,
  // not right minus left.
  int rect_left = 0, rect_top = 0, rect_right = 0, rect_bottom = 0;
  // Gates restore_screen, restore_screen_area and screen_copy; save_screen sets it and
  // free_screen_copy clears it.
  bool have_copy = false;
  // The window picture's drawing count when the copy last matched it.
  std::uint64_t copy_generation = 0;
  host::Surface copy;
  // the font record
  std::string face;
  int charset = 0;
  int height = 0, weight = 0, italic = 0, escapement = 0;
};

DrawingState d;
host::DC g_dc;

// The window's device context; its surface is the window's picture.
host::DC& dc() {
  // The surface is pointed at the framebuffer again on every call, so the context follows whatever
  // host::framebuffer currently answers; the font is made only once.
  g_dc.surface = &host::framebuffer();
  if (!g_dc.font) {
    // The context's initial font, until the first set_font.
    host::FontSpec spec;
    spec.face = "System";
    spec.height = 16;
    spec.weight = 700;
    g_dc.font = host::create_font(spec);
  }
  return g_dc;
}

host::Surface& fb() { return *dc().surface; }

// Only a to z change; bytes of 0x80 and above, such as code page letters, are copied as they are.
std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

}  // namespace

host::DC* window_dc() { return &dc(); }

// ---------------------------------------------------------------- colours

Colour make_colour(int red, int green, int blue) {
  // The remainders keep the sign of the component (division truncates
  // toward zero), so a negative component sets the bits above its byte.
  std::uint32_t r = static_cast<std::uint32_t>(red % 256);
  std::uint32_t g = static_cast<std::uint32_t>(green % 65536);
  std::uint32_t b = static_cast<std::uint32_t>(blue % 256);
  return r | (g << 8) | (b << 16);
}

// Red is the low byte, then green, then blue, the layout make_colour builds.
int red_of(Colour c) { return static_cast<int>(c & 0xFF); }
int green_of(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
int blue_of(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

// Eight bytes hold "#RRGGBB" and its terminator; & 0xFF keeps each part to two digits, so 256
// prints as 00 and -1 as FF.
std::string colour_to_hex(int red, int green, int blue) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", red & 0xFF, green & 0xFF, blue & 0xFF);
  return buf;
}

void set_text_colour(Colour c) {
  d.text_colour = c;
  dc().text_colour = c;
}
Colour text_colour() { return d.text_colour; }
void set_draw_colour(Colour c) { d.draw_colour = c; }
Colour draw_colour() { return d.draw_colour; }

void set_background_colour(Colour c) {
  d.background_colour = c;
  dc().bk_colour = c;
}

// Refreshes the record from the context, so a change made directly on the context is picked up.
Colour read_background_colour() {
  d.background_colour = dc().bk_colour;
  return d.background_colour;
}

// 2 makes draw_text fill the text's background with bk_colour (draw_text_at passes bk_mode == 2);
// 1 leaves it.
void set_background_mode(const std::string& mode) {
  std::string m = upper_ascii(mode);
  if (m == "OPAQUE") dc().bk_mode = 2;
  else if (m == "TRANSPARENT") dc().bk_mode = 1;
  // any other word leaves the mode as it is
}

int background_mode() { return dc().bk_mode; }

// ---------------------------------------------------------------- window size

int window_width() { return d.rect_right; }
int window_height() { return d.rect_bottom; }

void set_window_rect(int left, int top, int right, int bottom) {
  d.rect_left = left;
  d.rect_top = top;
  d.rect_right = right;
  d.rect_bottom = bottom;
}

// Does nothing while there is no window handle; the rectangle then keeps its old values.
void read_window_rect() {
  if (!window_handle()) return;
  int x = 0, y = 0;
  host::window_position(x, y);
  const host::Surface& s = host::framebuffer();
  set_window_rect(x, y, x + s.width, y + s.height);
}

// The paint message goes straight to window_procedure; the rectangle is then reset to origin 0, 0
// at the framebuffer's size.
void update_client_rect() {
  if (!window_handle()) return;
  // Invalidating and updating the window lets the window procedure answer
  // the paint, which copies the screen copy back and clears the redraw flag.
  window_procedure(window_handle(), host::MSG_PAINT, 0, 0);
  const host::Surface& s = host::framebuffer();
  set_window_rect(0, 0, s.width, s.height);
}

void paint_desktop() { host::fill_surface(fb(), make_colour(58, 110, 165)); }

// ---------------------------------------------------------------- text

int text_width(std::string_view text) { return host::text_extent(dc().font, text).cx; }
int text_height(std::string_view text) { return host::text_extent(dc().font, text).cy; }

// Both ends are inclusive: with a width of 640, x = 640 counts as inside and only 641 is outside.
bool outside_window(int x, int y) {
  return x < 0 || y < 0 || x > window_width() || y > window_height();
}

void set_text_cursor(int x, int y) {
  if (outside_window(x, y)) return;
  d.cursor_x = x;
  d.cursor_y = y;
}

int text_cursor_x() { return d.cursor_x; }
int text_cursor_y() { return d.cursor_y; }

void move_text_cursor_down(int dy) { d.cursor_y += dy; }

void draw_text_at(int x, int y, std::string_view text) {
  if (outside_window(x, y)) return;
  host::DC& c = dc();
  host::draw_text(*c.surface, c.font, x, y, text, c.text_colour, c.bk_mode == 2, c.bk_colour);
}

// An off-window cursor draws nothing. Each coordinate beyond an edge is reset to 0, so the next
// call prints at the top or left. A printed line moves the cursor down by the text's height plus
// one.
void print_line(std::string_view text) {
  if (outside_window(d.cursor_x, d.cursor_y)) {
    if (d.cursor_y > window_height()) d.cursor_y = 0;
    else if (d.cursor_y < 0) d.cursor_y = 0;
    if (d.cursor_x > window_width()) d.cursor_x = 0;
    else if (d.cursor_x < 0) d.cursor_x = 0;
    return;
  }
  host::DC& c = dc();
  host::draw_text(*c.surface, c.font, d.cursor_x, d.cursor_y, text, c.text_colour, c.bk_mode == 2,
                  c.bk_colour);
  d.cursor_y += text_height(text) + 1;
}

// With a width of 640 and a 100-wide text, x = 320 - 50 = 270. A text wider than the window gives
// a negative x, so draw_text_at draws nothing, but the cursor still moves down.
void print_centered(std::string_view text) {
  int x = window_width() / 2 - text_width(text) / 2;
  draw_text_at(x, d.cursor_y, text);
  d.cursor_y += text_height(text) + 1;
}

// ---------------------------------------------------------------- lines and shapes

void set_line_style(int a, int b, int width) {
  d.line_a = a;
  d.line_b = b;
  d.line_width = width;
}

int line_width() { return d.line_width; }

void draw_line(int x1, int y1, int x2, int y2, Colour c) {
  host::draw_line(fb(), x1, y1, x2, y2, c, d.line_width);
}

void draw_line_in_draw_colour(int x1, int y1, int x2, int y2) { draw_line(x1, y1, x2, y2, d.draw_colour); }

// Four lines at the current line width; corners are shared, so a width above 1 thickens them on
// both sides.
void draw_rectangle(int x1, int y1, int x2, int y2, Colour c) {
  draw_line(x1, y1, x2, y1, c);
  draw_line(x2, y1, x2, y2, c);
  draw_line(x2, y2, x1, y2, c);
  draw_line(x1, y2, x1, y1, c);
}

// The fill goes first so the border is drawn over its edge.
void fill_rectangle(int x1, int y1, int x2, int y2, Colour border, Colour fill) {
  host::fill_rect(fb(), host::Rect{x1, y1, x2, y2}, fill);
  draw_rectangle(x1, y1, x2, y2, border);
}

// One vertical line per column from x1 to x2 inclusive; with x2 < x1 only the border is drawn.
void fill_rectangle_lines(int x1, int y1, int x2, int y2, Colour border, Colour fill) {
  for (int x = x1; x <= x2; ++x) draw_line(x, y1, x, y2, fill);
  draw_rectangle(x1, y1, x2, y2, border);
}

// The centre must be inside the window. The bounding box is worked out in 64 bits and clamped to
// about ±2e9, so a radius near the int limit cannot overflow.
void draw_circle(int x, int y, int radius, Colour c) {
  if (outside_window(x, y)) return;
  long long l = static_cast<long long>(x) - radius, t = static_cast<long long>(y) - radius;
  long long r = static_cast<long long>(x) + radius, b = static_cast<long long>(y) + radius;
  auto clampi = [](long long v) { return static_cast<int>(v < -2000000000LL ? -2000000000LL : v > 2000000000LL ? 2000000000LL : v); };
  host::draw_ellipse(fb(), clampi(l), clampi(t), clampi(r), clampi(b), c, d.line_width);
}

void draw_circle_in_draw_colour(int x, int y, int radius) { draw_circle(x, y, radius, d.draw_colour); }

void put_pixel(int x, int y, Colour c) {
  if (outside_window(x, y)) return;
  host::set_pixel(fb(), x, y, c);
}

// Unlike put_pixel this does not test the window bounds.
Colour get_pixel(int x, int y) { return host::get_pixel(fb(), x, y); }

// One horizontal line through the middle, twice the window's height thick, covers the whole client
// area: with a height of 480 the line lies at y 240 and is 960 thick.
void clear_window() {
  update_client_rect();
  int saved = d.line_width;
  d.line_width = 2 * window_height();
  draw_line(0, window_height() / 2, window_width(), window_height() / 2, d.background_colour);
  d.line_width = saved;
  d.cursor_x = 0;
  d.cursor_y = 0;
}

// Unlike clear_window, the colour also becomes the background and draw colour, and neither the
// cursor nor the window rectangle is touched.
void fill_window(Colour c) {
  int saved = d.line_width;
  d.line_width = window_height();
  d.background_colour = c;
  d.draw_colour = c;
  draw_line(0, window_height() / 2, window_width(), window_height() / 2, c);
  d.line_width = saved;
}

// ---------------------------------------------------------------- screen copy

void save_screen() {
  // The copy has the display's size; only the window's area is copied.
  d.copy.resize(host::screen_width(), host::screen_height(), 0);
  d.have_copy = true;
  host::DC src;
  src.surface = &fb();
  host::DC dst;
  dst.surface = &d.copy;
  host::bit_blt(dst, 0, 0, window_width(), window_height(), src, 0, 0, host::Rop::Copy);
  // Recording the drawing count lets screen_copy_current tell whether anything was drawn on the
  // window since.
  d.copy_generation = host::framebuffer().generation;
}

// The count is taken again after the blit, so the window counts as matching the copy once it is
// restored.
void restore_screen() {
  if (!d.have_copy) return;
  host::DC src;
  src.surface = &d.copy;
  host::bit_blt(dc(), 0, 0, window_width(), window_height(), src, 0, 0, host::Rop::Copy);
  d.copy_generation = host::framebuffer().generation;
}

bool screen_copy_current() { return d.have_copy && d.copy_generation == host::framebuffer().generation; }

// The block always comes from the copy's own (0, 0), whatever x1 and y1 are; corners given in
// reverse order clamp the size to 0 and copy nothing.
void restore_screen_area(int x1, int y1, int x2, int y2) {
  if (!d.have_copy) return;
  host::DC src;
  src.surface = &d.copy;
  // Corners far apart give a size beyond an int; the block stops at the
  // largest one, which the window clips anyway.
  constexpr std::int64_t kLargest = std::numeric_limits<int>::max();
  const std::int64_t w = std::clamp<std::int64_t>(std::int64_t(x2) - x1, 0, kLargest);
  const std::int64_t h = std::clamp<std::int64_t>(std::int64_t(y2) - y1, 0, kLargest);
  host::bit_blt(dc(), x1, y1, int(w), int(h), src, 0, 0, host::Rop::Copy);
}

// Assigning an empty surface lets go of the copy's pixels; screen_copy answers null until the next
// save_screen.
void free_screen_copy() {
  d.have_copy = false;
  d.copy = host::Surface();
}

const host::Surface* screen_copy() { return d.have_copy ? &d.copy : nullptr; }

// ---------------------------------------------------------------- fonts and the rest

namespace {

// The new font is put in the context before the old one is deleted, so the context never holds a
// deleted font.
void make_font_from_record() {
  host::FontSpec spec;
  spec.face = d.face;
  spec.charset = d.charset;
  spec.height = d.height;
  spec.weight = d.weight;
  spec.italic = d.italic != 0;
  spec.escapement = d.escapement;
  host::Font* f = host::create_font(spec);
  host::DC& c = dc();
  host::Font* old = c.font;
  c.font = f;
  if (old) host::delete_font(old);
}

}  // namespace

// "arial" in any case is stored as "ARIAL"; other faces stay as spelled, cut to 31 bytes. An
// unknown charset word stores 1, and only italic == 1 counts as italic. Example: "greek" stores
// 161.
void set_font(const std::string& face, const std::string& charset, int height, int weight, int italic,
              int angle) {
  std::string f = upper_ascii(face) == "ARIAL" ? std::string("ARIAL") : face;
  if (f.size() > 31) f.resize(31);
  d.face = f;
  std::string cs = upper_ascii(charset);
  if (cs == "GREEK") d.charset = 161;
  else if (cs == "ARABIC") d.charset = 178;
  else if (cs == "RUSSIAN") d.charset = 204;
  else if (cs == "ANSI") d.charset = 0;
  else if (cs == "SYMBOL") d.charset = 2;
  else d.charset = 1;
  d.height = height;
  d.weight = weight;
  d.italic = italic == 1 ? 1 : 0;
  d.escapement = angle;
  make_font_from_record();
}

std::string font_face_name() { return d.face; }
int font_charset() { return d.charset; }

// Rebuilds the font from the unchanged record and prints the face name centred at the text cursor.
void choose_font() {
  // There is no font dialog here: it is taken as cancelled, which leaves
  // the record as it was.
  make_font_from_record();
  print_centered(d.face);
}

// Blocks the caller for the whole duration while the tone is written to the transcript.
void beep(int frequency, int milliseconds) {
  host::transcript("beep " + std::to_string(frequency) + " " + std::to_string(milliseconds));
  host::sleep_ms(milliseconds);
}

void set_window_caption(const std::string& text) { host::set_window_title(text); }

void open_file_demo() {
  message_box("Ziderarez ", "Function not implemented fully yet !", "OK", "", "");
  // No open-file dialog exists here: it answers as cancelled, whose
  // extended error is 0.
  print_centered("????????");
}

// Only the text cursor goes back to 0, 0; colours, font and the screen copy stay.
void reset_drawing_state() {
  d.cursor_x = 0;
  d.cursor_y = 0;
}
