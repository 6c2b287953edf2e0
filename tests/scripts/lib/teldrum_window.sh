# Sourced after window_test.sh by the scripts that run Teldrum itself in the
# real window.

# program_folder DIR: the shipped data, a "Database" folder and the packer
# of this build in its folder.
program_folder() {
  mkdir -p "$1"
  cp -r "$source_dir/data/." "$1/"
  mkdir -p "$1/KavroPack" "$1/Database"
  cp "$build/packer" "$1/KavroPack/KavroPack.exe"
}

# write_boot: the run state of an earlier normal run of this version, backed
# up today, in the current folder.
write_boot() { printf '0\r\n v0.40\r\n%s\r\n%s\r\n%s\r\n' "$(date +%-d)" "$(date +%-m)" "$(date +%Y)" >boot; }

# start_teldrum [WORD...]: Teldrum in the real window on the program folder
# that is the current folder, with the words, its transcript in
# transcript.txt there and its output in $tmp/run.log. Waits for its window:
# prog is its process id, win the window's id.
start_teldrum() {
  export TELDRUM_BACKEND=sdl TELDRUM_TRANSCRIPT="$PWD/transcript.txt"
  start_program "$tmp/run.log" "$build/teldrum" "$@"
  prog=$pid
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --name '^Teldrum$' 2>/dev/null | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "$test_name: no window"; cat "$tmp/run.log"; exit 1; }
}

# window_place: X and Y, where the window stands on the screen.
window_place() { eval "$(xdotool getwindowgeometry --shell "$win")"; }

# window_shot NAME [KEPT]: the screen's picture in $tmp/screen_NAME.png and
# the window's 640 x 480 part of it in $tmp/window_NAME.png, kept as KEPT
# when asked.
window_shot() {
  import -window root "$tmp/screen_$1.png"
  convert "$tmp/screen_$1.png" -crop "640x480+$X+$Y" +repage "$tmp/window_$1.png"
  if [ -n "${2:-}" ]; then keep_shot "$tmp/window_$1.png" "$2"; fi
}

# shape_differ WINDOW HEADLESS: how many pixels inside the window's shape
# differ from the headless picture of the same screen. The shape leaves out
# the frame's transparent edge, where the screen's black shows; it is left
# in WINDOW's name with _shape, white inside.
shape_differ() {
  local shape="${1%.png}_shape.png"
  convert "$1" -fill white +opaque black "$shape"
  convert \( "$1" "$2" -compose difference -composite -colorspace gray -threshold 0 \) \
    "$shape" -compose multiply -composite -format '%[fx:int(mean*w*h+0.5)]' info:
}
