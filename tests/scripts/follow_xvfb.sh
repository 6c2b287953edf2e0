#!/usr/bin/env bash
# The window that follows the pointer, in the real SDL window under Xvfb.
# TAB puts the focus on the main menu's title bar and ENTER starts the
# follow: from then until a click every motion of the pointer moves the
# window by exactly that motion, wherever the pointer is and however far one
# motion goes, and the click that ends the follow does nothing else.
#
# 1. The pointer rests inside the window; one jump of (60, 40) ends below
#    where the window stood; then (30, 30) in small steps: the window moves
#    by both. Two seconds still: it stays. A click ends the follow.
# 2. The pointer rests outside the window as the follow starts: a jump of
#    (60, 40) moves the window by (60, 40).
# 3. The pointer takes the title bar and goes 15 pixels up, out of the
#    window's top, then (30, 30) down in steps: the window moves by both;
#    then far up: some of the title bar stays on the screen.
# 4. A drag of the title bar with the button held, also with a jump out of
#    the window: the window goes where the release leaves it, and later
#    moves of the pointer leave it there.
# 5. The pointer rests over "Νέα Επαφή": the click that ends the follow
#    there leaves the main menu on the screen.
# 6. The window moved by something else: by another program (xdotool
#    windowmove) by (100, 60) and, with a window manager, by the manager's
#    own move (ALT held and the window dragged) by (-100, 60). After each, a click where
#    "Νέα Επαφή" stood before the move presses nothing, a click where it
#    stands now opens New Persons, and a follow starts from where the
#    window is.
# 7. Drags of the title bar that leave the window through its top, left,
#    right and bottom with one jump of the pointer, one after the other,
#    then a plain drag: every drag moves the window.
# 8. The follow far to the right and far down: without a window manager
#    the window stops where 40 columns of the title bar that the screen
#    shows, and its whole shown height, stay on the screen; with one, where
#    the manager stops it. Far to the left it goes off the edge. Either way
#    a motion back moves it by exactly that motion from where it stands.
# Without a window manager, or with the one TELDRUM_TEST_WM names
# (follow_wm_xvfb.sh).
# ctest: plain-build
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb import xdotool

program_folder_after_a_normal_run "$tmp"

start_xvfb 1024x768x24
# TELDRUM_TEST_WM names a window manager to run on the display first.
if [ -n "${TELDRUM_TEST_WM:-}" ]; then
  need_tools "$TELDRUM_TEST_WM"
  "$TELDRUM_TEST_WM" >"$tmp/wm.log" 2>&1 &
  wait_until "the window manager" window_manager_runs
fi
start_teldrum
# a window manager takes the new window into a frame of its own first
if [ -n "${TELDRUM_TEST_WM:-}" ]; then
  wait_until "the window manager took the window" managed "$win"
  sleep 1
fi
window_place

