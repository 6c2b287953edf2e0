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
