#!/usr/bin/env bash
# One object of every kind drawn by the toolkit in the default skin, in a
# real SDL window under Xvfb: the screenshot shows the window's picture.
set -euo pipefail
build=$1
source_dir=$2
tmp=$(mktemp -d)
demo=""
trap '[ -n "$demo" ] && kill $demo 2>/dev/null; kill $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
source "$2/tests/scripts/lib/xvfb.sh"
start_xvfb 1024x768x24
export TELDRUM_BACKEND=sdl
"$build/objects_demo" draw "$source_dir/data" "$tmp/fb.png" 20 >"$tmp/demo.log" 2>&1 &
demo=$!
for _ in $(seq 100); do grep -q drawn "$tmp/demo.log" 2>/dev/null && break; sleep 0.1; done
grep -q drawn "$tmp/demo.log" || { cat "$tmp/demo.log"; exit 1; }
sleep 1
import -window root "$tmp/shot.png"
"$build/objects_demo" check "$tmp/shot.png" "$tmp/fb.png"
if [ -n "${TELDRUM_KEEP_SHOTS:-}" ]; then cp "$tmp/shot.png" "$TELDRUM_KEEP_SHOTS/objects_xvfb.png"; fi