# The focus frame's dotted yellow line at the title bar's right end.
title_focused() { screen_is $((X + 543)) $((Y + 4)) 255,255,50; }
# window_is SX SY: the window stands at (SX, SY) of the screen, within 2
# pixels.
window_is() {
  window_place
  echo "the window stands at $X, $Y"
  [ $((X - $1)) -ge -2 ] && [ $((X - $1)) -le 2 ] && [ $((Y - $2)) -ge -2 ] && [ $((Y - $2)) -le 2 ]
}
# steps DX DY N: the pointer goes (DX, DY) N times, a little apart.
steps() {
  local i
  for ((i = 0; i < $3; i++)); do
    xdotool mousemove_relative -- "$1" "$2"
    sleep 0.03
  done
}
# rest SX SY: the pointer rests at (SX, SY) of the screen, taken by the
# screen (the mark turns green or red).
rest() {
  xdotool mousemove $(($1 + 5)) "$2"
  sleep 0.3
  xdotool mousemove "$1" "$2"
  sleep 0.5
}
# tab_taken: the window's picture differs from the shot "before_tab": the
# program has taken the TAB (its focus frame moved).
tab_taken() {
  window_shot after_tab
  local changed
  changed=$(compare -metric AE "$tmp/window_before_tab.png" "$tmp/window_after_tab.png" null: 2>&1 || true)
  [ "${changed%% *}" -gt 0 ]
}
# follow: TAB until the focus is on the title bar, then ENTER starts the
# follow, which takes hold of the pointer where it stands. The focus is
# looked at again once the TAB before has moved it; a TAB that shows
# nothing within seconds is pressed again (the focus goes round, so one
# taken late only sends it round once more).
follow() {
  local until deadline=$((SECONDS + wait_seconds))
  window_place
  while [ "$SECONDS" -lt "$deadline" ]; do
    title_focused && break
    window_shot before_tab
    xdotool key Tab
    until=$((SECONDS + 5))
    until tab_taken || [ "$SECONDS" -ge "$until" ]; do sleep 0.1; done
  done
  title_focused || { echo "$test_name: TAB does not reach the title bar"; exit 1; }
  xdotool key Return
  sleep 1
}
# moved_on DIRECTION FROM: the window stands right of, below or left of
# FROM (its X or Y before), and stays there between two looks half a second
# apart: the program has taken a motion to the screen's edge.
moved_on() {
  window_place
  local x=$X y=$Y
  case $1 in
    right) [ "$X" -gt "$2" ] ;;
    down) [ "$Y" -gt "$2" ] ;;
    left) [ "$X" -lt "$2" ] ;;
  esac || return 1
  sleep 0.5
  window_place
  [ "$X" -eq "$x" ] && [ "$Y" -eq "$y" ]
}
# stays_after_moves WHY: later moves of the pointer leave the window where
# it is; otherwise the script fails with WHY.
stays_after_moves() {
  local xa ya
  window_place
  xa=$X ya=$Y
  xdotool mousemove 400 700
  sleep 0.3
  xdotool mousemove 420 720
  sleep 1
  window_place
  echo "after two more moves of the pointer the window stands at $X, $Y"
  [ "$X" -eq "$xa" ] && [ "$Y" -eq "$ya" ] || { echo "$test_name: $1"; exit 1; }
}

# ends_on_click WHY: a click where the pointer stands ends the follow.
ends_on_click() {
  xdotool click 1
  sleep 0.5
  stays_after_moves "$1"
}

wait_until "the main menu" menu_shown

# 1. From inside the window, out with one jump, then small steps.
rest 200 440
wait_until "the pointer taken at rest" mark_is 0,255,0
follow
xdotool mousemove 260 480
wait_until "the window moved by the jump out of it" window_is 60 40
steps 1 1 30
wait_until "the window moved by the small steps after the jump" window_is 90 70
sleep 2
window_is 90 70 || { echo "$test_name: the window moved while the pointer stood still"; exit 1; }
window_shot followed follow_xvfb_followed
ends_on_click "the click did not end the follow"

# 2. The follow starts with the pointer outside the window.
window_place
x0=$X y0=$Y
rest 900 700
follow
xdotool mousemove 960 740
wait_until "the window moved by the pointer's motion outside it" window_is $((x0 + 60)) $((y0 + 40))
ends_on_click "the click outside the window did not end the follow"

# 3. From the title bar up out of the window, back down, then far up.
window_place
x0=$X y0=$Y
rest $((x0 + 300)) $((y0 + 5))
follow
steps 0 -1 15
wait_until "the window moved up with the pointer" window_is $x0 $((y0 - 15))
steps 1 1 30
wait_until "the window moved by the steps after leaving its top" window_is $((x0 + 30)) $((y0 + 15))
xdotool mousemove_relative -- 0 -2000
sleep 1
window_place
echo "held far up, the window stands at $X, $Y"
# the frame's two transparent rows above the title band may leave the screen
[ "$Y" -ge -2 ] || { echo "$test_name: the title bar left the screen"; exit 1; }
ends_on_click "the click above the window did not end the follow"

