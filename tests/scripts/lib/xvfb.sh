# Sourced by the tests that need a real X server.
# start_xvfb SIZE: starts Xvfb on a display number that it picks itself,
# waits until it serves, exports DISPLAY and sets xvfb to its process id.
start_xvfb() {
  local size=${1:-1024x768x24} dir
  dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
  if [ ! -s "$dir/display" ]; then
    echo "Xvfb did not start:" >&2
    cat "$dir/log" >&2
    rm -rf "$dir"
    return 1
  fi
  export DISPLAY=:$(cat "$dir/display")
  rm -rf "$dir"
}

# end_processes PID...: SIGTERM, and SIGKILL for those that still run two
# seconds later (a program stuck in its clean-up ignores SIGTERM).
end_processes() {
  local pid left
  [ $# -gt 0 ] || return 0
  kill "$@" 2>/dev/null || true
  for _ in $(seq 20); do
    left=""
    for pid in "$@"; do kill -0 "$pid" 2>/dev/null && left=1; done
    [ -n "$left" ] || return 0
    sleep 0.1
  done
  kill -KILL "$@" 2>/dev/null || true
}

# end_programs_then_x XPID: ends every program that the script still runs in
# the background, then the X server XPID (none when empty), so that no
# program sees its display vanish under it.
end_programs_then_x() {
  local pid programs=()
  for pid in $(jobs -pr); do [ "$pid" = "${1:-}" ] || programs+=("$pid"); done
  end_processes "${programs[@]}"
  if [ -n "${1:-}" ]; then end_processes "$1"; fi
}
