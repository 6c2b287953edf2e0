#!/usr/bin/env bash
# Teldrum's main menu in a real SDL window under Xvfb: the window's picture
# equals the menu drawn on the headless backend, and its pixels show the
# title, the two logos and the column of buttons; a click on "Έξοδος" ends
# the program through its shut-down with 0.
# Set TELDRUM_KEEP_SHOTS to a folder to keep the screenshot.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb import xdotool convert

# A program folder after a normal run, backed up today, with an index and
# without name days, so no box comes before the menu on the real clock.
program_folder "$tmp"
rm -f "$tmp/namedays.dat" "$tmp/Database/empty.txt"
cd "$tmp"
: >Database/map.map
printf '0\r\n' >database.dat

# The same menu headless, the pointer resting over nothing.
write_boot
printf 'wait 100\nmove 560 440\nwait 100\nsnapshot menu\nmove 320 390\nwait 40\nclick 320 390\nwait 100\n' >script.txt
TELDRUM_BACKEND=headless TELDRUM_SCRIPT=script.txt TELDRUM_SNAPSHOTS="$tmp" timeout -k 2 120 "$build/teldrum"
[ -f menu.png ]

start_xvfb 1024x768x24
write_boot
start_teldrum
window_place
wait_until "the main menu" menu_shown
xdotool mousemove $((X + 560)) $((Y + 440))
# Inside the window's shape every pixel equals the headless picture (once
# the menu has taken the pointer's move); the shape leaves out only the
# frame's transparent edge pixels, where the screen's black shows.
as_headless() {
  window_shot menu teldrum_menu_xvfb
  local differ
  differ=$(shape_differ "$tmp/window_menu.png" "$tmp/menu.png")
  echo "pixels inside the shape that differ from the headless menu: $differ"
  [ "$differ" -eq 0 ]
}
wait_until "the menu as drawn headless" as_headless
convert "$tmp/menu.png" -fill white +opaque black "$tmp/drawn.png"
convert \( "$tmp/window_menu_shape.png" -negate \) "$tmp/drawn.png" -compose multiply -composite "$tmp/cut.png"
cut=$(convert "$tmp/cut.png" -format '%[fx:int(mean*w*h+0.5)]' info:)
inner_cut=$(convert "$tmp/cut.png" -crop 632x472+4+4 +repage -format '%[fx:int(mean*w*h+0.5)]' info:)
echo "pixels cut off by the shape: $cut, of them more than 4 pixels inside the edge: $inner_cut"
[ "$cut" -lt 1000 ] && [ "$inner_cut" -eq 0 ]

window="$tmp/window_menu.png"
# "Teldrum" in large black letters, centred near the top, " v0.40" beside it.
title=$(count_dark "$window" 240x60+200+50); version=$(count_dark "$window" 80x30+430+100)
echo "dark pixels: title $title, version $version"
[ "$title" -gt 1500 ] && [ "$version" -gt 100 ]
# The two logos at (20, 200) and at the right edge, in many colours.
left=$(colours "$window" 120x120+20+200); right=$(colours "$window" 120x120+500+200)
echo "colours: left logo $left, right logo $right"
[ "$left" -gt 20 ] && [ "$right" -gt 20 ]
# The buttons: blue faces in the centre column, the screen's colour beside it.
IFS=, read -r r g b <<<"$(pixel "$window" 320 152)"; echo "first button $r,$g,$b"; [ "$b" -gt "$r" ]
IFS=, read -r r g b <<<"$(pixel "$window" 320 383)"; echo "last button $r,$g,$b"; [ "$b" -gt "$r" ]
IFS=, read -r r g b <<<"$(pixel "$window" 200 420)"; echo "window face $r,$g,$b"; [ "$r" -gt 180 ] && [ "$g" -gt 180 ]
# The title bar is blue.
IFS=, read -r r g b <<<"$(pixel "$window" 300 8)"; echo "title bar $r,$g,$b"; [ "$b" -gt 100 ] && [ "$b" -gt "$r" ]

# "Έξοδος" ends the menu; the shut-down writes the run state.
press 320 392
ended $prog || true
status=0
wait $prog || status=$?
[ "$status" -eq 0 ] || { echo "teldrum ended with $status"; cat "$tmp/run.log"; exit 1; }
head -1 boot | tr -d '\r' | grep -qx 0
echo "teldrum_menu_xvfb: the menu shows in the real window"