# 4. A drag of the title bar, the button held down.
window_place
x0=$X y0=$Y
rest $((x0 + 300)) $((y0 + 8))
xdotool mousedown 1
sleep 0.3
steps 2 0 20
steps 0 4 30
wait_until "the window dragged with the button held" window_is $((x0 + 40)) $((y0 + 120))
# one jump out of the window's top, then small steps
xdotool mousemove_relative -- 0 -60
wait_until "the window dragged up by the jump out of it" window_is $((x0 + 40)) $((y0 + 60))
steps 1 1 20
wait_until "the window dragged by the steps after the jump" window_is $((x0 + 60)) $((y0 + 80))
xdotool mouseup 1
sleep 0.5
stays_after_moves "the window went on following the pointer after the button's release"

# 5. The click that ends the follow over a button presses nothing.
window_place
wait_until "the main menu" menu_shown
x0=$X y0=$Y
rest $((x0 + 320)) $((y0 + 152))
follow
xdotool mousemove_relative -- 20 20
wait_until "the window moved with the pointer over the button" window_is $((x0 + 20)) $((y0 + 20))
xdotool click 1
sleep 2
kill -0 $prog || { echo "$test_name: the program ended"; exit 1; }
window_place
wait_until "the main menu still shown after the ending click" menu_shown
stays_after_moves "the click over the button did not end the follow"

# 6. Moves by something else.
# new_persons: New Persons is on the screen, not the main menu.
new_persons() {
  window_shot form
  ! menu_shown >/dev/null
}
# moved_by_wm DX DY: the window manager moves the window, dragged with ALT
# held from a place of the window where nothing is.
moved_by_wm() {
  window_place
  xdotool mousemove $((X + 150)) $((Y + 420))
  sleep 0.3
  xdotool keydown alt
  xdotool mousedown 1
  sleep 0.2
  steps $(($1 / 10)) $(($2 / 10)) 10
  xdotool mouseup 1
  xdotool keyup alt
  sleep 0.5
}
moves=("windowmove 100 60")
[ -z "${TELDRUM_TEST_WM:-}" ] || moves+=("wm -100 60")
for row in "${moves[@]}"; do
  read -r how dx dy <<<"$row"
  echo "-- moved by $how by ($dx, $dy)"
  window_place
  x0=$X y0=$Y
  case $how in
    windowmove) xdotool windowmove "$win" $((x0 + dx)) $((y0 + dy)) ;;
    wm) moved_by_wm "$dx" "$dy" ;;
  esac
  wait_until "the window moved by $how" window_is $((x0 + dx)) $((y0 + dy))
  window_place
  # where "Νέα Επαφή" stood before the move: no object there now
  rest $((X + 5)) $((Y + 470))
  xdotool mousemove $((x0 + 320)) $((y0 + 160))
  sleep 0.5
  xdotool click 1
  sleep 1.5
  menu_shown || { echo "$test_name: moved by $how, a click where the button had stood pressed it"; exit 1; }
  press 320 160
  wait_until "moved by $how, the click on the button opened New Persons" new_persons
  # its "Έξοδος" brings the main menu back
  press 362 311
  wait_until "the main menu after New Persons" menu_shown
  rest $((X + 100)) $((Y + 440))
  follow
  xdotool mousemove_relative -- 10 10
  wait_until "moved by $how, the follow started where the window stood" window_is $((X + 10)) $((Y + 10))
  ends_on_click "moved by $how, the click did not end the follow"
done

