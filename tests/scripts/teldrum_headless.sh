#!/usr/bin/env bash
# Teldrum on the headless backend: the first run makes the persons index
# after its question; an empty script ends with exit code 0;
# the word "DeLaY" waits ten seconds of virtual time and still ends within
# a second of real time; leaving normally runs the shut-down steps.
set -euo pipefail
build=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$src/data/." "$tmp/"
mkdir -p "$tmp/KavroPack"
cp "$build/packer" "$tmp/KavroPack/KavroPack.exe"
cd "$tmp"
# a fixed day without an announced name day, so no celebrants box asks
export TELDRUM_BACKEND=headless TELDRUM_TRANSCRIPT="$tmp/transcript.txt" TELDRUM_DATE="2009-03-07 12:00:00"
# The first run asks whether it is one and makes the persons index.
printf 'answer yes\n' >script.txt
TELDRUM_SCRIPT=script.txt timeout 20 "$build/teldrum"
grep -qx "exit 0" transcript.txt
grep -q '^box caption="No Database Map".*answer=yes' transcript.txt
[ -f Database/map.map ] && [ ! -s Database/map.map ]
[ "$(cat database.dat)" = $'0\r' ]
[ ! -e Database/empty.txt ]
: >script.txt

rm -f transcript.txt boot
start=$(date +%s%N)
TELDRUM_SCRIPT=script.txt timeout 20 "$build/teldrum" DeLaY
end=$(date +%s%N)
grep -qx "exit 0" transcript.txt
elapsed_ms=$(( (end - start) / 1000000 ))
echo "DeLaY run took ${elapsed_ms} ms of real time"
[ "$elapsed_ms" -lt 1000 ]
clock=$(sed -n 's/^clock \([0-9]*\)$/\1/p' transcript.txt)
echo "virtual clock at the end: ${clock} ms"
[ "$clock" -ge 10000 ]

# Leaving the first screen normally: the shut-down backs up (a first run is
# due), writes "boot" with the run ended, and ends with 0.
rm -f transcript.txt boot
printf 'key ESCAPE\n' >script.txt
TELDRUM_SCRIPT=script.txt timeout 20 "$build/teldrum"
cat transcript.txt
grep -q '^run ".*KavroPack.exe"' transcript.txt
grep -qx "exit 0" transcript.txt
head -1 boot | tr -d '\r' | grep -qx 0
