#!/usr/bin/env bash
# The default skin's framed window in a real SDL window under Xvfb: the
# window takes the frame's shape (the desktop shows at the cut corners) and
# the screen shows the frame and its controls as the window's picture has
# them.
set -euo pipefail
build=$1
source=$2
tmp=$(mktemp -d)
demo=""
xvfb=""
trap '[ -n "$demo" ] && kill $demo 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
source "$2/tests/scripts/lib/xvfb.sh"
start_xvfb 800x600x24
export TELDRUM_BACKEND=sdl
"$build/frame_demo" draw "$source/data" "$tmp/fb.png" 20 >"$tmp/demo.log" 2>&1 &
demo=$!
for _ in $(seq 100); do grep -q drawn "$tmp/demo.log" 2>/dev/null && break; sleep 0.1; done
grep -q drawn "$tmp/demo.log" || { cat "$tmp/demo.log"; exit 1; }
sleep 1
import -window root "$tmp/shot.png"
"$build/frame_demo" check "$tmp/shot.png" "$tmp/fb.png"
if [ -n "${TELDRUM_KEEP_SHOTS:-}" ]; then cp "$tmp/shot.png" "$TELDRUM_KEEP_SHOTS/frame_xvfb.png"; fi
