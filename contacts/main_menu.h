// The main menu: the program's home screen, a title, the version, two logos
// and a centred column of eight buttons; each opens its screen, and the
// menu is built again when that screen returns.
#pragma once
#include <string>

// Runs the menu until "exit" or the window's close control is pressed.
void main_menu();

// The menu's window title: "Teldrum , version " and the program version.
std::string main_menu_title();
