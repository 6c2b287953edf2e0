#!/usr/bin/env bash
# guicenter's dialog in a real SDL window under Xvfb: the screenshot of the
# screen equals the dialog drawn on the headless backend, pixel for pixel,
# and the dialog's frame and buttons stand where they belong.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
cp -r "$source_dir/data/." "$tmp/"
cd "$tmp"

# the same dialog drawn headless on a screen of the same size
# the pointer stands on the empty screen at (0, 0), as in the real run below
printf 'wait 300\nmove 5 5\nmove 0 0\nwait 300\nsnapshot dialog\n' >script.txt
TELDRUM_BACKEND=headless TELDRUM_SCREEN=1024x768 TELDRUM_SCRIPT=script.txt TELDRUM_SNAPSHOTS="$tmp" \
  timeout -k 2 120 "$build/guicenter"
[ -f dialog.png ]

start_xvfb 1024x768x24
xdotool mousemove 0 0
TELDRUM_BACKEND=sdl start_program "$tmp/gc.log" "$build/guicenter"
shot="$tmp/shot.png"
# Pixels: the dialog's face is light, the outside black, the title bar blue.
dialog_shown() {
  import -window root "$shot"
  local face outside title r g b
  face=$(pixel "$shot" 700 500) outside=$(pixel "$shot" 100 100) title=$(pixel "$shot" 600 212)
  echo "face $face outside $outside title $title"
  IFS=, read -r r g b <<<"$face"
  [ "$r" -gt 180 ] && [ "$g" -gt 180 ] && [ "$b" -gt 180 ] || return 1
  [ "$outside" = "0,0,0" ] || return 1
  IFS=, read -r r g b <<<"$title"
  [ "$b" -gt "$r" ] && [ "$b" -gt 100 ]
}
wait_until "the dialog" dialog_shown
# The pointer moves over the empty screen as in the headless script. The
# event turn marks a move that it takes with a dot at the bottom right
# corner of the window (the screen and one more pixel each way), green over
# nothing: the second move follows once the first is taken.
xdotool mousemove 5 5
wait_until "the pointer's move taken" screen_is 1019 763 0,255,0
xdotool mousemove 0 0
same_as_headless() {
  import -window root "$shot"
  "$build/window_demo" compare "$shot" "$tmp/dialog.png" 1024 768
}
wait_until "the screen as drawn headless" same_as_headless
keep_shot "$shot" guicenter_xvfb
dialog_shown
