#!/usr/bin/env bash
# The default skin's framed window in a real SDL window under Xvfb: the
# window takes the frame's shape (the desktop shows at the cut corners) and
# the screen shows the frame and its controls as the window's picture has
# them.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
start_xvfb 800x600x24
export TELDRUM_BACKEND=sdl
start_program "$tmp/demo.log" "$build/frame_demo" draw "$source_dir/data" "$tmp/fb.png" 20
wait_for_line drawn "$tmp/demo.log"
shows_frame() {
  import -window root "$tmp/shot.png"
  "$build/frame_demo" check "$tmp/shot.png" "$tmp/fb.png"
}
wait_until "the framed window on the screen" shows_frame
keep_shot "$tmp/shot.png" frame_xvfb
