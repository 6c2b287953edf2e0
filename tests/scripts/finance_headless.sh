#!/usr/bin/env bash
# A whole session of Teldrum on the headless backend through the ledger:
# the main menu's "Διαχείρηση Οικονομικών" opens the finance window, an
# amount typed and "Προσθήκη" store it in today's day file with the money
# sound, "Έξοδος" goes back to the menu (the flash file gone) and the menu's
# "Έξοδος" ends the program normally.
set -euo pipefail
source "$2/tests/scripts/lib/headless_folder.sh"

# Positions as finance_add_session gives them (lib/headless_folder.sh).
finance_add_session "answer yes" 42 "wait 0" >script.txt
TELDRUM_SCRIPT=script.txt timeout -k 2 20 "$build/teldrum"
cat transcript.txt
grep -qx 'sound "Sounds\\\\money.wav"' transcript.txt
printf 'transact(,,,,42,1,4,3,2026)\r\n' | cmp - User/default/Financial/finance_4_3_2026.dat
[ ! -e window_ready ]
grep -q '^run ".*KavroPack.exe"' transcript.txt  # the shut-down's backup: the menu was left normally
grep -qx "exit 0" transcript.txt
