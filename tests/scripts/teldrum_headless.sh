#!/usr/bin/env bash
# Teldrum on the headless backend, from the first run of a fresh program
# folder: the index question, then the main menu; a window closed from
# outside ends as "Έξοδος" does (the first backup, "boot" at 0); after an
# abnormal end its warning comes first; the word "DeLaY"
# waits ten seconds of virtual time and still ends within a second of real
# time; leaving the menu by "Έξοδος" runs the shut-down steps.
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
TELDRUM_SCRIPT=script.txt timeout -k 2 20 "$build/teldrum"
grep -q '^box caption="No Database Map"' transcript.txt
grep -qx "exit 0" transcript.txt
grep -q '^run ".*KavroPack.exe"' transcript.txt
head -1 boot | tr -d '\r' | grep -qx 0

# After an abnormal end (backed up long ago): the warning, then "DeLaY"
# waits in virtual time.
printf '1\r\n v0.40\r\n1\r\n1\r\n2020\r\n' >boot
rm -f transcript.txt
printf 'answer ok\n%s\n' "$exit_click" >script.txt
start=$(date +%s%N)
TELDRUM_SCRIPT=script.txt timeout -k 2 20 "$build/teldrum" DeLaY
end=$(date +%s%N)
cat transcript.txt
grep -q '^box ' transcript.txt
grep -qx "exit 0" transcript.txt
elapsed_ms=$(( (end - start) / 1000000 ))
echo "DeLaY run took ${elapsed_ms} ms of real time"
[ "$elapsed_ms" -lt 1000 ]
clock=$(sed -n 's/^clock \([0-9]*\)$/\1/p' transcript.txt)
echo "virtual clock at the end: ${clock} ms"
[ "$clock" -ge 10000 ]
# Leaving by "Έξοδος": the shut-down backs up (the first backup is due),
# writes "boot" with the run ended, and ends with 0.
grep -q '^run ".*KavroPack.exe"' transcript.txt
head -1 boot | tr -d '\r' | grep -qx 0
