#!/usr/bin/env bash
# The finance window on a month of made-up ledger data, in a real SDL window
# under Xvfb: inside its frame the screenshot shows exactly the picture that
# the headless backend draws for the same folder and day.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
mkdir "$tmp/folder"
cp -r "$source_dir/data/." "$tmp/folder/"

# The headless picture of the first build, with the pointer resting where
# it rests on the real screen below.
printf 'move 630 300\nwait 1000\nsnapshot fb\nwait 100\n' >"$tmp/script.txt"
TELDRUM_BACKEND=headless TELDRUM_DATE="$(date '+%Y-%m-%d %H:%M:%S')" TELDRUM_SCRIPT="$tmp/script.txt" \
  TELDRUM_SNAPSHOTS="$tmp" timeout -k 2 120 "$build/finance_demo" "$tmp/folder" >/dev/null 2>&1 || true
[ -s "$tmp/fb.png" ] || { echo "no headless snapshot"; exit 1; }
ls "$tmp/folder/User/default/Financial" | grep -q '^finance_1_' || { echo "no demo month written"; exit 1; }

start_xvfb 1024x768x24
xdotool mousemove 630 300
export TELDRUM_BACKEND=sdl
start_program "$tmp/demo.log" "$build/finance_demo" "$tmp/folder"
wait_for_line opening "$tmp/demo.log"
same_as_headless() {
  import -window root "$tmp/shot.png"
  "$build/objects_demo" check "$tmp/shot.png" "$tmp/fb.png"
}
wait_until "the finance window as drawn headless" same_as_headless
keep_shot "$tmp/shot.png" finance_xvfb
