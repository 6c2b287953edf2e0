#!/usr/bin/env bash
# Teldrum's main menu in a real SDL window under Xvfb: the window's picture
# equals the menu drawn on the headless backend, and its pixels show the
# title, the two logos and the column of buttons; a click on "Έξοδος" ends
# the program through its shut-down with 0.
# Set TELDRUM_KEEP_SHOTS to a folder to keep the screenshot.
set -euo pipefail
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
build=$1
source_dir=$2
for tool in Xvfb import xdotool convert; do
  command -v "$tool" >/dev/null || { echo "teldrum_menu_xvfb: $tool is missing (run setup.sh)"; exit 1; }
done
tmp=$(mktemp -d)
prog=""
xvfb=""
trap '[ -n "$prog" ] && kill $prog 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT

# A program folder after a normal run, backed up today, with an index and
# without name days, so no box comes before the menu on the real clock.
cp -r "$source_dir/data/." "$tmp/"
rm -f "$tmp/namedays.dat" "$tmp/Database/empty.txt"
mkdir -p "$tmp/KavroPack"
cp "$build/packer" "$tmp/KavroPack/KavroPack.exe"
cd "$tmp"
: >Database/map.map
printf '0\r\n' >database.dat
write_boot() { printf '0\r\n v0.40\r\n%s\r\n%s\r\n%s\r\n' "$(date +%-d)" "$(date +%-m)" "$(date +%Y)" >boot; }

# The same menu headless, the pointer resting over nothing.
write_boot
printf 'wait 100\nmove 560 440\nwait 100\nsnapshot menu\nmove 320 390\nwait 40\nclick 320 390\nwait 100\n' >script.txt
TELDRUM_BACKEND=headless TELDRUM_SCRIPT=script.txt TELDRUM_SNAPSHOTS="$tmp" timeout 20 "$build/teldrum"
[ -f menu.png ]

source "$source_dir/tests/scripts/lib/xvfb.sh"
start_xvfb 1024x768x24
write_boot
export TELDRUM_BACKEND=sdl TELDRUM_TRANSCRIPT="$tmp/transcript.txt"
"$build/teldrum" >"$tmp/run.log" 2>&1 &
prog=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^Teldrum$' 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "teldrum_menu_xvfb: no window"; cat "$tmp/run.log"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 560)) $((Y + 440))
sleep 2
import -window root "$tmp/shot.png"
if [ -n "${TELDRUM_KEEP_SHOTS:-}" ]; then cp "$tmp/shot.png" "$TELDRUM_KEEP_SHOTS/teldrum_menu_xvfb.png"; fi
convert "$tmp/shot.png" -crop "640x480+$X+$Y" +repage "$tmp/window.png"
# Inside the window's shape every pixel equals the headless picture; the
# shape leaves out only the frame's transparent edge pixels, where the
# screen's black shows.
convert "$tmp/window.png" -fill white +opaque black "$tmp/shape.png"
differ=$(convert \( "$tmp/window.png" "$tmp/menu.png" -compose difference -composite -colorspace gray -threshold 0 \) \
  "$tmp/shape.png" -compose multiply -composite -format '%[fx:int(mean*w*h+0.5)]' info:)
echo "pixels inside the shape that differ from the headless menu: $differ"
[ "$differ" -eq 0 ]
convert "$tmp/menu.png" -fill white +opaque black "$tmp/drawn.png"
convert \( "$tmp/shape.png" -negate \) "$tmp/drawn.png" -compose multiply -composite "$tmp/cut.png"
cut=$(convert "$tmp/cut.png" -format '%[fx:int(mean*w*h+0.5)]' info:)
inner_cut=$(convert "$tmp/cut.png" -crop 632x472+4+4 +repage -format '%[fx:int(mean*w*h+0.5)]' info:)
echo "pixels cut off by the shape: $cut, of them more than 4 pixels inside the edge: $inner_cut"
[ "$cut" -lt 1000 ] && [ "$inner_cut" -eq 0 ]

pixel() { convert "$tmp/window.png" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop 1x1+$1+$2 info:; }
count_dark() { convert "$tmp/window.png" -crop "$1" +repage -threshold 25% -negate -format '%[fx:int(mean*w*h)]' info:; }
colours() { convert "$tmp/window.png" -crop "$1" +repage -unique-colors -format '%w' info:; }
# "Teldrum" in large black letters, centred near the top, " v0.40" beside it.
title=$(count_dark 240x60+200+50); version=$(count_dark 80x30+430+100)
echo "dark pixels: title $title, version $version"
[ "$title" -gt 1500 ] && [ "$version" -gt 100 ]
# The two logos at (20, 200) and at the right edge, in many colours.
left=$(colours 120x120+20+200); right=$(colours 120x120+500+200)
echo "colours: left logo $left, right logo $right"
[ "$left" -gt 20 ] && [ "$right" -gt 20 ]
# The buttons: blue faces in the centre column, the screen's colour beside it.
IFS=, read -r r g b <<<"$(pixel 320 152)"; echo "first button $r,$g,$b"; [ "$b" -gt "$r" ]
IFS=, read -r r g b <<<"$(pixel 320 383)"; echo "last button $r,$g,$b"; [ "$b" -gt "$r" ]
IFS=, read -r r g b <<<"$(pixel 200 420)"; echo "window face $r,$g,$b"; [ "$r" -gt 180 ] && [ "$g" -gt 180 ]
# The title bar is blue.
IFS=, read -r r g b <<<"$(pixel 300 8)"; echo "title bar $r,$g,$b"; [ "$b" -gt 100 ] && [ "$b" -gt "$r" ]

# "Έξοδος" ends the menu; the shut-down writes the run state.
xdotool mousemove $((X + 320)) $((Y + 392))
sleep 0.3
xdotool click 1
for _ in $(seq 100); do kill -0 $prog 2>/dev/null || break; sleep 0.1; done
status=0
wait $prog || status=$?
prog=""
[ "$status" -eq 0 ] || { echo "teldrum ended with $status"; cat "$tmp/run.log"; exit 1; }
head -1 boot | tr -d '\r' | grep -qx 0
echo "teldrum_menu_xvfb: the menu shows in the real window"
