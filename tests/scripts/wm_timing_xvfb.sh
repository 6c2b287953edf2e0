#!/usr/bin/env bash
# Teldrum's window shows whenever the window manager comes: Teldrum and
# openbox started at the same moment (as `teldrum & exec openbox` in a
# session's start file, each order, up to 40 ms apart), openbox 0.1 and 0.3
# seconds before or after Teldrum or 2 seconds after it, and no window
# manager at all. Each time the window is mapped and viewable, the main
# menu shows in it and, with openbox, openbox manages it; then a SIGTERM
# ends the run normally.
#
# A window manager that is starting takes the screen over at one moment:
# a request to map a window that reaches it just then can be dropped, and
# the window stays unmapped, off the screen, for good. The starts at the
# same moment run both programs on one processor, as on a slow machine,
# where their start-ups interleave finely enough to meet that moment.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb xdotool xwininfo xprop openbox import taskset

program_folder_after_a_normal_run "$tmp/Teldrum"
start_xvfb 1024x768x24
cpu=$(taskset -pc $$ | sed 's/.*: *//; s/[,-].*//')
wm=""

# viewable: the window is mapped and everything above it too.
viewable() { xwininfo -id "$win" | grep -q 'Map State: IsViewable'; }
# managed: openbox has taken the window (the state it gives a managed one).
managed() { xprop -id "$win" WM_STATE | grep -q 'window state: Normal'; }
placed_menu_shown() {
  window_place
  menu_shown
}

# trial WHAT ORDER GAP [PIN]: ORDER "wm-first", "teldrum-first" or "no-wm";
# the second program starts GAP seconds after the first; PIN: both run on
# one processor.
trial() {
  local what=$1 order=$2 gap=$3 pin=${4:-} run=()
  [ -z "$pin" ] || run=(taskset -c "$cpu")
  rm -f transcript.txt
  case $order in
    wm-first)
      "${run[@]}" openbox >"$tmp/wm.log" 2>&1 &
      wm=$!
      sleep "$gap"
      start_teldrum_on "${run[@]}"
      ;;
    teldrum-first)
      start_teldrum_on "${run[@]}"
      sleep "$gap"
      "${run[@]}" openbox >"$tmp/wm.log" 2>&1 &
      wm=$!
      ;;
    no-wm) start_teldrum_on ;;
  esac
  find_window
  wait_until "$what: the window mapped and viewable" viewable
  [ "$order" = no-wm ] || wait_until "$what: the window managed by openbox" managed
  wait_until "$what: the main menu in the window" placed_menu_shown >/dev/null
  kill -TERM "$prog"
  local code=0
  ended "$prog" || { echo "$test_name: $what: the run goes on after SIGTERM"; cat "$tmp/run.log"; exit 1; }
  wait "$prog" || code=$?
  [ "$code" -eq 0 ] || { echo "$test_name: $what: exit $code"; cat "$tmp/run.log" transcript.txt; exit 1; }
  head -1 boot | tr -d '\r' | grep -qx 0 || { echo "$test_name: $what: boot says"; cat boot; exit 1; }
  if [ -n "$wm" ]; then
    end_processes "$wm"
    wait "$wm" 2>/dev/null || true
    wm=""
  fi
  echo "$test_name: $what: shown, ended normally"
}

# start_teldrum_on [COMMAND...]: Teldrum started through COMMAND (taskset),
# without waiting for its window.
start_teldrum_on() {
  export TELDRUM_BACKEND=sdl TELDRUM_TRANSCRIPT="$PWD/transcript.txt"
  start_program "$tmp/run.log" "$@" "$build/teldrum"
  prog=$pid
}

for gap in 0 0.005 0.01 0.015 0.02 0.025 0.03 0.04; do
  trial "openbox, then Teldrum $gap s later, on one processor" wm-first "$gap" pin
done
for gap in 0 0.02; do
  trial "Teldrum, then openbox $gap s later, on one processor" teldrum-first "$gap" pin
done
trial "openbox 0.3 s before Teldrum" wm-first 0.3
trial "openbox 0.1 s before Teldrum" wm-first 0.1
trial "openbox 0.1 s after Teldrum" teldrum-first 0.1
trial "openbox 0.3 s after Teldrum" teldrum-first 0.3
trial "openbox 2 s after Teldrum" teldrum-first 2
trial "no window manager" no-wm 0
echo "$test_name: the window showed at every timing of the window manager"
