#!/usr/bin/env bash
# A message box with a Greek caption, Greek text and Greek buttons in the
# real SDL window under Xvfb: the screenshot shows exactly the box's picture
# (title bar, text and captions checked by pixels), and real key presses sent
# with xdotool answer it (RIGHT moves to the second button, ENTER presses it).
set -euo pipefail
build=$1
tmp=$(mktemp -d)
demo= xvfb=
trap 'kill $demo $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
source "$2/tests/scripts/lib/xvfb.sh"
start_xvfb 1024x768x24
export TELDRUM_BACKEND=sdl TELDRUM_TRANSCRIPT="$tmp/transcript.txt"
"$build/msgbox_demo" show "$tmp/box.png" "$tmp/layout.txt" >"$tmp/demo.log" 2>&1 &
demo=$!
for _ in $(seq 100); do grep -q shown "$tmp/demo.log" 2>/dev/null && break; sleep 0.1; done
grep -q shown "$tmp/demo.log" || { cat "$tmp/demo.log"; exit 1; }
sleep 1
import -window root "$tmp/shot.png"
if [ -n "${TELDRUM_KEEP_SHOTS:-}" ]; then cp "$tmp/shot.png" "$TELDRUM_KEEP_SHOTS/msgbox_xvfb.png"; fi
"$build/msgbox_demo" check "$tmp/shot.png" "$tmp/box.png" "$tmp/layout.txt"

# The keys go to the window under the pointer.
xdotool mousemove 320 100
sleep 0.2
xdotool key Right
sleep 0.3
xdotool key Return
for _ in $(seq 100); do kill -0 "$demo" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$demo" 2>/dev/null; then
  echo "the box did not take the key presses"; cat "$tmp/demo.log"; exit 1
fi
wait "$demo"
demo=
cat "$tmp/demo.log"
grep -qx "answer no" "$tmp/demo.log"
grep -qx "restored yes" "$tmp/demo.log"
grep -qx "redraw yes" "$tmp/demo.log"
grep -q '^box caption="Προσοχή" text="Θέλετε να κρατήσετε τις αλλαγές;\\nΘα γραφούν τώρα." buttons=YES/NO/CANCEL icon=? answer=no$' \
  "$tmp/transcript.txt"
