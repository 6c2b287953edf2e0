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
first_win=$win
wait_until "the main menu" menu_shown

# second_copy: a second copy started, its box answered with ENTER.
second_copy() {
  start_program "$tmp/second.log" "$build/teldrum"
  local second=$pid
  two_windows() { [ "$(xdotool search --name '^Teldrum$' 2>/dev/null | wc -l)" -ge 2 ]; }
  wait_until "the second copy's window" two_windows
  wait_until "the second copy's box" second_box_drawn
  # ENTER into the second copy's window alone (never the first's), again
  # each second until it ends: an ENTER that comes before its box takes
  # keys is not the box's answer
  local w deadline=$((SECONDS + wait_seconds))
  w=$(xdotool search --name '^Teldrum$' 2>/dev/null | grep -vx "$first_win" | head -1)
  while kill -0 "$second" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
    xdotool key --window "$w" Return 2>/dev/null || true
    sleep 1
  done
  ended $second || { echo "$test_name: the second copy did not end on ENTER"; cat "$tmp/second.log"; exit 1; }
}
# second_box_drawn: the second copy's window (the one that is not the
# first's) shows its box: more than the black of a window not drawn yet.
second_box_drawn() {
  local w
  w=$(xdotool search --name '^Teldrum$' 2>/dev/null | grep -vx "$first_win" | head -1)
  [ -n "$w" ] && import -window "$w" "$tmp/second_box.png" && [ "$(colours "$tmp/second_box.png" 640x480+0+0)" -gt 2 ]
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
# tab_changed BEFORE AFTER: the window's picture AFTER differs from BEFORE
# by more than a few pixels (the focus frame moved).
tab_changed() {
  window_shot "$2"
  local n
  n=$(changed "$1" "$2")
  echo "pixels changed by TAB: $n"
  [ "$n" -gt 20 ]
}
wait_until "TAB after the drag changed the window (else the window has no keyboard)" tab_changed dragged dragged_tab
keep_shot "$tmp/window_dragged_tab.png" second_copy_dragged_tab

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
wait_until "TAB changed New Persons (else the window has no keyboard)" tab_changed opened tab
keep_shot "$tmp/window_tab.png" second_copy_tab
frame=$(colours "$tmp/window_tab.png" 640x480+0+0)
echo "colours after TAB: $frame"
kill $first 2>/dev/null || true
wait $first 2>/dev/null || true
echo "second_copy_xvfb: after the second copy's box, a drag of the title bar and a click give the first window the keyboard and its screen stays"
