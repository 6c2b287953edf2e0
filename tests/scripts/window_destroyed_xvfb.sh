#!/usr/bin/env bash
# Teldrum's window destroyed by another program (xdotool windowclose
# destroys the window and leaves the program's connection to the display)
# while the program waits on its main menu with nothing to draw: the
# keyboard elsewhere and the pointer outside the window, so that nothing the
# program does touches the window any more, with and without a window
# manager, and with the keyboard in the window. Each time the program hears
# of it from the window system, runs its shut-down steps without the
# display and ends normally: exit 0, one line on standard error, "boot"
# says the run ended normally.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb xdotool xwininfo openbox import

program_folder_after_a_normal_run "$tmp/Teldrum"
start_xvfb 1024x768x24
root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
wm=""

placed_menu_shown() {
  window_place
  menu_shown
}

# case_ WHAT WM KEYBOARD: WM "openbox" or "none"; KEYBOARD "elsewhere" (on
# the screen's root) or "window".
case_() {
  local what=$1 code=0
  if [ "$2" = openbox ]; then
    openbox >"$tmp/wm.log" 2>&1 &
    wm=$!
    sleep 1
  fi
  xdotool mousemove 1000 740
  rm -f transcript.txt
  start_teldrum
  wait_until "$what: the main menu" placed_menu_shown >/dev/null
  # the pointer outside the window, and once more, then the keyboard
  xdotool mousemove 1000 745
  if [ "$3" = elsewhere ]; then
    xdotool windowfocus "$root"
  else
    xdotool windowfocus "$win"
  fi
  sleep 2
  xdotool windowclose "$win"
  ended "$prog" || { echo "$test_name: $what: the run goes on without its window"; cat "$tmp/run.log"; exit 1; }
  wait "$prog" || code=$?
  echo "$test_name: $what: exit $code, boot $(head -1 boot | tr -d '\r'): $(cat "$tmp/run.log")"
  [ "$code" -eq 0 ] || { cat transcript.txt; exit 1; }
  [ "$(head -1 boot | tr -d '\r')" = 0 ]
  grep -qx "Teldrum: the window was destroyed by another program" "$tmp/run.log"
  [ "$(wc -l <"$tmp/run.log")" -eq 1 ]
  if [ -n "$wm" ]; then
    end_processes "$wm"
    wait "$wm" 2>/dev/null || true
    wm=""
  fi
}

case_ "no window manager, the keyboard elsewhere" none elsewhere
case_ "no window manager, the keyboard in the window" none window
case_ "openbox, the keyboard elsewhere" openbox elsewhere
case_ "openbox, the keyboard in the window" openbox window
echo "$test_name: a window destroyed by another program ends the run normally"
