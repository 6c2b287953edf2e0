# Sourced by the scripts that drive programs in a real SDL window under Xvfb,
# after `set -euo pipefail`, with the build folder and the source folder as
# the script's two arguments. Sets build, source_dir, test_name (the
# script's own name) and tmp, a fresh temporary folder. However the script
# ends (also on SIGTERM, SIGINT or SIGHUP), every program it still runs in
# the background is ended, then the X server, and tmp goes.
build=$1
source_dir=$2
test_name=$(basename "$0" .sh)
# SDL and the libraries under it keep allocations to the end of the process.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
source "$source_dir/tests/scripts/lib/xvfb.sh"
tmp=$(mktemp -d)
xvfb=""

end_window_test() {
  end_programs_then_x "$xvfb"
  rm -rf "$tmp"
}
trap end_window_test EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# need_tools TOOL...: fails the script at once when a tool is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$test_name: $tool is missing (run setup.sh)"; exit 1; }
  done
}

# start_program LOG PROGRAM [ARG...]: starts the program in the background
# with its output in LOG; pid is its process id.
start_program() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 &
  pid=$!
}

# wait_for_line TEXT LOG: waits up to 10 seconds for TEXT in the program's
# output; fails, showing the output, when it does not come.
wait_for_line() {
  for _ in $(seq 100); do grep -q "$1" "$2" 2>/dev/null && return 0; sleep 0.1; done
  cat "$2"
  return 1
}

# ended PID: waits up to 10 seconds for the process to end; false when it
# still runs then.
ended() {
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# keep_shot FILE NAME: a copy of the picture as NAME.png in the folder that
# TELDRUM_KEEP_SHOTS names, when it is set.
keep_shot() {
  if [ -n "${TELDRUM_KEEP_SHOTS:-}" ]; then cp "$1" "$TELDRUM_KEEP_SHOTS/$2.png"; fi
}

# Pictures: the "r,g,b" of a pixel (FILE X Y), the dark pixels of a part
# (FILE WxH+X+Y) and the colours in a part.
pixel() { convert "$1" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" -crop 1x1+$2+$3 info:; }
count_dark() { convert "$1" -crop "$2" +repage -threshold 25% -negate -format '%[fx:int(mean*w*h)]' info:; }
colours() { convert "$1" -crop "$2" +repage -unique-colors -format '%w' info:; }
