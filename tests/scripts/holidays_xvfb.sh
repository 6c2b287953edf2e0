#!/usr/bin/env bash
# "teldrum holidays" in a real SDL window under Xvfb, with three persons born
# today: the screenshot shows the listing with the balloons; a click on
# "exit" ends the window, and the program shuts down with 0. Then a listing
# far longer than the window keeps off the title bar, the frame and "exit".
# Set TELDRUM_KEEP_SHOTS to a folder to keep the screenshot.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb import xdotool convert
start_xvfb 1024x768x24

program_folder "$tmp"
cd "$tmp"
# The real clock: persons born today, one of them tomorrow.
d=$(date +%-d) m=$(date +%-m)
to_cp() { iconv -f UTF-8 -t CP1253; }
printf 'CODE(1)\r\nNAME(Νίκος)\r\nSURNAME(Παπαδόπουλος)\r\nBIRTH(%s|%s|1970)\r\n' "$d" "$m" | to_cp >Database/p1.dat
printf 'CODE(2)\r\nNAME(Ελένη)\r\nSURNAME(Δημητρίου)\r\nBIRTH(%s|%s|1985)\r\n' "$d" "$m" | to_cp >Database/p2.dat
printf 'CODE(3)\r\nNAME(Κατερίνα)\r\nSURNAME(Αλεξίου)\r\nBIRTH(%s|%s|1992)\r\n' "$d" "$m" | to_cp >Database/p3.dat
printf 'p1.dat\r\np2.dat\r\np3.dat\r\n' >Database/map.map
printf '3\r\n' >database.dat

start_teldrum holidays
window_place

# "exit", centred 30 pixels above the window's bottom (x 289-352), is drawn
# after the listing; its face is looked at left of the caption.
wait_until "\"exit\" below the listing" screen_is $((X + 294)) $((Y + 460)) 68,125,208
window_shot listing holidays_xvfb

# The window's picture: the listing is black text on the window colour and
# the balloons are many colours at the bottom right.
listing="$tmp/window_listing.png"
balloons=$(colours "$listing" 170x170+470+310)
echo "colours in the balloons' corner: $balloons"
[ "$balloons" -gt 50 ]
dark=$(convert "$listing" -crop 300x200+50+40 +repage -threshold 30% -negate -format '%[fx:int(mean*w*h)]' info:)
echo "dark pixels of the listing's top: $dark"
[ "$dark" -gt 500 ]

press 320 460
ended $prog || { echo "holidays_xvfb: still running after exit"; exit 1; }
wait $prog
grep -qx 'exit 0' transcript.txt

# A listing far longer than the window, on 16/12/2026: 300 persons born in
# the five days shown and two names wider than the window. The listing ends
# above "exit" with "..": the title bar, the frame and the button are as
# the short listing left them.
n=4
person() {
  printf 'CODE(%s)\r\nNAME(%s)\r\nSURNAME(%s)\r\nBIRTH(%s|12|1970)\r\n' "$n" "$1" "$2" "$3" | to_cp >"Database/p$n.dat"
  printf 'p%s.dat\r\n' "$n" >>Database/map.map
  n=$((n + 1))
}
person "Αλεξάνδρα Μαρία Ευαγγελία" "Παπαδοπούλου Κωνσταντινοπούλου Χατζηγεωργίου" 16
person "$(printf 'ΜΩ%.0s' $(seq 30))" "Ω" 16
for i in $(seq 300); do person "Νίκος" "Παπάς $i" $((16 + i % 5)); done
# The pointer away from "exit", where the first run's shot had it.
xdotool mousemove $((X + 5)) $((Y + 300))
TELDRUM_DATE="2026-12-16 10:00:00" start_teldrum holidays
window_place
wait_until "\"exit\" below the long listing" screen_is $((X + 294)) $((Y + 460)) 68,125,208
window_shot long holidays_long_xvfb
long="$tmp/window_long.png"
# differ GEOMETRY: the pixels of the part that differ between the two shots.
differ() {
  convert \( "$listing" -crop "$1" +repage \) \( "$long" -crop "$1" +repage \) -compose difference -composite \
    -colorspace gray -threshold 0 -format '%[fx:int(mean*w*h+0.5)]' info:
}
for part in 640x28+0+0 4x480+636+0 640x4+0+476 64x24+288+450 5x480+0+0; do
  echo "pixels that differ in $part: $(differ $part)"
  [ "$(differ $part)" -eq 0 ]
done
# The listing reaches the last rows above the button.
dark=$(count_dark "$long" 400x30+50+420)
echo "dark pixels of the listing's last rows: $dark"
[ "$dark" -gt 0 ]
press 320 460
ended $prog || { echo "holidays_xvfb: still running after exit of the long listing"; exit 1; }
wait $prog
