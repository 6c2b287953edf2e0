#!/usr/bin/env bash
# Teldrum on the headless backend, from the first run of a fresh program
# folder: the index question, then the main menu; a window closed from
# outside ends as "Έξοδος" does (the first backup, "boot" at 0); after an
# abnormal end its warning comes first; each word "DeLaY"
# waits ten seconds of virtual time and no real time; leaving the menu by
# "Έξοδος" runs the shut-down steps.
# ctest: beside-others
set -euo pipefail
source "$2/tests/scripts/lib/headless_folder.sh"

# The menu's "Έξοδος", the last of eight buttons 23 pixels high and 10
# apart from y 150, centred.
exit_click='move 320 390
wait 40
click 320 390
wait 100'

# First run: the index question; the script's end closes the window.
printf 'answer yes\nwait 200\n' >script.txt
TELDRUM_SCRIPT=script.txt timeout -k 2 120 "$build/teldrum"
grep -q '^box caption="No Database Map"' transcript.txt
grep -qx "exit 0" transcript.txt
grep -q '^run ".*KavroPack.exe"' transcript.txt
head -1 boot | tr -d '\r' | grep -qx 0

# After an abnormal end (backed up long ago): the warning, then twelve
# "DeLaY" words wait two minutes of virtual time. Waited in real time they
# would take two minutes; without, the run takes about a second, and
# several on a loaded machine in the sanitizer build. The bound of one
# minute lies far from both, so no load reaches it, and the run's own
# guard ends a run that waits for real before its two minutes.
printf '1\r\n v0.40\r\n1\r\n1\r\n2020\r\n' >boot
rm -f transcript.txt
printf 'answer ok\n%s\n' "$exit_click" >script.txt
delays=(DeLaY DeLaY DeLaY DeLaY DeLaY DeLaY DeLaY DeLaY DeLaY DeLaY DeLaY DeLaY)
start=$SECONDS
TELDRUM_SCRIPT=script.txt timeout -k 2 90 "$build/teldrum" "${delays[@]}" ||
  { echo "the DeLaY run did not end by itself within 90 s of real time"; exit 1; }
elapsed=$((SECONDS - start))
cat transcript.txt
grep -q '^box ' transcript.txt
grep -qx "exit 0" transcript.txt
echo "${#delays[@]} DeLaY words took about ${elapsed} s of real time"
[ "$elapsed" -lt 60 ]
clock=$(sed -n 's/^clock \([0-9]*\)$/\1/p' transcript.txt)
echo "virtual clock at the end: ${clock} ms"
[ "$clock" -ge $((10000 * ${#delays[@]})) ]
# Leaving by "Έξοδος": the shut-down backs up (the first backup is due),
# writes "boot" with the run ended, and ends with 0.
grep -q '^run ".*KavroPack.exe"' transcript.txt
head -1 boot | tr -d '\r' | grep -qx 0
