#!/usr/bin/env bash
# Shapes and Greek text drawn through kavrounit in a real SDL window under
# Xvfb: the screenshot of the screen equals the window's framebuffer.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'kill $demo $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
source "$2/tests/scripts/lib/xvfb.sh"
start_xvfb 1024x768x24
export TELDRUM_BACKEND=sdl
"$build/window_demo" draw "$tmp/fb.png" 20 >"$tmp/demo.log" 2>&1 &
demo=$!
for _ in $(seq 100); do grep -q drawn "$tmp/demo.log" 2>/dev/null && break; sleep 0.1; done
grep -q drawn "$tmp/demo.log" || { cat "$tmp/demo.log"; exit 1; }
sleep 1
import -window root "$tmp/shot.png"
"$build/window_demo" compare "$tmp/shot.png" "$tmp/fb.png"
if [ -n "${TELDRUM_KEEP_SHOTS:-}" ]; then cp "$tmp/shot.png" "$TELDRUM_KEEP_SHOTS/window_xvfb.png"; fi
