#!/usr/bin/env bash
# The month calendar in a real SDL window under Xvfb, opened from the main
# menu's "calender" button: the screenshot shows the grid (red cells, today's
# green), "->" shows the next month, and "Έξοδος" goes back to the menu.
# Set TELDRUM_KEEP_SHOTS to a folder to keep the screenshots.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb import xdotool convert
start_xvfb 1024x768x24

# The program folder inside the temporary one: the backups go beside it.
home="$tmp/Teldrum"
program_folder "$home"
# no name days: no celebrants box at start, whatever today is
rm -f "$home/namedays.dat"
: >"$home/Database/map.map"
printf '0\r\n' >"$home/database.dat"
cd "$home"

start_teldrum
window_place

# pixels of a colour in the window's picture
count() { convert "$tmp/window_$1.png" -fill white +opaque "$2" -fill black -opaque "$2" -negate -format '%[fx:int(mean*w*h)]' info:; }

# The main menu's third button, "calender": the column starts at y 150,
# buttons 23 high and 10 apart, centred.
wait_until "the main menu" menu_shown
press 320 226
# Today's cell is green (0, 155, 0), the coming days (155, 0, 0), every
# border red; a cell is about 80 x 50 pixels. (On the month's last day no
# day is to come.)
tomorrow_month=$(date -d tomorrow +%-m)
month_shown() {
  window_shot month calendar_xvfb
  local green coming red
  green=$(count month 'rgb(0,155,0)')
  coming=$(count month 'rgb(155,0,0)')
  red=$(count month 'rgb(255,0,0)')
  echo "green $green, coming $coming, borders $red"
  [ "$green" -gt 2500 ] && [ "$red" -gt 1000 ] || return 1
  [ "$tomorrow_month" != "$(date +%-m)" ] || [ "$coming" -gt 2500 ]
}
wait_until "this month's calendar" month_shown

# "<-" at x 330 of the row 32 pixels above the bottom: the month before
# has no today and only past days.
row_y=$((480 - 32 + 6))
press 336 $row_y
previous_shown() {
  window_shot previous calendar_previous_xvfb
  local green_prev past_prev
  green_prev=$(count previous 'rgb(0,155,0)')
  past_prev=$(count previous 'rgb(100,0,0)')
  echo "previous month: green $green_prev, past $past_prev"
  [ "$green_prev" -eq 0 ] && [ "$past_prev" -gt 2500 ]
}
wait_until "the month before" previous_shown

# "Έξοδος" right of "<-" (44 pixels wide, 10 apart) leaves the calendar; the
# main menu's last button, "exit" (y 150 + 7 x 33), ends the program.
press 390 $row_y
wait_until "the main menu after the calendar" menu_shown
[ ! -e window_ready ] || { echo "calendar_xvfb: window_ready left behind"; exit 1; }
press 320 391
ended $prog || { echo "calendar_xvfb: still running after exit"; cat transcript.txt; exit 1; }
wait $prog
grep -qx 'exit 0' transcript.txt
