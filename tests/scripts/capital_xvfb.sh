#!/usr/bin/env bash
# A capital and then small letters typed fast into a text box of the real
# SDL window under Xvfb: xdotool presses SHIFT+A and the next keys 30 ms
# apart ("Αθήνα" with the tonos key before η). The SHIFT of the capital,
# released, makes no further capital: the box's VALUE is Α θ ή ν α in code
# page 1253.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
need_tools Xvfb xdotool
start_xvfb 1024x768x24
export TELDRUM_BACKEND=sdl
start_program "$tmp/demo.log" "$build/editor_demo" 30
demo=$pid
wait_for_line ready "$tmp/demo.log"
sleep 0.5
xdotool mousemove 150 108
sleep 0.3
xdotool click 1
sleep 0.3
xdotool key --delay 30 shift+a u semicolon h n a
sleep 0.3
xdotool key Return
ended "$demo" || { echo "the edit did not end"; cat "$tmp/demo.log"; exit 1; }
wait "$demo" || { cat "$tmp/demo.log"; exit 1; }
cat "$tmp/demo.log"
grep -qx "value c1 e8 de ed e1" "$tmp/demo.log"
