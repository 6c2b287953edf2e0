#!/usr/bin/env bash
# The pointer as the real window sees it, driven by xdotool under Xvfb (as
# any injected input, remote desktop included): the finance window's kind
# list opened with a click, the pointer moved onto "έσοδα" in small steps
# without a button press, the row lit under it, a click chooses it, and
# "Προσθήκη" stores the transaction with kind 2 in the day file. The X
# server's own pointer query keeps the place of the last press there, so the
# program must follow the window's pointer events. Set TELDRUM_KEEP_SHOTS to
# a folder to keep the screenshots.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb import xdotool convert

program_folder_after_a_normal_run "$tmp"

# Places in the window (from screenshots): the menu's "Διαχείρηση
# Οικονομικών"; in the finance window the amount box, the kind list's arrow,
# its rows "έξοδα" (y 371) and "έσοδα" (y 386) below it, "Προσθήκη".
menu_finance="320 259"
amount="140 358"
kind_arrow="455 358"
row_x=410
row_income=386
add="230 460"

start_xvfb 1024x768x24
start_teldrum
window_place
to() { xdotool mousemove $((X + $1)) $((Y + $2)); }
# The finance window drawn: the amount box's blue frame and "Προσθήκη"; the
# amount box's frame orange while it is edited.
finance_shown() {
  window_shot finance
  local frame add_face
  frame=$(rgb_at finance 140 347) add_face=$(rgb_at finance 230 460)
  echo "amount box frame $frame, \"Προσθήκη\" $add_face"
  [ "$frame" = "$1" ] && [ "$add_face" = 68,125,208 ]
}
amount_typed() {
  window_shot amount
  local bright
  bright=$(convert "$tmp/window_amount.png" -crop 30x14+118+351 +repage -threshold 60% -format '%[fx:int(mean*w*h)]' info:)
  echo "light pixels in the amount box: $bright"
  [ "$bright" -gt 20 ]
}
# The kind list's left edge, left of its rows: its frame while it is open,
# the window's face once it is closed.
list_edge() {
  window_shot list
  local edge
  edge=$(rgb_at list 388 395)
  echo "the list's left edge $edge"
  [ "$edge" = "$1" ]
}
# The row under the pointer is lit (the list's highlight is blue), the row
# above it is not.
row_lit() {
  window_shot hover pointer_hover
  local r g b under above
  under=$(rgb_at hover 440 $row_income) above=$(rgb_at hover 440 371)
  echo "row under the pointer $under, row above it $above"
  IFS=, read -r r g b <<<"$under"
  [ "$b" -gt 150 ] && [ "$r" -lt 120 ] || return 1
  IFS=, read -r r g b <<<"$above"
  [ "$r" -gt 200 ] && [ "$g" -gt 200 ]
}
day="User/default/Financial/finance_$(date +%-d)_$(date +%-m)_$(date +%Y).dat"
printf 'transact(,,,,42,2,%s,%s,%s)\r\n' "$(date +%-d)" "$(date +%-m)" "$(date +%Y)" >"$tmp/expected_day"
day_written() {
  [ -f "$day" ] && cmp -s "$tmp/expected_day" "$day" && return 0
  echo "no day file $day with the transaction; the user's folder:"
  ls -R User
  cat "$tmp/run.log"
  return 1
}

# Each step waits until the window shows that the one before it is done.
wait_until "the main menu" menu_shown
press $menu_finance
wait_until "the finance window" finance_shown 70,112,184
press $amount
wait_until "the amount box edited" finance_shown 255,196,64
xdotool type --delay 80 42
wait_until "42 in the amount box" amount_typed
# The first click leaves the amount box, the second opens the list.
to $kind_arrow
sleep 0.3
xdotool click 1
wait_until "the amount box left" finance_shown 70,112,184
press $kind_arrow
wait_until "the kind list open" list_edge 110,134,178
# Onto the second row in steps, as a hand moves: no button between them.
for y in 365 372 379 $row_income; do
  to $row_x $y
  sleep 0.1
done
wait_until "the row under the pointer lit" row_lit

xdotool click 1
wait_until "the kind list closed" list_edge 226,233,245
press $add
wait_until "the day file $day with the transaction" day_written
window_shot added pointer_added
cat -A "$day"

kill $prog 2>/dev/null || true
wait $prog 2>/dev/null || true
echo "pointer_xvfb: a kind chosen by moving the pointer onto its row is stored"