# 7. Drags out of the window and the drags after them.
# drag_out JX JY: the title bar, where the pointer rests on it, dragged by
# (20, 0) in steps, then one jump of (JX, JY) out of the window, and the
# release there: the window moves by both, and the pointer rests on the
# title bar again.
drag_out() {
  window_place
  local xa=$X ya=$Y
  xdotool mousedown 1
  sleep 0.3
  steps 2 0 10
  wait_until "the drag of the title bar moved the window" window_is $((xa + 20)) $ya
  xdotool mousemove_relative -- "$1" "$2"
  wait_until "the drag moved the window by the jump out of it" window_is $((xa + 20 + $1)) $((ya + $2))
  xdotool mouseup 1
  sleep 0.3
}
xdotool windowmove "$win" 200 150
wait_until "the window at (200, 150)" window_is 200 150
rest 500 158
echo "-- out through the top"; drag_out 0 -60
echo "-- out through the left"; drag_out -350 0
echo "-- out through the right"; drag_out 350 0
echo "-- out through the bottom"; drag_out 0 500
window_place
x0=$X y0=$Y
xdotool mousedown 1
sleep 0.3
steps 2 2 10
wait_until "the drag after the drag out through the bottom moved the window" window_is $((x0 + 20)) $((y0 + 20))
xdotool mouseup 1
sleep 0.3

# 8. The right and bottom edges of the screen.
window_place
x0=$X y0=$Y
rest $((x0 + 10)) $((y0 + 5))
follow
xdotool mousemove_relative -- 2000 0
wait_until "the window moved to the right edge" moved_on right "$x0"
window_place
echo "held far right, the window stands at $X, $Y"
if [ -z "${TELDRUM_TEST_WM:-}" ]; then
  # the window's column 0 is transparent: the screen's last 40 columns
  # show the title bar's columns 1 to 40
  [ "$X" -eq $((1024 - 41)) ] || { echo "$test_name: the window did not stop with 40 columns of the title bar on the screen"; exit 1; }
  [ "$(screen_rgb 983 $((Y + 10)))" = 0,0,0 ] && [ "$(screen_rgb 984 $((Y + 10)))" != 0,0,0 ] ||
    { echo "$test_name: the title bar's first shown column is not the screen's 40th from the right"; exit 1; }
fi
xs=$X
xdotool mousemove_relative -- -100 0
wait_until "the motion back from the right edge moved the window by as much" window_is $((xs - 100)) $Y
ya=$Y
xdotool mousemove_relative -- 0 2000
wait_until "the window moved to the bottom edge" moved_on down "$ya"
window_place
echo "held far down, the window stands at $X, $Y"
if [ -z "${TELDRUM_TEST_WM:-}" ]; then
  # the title band shows its rows 2 to 27: the last is the screen's last row
  [ "$Y" -eq $((768 - 28)) ] || { echo "$test_name: the window did not stop with the title bar's whole height on the screen"; exit 1; }
  [ "$(screen_rgb $((X + 100)) 767)" = 22,58,120 ] || { echo "$test_name: the title band's last row is not on the screen"; exit 1; }
fi
ys=$Y
xdotool mousemove_relative -- 0 -100
wait_until "the motion back from the bottom edge moved the window by as much" window_is $X $((ys - 100))
# Far to the left the pointer meets the screen's edge before the title bar
# does (the hold cannot put it back on a grab point off the screen): the
# window stands off the left edge, and a motion back still moves it by as
# much. Where the title bar itself stops is the event turn's own test.
for _ in 1 2 3 4 5; do
  xdotool mousemove_relative -- -300 0
  sleep 0.5
done
wait_until "the window went off the left edge" moved_on left 0
window_place
echo "held far left, the window stands at $X, $Y"
[ "$X" -lt 0 ] || { echo "$test_name: the window did not go off the left edge"; exit 1; }
xl=$X
xdotool mousemove_relative -- 100 0
wait_until "the motion back from the left edge moved the window by as much" window_is $((xl + 100)) $Y
ends_on_click "the click after the edges did not end the follow"

kill $prog 2>/dev/null || true
wait $prog 2>/dev/null || true
echo "follow_xvfb: the window moves by what the pointer moves, wherever it is, from where the window system has it, a click ends the follow and does nothing else, and every drag moves the window"
