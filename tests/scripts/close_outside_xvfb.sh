#!/usr/bin/env bash
# Teldrum in a real SDL window under Xvfb, closed from outside in each way a
# desktop closes a window: SIGTERM (a logout), SIGHUP, Alt+F4 on a window
# without a window manager, and, with openbox running, openbox's own close
# (Alt+F4), from the menu, from a screen and while a box is open. Each ends
# as "Έξοδος" does: exit 0, "boot" says the run ended normally and the
# partial backup that is due is made by the real packer.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb xdotool openbox import compare

home="$tmp/Teldrum"
program_folder "$home"
rm -f "$home/namedays.dat" "$home/Database/empty.txt"
cd "$home"
: >Database/map.map
printf '0\r\n' >database.dat

# close_case WHAT HOW SCREEN: a run backed up long ago, brought to SCREEN
# (menu, persons: the New Persons form, box: the question of F12), then
# closed by HOW (term, hup, altf4).
close_case() {
  local what=$1 how=$2 screen=$3
  printf '0\r\n v0.40\r\n1\r\n1\r\n2020\r\n' >boot
  rm -rf "$tmp/Backup"
  rm -f transcript.txt
  start_teldrum
  # A window manager places the window once it is mapped: its place is
  # read again until the menu shows there.
  wait_until "the main menu" placed_menu_shown
  case $screen in
    persons)
      xdotool mousemove $((X + 320)) $((Y + 161)) click 1
      sleep 1
      ;;
    box)
      window_shot before_box
      xdotool key --window "$win" F12
      wait_until "the question of F12" box_shown
      ;;
  esac
  case $how in
    term) kill -TERM "$prog" ;;
    hup) kill -HUP "$prog" ;;
    altf4) xdotool key --window "$win" alt+F4 ;;
  esac
  local code=0
  wait "$prog" || code=$?
  echo "$test_name: $what: exit $code, boot $(head -1 boot | tr -d '\r')"
  [ "$code" -eq 0 ] || { cat "$tmp/run.log" transcript.txt; exit 1; }
  head -1 boot | tr -d '\r' | grep -qx 0
  grep -q '^run ".*KavroPack.exe"' transcript.txt
  ls "$tmp/Backup"/bu_td_*.kvp >/dev/null
}

placed_menu_shown() {
  window_place
  menu_shown
}

# box_shown: the window shows a box that the menu did not (many pixels
# changed since the shot before_box).
box_shown() {
  window_shot box
  local changed
  changed=$(compare -metric AE "$tmp/window_before_box.png" "$tmp/window_box.png" null: 2>&1 || true)
  echo "pixels changed by the box: $changed"
  [ "${changed%% *}" -gt 2000 ]
}

start_xvfb 1024x768x24
close_case "SIGTERM on the menu" term menu
close_case "SIGHUP on New Persons" hup persons
close_case "Alt+F4 without a window manager" altf4 menu
close_case "SIGTERM while a box is open" term box

openbox >"$tmp/wm.log" 2>&1 &
wait_until "openbox" window_manager_runs
close_case "openbox's Alt+F4 on New Persons" altf4 persons
close_case "openbox's Alt+F4 on the menu" altf4 menu
