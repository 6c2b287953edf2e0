// KavroGUI: the toolkit's own pictures at the window's bottom, the modifier
// row of the text editors (CONTROL, ALT and SHIFT pictures and the key) and
// the keyboard-language flag.
//
// Each is placed from a corner, the row ending 50 pixels and the flag
// starting 40 pixels left of it: the window's bottom right corner when
// nothing of the screen stands where the picture would, otherwise the first
// corner further left along the bottom edge, then higher up, where the
// picture meets no object of the table (with a few pixels to spare). A
// picture shown here keeps what it covered; taking it away puts that back,
// so the screen shows again what was drawn under it.
#pragma once
#include <functional>

// The corner that stands in for (window_width, window_height).
struct BottomCorner {
  bool found = false;  // false: every place meets an object; nothing is shown
  int right = 0, bottom = 0;
};

// The widest key text the modifier row shows; a wider one (a key name such
// as BACKSPACE, a pasted text) is left out and the row shows the latches.
int modifier_key_room();
// Width of the row's own place, left of the flag: the three pictures, four
// pluses and the key's room, with the row's margins.
int modifier_row_room();

// The corner for a picture that covers corner + (left, top) up to, not
// including, corner + (right, bottom), as the object table stands now.
// Beside the flag: the picture also keeps off the flag where it shows, and
// may end where the flag begins.
BottomCorner bottom_corner(int left, int top, int right, int bottom, bool beside_flag = false);

enum class BottomPicture { flag, modifier_row };

// Takes the picture away from where it shows (when the screen has not been
// drawn over it since), then keeps what the rectangle x1 <= x < x2,
// y1 <= y < y2 shows and runs draw, which draws the picture there.
void show_bottom_picture(BottomPicture which, int x1, int y1, int x2, int y2, const std::function<void()>& draw);
// Puts back what the picture covered, when it still shows as drawn;
// either way it counts as gone.
void take_away_bottom_picture(BottomPicture which);

// Forgets both pictures (tests, a new window).
void bottom_pictures_reset();
