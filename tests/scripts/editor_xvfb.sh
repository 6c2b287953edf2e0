#!/usr/bin/env bash
# Typing into a text box of the real SDL window under Xvfb: for each case a
# fresh editor demo, xdotool clicks its box, sends the case's keys and
# ENTER, and the box's VALUE must hold the case's code page 1253 bytes.
# - A Greek word with the tonos key on the Greek layout, F1 and an English
#   word.
# - A capital and then small letters typed fast: SHIFT+A and the next keys
#   30 ms apart ("Αθήνα" with the tonos key before η). The SHIFT of the
#   capital, released, makes no further capital.
# - "αΧβ" twenty times: SHIFT held over the middle letter only.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
need_tools Xvfb xdotool
start_xvfb 1024x768x24
export TELDRUM_BACKEND=sdl

# The box's frame turns from blue to yellow while it is edited.
box_edited() { screen_is 150 100 255,230,23; }

# edit_box KEYS EXPECTED: KEYS is the function that types the case.
edit_box() {
  start_program "$tmp/demo.log" "$build/editor_demo" 30
  local demo=$pid
  wait_for_line ready "$tmp/demo.log"
  press 150 108
  wait_until "$1: the box edited" box_edited
  "$1"
  xdotool key Return
  ended "$demo" || { echo "$1: the edit did not end"; cat "$tmp/demo.log"; exit 1; }
  wait "$demo" || { cat "$tmp/demo.log"; exit 1; }
  cat "$tmp/demo.log"
  grep -qx "value $2" "$tmp/demo.log" || { echo "$1: not the value $2"; exit 1; }
}

# καλημέρα: the tonos key (semicolon) before e; then F1 and "world".
greek_then_english() {
  xdotool type --delay 60 'kalhm;era'
  xdotool key --delay 60 F1
  xdotool type --delay 60 'world'
}
fast_capital() {
  xdotool key --delay 30 shift+a u semicolon h n a
  sleep 0.3
}

edit_box greek_then_english "ea e1 eb e7 ec dd f1 e1 77 6f 72 6c 64"
edit_box fast_capital "c1 e8 de ed e1"

# A SHIFT held over the middle letter of a word, twenty times in one edit:
# each x is a capital and each a and b small, however the keys' messages
# and the polls of the editor fall.
shift_in_words() {
  local i
  for i in $(seq 20); do xdotool key a shift+x b; done
  sleep 0.3
}
edit_box shift_in_words "$(printf 'e1 d7 e2 %.0s' $(seq 20) | sed 's/ $//')"
