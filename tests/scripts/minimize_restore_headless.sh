#!/usr/bin/env bash
# Teldrum on the headless backend: the window's own "_" minimises it, and
# once the window is restored it shows exactly what it showed before the
# click, the focus frame where it stood (after two TABs on the main menu,
# New Persons and Find Persons); ENTER or SPACE then press what has the
# focus and never minimise the window again.
# ctest: beside-others
set -euo pipefail
source "$2/tests/scripts/lib/headless_folder.sh"
test_name=$(basename "$0" .sh)
mkdir -p Database
: >Database/map.map
printf '0\r\n' >database.dat
printf '0\r\n v0.40\r\n4\r\n3\r\n2026\r\n' >boot

# The title bar's "_", left of the maximise and close buttons at the
# window's top right corner; the pointer's rest over nothing.
minimise='move 565 12
wait 100
click 565 12
wait 300'
rest='move 5 470
wait 100'
tabs='key TAB
wait 200
key TAB
wait 200'
# The main menu's first two buttons, 23 pixels high and 10 apart from y 150.
new_persons='move 320 161
wait 40
click 320 161
wait 800'
find_persons='move 320 194
wait 40
click 320 194
wait 800'

# case WHAT SCREEN TABS KEY: SCREEN opened from the menu (empty: the menu
# itself), TABS pressed on it, "_" clicked, the window restored, then KEY.
case_() {
  local what=$1 screen=$2 keys=$3 key=$4
  rm -f transcript.txt plain.png before.png restored.png
  printf '%s\n' "wait 500" "$screen" "$rest" "snapshot plain" "$keys" "$rest" "snapshot before" "$minimise" "restore" \
    "wait 300" "$rest" "snapshot restored" "key $key" "wait 800" >script.txt
  TELDRUM_SCRIPT=script.txt timeout -k 2 120 "$build/teldrum" >run.log 2>&1 || { cat run.log transcript.txt; exit 1; }
  local shown minimised yellow
  shown=$(compare -metric AE before.png restored.png null: 2>&1 || true)
  minimised=$(grep -cx minimize transcript.txt || true)
  # The frame's pixels: dotted yellow where the screen without TABs is not.
  yellow=$(convert \( restored.png -fill white -opaque "rgb(255,255,50)" -fill black +opaque white \) \
    \( restored.png plain.png -compose difference -composite -threshold 0 \) -compose multiply -composite \
    -format '%[fx:int(mean*w*h)]' info:)
  echo "$test_name: $what: pixels changed by the minimise and restore: $shown, frame pixels: $yellow, minimised $minimised times"
  [ "$shown" = 0 ] || { echo "$test_name: $what: the restored window does not show what it showed"; exit 1; }
  if [ -n "$keys" ]; then
    [ "$yellow" -gt 10 ] || { echo "$test_name: $what: no focus frame after the restore"; exit 1; }
  else
    [ "$yellow" = 0 ] || { echo "$test_name: $what: a focus frame after the restore"; exit 1; }
  fi
  [ "$minimised" = 1 ] || { echo "$test_name: $what: $key after the restore minimised the window again"; exit 1; }
  grep -qx 'exit 0' transcript.txt
}

case_ "the main menu, two TABs, ENTER" "" "$tabs" ENTER
case_ "New Persons, two TABs, ENTER" "$new_persons" "$tabs" ENTER
case_ "New Persons, two TABs, SPACE" "$new_persons" "$tabs" SPACE
case_ "Find Persons, two TABs, ENTER" "$find_persons" "$tabs" ENTER
case_ "New Persons, no TAB, ENTER" "$new_persons" "" ENTER
case_ "New Persons, no TAB, SPACE" "$new_persons" "" SPACE
echo "$test_name: after the window's own minimise and a restore the focus shows where it was, and no key minimises again"
