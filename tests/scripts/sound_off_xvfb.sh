#!/usr/bin/env bash
# "teldrum holidays" in a real SDL window under Xvfb on a machine without a
# sound device (ALSA with a configuration that names none), with persons
# born today and tomorrow: the listing plays a sound for each of those days
# and one more for the reminder. Standard error gets one line saying that
# sounds are off, and nothing from the sound libraries.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb xdotool
start_xvfb 1024x768x24

program_folder "$tmp"
cd "$tmp"
to_cp() { iconv -f UTF-8 -t CP1253; }
d=$(date +%-d) m=$(date +%-m)
printf 'CODE(1)\r\nNAME(Νίκος)\r\nSURNAME(Παπαδόπουλος)\r\nBIRTH(%s|%s|1970)\r\n' "$d" "$m" | to_cp >Database/p1.dat
printf 'CODE(2)\r\nNAME(Ελένη)\r\nSURNAME(Δημητρίου)\r\nBIRTH(%s|%s|1985)\r\n' \
  "$(date -d tomorrow +%-d)" "$(date -d tomorrow +%-m)" | to_cp >Database/p2.dat
printf 'p1.dat\r\np2.dat\r\n' >Database/map.map
printf '2\r\n' >database.dat
: >"$tmp/no_card.conf"
export ALSA_CONFIG_PATH="$tmp/no_card.conf" SDL_AUDIODRIVER=alsa

start_teldrum holidays
window_place
# "exit" is centred, 30 pixels above the window's bottom (x 289-352); it
# comes after the listing and its sounds. Its face is looked at left of the
# caption.
wait_until "\"exit\" below the listing" screen_is $((X + 294)) $((Y + 460)) 68,125,208
press 320 460
ended $prog || { echo "$test_name: still running after exit"; exit 1; }
wait $prog
grep -qx 'exit 0' transcript.txt
echo "the program's output:"
cat "$tmp/run.log"
[ "$(wc -l <"$tmp/run.log")" -eq 1 ]
grep -qx 'Teldrum: no sound device can be opened; sounds are off' "$tmp/run.log"
