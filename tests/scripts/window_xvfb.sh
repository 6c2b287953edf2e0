#!/usr/bin/env bash
# Shapes and Greek text drawn through kavrounit in a real SDL window under
# Xvfb: the screenshot of the screen equals the window's framebuffer.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
start_xvfb 1024x768x24
export TELDRUM_BACKEND=sdl
start_program "$tmp/demo.log" "$build/window_demo" draw "$tmp/fb.png" 20
wait_for_line drawn "$tmp/demo.log"
shows_picture() {
  import -window root "$tmp/shot.png"
  "$build/window_demo" compare "$tmp/shot.png" "$tmp/fb.png"
}
wait_until "the window's picture on the screen" shows_picture
keep_shot "$tmp/shot.png" window_xvfb
