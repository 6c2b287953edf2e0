#!/usr/bin/env bash
# Teldrum in a real SDL window under Xvfb, closed from outside while a box
# of its start is open, and with its display gone under it. A SIGTERM,
# SIGHUP or Alt+F4 while the abnormal-end notice or the version-change
# question is open, the X server ended under the menu or New Persons (a
# logout without a session manager), and the window destroyed by another
# program each end the run once, as "Έξοδος" does: exit 0, "boot" says the
# run ended normally (with this version), and the partial backup that is
# due is made by the real packer.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb xdotool import

home="$tmp/Teldrum"
program_folder "$home"
rm -f "$home/namedays.dat" "$home/Database/empty.txt"
cd "$home"
: >Database/map.map
printf '0\r\n' >database.dat

# the_end WHAT: the run ended normally with the due backup.
the_end() {
  local what=$1 code=0
  ended "$prog" || { echo "$test_name: $what: the run still goes on"; cat "$tmp/run.log"; exit 1; }
  wait "$prog" || code=$?
  echo "$test_name: $what: exit $code, boot $(tr '\r\n' '  ' <boot)"
  [ "$code" -eq 0 ] || { cat "$tmp/run.log" transcript.txt; exit 1; }
  [ "$(head -2 boot | tr -d '\r' | tr '\n' ' ')" = "0  v0.40 " ] || { cat boot; exit 1; }
  grep -q '^run ".*KavroPack.exe"' transcript.txt
  ls "$tmp/Backup"/bu_td_*.kvp >/dev/null
}

# fresh_run STATE VERSION: the run state of an earlier run (STATE 1: it did
# not end normally) of VERSION, backed up long ago, then Teldrum started.
fresh_run() {
  printf '%s\r\n %s\r\n1\r\n1\r\n2020\r\n' "$1" "$2" >boot
  rm -rf "$tmp/Backup"
  rm -f transcript.txt
  start_teldrum
}

# a_box_shown: the start's box shows (its blue caption bar) in the window.
a_box_shown() {
  window_shot box
  local n
  n=$(convert "$tmp/window_box.png" -fill white -opaque "rgb(0,0,128)" -fill black +opaque white \
    -format '%[fx:int(mean*w*h)]' info:)
  echo "pixels of a caption bar: $n"
  [ "$n" -gt 3000 ]
}

# box_case WHAT STATE VERSION HOW: a close from outside (term, hup, altf4)
# while the start's first box is open.
box_case() {
  fresh_run "$2" "$3"
  wait_until "$1: the box" a_box_shown
  case $4 in
    term) kill -TERM "$prog" ;;
    hup) kill -HUP "$prog" ;;
    altf4) xdotool key --window "$win" alt+F4 ;;
  esac
  the_end "$1"
}

# lost_case WHAT SCREEN HOW: the display goes (x: the X server ends; window:
# another program destroys the window) on SCREEN (menu, persons).
lost_case() {
  start_xvfb 1024x768x24
  fresh_run 0 v0.40
  wait_until "$1: the main menu" menu_shown
  if [ "$2" = persons ]; then
    xdotool mousemove 320 161 click 1
    sleep 1
  fi
  case $3 in
    x)
      end_processes "$xvfb"
      wait "$xvfb" 2>/dev/null || true
      xvfb=""
      ;;
    window) xdotool windowclose "$win" ;;
  esac
  the_end "$1"
  grep -q "^teldrum: \|^Teldrum: " "$tmp/run.log"
  [ -z "$xvfb" ] || { end_processes "$xvfb"; wait "$xvfb" 2>/dev/null || true; xvfb=""; }
}

start_xvfb 1024x768x24
box_case "SIGTERM on the abnormal-end notice" 1 v0.40 term
box_case "SIGHUP on the abnormal-end notice" 1 v0.40 hup
box_case "Alt+F4 on the abnormal-end notice" 1 v0.40 altf4
box_case "SIGTERM on the version-change question" 0 v0.30 term
box_case "Alt+F4 on the version-change question" 0 v0.30 altf4
end_processes "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=""

lost_case "the X server ended under the menu" menu x
lost_case "the X server ended under New Persons" persons x
lost_case "the window destroyed by another program" menu window
echo "$test_name: every close at the start and every lost display ended the run normally"
