#!/usr/bin/env bash
# guicenter's dialog in a real SDL window under Xvfb: the screenshot of the
# screen equals the dialog drawn on the headless backend, pixel for pixel,
# and the dialog's frame and buttons stand where they belong.
set -euo pipefail
build=$1
src=$2
tmp=$(mktemp -d)
gc="" xvfb=""
trap 'kill $gc $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
cp -r "$src/data/." "$tmp/"
cd "$tmp"

# the same dialog drawn headless on a screen of the same size
# the pointer stands on the empty screen at (0, 0), as in the real run below
printf 'wait 300\nmove 5 5\nmove 0 0\nwait 300\nsnapshot dialog\n' >script.txt
TELDRUM_BACKEND=headless TELDRUM_SCREEN=1024x768 TELDRUM_SCRIPT=script.txt TELDRUM_SNAPSHOTS="$tmp" \
  timeout 20 "$build/guicenter"
[ -f dialog.png ]

source "$2/tests/scripts/lib/xvfb.sh"
start_xvfb 1024x768x24
xdotool mousemove 0 0
TELDRUM_BACKEND=sdl "$build/guicenter" >"$tmp/gc.log" 2>&1 &
gc=$!
sleep 2
import -window root "$tmp/shot.png"
"$build/window_demo" compare "$tmp/shot.png" "$tmp/dialog.png" 1024 768
if [ -n "${TELDRUM_KEEP_SHOTS:-}" ]; then cp "$tmp/shot.png" "$TELDRUM_KEEP_SHOTS/guicenter_xvfb.png"; fi
# Pixels: the dialog's face is light, the outside black, the title bar blue.
pixel() { convert "$tmp/shot.png" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop 1x1+$1+$2 info:; }
face=$(pixel 700 500); outside=$(pixel 100 100); title=$(pixel 600 212)
echo "face $face outside $outside title $title"
IFS=, read -r r g b <<<"$face"; [ "$r" -gt 180 ] && [ "$g" -gt 180 ] && [ "$b" -gt 180 ]
[ "$outside" = "0,0,0" ]
IFS=, read -r r g b <<<"$title"; [ "$b" -gt "$r" ] && [ "$b" -gt 100 ]
