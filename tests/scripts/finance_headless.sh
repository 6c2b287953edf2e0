#!/usr/bin/env bash
# A whole session of Teldrum on the headless backend through the ledger:
# the main menu's "Διαχείρηση Οικονομικών" opens the finance window, an
# amount typed and "Προσθήκη" store it in today's day file with the money
# sound, "Έξοδος" goes back to the menu (the flash file gone) and the menu's
# "Έξοδος" ends the program normally.
set -euo pipefail
source "$2/tests/scripts/lib/headless_folder.sh"

# Positions: the menu's fourth button (23 pixels high, 10 apart from y 150,
# centred); in the finance window the amount box right of "Συναλλαγή : "
# at y 350, "Προσθήκη" at (200, 450) and "Έξοδος" two buttons to its right
# (from a snapshot); the menu's "Έξοδος" last of eight.
cat >script.txt <<'SCRIPT'
answer yes
wait 300
move 320 255
wait 40
click 320 255
wait 500
click 140 358
wait 100
type 42
key ENTER
wait 100
move 210 460
wait 40
click 210 460
wait 800
move 400 460
wait 40
click 400 460
wait 500
move 320 390
wait 40
click 320 390
wait 100
SCRIPT
TELDRUM_SCRIPT=script.txt timeout -k 2 20 "$build/teldrum"
cat transcript.txt
grep -qx 'sound "Sounds\\\\money.wav"' transcript.txt
printf 'transact(,,,,42,1,4,3,2026)\r\n' | cmp - User/default/Financial/finance_4_3_2026.dat
[ ! -e window_ready ]
grep -q '^run ".*KavroPack.exe"' transcript.txt  # the shut-down's backup: the menu was left normally
grep -qx "exit 0" transcript.txt
