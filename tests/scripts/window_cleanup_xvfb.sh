#!/usr/bin/env bash
# The window scripts' shared end (tests/scripts/lib/window_test.sh) leaves
# nothing running: a script that fails, or that is stopped with SIGTERM from
# outside, takes its programs along, even one deaf to SIGTERM, and then its
# X server.
set -euo pipefail
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A window script that starts Xvfb and a program ignoring SIGTERM, tells
# both process ids, and then fails or waits to be stopped.
cat >"$work/inner.sh" <<'EOF'
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
start_xvfb 640x480x24
start_program "$tmp/deaf.log" bash -c 'trap "" TERM; echo deaf; while :; do sleep 0.1; done'
wait_for_line deaf "$tmp/deaf.log"
echo "$pid $xvfb" >"$3"
if [ "$4" = fail ]; then exit 1; fi
sleep 60 &
wait $!
EOF

for how in fail term; do
  rm -f "$work/pids"
  bash "$work/inner.sh" unused "$source_dir" "$work/pids" "$how" &
  inner=$!
  # (the inner script starts a server and a program: slow on a busy machine)
  deadline=$((SECONDS + 120))
  until [ -s "$work/pids" ] || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.1; done
  [ -s "$work/pids" ] || { echo "$how: the inner script did not start"; exit 1; }
  read -r deaf xvfb <"$work/pids"
  if [ "$how" = term ]; then kill "$inner"; fi
  status=0
  wait "$inner" || status=$?
  expected=1
  [ "$how" = term ] && expected=143
  [ "$status" -eq "$expected" ] || { echo "$how: the script ended with $status"; exit 1; }
  for pid in "$deaf" "$xvfb"; do
    if kill -0 "$pid" 2>/dev/null; then
      echo "$how: process $pid outlived its script"
      kill -KILL "$pid" 2>/dev/null || true
      exit 1
    fi
  done
done
echo "window_cleanup_xvfb: every program ends with its script"
