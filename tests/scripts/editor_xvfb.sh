#!/usr/bin/env bash
# Typing into a text box of the real SDL window under Xvfb: xdotool clicks
# the box and types a Greek word with the tonos key on the Greek layout, F1,
# an English word and ENTER; the box's VALUE holds both words as code page
# 1253 bytes.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
start_xvfb 1024x768x24
export TELDRUM_BACKEND=sdl
start_program "$tmp/demo.log" "$build/editor_demo" 30
demo=$pid
wait_for_line ready "$tmp/demo.log"
sleep 0.5
xdotool mousemove 150 108
sleep 0.3
xdotool click 1
sleep 0.3
# καλημέρα: the tonos key (semicolon) before e; then F1 and "world".
xdotool type --delay 60 'kalhm;era'
xdotool key --delay 60 F1
xdotool type --delay 60 'world'
xdotool key Return
ended "$demo" || { echo "the edit did not end"; cat "$tmp/demo.log"; exit 1; }
wait "$demo" || { cat "$tmp/demo.log"; exit 1; }
cat "$tmp/demo.log"
grep -qx "value ea e1 eb e7 ec dd f1 e1 77 6f 72 6c 64" "$tmp/demo.log"
