#!/usr/bin/env bash
# The window tests' X server (start_xvfb) keeps a program that connects just
# as the server's last other client leaves: each round holds the server off
# the CPU, as a busy machine does, while the program connects and another
# client's connection ends, so the server meets both in one wake-up; the
# program opens its window.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
need_tools Xvfb xdotool
export TELDRUM_BACKEND=sdl
start_xvfb 640x480x24
# connected PID: the process holds a connected local socket, its
# connection to the X server (the first one that either program makes).
connected() { ss -xp | grep -q "pid=$1,"; }
for round in 1 2 3; do
  # a client that holds its connection until it is killed
  start_program "$tmp/client.log" xdotool sleep 30
  client=$pid
  wait_until "round $round: the client's connection" connected "$client"
  sleep 0.5
  kill -STOP "$xvfb"
  start_program "$tmp/demo.log" "$build/window_demo" draw "$tmp/fb.png" 0
  demo=$pid
  # a program slowed by a busy machine connects late: the round needs its
  # connection waiting at the held server
  wait_until "round $round: the program's connection" connected "$demo"
  kill -KILL "$client"
  wait "$client" 2>/dev/null || true
  sleep 0.2
  kill -CONT "$xvfb"
  status=0
  ended "$demo" || { echo "round $round: the program still runs"; exit 1; }
  wait "$demo" || status=$?
  if [ "$status" -ne 0 ] || ! grep -qx "window_demo: drawn" "$tmp/demo.log"; then
    echo "round $round: the program ended with $status:"
    cat "$tmp/demo.log"
    exit 1
  fi
done
echo "display_start_xvfb: the program opened the display every round"
