#!/usr/bin/env bash
# The programs run headless only when TELDRUM_BACKEND=headless asks for it.
# Without it and without an X display (DISPLAY unset, empty, or naming no
# server), Teldrum, guicenter and every demo program that opens a window say
# so on standard error in one line that tells how to run headless, end with
# exit code 1, and leave their program folder as it was: no file made,
# changed or removed ("boot" of the run before stays as it was).
set -euo pipefail
build=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
unset TELDRUM_BACKEND TELDRUM_SCRIPT TELDRUM_TRANSCRIPT TELDRUM_SNAPSHOTS

# The program folder after a normal run ("boot" says it ended normally),
# with a leftover of a cut write beside it that a start clears.
folder="$tmp/folder"
cp -r "$src/data/." "$folder/"
mkdir -p "$folder/KavroPack"
cp "$build/packer" "$folder/KavroPack/KavroPack.exe"
(
  cd "$folder"
  printf 'answer yes\nwait 200\nmove 320 390\nwait 40\nclick 320 390\nwait 100\n' >"$tmp/script.txt"
  TELDRUM_BACKEND=headless TELDRUM_SCRIPT="$tmp/script.txt" TELDRUM_DATE="2026-03-04 10:00:00" \
    timeout -k 2 120 "$build/teldrum" >/dev/null 2>&1
)
head -1 "$folder/boot" | tr -d '\r' | grep -qx 0
true &
ended=$!
wait "$ended"
printf 'half' >"$folder/namedays.dat.tmp${ended}_2"

# Every name in the folder with its kind, size, mode, time and contents.
listing() {
  (cd "$1" && find . -printf '%p %y %s %m %T@\n' | LC_ALL=C sort &&
    find . -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum)
}
listing "$folder" >"$tmp/before"

dead=":$((600 + $$ % 300))"
failures=0
# One row: how DISPLAY is given, the program's own name in its line, then
# the command, run from the program folder.
row() {
  local how=$1 name=$2
  shift 2
  local -a display
  case $how in
    unset) display=(-u DISPLAY) ;;
    empty) display=(DISPLAY=) ;;
    dead) display=(DISPLAY="$dead") ;;
  esac
  local status=0
  (cd "$folder" && env "${display[@]}" timeout -k 2 120 "$@" >"$tmp/out" 2>"$tmp/err") || status=$?
  local why="DISPLAY is not set"
  [ "$how" = dead ] && why="DISPLAY $dead cannot be opened: "
  local bad=""
  [ "$status" -eq 1 ] || bad="exit $status"
  if [ "$(wc -l <"$tmp/err")" -ne 1 ] ||
    ! grep -qF "$name: no X display ($why" "$tmp/err" ||
    ! grep -q '); set TELDRUM_BACKEND=headless to run without one$' "$tmp/err"; then
    bad="$bad${bad:+, }standard error: $(cat "$tmp/err")"
  fi
  listing "$folder" >"$tmp/after"
  if ! cmp -s "$tmp/before" "$tmp/after"; then
    bad="$bad${bad:+, }the program folder changed: $( (diff "$tmp/before" "$tmp/after" || true) | grep '^[<>]' | head -4 | tr '\n' ' ')"
    rm -rf "$folder" && mkdir "$folder"
    (cd "$tmp/saved" && cp -a . "$folder/")
  fi
  if [ -n "$bad" ]; then
    echo "DISPLAY $how: $(basename "$1"): $bad"
    failures=$((failures + 1))
  fi
}
cp -a "$folder" "$tmp/saved"

for how in unset empty dead; do
  row "$how" Teldrum "$build/teldrum"
  row "$how" Teldrum "$build/teldrum" pasxa
  row "$how" guicenter "$build/guicenter"
  row "$how" editor_demo "$build/editor_demo" 1
  row "$how" finance_demo "$build/finance_demo" .
  row "$how" frame_demo "$build/frame_demo" draw . frame.png 1
  row "$how" msgbox_demo "$build/msgbox_demo" show box.png layout.txt
  row "$how" objects_demo "$build/objects_demo" draw . objects.png 1
  row "$how" window_demo "$build/window_demo" draw window.png 1
  row "$how" sdl_probe "$build/sdl_probe" show probe.png 1
done
# A TELDRUM_BACKEND that names no backend: one line that names the value
# and the two known ones, exit 1, nothing written, with or without a
# display.
for how in unset dead; do
  for prog in teldrum guicenter; do
    status=0
    case $how in
      unset) (cd "$folder" && env -u DISPLAY TELDRUM_BACKEND=hedless timeout -k 2 120 "$build/$prog" >"$tmp/out" 2>"$tmp/err") || status=$? ;;
      dead) (cd "$folder" && env DISPLAY="$dead" TELDRUM_BACKEND=hedless timeout -k 2 120 "$build/$prog" >"$tmp/out" 2>"$tmp/err") || status=$? ;;
    esac
    listing "$folder" >"$tmp/after"
    if [ "$status" -ne 1 ] || [ "$(wc -l <"$tmp/err")" -ne 1 ] ||
      ! grep -q 'unknown TELDRUM_BACKEND "hedless"; the known ones are sdl and headless$' "$tmp/err" ||
      ! cmp -s "$tmp/before" "$tmp/after"; then
      echo "TELDRUM_BACKEND=hedless, DISPLAY $how: $prog: exit $status, standard error: $(cat "$tmp/err")"
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ] || exit 1
echo "no_display: every program says there is no display, ends with 1 and writes nothing"
