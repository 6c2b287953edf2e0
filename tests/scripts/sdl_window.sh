#!/usr/bin/env bash
# The SDL backend on a real X server (Xvfb): the window shows the
# framebuffer pixel for pixel, takes its shape, and turns X input into the
# layer's messages; without a display the program stops with one line.
# Usage: sdl_window.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
# SDL and the libraries under it keep allocations to the end of the process.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
build=${1:?build directory}
probe="$build/sdl_probe"
[ -x "$probe" ] || { echo "sdl_window: $probe is not built"; exit 1; }
for tool in Xvfb import xdotool; do
  command -v "$tool" >/dev/null || { echo "sdl_window: $tool is missing (run setup.sh)"; exit 1; }
done

source "${2:?source directory}/tests/scripts/lib/xvfb.sh"
work=$(mktemp -d)
xpid=""
cleanup() {
  end_programs_then_x "$xpid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM

start_xvfb 1024x768x24 -br || exit 1
xpid=$xvfb
n=${DISPLAY#:}

passed=0
failed=0
check() {  # name, then a command that succeeds when the check holds
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
  fi
}

# Starts the probe on the display, waits until it has presented.
start_probe() {  # out.png mode log
  rm -f "$1.ready"
  DISPLAY=":$n" TELDRUM_BACKEND=sdl "$probe" show "$1" 10 "$2" "$3" 2>"$work/probe.err" &
  ppid=$!
  # a minute: the probe is quick, but a loaded machine can make it slow
  local deadline=$((SECONDS + 60))
  until [ -e "$1.ready" ] || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.05; done
  [ -e "$1.ready" ]
}

# 1. The whole window: the screenshot equals the framebuffer; then input.
if start_probe "$work/fb.png" full "$work/msgs.log"; then
  DISPLAY=":$n" import -window root "$work/shot.png"
  check "screenshot equals the framebuffer" "$probe" compare "$work/fb.png" "$work/shot.png" 320 200
  check "outside the window stays the root's black" \
    test "$("$probe" pixel "$work/shot.png" 400 100)" = 000000
  DISPLAY=":$n" xdotool mousemove 30 40
  sleep 0.2
  DISPLAY=":$n" xdotool click 1
  DISPLAY=":$n" xdotool key a
  DISPLAY=":$n" xdotool key shift+b
  DISPLAY=":$n" xdotool key F10
  DISPLAY=":$n" xdotool key Escape
  wait "$ppid"
  rc=$?
  check "the probe ends on ESCAPE" test "$rc" = 0
  log=$(cat "$work/msgs.log")
  has() { grep -qx "$1" <<<"$log"; }
  check "the new window is shown then activated" test "$(head -2 <<<"$log" | tr '\n' ,)" = "0018 1 0 0,0006 1 0 0,"
  check "a move comes after its WM_SETCURSOR" grep -qzP '0020 0 30 40\n0200 0 30 40\n' "$work/msgs.log"
  check "a press comes after its WM_SETCURSOR" grep -qzP '0020 0 30 40\n0201 0 30 40\n' "$work/msgs.log"
  check "left button up" has "0202 0 30 40"
  check "key A down and up" bash -c "grep -qx '0100 65 0 0' '$work/msgs.log' && grep -qx '0101 65 0 0' '$work/msgs.log'"
  # A key-down's x is 1 when SHIFT was down as the key went down.
  check "shift then B, B with SHIFT down" grep -qzP '0100 16 1 0\n0100 66 1 0\n' "$work/msgs.log"
  check "F10 is a system key" has "0104 121 0 0"
  check "Escape arrives" has "0100 27 0 0"
else
  failed=$((failed + 1))
  echo "FAILED: the probe did not present"; cat "$work/probe.err"
  kill "$ppid" 2>/dev/null
fi

# 2. A shaped window: its left half only.
if start_probe "$work/fb2.png" shape ""; then
  DISPLAY=":$n" import -window root "$work/shot2.png"
  kill "$ppid" 2>/dev/null
  wait "$ppid" 2>/dev/null
  check "the shape keeps the left half" "$probe" compare "$work/fb2.png" "$work/shot2.png" 160 200
  check "the shape cuts the right half" test "$("$probe" pixel "$work/shot2.png" 250 50)" = 000000
else
  failed=$((failed + 1))
  echo "FAILED: the shaped probe did not present"; cat "$work/probe.err"
  kill "$ppid" 2>/dev/null
fi

# 3. No display: one line on standard error and a failure exit code, never a
# silent fall back to another backend.
no_display() {  # environment settings...
  env -u DISPLAY "$@" TELDRUM_BACKEND=sdl "$probe" show "$work/none.png" 1 full >"$work/out" 2>"$work/err"
  local rc=$?
  [ "$rc" -ne 0 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "no X display" "$work/err" &&
    [ ! -e "$work/none.png" ]
}
check "DISPLAY unset" no_display
check "DISPLAY of no server" no_display DISPLAY=":$((n + 500))"

echo "sdl_window: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
