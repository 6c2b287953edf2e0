#!/usr/bin/env bash
# A message box with a Greek caption, Greek text and Greek buttons in the
# real SDL window under Xvfb: the screenshot shows exactly the box's picture
# (title bar, text and captions checked by pixels), and real key presses sent
# with xdotool answer it (RIGHT moves to the second button, ENTER presses it).
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
start_xvfb 1024x768x24
export TELDRUM_BACKEND=sdl TELDRUM_TRANSCRIPT="$tmp/transcript.txt"
start_program "$tmp/demo.log" "$build/msgbox_demo" show "$tmp/box.png" "$tmp/layout.txt"
demo=$pid
wait_for_line shown "$tmp/demo.log"
shows_box() {
  import -window root "$tmp/shot.png"
  "$build/msgbox_demo" check "$tmp/shot.png" "$tmp/box.png" "$tmp/layout.txt"
}
wait_until "the box on the screen" shows_box
keep_shot "$tmp/shot.png" msgbox_xvfb

# The keys go to the window under the pointer.
xdotool mousemove 320 100
sleep 0.2
xdotool key Right
sleep 0.3
xdotool key Return
ended "$demo" || { echo "the box did not take the key presses"; cat "$tmp/demo.log"; exit 1; }
wait "$demo"
cat "$tmp/demo.log"
grep -qx "answer no" "$tmp/demo.log"
grep -qx "restored yes" "$tmp/demo.log"
grep -qx "redraw yes" "$tmp/demo.log"
grep -q '^box caption="Προσοχή" text="Θέλετε να κρατήσετε τις αλλαγές;\\nΘα γραφούν τώρα." buttons=YES/NO/CANCEL icon=? answer=no$' \
  "$tmp/transcript.txt"
