#!/usr/bin/env bash
# The month calendar in a real SDL window under Xvfb, opened from the main
# menu's "calender" button: the screenshot shows the grid (red cells, today's
# green), "->" shows the next month, and "Έξοδος" goes back to the menu.
# Set TELDRUM_KEEP_SHOTS to a folder to keep the screenshots.
set -euo pipefail
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
build=$1
source_dir=$2
for tool in Xvfb import xdotool convert; do
  command -v "$tool" >/dev/null || { echo "calendar_xvfb: $tool is missing (run setup.sh)"; exit 1; }
done
tmp=$(mktemp -d)
prog=""
xvfb=""
trap '[ -n "$prog" ] && kill $prog 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
source "$source_dir/tests/scripts/lib/xvfb.sh"
start_xvfb 1024x768x24

# The program folder inside the temporary one: the backups go beside it.
home="$tmp/Teldrum"
mkdir -p "$home"
cp -r "$source_dir/data/." "$home/"
# no name days: no celebrants box at start, whatever today is
rm -f "$home/namedays.dat"
mkdir -p "$home/KavroPack" "$home/Database"
cp "$build/packer" "$home/KavroPack/KavroPack.exe"
: >"$home/Database/map.map"
printf '0\r\n' >"$home/database.dat"
cd "$home"

export TELDRUM_BACKEND=sdl TELDRUM_TRANSCRIPT="$home/transcript.txt"
"$build/teldrum" >"$tmp/run.log" 2>&1 &
prog=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^Teldrum$' 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "calendar_xvfb: no window"; cat "$tmp/run.log"; exit 1; }
sleep 1.5
eval "$(xdotool getwindowgeometry --shell "$win")"

click() {
  xdotool mousemove $((X + $1)) $((Y + $2))
  sleep 0.3
  xdotool click 1
  sleep 1
}
shot() {
  import -window root "$tmp/root.png"
  convert "$tmp/root.png" -crop "640x480+$X+$Y" +repage "$tmp/$1.png"
  if [ -n "${TELDRUM_KEEP_SHOTS:-}" ]; then cp "$tmp/$1.png" "$TELDRUM_KEEP_SHOTS/$1.png"; fi
}
# pixels of a colour in the window's picture
count() { convert "$tmp/$1.png" -fill white +opaque "$2" -fill black -opaque "$2" -negate -format '%[fx:int(mean*w*h)]' info:; }

# The main menu's third button, "calender": the column starts at y 150,
# buttons 23 high and 10 apart, centred.
click 320 226
shot calendar_xvfb
# Today's cell is green (0, 155, 0), the coming days (155, 0, 0), every
# border red; a cell is about 80 x 50 pixels.
green=$(count calendar_xvfb 'rgb(0,155,0)')
coming=$(count calendar_xvfb 'rgb(155,0,0)')
red=$(count calendar_xvfb 'rgb(255,0,0)')
echo "green $green, coming $coming, borders $red"
[ "$green" -gt 2500 ] && [ "$red" -gt 1000 ]
# (on the month's last day no day is to come)
tomorrow_month=$(date -d tomorrow +%-m)
[ "$tomorrow_month" != "$(date +%-m)" ] || [ "$coming" -gt 2500 ]

# "<-" at x 330 of the row 32 pixels above the bottom: the month before
# has no today and only past days.
row_y=$((480 - 32 + 6))
click 336 $row_y
shot calendar_previous_xvfb
green_prev=$(count calendar_previous_xvfb 'rgb(0,155,0)')
past_prev=$(count calendar_previous_xvfb 'rgb(100,0,0)')
echo "previous month: green $green_prev, past $past_prev"
[ "$green_prev" -eq 0 ] && [ "$past_prev" -gt 2500 ]

# "Έξοδος" right of "<-" (44 pixels wide, 10 apart) leaves the calendar; the
# main menu's last button, "exit" (y 150 + 7 x 33), ends the program.
click 390 $row_y
[ ! -e window_ready ] || { echo "calendar_xvfb: window_ready left behind"; exit 1; }
click 320 391
for _ in $(seq 100); do kill -0 $prog 2>/dev/null || break; sleep 0.1; done
if kill -0 $prog 2>/dev/null; then echo "calendar_xvfb: still running after exit"; cat transcript.txt; exit 1; fi
wait $prog
prog=""
grep -qx 'exit 0' transcript.txt
