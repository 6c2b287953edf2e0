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

# program_folder_after_a_normal_run DIR: the program folder in DIR, made the
# current folder, with an empty persons index and the run state of an
# earlier normal run backed up today: Teldrum starts straight on its menu.
program_folder_after_a_normal_run() {
  program_folder "$1"
  cd "$1"
  : >Database/map.map
  printf '0\r\n' >database.dat
  write_boot
}

# start_teldrum [WORD...]: Teldrum in the real window on the program folder
# that is the current folder, with the words, its transcript in
# transcript.txt there and its output in $tmp/run.log. Waits for its window:
# prog is its process id, win the window's id.
start_teldrum() {
  export TELDRUM_BACKEND=sdl TELDRUM_TRANSCRIPT="$PWD/transcript.txt"
  start_program "$tmp/run.log" "$build/teldrum" "$@"
  prog=$pid
  find_window
}

# find_window: win, Teldrum's window, once it exists (mapped or not).
find_window() {
  win=""
  local deadline=$((SECONDS + wait_seconds))
  while [ -z "$win" ] && [ "$SECONDS" -lt "$deadline" ]; do
    win=$(xdotool search --name '^Teldrum$' 2>/dev/null | head -1 || true)
    [ -n "$win" ] || sleep 0.1
  done
  [ -n "$win" ] || { echo "$test_name: no window"; cat "$tmp/run.log"; exit 1; }
}

# window_place: X and Y, where the window stands on the screen.
window_place() { eval "$(xdotool getwindowgeometry --shell "$win")"; }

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

# menu_shown: a screenshot ("menu") shows the main menu with its column of
# buttons drawn down to the last one, "Έξοδος".
menu_shown() {
  window_shot menu
  local first last
  first=$(rgb_at menu 320 152) last=$(rgb_at menu 320 383)
  echo "main menu: first button $first, last button $last"
  [ "$first" = 89,149,229 ] && [ "$last" = 89,149,229 ]
}
