#!/usr/bin/env bash
# A full disk while Teldrum adds a transaction, on the headless backend: the
# program runs under a file size limit that the day file can no longer grow
# past. With the limit's signal ignored the write fails: the user is told
# "Αποτυχία εγγραφής", the money sound does not play, the day file keeps its
# 34 lines and the program goes on to its normal end. With the signal in
# force the kernel stops the program in the middle of the write: the day
# file still keeps its lines. A normal run afterwards adds its transaction
# on a line of its own.
# ctest: beside-others
set -euo pipefail
source "$2/tests/scripts/lib/headless_folder.sh"
day=User/default/Financial/finance_4_3_2026.dat

# 34 lines of 240 bytes: 8160 bytes, just under the limit of 8 blocks of
# 1024 bytes, which the next line passes.
label=$(printf 'x%.0s' $(seq 1 211))
for i in $(seq 1 34); do printf 'transact(%s,,p,,1,1,4,3,2026)\r\n' "$label"; done >"$day"
cp "$day" "$tmp/day_before"

echo "the write fails"
finance_add_session "answer yes" 123456789 "answer ok" >script.txt
status=0
(trap '' XFSZ; ulimit -f 8; TELDRUM_SCRIPT=script.txt exec timeout -k 2 120 "$build/teldrum") || status=$?
cat transcript.txt
[ "$status" -eq 0 ]
grep -qx 'box caption="Αποτυχία εγγραφής" text="Δεν ήταν δυνατή η εγγραφή.." buttons=OK icon=! answer=ok' \
  transcript.txt
if grep -q '^sound ' transcript.txt; then echo "the money sound played"; exit 1; fi
cmp "$tmp/day_before" "$day"
[ "$(ls User/default/Financial)" = finance_4_3_2026.dat ]  # no temporary file left
grep -qx "exit 0" transcript.txt

echo "the program is stopped in the write"
rm -f transcript.txt
finance_add_session "wait 100" 123456789 "answer ok" >script.txt
status=0
(ulimit -f 8; TELDRUM_SCRIPT=script.txt exec timeout -k 2 120 "$build/teldrum") || status=$?
[ "$status" -eq $((128 + $(kill -l XFSZ))) ]
cmp "$tmp/day_before" "$day"

echo "the next add (after the box that tells of the stopped run)"
rm -f transcript.txt
finance_add_session "wait 100" 5 "answer ok" >script.txt
TELDRUM_SCRIPT=script.txt timeout -k 2 120 "$build/teldrum"
cat transcript.txt
grep -qx 'sound "Sounds\\\\money.wav"' transcript.txt
{ cat "$tmp/day_before"; printf 'transact(,,,,5,1,4,3,2026)\r\n'; } | cmp - "$day"
grep -qx "exit 0" transcript.txt
