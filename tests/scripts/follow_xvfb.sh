#!/usr/bin/env bash
# The window that follows the pointer, in the real SDL window under Xvfb:
# TAB puts the focus on the main menu's title bar, ENTER starts the follow,
# the pointer moves by (60, 40) and then stands still for two seconds: the
# window stands 60, 40 from where it was (within 2 pixels) and does not
# move again. A click away from the window, given with the pointer's jump
# to it before the window can follow, ends the follow: a later move of the
# pointer leaves the window where it was.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb import xdotool

program_folder "$tmp"
cd "$tmp"
: >Database/map.map
printf '0\r\n' >database.dat
write_boot

start_xvfb 1024x768x24
start_teldrum
window_place
x0=$X y0=$Y

# The focus frame's dotted yellow line at the title bar's right end.
title_focused() { screen_is $((X + 543)) $((Y + 4)) 255,255,50; }
# window_at DX DY: the window stands DX, DY from where it started (within
# 2 pixels).
window_at() {
  local dx dy
  window_place
  dx=$((X - x0)) dy=$((Y - y0))
  echo "the window stands $dx, $dy from where it started"
  [ $((dx - $1)) -ge -2 ] && [ $((dx - $1)) -le 2 ] && [ $((dy - $2)) -ge -2 ] && [ $((dy - $2)) -le 2 ]
}

wait_until "the main menu" menu_shown
# The pointer at rest over nothing, taken by the screen.
xdotool mousemove $((X + 200)) $((Y + 470))
sleep 0.2
xdotool mousemove $((X + 205)) $((Y + 470))
wait_until "the pointer taken at rest" mark_is 0,255,0
xdotool key Tab
wait_until "the focus on the title bar" title_focused
xdotool key Return
# The follow takes hold of the pointer where it stands.
sleep 1
xdotool mousemove $((x0 + 265)) $((y0 + 510))
wait_until "the window moved with the pointer" window_at 60 40
sleep 2
window_at 60 40 || { echo "$test_name: the window moved while the pointer stood still"; exit 1; }
window_shot followed follow_xvfb_followed

# The click lands far from the window: the pointer jumps there and presses
# at once.
xdotool mousemove 1000 20 click 1
sleep 0.5
window_place
xa=$X ya=$Y
echo "after the click the window stands at $xa, $ya"
xdotool mousemove 400 700
sleep 0.3
xdotool mousemove 420 720
sleep 1
window_place
echo "after two more moves of the pointer the window stands at $X, $Y"
[ "$X" -eq "$xa" ] && [ "$Y" -eq "$ya" ] || { echo "$test_name: the click did not end the follow"; exit 1; }

kill $prog 2>/dev/null || true
wait $prog 2>/dev/null || true
echo "follow_xvfb: the window moves by what the pointer moves, and a click anywhere ends the follow"
