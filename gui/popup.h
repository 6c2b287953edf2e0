// KavroGUI: the popup list menu, the toolkit's one modal chooser, and the
// key wait that swallows the auto-repeats of a key just handled.
#pragma once
#include <string>
#include <vector>

constexpr int POPUP_MAX_ITEMS = 100;

// Shows rows 1..count of the items (at most 100; a count beyond the list
// or beyond 100 is cut to it) with the box's top left corner near (x, y),
// pulled inside the window, and runs the menu until a choice. Answers the
// chosen row, 0 for ESCAPE or a click outside the box, or the pointer's row
// number when ENTER or the space bar is pressed with no row highlighted (-1
// above the box, a number beyond count below it). The window shows exactly
// what it showed before when the menu returns.
int popup_list_menu(int x, int y, int count, const std::vector<std::string>& items);

// Takes keys until one differs from the name (compared exactly, letter case
// included); at least one key is taken, the one that ends the wait too.
void drain_key_repeats(const std::string& name);
