#!/usr/bin/env bash
# A second copy of Teldrum started on the folder of a running one, in the
# real SDL window under Xvfb with no window manager: its box is answered
# with ENTER and it ends, and then no window holds the keyboard. A click
# into the first window gives it the keyboard: the click on "Νέα Επαφή"
# opens New Persons, which stays on the screen (the main menu saved as the
# focus went never comes back over it), and TAB then puts the focus frame
# on a box of the form.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb import xdotool

program_folder_after_a_normal_run "$tmp"

start_xvfb 1024x768x24
start_teldrum
first=$prog
wait_until "the main menu" menu_shown

start_program "$tmp/second.log" "$build/teldrum"
second=$pid
two_windows() { [ "$(xdotool search --name '^Teldrum$' 2>/dev/null | wc -l)" -ge 2 ]; }
wait_until "the second copy's window" two_windows
# its box drawn in it
sleep 2
xdotool key Return
ended $second || { echo "$test_name: the second copy did not end on ENTER"; cat "$tmp/second.log"; exit 1; }

press 320 160
# New Persons: its heading's row is drawn where the menu has its title.
new_persons() {
  window_shot form
  ! menu_shown >/dev/null
}
wait_until "New Persons opened" new_persons
sleep 2
window_shot opened second_copy_opened
new_persons || { echo "$test_name: the main menu came back over New Persons"; exit 1; }
xdotool key Tab
sleep 1
window_shot tab second_copy_tab
frame=$(colours "$tmp/window_tab.png" 640x480+0+0)
echo "colours after TAB: $frame"
n=$(convert "$tmp/window_opened.png" "$tmp/window_tab.png" -compose difference -composite -colorspace gray -threshold 0 -format '%[fx:int(mean*w*h+0.5)]' info:)
echo "pixels changed by TAB: $n"
[ "$n" -gt 20 ] || { echo "$test_name: TAB did nothing: the window has no keyboard"; exit 1; }
kill $first 2>/dev/null || true
wait $first 2>/dev/null || true
echo "second_copy_xvfb: after the second copy's box, a click gives the first window the keyboard and its screen stays"
