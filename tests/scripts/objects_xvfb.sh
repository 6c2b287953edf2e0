#!/usr/bin/env bash
# One object of every kind drawn by the toolkit in the default skin, in a
# real SDL window under Xvfb: the screenshot shows the window's picture.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
start_xvfb 1024x768x24
export TELDRUM_BACKEND=sdl
start_program "$tmp/demo.log" "$build/objects_demo" draw "$source_dir/data" "$tmp/fb.png" 20
wait_for_line drawn "$tmp/demo.log"
shows_objects() {
  import -window root "$tmp/shot.png"
  "$build/objects_demo" check "$tmp/shot.png" "$tmp/fb.png"
}
wait_until "the objects on the screen" shows_objects
keep_shot "$tmp/shot.png" objects_xvfb
