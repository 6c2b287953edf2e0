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

# How long a script waits for what a program shows or does before it
# fails: a busy machine, or a build with the sanitizers, makes the programs
# many times slower than an idle one, and every wait ends as soon as the
# thing it waits for is there.
wait_seconds=${TELDRUM_WAIT_SECONDS:-120}

# wait_for_line TEXT LOG: waits for TEXT in the program's output; fails,
# showing the output, when it does not come.
wait_for_line() {
  local deadline=$((SECONDS + wait_seconds))
  until grep -q "$1" "$2" 2>/dev/null; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      cat "$2"
      return 1
    fi
    sleep 0.1
  done
}

# ended PID: waits for the process to end; false when it still runs then.
ended() {
  local deadline=$((SECONDS + wait_seconds))
  while kill -0 "$1" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# wait_until WHAT CONDITION [ARG...]: runs the condition (a command or a
# function, often one that takes a screenshot and looks at its pixels)
# again and again until it holds, and shows the output of the try that
# held. When it still does not hold after wait_seconds, the script fails
# with the condition's last output and "WHAT: not within N seconds". The
# condition runs in a subshell, without set -e: it ends in its test.
wait_until() {
  local what=$1 out deadline=$((SECONDS + wait_seconds))
  shift
  until out=$("$@" 2>&1); do
    if [ "$SECONDS" -ge "$deadline" ]; then
      [ -z "$out" ] || echo "$out"
      echo "$test_name: $what: not within $wait_seconds seconds"
      exit 1
    fi
    sleep 0.1
  done
  [ -z "$out" ] || echo "$out"
}

# window_manager_runs: a window manager has taken the display (it tells its
# desktops on the root window).
window_manager_runs() {
  local n
  n=$(xdotool get_num_desktops 2>/dev/null) && [ "${n:-0}" -gt 0 ]
}

# managed WINDOW: the window manager has taken the window into its care
# (the window has its desktop).
managed() { xdotool get_desktop_for_window "$1" >/dev/null 2>&1; }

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

# The window's place on the screen, X and Y: (0, 0), where the programs
# open it, until a script tells otherwise (window_place).
X=0 Y=0

# window_shot NAME [KEPT]: the window's 640 x 480 part of the screen's
# picture in $tmp/window_NAME.png, kept as KEPT when asked.
window_shot() {
  import -window root -crop "640x480+$X+$Y" +repage "$tmp/window_$1.png"
  if [ -n "${2:-}" ]; then keep_shot "$tmp/window_$1.png" "$2"; fi
}

# screen_rgb X Y: the "r,g,b" of the screen's pixel (X, Y) now.
screen_rgb() {
  import -window root -crop "1x1+$1+$2" -format "%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]" info:
}

# rgb_at NAME X Y: the "r,g,b" of the pixel (X, Y) in the window's picture
# NAME (taken by window_shot).
rgb_at() { pixel "$tmp/window_$1.png" "$2" "$3"; }

# screen_is X Y R,G,B: the screen's pixel (X, Y) has that colour now.
screen_is() { [ "$(screen_rgb "$1" "$2")" = "$3" ]; }

# The screens' event turn marks each pointer move that it takes with a dot
# at the window's bottom right corner: red over an object, green over
# nothing. mark_is COLOUR: the screen shows the dot in COLOUR now.
mark_is() { screen_is $((X + 634)) $((Y + 474)) "$1"; }

# press X Y: a click at (X, Y) of the window that the screen there takes:
# the pointer rests over nothing at (5, 470) first, then moves onto the
# object at (X, Y), and the button goes down only once the screen has taken
# that move (the dot turned green, then red). A press that the program
# reads in one go with the move before it is lost, and a click while the
# screen before still runs goes to that one.
press() {
  xdotool mousemove $((X + 5)) $((Y + 470))
  wait_until "the pointer taken at rest at (5, 470)" mark_is 0,255,0
  xdotool mousemove $((X + $1)) $((Y + $2))
  wait_until "the pointer taken over the object at ($1, $2)" mark_is 255,0,0
  sleep 0.3
  xdotool click 1
}
