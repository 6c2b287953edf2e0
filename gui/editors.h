// KavroGUI: the text-entry editors.
//
// A text box is edited in place by a modal single-line editor that polls the
// keyboard and the mouse itself until the user leaves the box with TAB,
// ENTER (or a left click outside the box) or ESCAPE. Two editors, chosen by
// the keyboard field mode that F2 toggles in the event turn:
//   - the advanced editor: caret anywhere in the text, arrows and word moves
//     with CONTROL, caret placed by the mouse, horizontal scrolling by half
//     the view, SHIFT through the US shift table;
//   - the basic editor: append only, with FAST TEXT suggestions from
//     Text_Memory shown in the suggestion colour and taken with ENTER.
// Both type Greek or English through the key names, take ";" as the tonos
// key in Greek, latch CONTROL (and ALT) for the next key and show the
// latches as skin pictures, cut, copy and paste through a clipboard of their
// own, and offer a nine-entry context menu (MENU key or right click).
//
// Guarantees: the caret always stands within the text; a pasted text or an
// accepted suggestion is inserted as text and is never read as a key name
// ("enter", "delete", ...); a masked box never draws its characters, nor
// puts them on a clipboard or in the modifier display; a modifier held
// while a key goes down never takes the place of that key; a key that ends
// the swallowing of arrow repeats is kept for the next pass; no character,
// suggestion or caret is drawn on the box's right frame line or past it (a
// text wider than the box is kept whole and shown as far as it fits).
//
// The module state (the editor clipboard copy, the timings, the caret and
// the view of the advanced editor) lives in editors.cpp.
#pragma once
#include <string>
#include <string_view>

#include "platform/kavrounit.h"

// ---------------------------------------------------------------- editors
// Runs the advanced editor when the keyboard field mode is on, else the
// basic one. The text cursor stands at the box's top left corner plus
// (4, 4); width is the box's X2 - X1. Answers the edited text, the given
// one after ESCAPE.
std::string read_keyboard_field(const std::string& text, int width, bool masked);
std::string edit_field_advanced(const std::string& text, int width, bool masked);
std::string edit_field_basic(const std::string& text, int width, bool masked);

// ---------------------------------------------------------------- key insertion
// The text after one key at the cursor: BACKSPACE and DELETE (names
// compared with ASCII case ignored) remove the character before or after
// the caret, any other key is inserted at the caret. Sets the text-changed
// flag when something was removed.
std::string apply_edit_key(const std::string& text, const std::string& key, int cursor);
bool edit_text_changed();

// ---------------------------------------------------------------- view of the advanced editor
// Characters are numbered from 1; a first of 0 counts as 1 and a last
// beyond the length as the length. Widths are text_width of the character,
// or of "*" while the field is masked.
// draw_field_text stops at the first character that would reach the right
// frame line of the box last edited.
void draw_field_text(const std::string& text, int x, int y, int first, int last, bool masked);
int field_text_width(const std::string& text, int first, int last);
void redraw_field();
void fit_visible_start(int width);
void fit_visible_end(int width);
// Cursor and last visible for a text drawn from its start (first visible
// goes back to the start too).
void place_caret_in_view(const std::string& text, int width);
void scroll_field_right(int unused = 0);
void scroll_field_left(int unused = 0);
bool keep_caret_visible(const std::string& text);
void caret_word_left();
void caret_word_right();

// ---------------------------------------------------------------- shared pieces
// The context menu on the whole text: "cut", "copy", "paste", "delete",
// "upcase", "lowercase", "flip", "multiple", "VELMO". edit_context_menu
// works on the editor clipboard copy, text_edit_menu on the toolkit
// clipboard. While the field is masked, cut only empties the text and copy
// does nothing.
void edit_context_menu(int x, int y, std::string& text);
void text_edit_menu(int x, int y, std::string& text);
// Mode -1 erases the modifier row at the window's bottom right, mode 1
// shows the latched modifiers (CONTROL + ALT + SHIFT + key, read left to
// right); nothing while no latch is on.
void draw_modifier_keys(int mode, bool shift, bool control, bool alt, const std::string& key);
// The shifted form of a key text: one character through the US shift
// table, then Greek-aware upper case.
std::string shifted_key_text(const std::string& text);
// The lower-case form that the context menu's "lowercase" entry gives:
// ASCII and Greek capitals to small letters (tonos kept, a final sigma
// where a word ends).
std::string gui_lower_case(std::string_view text);

// ---------------------------------------------------------------- module state
std::string editor_clipboard();
void set_editor_clipboard(const std::string& text);
int field_cursor();
int first_visible();
int last_visible();
const std::string& field_text();
// Sets the field the view routines work on (tests): text, caret, view,
// usable width, masked flag and the field rectangle.
void set_field_state(const std::string& text, int cursor, int first, int last, int usable_width, bool masked,
                     int x1 = 0, int y1 = 0, int x2 = 0, int y2 = 0);
// Back to the state at program start (tests).
void editors_module_reset();
