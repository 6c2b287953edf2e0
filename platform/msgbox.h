// Message boxes of the platform layer, below message_box: the word tables,
// the box as the system's MessageBoxA (type bits in, button id out), its
// layout, and the hooks that tests and demo programs use.
#pragma once
#include <functional>
#include <string>

#include "host/surface.h"

// Button ids, as the system numbers them.
constexpr int BOX_IDOK = 1, BOX_IDCANCEL = 2, BOX_IDABORT = 3, BOX_IDRETRY = 4, BOX_IDIGNORE = 5,
              BOX_IDYES = 6, BOX_IDNO = 7;

// The type bits of the three words (each upper-cased and looked up; an
// unknown word adds 0).
unsigned message_box_buttons_bits(const std::string& word);
unsigned message_box_icon_bits(const std::string& word);
unsigned message_box_modality_bits(const std::string& word);
// The result word of a button id: "yes", "no", "ok", "retry", "cancel",
// "abort", "ignore"; '' for anything else.
std::string message_box_result_word(int id);

// Shows a box without owner: caption, text (line feeds break lines), type
// bits as MessageBoxA takes them. Answers the pressed button's id, 0 when
// the box could not be shown. On the headless backend the answer comes from
// the input script (see msgbox.cpp); the run ends with exit code 3 when the
// script holds none.
int show_message_box(const std::string& caption, const std::string& text, unsigned type);

// Where a box stands in a window of the given size: the frame, the title
// bar, the icon, the text and each button, in the order of the button set.
struct MessageBoxLayout {
  host::Rect frame, title, icon, text;
  int button_count = 0;
  int button_ids[3] = {0, 0, 0};
  host::Rect buttons[3];
};
MessageBoxLayout message_box_layout(const std::string& caption, const std::string& text, unsigned type,
                                    int window_width, int window_height);

// Headless: the box runs its own loop on the script's keys and clicks
// instead of taking an "answer" (tests of the loop). Off by default.
void set_message_box_script_input(bool on);
// Called after every drawing of a box, with the box on the window's picture
// (demo programs save the picture from it). Empty removes it.
void set_message_box_drawn_hook(std::function<void()> hook);
