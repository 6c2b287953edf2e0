// KavroGUI: the object painters and their dispatch by kind code.
//
// Painters draw straight onto the window from the skin pictures and the
// colour table and keep no state: an object's look follows from its VALUE
// each time it is drawn. A value or size word a painter does not know prints
// an English error text at the text cursor and the object is drawn idle.
// Every painter leaves the text colour and the pen width as it found them.
#pragma once
#include <string>
#include <string_view>

// ---------------------------------------------------------------- dispatch
void draw_object(int index);
void draw_object_by_name(std::string_view name);
void draw_window_objects(std::string_view window_name);
void draw_all_objects();
// The dotted focus frame around the focused object. The pixels it covers
// are kept (the one state of the painters), so that erase_focus_frame can
// put back those that still show the frame, whatever the object under it
// draws or does not draw over its own edges.
void draw_focus_frame();
void erase_focus_frame();

// ---------------------------------------------------------------- buttons
void draw_skinned_button(const std::string& value, const std::string& caption, int x1, int y1, int x2, int y2);
void draw_picture_button(std::string_view size_word, const std::string& value, int x, int y);
void draw_check_button(std::string_view size_word, const std::string& value, int x, int y);
void draw_rux_button(const std::string& value, const std::string& base_name, int x, int y);
void draw_icon(const std::string& picture, const std::string& label, int x, int y);
void draw_classic_button(const std::string& value, const std::string& caption, int x1, int y1, int x2, int y2);
void draw_screen_frame();

// ---------------------------------------------------------------- text and value kinds
void draw_textbox(const std::string& text, int x1, int y1, int x2, int y2);
void draw_password_box(const std::string& text, int x1, int y1, int x2, int y2);
void draw_label(const std::string& text, int x, int y);
void draw_border(const std::string& title, int x1, int y1, int x2, int y2);
void draw_progress_bar(const std::string& percent, int x1, int y1, int x2, int y2);
void draw_dropdown(const std::string& value, const std::string& items, int x1, int y1, int x2, int y2);
// Opens the list of the drop-down at index below it; the chosen item number
// as text, or the drop-down's VALUE as it was when the list closed without
// a choice (ESCAPE, a click outside the list, ENTER off its rows).
std::string open_dropdown(int index);
std::string gui_fit_text_to_width(const std::string& text, int width);
void draw_wrapped_comment(const std::string& text, int x1, int y1, int x2, int y2);
