#!/usr/bin/env bash
# Teldrum and guicenter started in a folder without a Resources folder, on
# the headless backend: the box that says so, then the browser at the
# download page when the program table has a browser on this machine, or a
# second box when it has none; then a message on standard error and the end
# with exit code 1. Left unanswered, the box ends the run with exit code 3
# and a line on standard error that names the program; so does the line for
# a TELDRUM_DATE that cannot be read, told as the program starts.
# ctest: beside-others
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# What the table starts for the browser, on a PATH of its own; the headless
# backend records the start and runs nothing.
mkdir -p "$tmp/with/bin" "$tmp/without/bin"
printf '#!/bin/sh\n' >"$tmp/with/bin/xdg-open"
chmod +x "$tmp/with/bin/xdg-open"
# Fails when the pattern is found in the file.
absent() {
  if grep -q "$1" "$2"; then
    echo "unexpected in $2: $1"
    return 1
  fi
}
# run_in DIR PROG BROWSER SCRIPT: PROG started headless in the new folder
# DIR (the current folder from then on) on the input script SCRIPT, with the
# PATH of BROWSER (and TELDRUM_DATE of date, when set); rc is its exit
# code, stderr.txt and transcript.txt its output.
run_in() {
  mkdir -p "$1"
  cd "$1"
  printf '%b' "$4" >script.txt
  set +e
  TELDRUM_BACKEND=headless TELDRUM_SCRIPT=script.txt TELDRUM_TRANSCRIPT="$1/transcript.txt" TELDRUM_DATE="${date:-}" \
    timeout 120 env PATH="$tmp/$3/bin" "$build/$2" 2>stderr.txt
  rc=$?
  set -e
}
[ -z "$(ls /usr/local/share/teldrum/Resources 2>/dev/null)" ] || { echo "an installed Resources folder"; exit 0; }

for prog in teldrum guicenter; do
  for browser in with without; do
    run_in "$tmp/$prog-$browser" "$prog" "$browser" 'answer ok\nanswer ok\nanswer ok\n'
    echo "== $prog, $browser a browser: exit code $rc"
    cat stderr.txt transcript.txt
    [ "$rc" -eq 1 ]
    grep -qx "exit 1" transcript.txt
    grep -q "^KavroGUI: could not find the Resources folder ($tmp/$prog-$browser/Resources/" stderr.txt
    [ "$(grep -c '^box caption="KavroGUI Could not initialize" text="Could not find VELMO Resources folder' transcript.txt)" -eq 1 ]
    if [ "$browser" = with ]; then
      grep -q '^run "C:\\\\Program Files\\\\Internet Explorer\\\\IEXPLORE.EXE" args=\[".*Resources.zip"\]' transcript.txt
      absent 'text="Could not find Internet Explorer' transcript.txt
    else
      absent '^run ' transcript.txt
      grep -q '^box caption="KavroGUI Could not initialize" text="Could not find Internet Explorer.. \\nPlease visit ' \
        transcript.txt
    fi
    # nothing of the program's own screens came after
    [ "$(tail -1 transcript.txt)" = "exit 1" ]
  done
done
# The same box left unanswered (the script holds no answer), with an hour
# 25 for the virtual clock's start: the run ends with exit code 3, and each
# line on standard error names the program that was run.
date="2026-03-04 25:00:00"
for prog in teldrum guicenter; do
  run_in "$tmp/$prog-unanswered" "$prog" without ''
  echo "== $prog, the box unanswered: exit code $rc"
  cat stderr.txt
  [ "$rc" -eq 3 ]
  name=$([ "$prog" = teldrum ] && echo Teldrum || echo guicenter)
  grep -qx "$name: a message box could not be answered: none (no answer in the script)" stderr.txt
  grep -qx "$name: TELDRUM_DATE \"$date\" is not YYYY-MM-DD HH:MM:SS; using today" stderr.txt
  [ "$(grep -vc "^$name: " stderr.txt)" -eq 0 ]
done
echo "missing resources: all cases as expected"
