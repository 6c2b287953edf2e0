#!/usr/bin/env bash
# A second copy of Teldrum started on the folder of a running one, in the
# real SDL window under Xvfb with no window manager: its box is answered
# with ENTER and it ends, and then no window holds the keyboard. The press
# of a button in the first window gives it the keyboard:
# 1. after the first second copy, a drag of the title bar (its release
#    is taken while the window follows the pointer): TAB then moves the
#    focus frame;
# 2. after the second one, a click: the click on "Νέα Επαφή" opens New
#    Persons, which stays on the screen (the main menu saved as the focus
#    went never comes back over it), and TAB then puts the focus frame on
#    a box of the form.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb import xdotool

program_folder_after_a_normal_run "$tmp"

start_xvfb 1024x768x24
start_teldrum
first=$prog
wait_until "the main menu" menu_shown

# second_copy: a second copy started, its box answered with ENTER.
second_copy() {
  start_program "$tmp/second.log" "$build/teldrum"
  local second=$pid
  two_windows() { [ "$(xdotool search --name '^Teldrum$' 2>/dev/null | wc -l)" -ge 2 ]; }
  wait_until "the second copy's window" two_windows
  # its box drawn in it
  sleep 2
  xdotool key Return
  ended $second || { echo "$test_name: the second copy did not end on ENTER"; cat "$tmp/second.log"; exit 1; }
}
# changed A B: how many pixels differ between the window's pictures A and B.
changed() {
  convert "$tmp/window_$1.png" "$tmp/window_$2.png" -compose difference -composite -colorspace gray -threshold 0 \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
# window_is SX SY: the window stands at (SX, SY) of the screen, within 2 pixels.
window_is() {
  window_place
  [ $((X - $1)) -ge -2 ] && [ $((X - $1)) -le 2 ] && [ $((Y - $2)) -ge -2 ] && [ $((Y - $2)) -le 2 ]
}

# 1. A drag of the title bar by (40, 30).
second_copy
window_place
x0=$X y0=$Y
xdotool mousemove $((X + 5)) $((Y + 470))
wait_until "the pointer taken at rest at (5, 470)" mark_is 0,255,0
xdotool mousemove $((X + 300)) $((Y + 8))
wait_until "the pointer taken over the title bar" mark_is 255,0,0
xdotool mousedown 1
sleep 0.3
for _ in $(seq 10); do
  xdotool mousemove_relative -- 4 3
  sleep 0.03
done
wait_until "the title bar dragged" window_is $((x0 + 40)) $((y0 + 30))
xdotool mouseup 1
sleep 1
window_place
window_shot dragged
xdotool key Tab
sleep 1
window_shot dragged_tab second_copy_dragged_tab
n=$(changed dragged dragged_tab)
echo "pixels changed by TAB after the drag: $n"
[ "$n" -gt 20 ] || { echo "$test_name: TAB after the drag did nothing: the window has no keyboard"; exit 1; }

# 2. A click on "Νέα Επαφή".
second_copy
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
n=$(changed opened tab)
echo "pixels changed by TAB: $n"
[ "$n" -gt 20 ] || { echo "$test_name: TAB did nothing: the window has no keyboard"; exit 1; }
kill $first 2>/dev/null || true
wait $first 2>/dev/null || true
echo "second_copy_xvfb: after the second copy's box, a drag of the title bar and a click give the first window the keyboard and its screen stays"
