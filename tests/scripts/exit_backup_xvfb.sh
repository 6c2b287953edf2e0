#!/usr/bin/env bash
# Teldrum in a real SDL window under Xvfb, with and without openbox: a click
# on "Έξοδος" with a backup due shows the backup's wait picture on the
# window while the real packer packs a large file, and a close from outside
# during that backup (SIGTERM, Ctrl+C twice to the program's process group,
# the window destroyed by another program, its client killed, openbox's
# close, the X server ended) is taken by the end steps under way: the run
# ends once with 0, "boot" says it ended normally with today's backup date,
# the archive is there, and no box (nor its line on standard error) tells of
# a run state that this run wrote.
# ctest: plain-build
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb xdotool openbox import

home="$tmp/Teldrum"
program_folder "$home"
rm -f "$home/namedays.dat" "$home/Database/empty.txt"
cd "$home"
: >Database/map.map
printf '0\r\n' >database.dat
# What makes the backup take seconds: 96 MiB that do not compress.
head -c $((96 << 20)) /dev/urandom >User/default/large.bin
# The real packer, held at a gate until the script has looked at the window
# and closed it from outside (never more than a minute).
mv KavroPack/KavroPack.exe KavroPack/real_packer
cat >KavroPack/KavroPack.exe <<'EOF'
#!/bin/sh
echo $$ >started
n=0
while [ ! -e go ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n + 1)); done
exec ./real_packer
EOF
chmod 700 KavroPack/KavroPack.exe

# wait_shown: the window shows the wait picture: its blue at two places
# inside the picture's place, where the menu is light.
wait_shown() {
  window_shot wait
  local a b
  a=$(rgb_at wait 150 300) b=$(rgb_at wait 480 200)
  echo "wait picture: $a and $b"
  blue "$a" && blue "$b"
}
blue() {
  local r g b
  IFS=, read -r r g b <<<"$1"
  [ "$b" -gt 80 ] && [ "$b" -gt $((r + 40)) ]
}

packer_started() { [ -s KavroPack/started ]; }

placed_menu_shown() {
  window_place
  menu_shown
}

# exit_case WHAT HOW: "Έξοδος" clicked on a run backed up long ago, the wait
# picture looked at, then the close from outside HOW during the backup.
exit_case() {
  local what=$1 how=$2
  printf '0\r\n v0.40\r\n1\r\n1\r\n2020\r\n' >boot
  rm -rf "$tmp/Backup" KavroPack/started KavroPack/go
  rm -f transcript.txt
  # As a shell starts a command in a terminal: a process group of its own.
  set -m
  start_teldrum
  set +m
  wait_until "$what: the main menu" placed_menu_shown
  xdotool mousemove $((X + 320)) $((Y + 392)) click 1
  wait_until "$what: the packer" packer_started
  wait_until "$what: the wait picture" wait_shown
  keep_shot "$tmp/window_wait.png" "exit_backup_$how"
  case $how in
    term) kill -TERM "$prog" ;;
    ctrl-c)
      kill -INT -- "-$prog"
      sleep 0.3
      kill -INT -- "-$prog"
      ;;
    windowclose) xdotool windowclose "$win" ;;
    windowkill) xdotool windowkill "$win" ;;
    wm-close) xdotool key --window "$win" alt+F4 ;;
    x-ended)
      end_processes "$xvfb"
      wait "$xvfb" 2>/dev/null || true
      xvfb=""
      ;;
  esac
  sleep 0.5
  kill -0 "$(cat KavroPack/started)" 2>/dev/null || { echo "$test_name: $what: the packer was cut"; exit 1; }
  : >KavroPack/go
  local code=0
  ended "$prog" || { echo "$test_name: $what: the run still goes on"; cat "$tmp/run.log"; exit 1; }
  wait "$prog" || code=$?
  echo "$test_name: $what: exit $code, boot $(tr '\r\n' '  ' <boot)"
  [ "$code" -eq 0 ] || { cat "$tmp/run.log" transcript.txt; exit 1; }
  [ "$(tr -d '\r' <boot | tr '\n' ' ')" = "0  v0.40 $(date +%-d) $(date +%-m) $(date +%Y) " ] || { cat boot; exit 1; }
  ls "$tmp/Backup/bu_td_$(date +%-d)_$(date +%-m)_$(date +%Y).kvp" >/dev/null
  ! grep -q "Πρόβλημα" "$tmp/run.log" || { echo "$test_name: $what: a box of the end"; cat "$tmp/run.log"; exit 1; }
  ! grep -q "^box " transcript.txt || { echo "$test_name: $what: a box"; cat transcript.txt; exit 1; }
  [ "$(grep -c '^run ' transcript.txt)" -eq 1 ] || { cat transcript.txt; exit 1; }
}

start_xvfb 1024x768x24
exit_case "SIGTERM during the backup of Έξοδος" term
exit_case "Ctrl+C twice during the backup of Έξοδος" ctrl-c
exit_case "the window destroyed during the backup of Έξοδος" windowclose
exit_case "the window's client killed during the backup of Έξοδος" windowkill
exit_case "the X server ended during the backup of Έξοδος" x-ended

start_xvfb 1024x768x24
openbox >"$tmp/wm.log" 2>&1 &
sleep 2
exit_case "openbox's close during the backup of Έξοδος" wm-close
exit_case "SIGTERM under openbox during the backup of Έξοδος" term
exit_case "the X server ended under openbox during the backup of Έξοδος" x-ended
echo "$test_name: every close during the backup of Έξοδος ended the run once, with the wait picture shown"
