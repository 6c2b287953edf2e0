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

program_folder "$tmp"
cd "$tmp"
: >Database/map.map
printf '0\r\n' >database.dat
write_boot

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
press() {
  to "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep "${3:-1}"
}

sleep 1
press $menu_finance 2
press $amount 0.3
xdotool type --delay 80 42
sleep 0.3
# The first click leaves the amount box, the second opens the list.
press $kind_arrow 0.3
press $kind_arrow 1
# Onto the second row in steps, as a hand moves: no button between them.
for y in 365 372 379 $row_income; do
  to $row_x $y
  sleep 0.1
done
sleep 0.7
window_shot hover pointer_hover
# The row under the pointer is lit (the list's highlight is blue), the row
# above it is not.
IFS=, read -r r g b <<<"$(pixel "$tmp/window_hover.png" 440 $row_income)"
echo "row under the pointer $r,$g,$b"
[ "$b" -gt 150 ] && [ "$r" -lt 120 ]
IFS=, read -r r g b <<<"$(pixel "$tmp/window_hover.png" 440 371)"
echo "row above it $r,$g,$b"
[ "$r" -gt 200 ] && [ "$g" -gt 200 ]

xdotool click 1
sleep 1
press $add 2
window_shot added pointer_added
day="User/default/Financial/finance_$(date +%-d)_$(date +%-m)_$(date +%Y).dat"
[ -f "$day" ] || { echo "no day file $day"; ls -R User; cat "$tmp/run.log"; exit 1; }
cat -A "$day"
printf 'transact(,,,,42,2,%s,%s,%s)\r\n' "$(date +%-d)" "$(date +%-m)" "$(date +%Y)" | cmp - "$day"

kill $prog 2>/dev/null || true
wait $prog 2>/dev/null || true
echo "pointer_xvfb: a kind chosen by moving the pointer onto its row is stored"
