#!/usr/bin/env bash
# A whole session of Teldrum on the headless backend through the ledger:
# the main menu's "Διαχείρηση Οικονομικών" opens the finance window, an
# amount typed and "Προσθήκη" store it in today's day file with the money
# sound, "Έξοδος" goes back to the menu (the flash file gone) and the menu's
# "Έξοδος" ends the program normally. A second session leaves the kind list
# open and clicks the amount box: the click only closes the list, the amount
# typed then goes nowhere and ENTER opens the list again; "έξοδα" chosen and
# "Προσθήκη" then find no amount, which is refused with the box of an amount
# the totals cannot read ("12.5"), and nothing is stored.
# ctest: beside-others
set -euo pipefail
source "$2/tests/scripts/lib/headless_folder.sh"

# Positions as finance_add_session gives them (lib/headless_folder.sh).
finance_add_session "answer yes" 42 "wait 0" >script.txt
TELDRUM_SCRIPT=script.txt timeout -k 2 120 "$build/teldrum"
cat transcript.txt
grep -qx 'sound "Sounds\\\\money.wav"' transcript.txt
printf 'transact(,,,,42,1,4,3,2026)\r\n' | cmp - User/default/Financial/finance_4_3_2026.dat
[ ! -e window_ready ]
grep -q '^run ".*KavroPack.exe"' transcript.txt  # the shut-down's backup: the menu was left normally
grep -qx "exit 0" transcript.txt

# The kind list at (388, 347)-(475, 362), its first item at y 371; the
# amount box at x 116-176.
cp User/default/Financial/finance_4_3_2026.dat "$tmp/day_before"
rm -f transcript.txt
cat >script.txt <<'SCRIPT'
wait 300
move 320 255
wait 40
click 320 255
wait 500
move 392 351
wait 40
click 392 351
wait 200
move 140 358
wait 40
click 140 358
wait 100
type 25
key ENTER
wait 200
move 393 371
wait 100
click 393 371
wait 200
move 210 460
wait 40
click 210 460
wait 300
answer ok
wait 500
snapshot refused
SCRIPT
finance_leave >>script.txt
TELDRUM_SNAPSHOTS="$tmp" TELDRUM_SCRIPT=script.txt timeout -k 2 120 "$build/teldrum"
cat transcript.txt
grep -qx 'box caption=" " text="Η συναλλαγή δεν καταχωρήθηκε.\\nΤο ποσό πρέπει να είναι ακέραιος αριθμός ευρώ, για παράδειγμα 12 ή -12, χωρίς υποδιαστολή." buttons=OK icon=! answer=ok' transcript.txt
[ "$(grep -c '^box ' transcript.txt)" -eq 1 ]
if grep -q '^sound "Sounds\\\\money.wav"' transcript.txt; then echo "finance_headless: a transaction was stored"; exit 1; fi
cmp "$tmp/day_before" User/default/Financial/finance_4_3_2026.dat
[ "$(ls User/default/Financial)" = finance_4_3_2026.dat ]
[ -f refused.png ]
grep -qx "exit 0" transcript.txt
