#!/usr/bin/env bash
# A program in the real SDL window whose X server goes away ends at once with
# one line on standard error, which names the program, and status 1: it
# never hangs in its clean-up on the dead connection, spinning on and deaf
# to SIGTERM. Each round kills the server at another moment of the
# program's event loop.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
export TELDRUM_BACKEND=sdl
for round in 1 2 3 4 5 6; do
  start_xvfb 640x480x24
  start_program "$tmp/demo.log" "$build/window_demo" draw "$tmp/fb.png" 30
  demo=$pid
  wait_for_line drawn "$tmp/demo.log"
  sleep "0.$((round * 13 % 10))"
  kill $xvfb
  wait $xvfb 2>/dev/null || true
  xvfb=""
  # A program that hangs on the dead connection runs on for good: a minute
  # tells it from one that a loaded machine makes slow to end.
  deadline=$((SECONDS + 60))
  while kill -0 $demo 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  if kill -0 $demo 2>/dev/null; then
    echo "round $round: the program still runs a minute after its display went away"
    cat "$tmp/demo.log"
    exit 1
  fi
  status=0
  wait $demo || status=$?
  # the line names the program and holds nothing more: no NUL byte either
  grep -qx "window_demo: the connection to the X display was lost" "$tmp/demo.log" || { cat "$tmp/demo.log"; exit 1; }
  if [ "$(tr -d '\000' <"$tmp/demo.log" | wc -c)" -ne "$(wc -c <"$tmp/demo.log")" ]; then
    echo "round $round: a NUL byte in the output:"
    od -c "$tmp/demo.log"
    exit 1
  fi
  [ "$status" -eq 1 ] || { echo "round $round: status $status"; exit 1; }
done
echo "display_lost_xvfb: the program ends with its display every time"
