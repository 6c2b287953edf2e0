#!/usr/bin/env bash
# "teldrum holidays" in a real SDL window under Xvfb, with three persons born
# today: the screenshot shows the listing with the balloons; a click on
# "exit" ends the window, and the program shuts down with 0.
# Set TELDRUM_KEEP_SHOTS to a folder to keep the screenshot.
set -euo pipefail
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
build=$1
source_dir=$2
for tool in Xvfb import xdotool convert; do
  command -v "$tool" >/dev/null || { echo "holidays_xvfb: $tool is missing (run setup.sh)"; exit 1; }
done
tmp=$(mktemp -d)
prog=""
xvfb=""
trap '[ -n "$prog" ] && kill $prog 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
source "$source_dir/tests/scripts/lib/xvfb.sh"
start_xvfb 1024x768x24

cp -r "$source_dir/data/." "$tmp/"
mkdir -p "$tmp/KavroPack" "$tmp/Database"
cp "$build/packer" "$tmp/KavroPack/KavroPack.exe"
cd "$tmp"
# The real clock: persons born today, one of them tomorrow.
d=$(date +%-d) m=$(date +%-m)
to_cp() { iconv -f UTF-8 -t CP1253; }
printf 'CODE(1)\r\nNAME(Νίκος)\r\nSURNAME(Παπαδόπουλος)\r\nBIRTH(%s|%s|1970)\r\n' "$d" "$m" | to_cp >Database/p1.dat
printf 'CODE(2)\r\nNAME(Ελένη)\r\nSURNAME(Δημητρίου)\r\nBIRTH(%s|%s|1985)\r\n' "$d" "$m" | to_cp >Database/p2.dat
printf 'CODE(3)\r\nNAME(Κατερίνα)\r\nSURNAME(Αλεξίου)\r\nBIRTH(%s|%s|1992)\r\n' "$d" "$m" | to_cp >Database/p3.dat
printf 'p1.dat\r\np2.dat\r\np3.dat\r\n' >Database/map.map
printf '3\r\n' >database.dat

export TELDRUM_BACKEND=sdl TELDRUM_TRANSCRIPT="$tmp/transcript.txt"
"$build/teldrum" holidays >"$tmp/run.log" 2>&1 &
prog=$!
win=""
for _ in $(seq 100); do
  win=$(xdotool search --name '^Teldrum$' 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "holidays_xvfb: no window"; cat "$tmp/run.log"; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$win")"
import -window root "$tmp/shot.png"
if [ -n "${TELDRUM_KEEP_SHOTS:-}" ]; then cp "$tmp/shot.png" "$TELDRUM_KEEP_SHOTS/holidays_xvfb.png"; fi

# The window's picture: the listing is black text on the window colour and
# the balloons are many colours at the bottom right.
convert "$tmp/shot.png" -crop "640x480+$X+$Y" +repage "$tmp/window.png"
colours=$(convert "$tmp/window.png" -crop 170x170+470+310 +repage -unique-colors -format '%w' info:)
echo "colours in the balloons' corner: $colours"
[ "$colours" -gt 50 ]
dark=$(convert "$tmp/window.png" -crop 300x200+50+40 +repage -threshold 30% -negate -format '%[fx:int(mean*w*h)]' info:)
echo "dark pixels of the listing's top: $dark"
[ "$dark" -gt 500 ]

# "exit" is centred, 30 pixels above the window's bottom.
xdotool mousemove $((X + 320)) $((Y + 460))
sleep 0.3
xdotool click 1
for _ in $(seq 100); do kill -0 $prog 2>/dev/null || break; sleep 0.1; done
if kill -0 $prog 2>/dev/null; then echo "holidays_xvfb: still running after exit"; exit 1; fi
wait $prog
prog=""
grep -qx 'exit 0' transcript.txt
