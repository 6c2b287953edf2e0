#!/usr/bin/env bash
# The finance window on a month of made-up ledger data, in a real SDL window
# under Xvfb: inside its frame the screenshot shows exactly the picture that
# the headless backend draws for the same folder and day.
set -euo pipefail
build=$1
source_dir=$2
tmp=$(mktemp -d)
demo=""
trap '[ -n "$demo" ] && kill $demo 2>/dev/null; kill ${xvfb:-} 2>/dev/null || true; rm -rf "$tmp"' EXIT
mkdir "$tmp/folder"
cp -r "$source_dir/data/." "$tmp/folder/"

# The headless picture of the first build, with the pointer resting where
# it rests on the real screen below.
printf 'move 630 300\nwait 1000\nsnapshot fb\nwait 100\n' >"$tmp/script.txt"
TELDRUM_BACKEND=headless TELDRUM_DATE="$(date '+%Y-%m-%d %H:%M:%S')" TELDRUM_SCRIPT="$tmp/script.txt" \
  TELDRUM_SNAPSHOTS="$tmp" "$build/finance_demo" "$tmp/folder" >/dev/null 2>&1 || true
[ -s "$tmp/fb.png" ] || { echo "no headless snapshot"; exit 1; }
ls "$tmp/folder/User/default/Financial" | grep -q '^finance_1_' || { echo "no demo month written"; exit 1; }

source "$source_dir/tests/scripts/lib/xvfb.sh"
start_xvfb 1024x768x24
xdotool mousemove 630 300
export TELDRUM_BACKEND=sdl
"$build/finance_demo" "$tmp/folder" >"$tmp/demo.log" 2>&1 &
demo=$!
for _ in $(seq 100); do grep -q opening "$tmp/demo.log" 2>/dev/null && break; sleep 0.1; done
grep -q opening "$tmp/demo.log" || { cat "$tmp/demo.log"; exit 1; }
sleep 2
import -window root "$tmp/shot.png"
if [ -n "${TELDRUM_KEEP_SHOTS:-}" ]; then cp "$tmp/shot.png" "$TELDRUM_KEEP_SHOTS/finance_xvfb.png"; fi
"$build/objects_demo" check "$tmp/shot.png" "$tmp/fb.png"
