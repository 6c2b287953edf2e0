#!/usr/bin/env bash
# Shapes and Greek text drawn through kavrounit in a real SDL window under
# Xvfb: the screenshot of the screen equals the window's framebuffer.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'kill $demo $xvfb 2>/dev/null || true; rm -rf "$tmp"' EXIT
for n in $(seq 150 199); do
  [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { display=:$n; break; }
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display TELDRUM_BACKEND=sdl
"$build/window_demo" draw "$tmp/fb.png" 20 >"$tmp/demo.log" 2>&1 &
demo=$!
for _ in $(seq 100); do grep -q drawn "$tmp/demo.log" 2>/dev/null && break; sleep 0.1; done
grep -q drawn "$tmp/demo.log" || { cat "$tmp/demo.log"; exit 1; }
sleep 1
import -window root "$tmp/shot.png"
"$build/window_demo" compare "$tmp/shot.png" "$tmp/fb.png"
if [ -n "${TELDRUM_KEEP_SHOTS:-}" ]; then cp "$tmp/shot.png" "$TELDRUM_KEEP_SHOTS/window_xvfb.png"; fi
