// guicenter: the control center of the toolkit. One full-screen window, the
// configured skin, one dialog that shows the skin in use and four timing
// parameters, reloads a typed skin and shows the libraries' versions.
#pragma once
#include <string>

// The program's main block; ends the program with exit code 0.
[[noreturn]] void guicenter_main();
// Starts the toolkit with the configured skin, the font and the keyboard
// language of the dialog.
void start_control_center_toolkit();
// Builds and draws the dialog's objects; left is the column of its rows.
void build_control_center_dialog(int& left);
// The dialog; returns when "exit" is pressed.
void control_center_dialog();
// Prints the three version lines, centred.
void show_versions();
void draw_left_strip();
void draw_bottom_strip();
// The skin in use.
const std::string& current_skin();
