# Sourced by the tests that need a real X server.
#
# The server runs with -noreset. Without it, the server resets whenever its
# last client leaves (a script's xdotool search or import), and the reset
# drops every client whose connection it has accepted but whose setup it has
# not read yet: a program that connects just as such a client leaves fails
# to open the display. On an idle machine the two rarely fall in one of the
# server's wake-ups; on a busy one, where the server waits long for the CPU,
# they do. Each reset also compiles the keymap again, which a busy machine
# makes slow.

# start_xvfb SIZE [OPTION...]: starts Xvfb with the options on a display
# number that it picks itself, waits until the display takes a client,
# exports DISPLAY and sets xvfb to the server's process id. A server that
# does not come up is ended and a new one started, once.
start_xvfb() {
  local size=${1:-1024x768x24}
  shift || true
  command -v xdotool >/dev/null || { echo "start_xvfb: xdotool is missing (run setup.sh)" >&2; return 1; }
  try_xvfb "$size" "$@" || try_xvfb "$size" "$@"
}

# try_xvfb SIZE [OPTION...]: one server, as start_xvfb; false, with the
# server ended and its log shown, when it tells no display number within a
# minute or its display takes no client within a minute after that (it
# takes moments, and seconds on a loaded machine).
try_xvfb() {
  local size=$1 dir n="" served="" deadline
  shift
  dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset "$@" 3>"$dir/display" 2>"$dir/log" &
  xvfb=$!
  deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    n=$(tr -dc 0-9 <"$dir/display")
    [ -n "$n" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  if [ -n "$n" ]; then
    deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
      kill -0 "$xvfb" 2>/dev/null || break
      if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then served=1; break; fi
      sleep 0.1
    done
  fi
  if [ -z "$served" ]; then
    if [ -z "$n" ]; then echo "Xvfb told no display number:" >&2; else echo "Xvfb's display :$n takes no client:" >&2; fi
    cat "$dir/log" >&2
    end_processes "$xvfb"
    wait "$xvfb" 2>/dev/null || true
    xvfb=""
    rm -rf "$dir"
    return 1
  fi
  export DISPLAY=":$n"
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
