#!/usr/bin/env bash
# A page of search results and the Open Person window in a real SDL window
# under Xvfb: from the main menu "Αναζήτηση Επαφής", "Αναζήτηση" with the form
# empty lists 40 persons, the first hit opens its person. Each window's
# picture equals the same screen drawn on the headless backend inside the
# window's shape, and its pixels show the hit buttons and the filled-in
# fields. Set TELDRUM_KEEP_SHOTS to a folder to keep the screenshots.
set -euo pipefail
source "$2/tests/scripts/lib/window_test.sh"
source "$2/tests/scripts/lib/teldrum_window.sh"
need_tools Xvfb import xdotool convert

# A program folder after a normal run, backed up today, without name days,
# with two custom categories and 40 persons.
program_folder "$tmp"
rm -f "$tmp/namedays.dat" "$tmp/Database/empty.txt"
cd "$tmp"
to_cp() { iconv -f UTF-8 -t CP1253; }
printf 'custom_db_category(Χόμπι)\r\ncustom_db_category(Ομάδα)\r\n' | to_cp >custom_db.dat
names=(Γιώργος Μαρία Ιωάννης Ελένη Κωνσταντίνος Αικατερίνη Δημήτριος Βασιλική Νίκος Άννα)
surnames=(Παπαδόπουλος Γεωργίου Οικονόμου Βλάχος Χατζηδημητρίου Ρήγας Λαμπράκης Ξενάκης)
: >Database/map.map
for i in $(seq 1 40); do
  n=${names[$((i % 10))]}
  s=${surnames[$(((i * 3) % 8))]}
  f="p$i.dat"
  printf 'CODE(%s)\r\nNAME(%s)\r\nSURNAME(%s)\r\nAREA(Θεσσαλονίκη)\r\nCOUNTRY(Ελλάδα)\r\nTELEPHONE(2310555%03d)\r\nPROFESSION(Εκπαιδευτικός)\r\nEMAIL(p%s@example.gr)\r\nCUSTOM(1|Σκάκι,Κολύμβηση)\r\nCUSTOM(2|ΠΑΟΚ)\r\nBIRTH(%s|3|1970)\r\n' \
    "$i" "$n" "$s" "$i" "$i" "$((i % 28 + 1))" | to_cp >"Database/$f"
  printf '%s\r\n' "$f" >>Database/map.map
done
printf '40\r\n' >database.dat

# Where the screens put their buttons: the menu's second button, the form's
# "Αναζήτηση" below the border (two categories), the page's first hit, and
# a resting place for the pointer over nothing.
search_client="320 194"
search="350 362"  # a corner of the button that no hit covers afterwards
first_hit="19 54"
rest="5 470"

write_boot
cat >script.txt <<EOF
wait 100
move $search_client
wait 40
click $search_client
wait 200
move $search
wait 40
click $search
wait 200
move $rest
wait 200
snapshot page
move $first_hit
wait 40
click $first_hit
wait 200
move $rest
wait 200
snapshot person
EOF
TELDRUM_BACKEND=headless TELDRUM_SCRIPT=script.txt TELDRUM_SNAPSHOTS="$tmp" timeout -k 2 120 "$build/teldrum" || true
[ -f page.png ] && [ -f person.png ]

start_xvfb 1024x768x24
write_boot
start_teldrum
window_place
rest() { xdotool mousemove $((X + 5)) $((Y + 470)); }

# The window's picture, compared with the headless one inside the shape.
compare() {
  local name=$1 differ
  window_shot "$name" "person_screens_$name"
  keep_shot "$tmp/$name.png" "person_screens_${name}_headless"
  differ=$(shape_differ "$tmp/window_$name.png" "$tmp/$name.png")
  echo "$name: pixels inside the shape that differ from the headless picture: $differ"
  [ "$differ" -eq 0 ]
}
# The search form drawn: the code box at the top and, last, the buttons
# "Αναζήτηση" and "Έξοδος" below the border.
form_shown() {
  window_shot form
  local code search_face exit_face
  code=$(rgb_at form 160 108) search_face=$(rgb_at form 320 366) exit_face=$(rgb_at form 408 366)
  echo "search form: code box $code, \"Αναζήτηση\" $search_face, \"Έξοδος\" $exit_face"
  [ "$code" = 24,34,56 ] && [ "$search_face" = 79,137,219 ] && [ "$exit_face" = 79,137,219 ]
}
# The result page drawn: its first hit's blue face.
hit_shown() {
  window_shot hits
  local face
  face=$(rgb_at hits 60 52)
  echo "first hit $face"
  [ "$face" = 89,149,229 ]
}
# The Open Person window drawn: the person's name in its row.
person_shown() {
  window_shot opened
  local name
  name=$(count_dark "$tmp/window_opened.png" 110x18+102+84)
  echo "dark pixels in the name row: $name"
  [ "$name" -gt 40 ]
}

# Each step waits until the window shows the one before it done.
wait_until "the main menu" menu_shown
press $search_client
wait_until "the search form" form_shown
press $search
# The pointer goes to rest once the page is there: its event turn takes
# that move and marks it, as in the headless run.
wait_until "the result page" hit_shown
rest
wait_until "the result page as drawn headless" compare page
# The hit buttons stand in a column from (15, 50), 10 pixels apart: blue
# faces at their tops, the window's face in the gaps.
IFS=, read -r r g b <<<"$(pixel "$tmp/window_page.png" 60 52)"; echo "first hit $r,$g,$b"; [ "$b" -gt "$r" ]
IFS=, read -r r g b <<<"$(pixel "$tmp/window_page.png" 60 85)"; echo "second hit $r,$g,$b"; [ "$b" -gt "$r" ]
IFS=, read -r r g b <<<"$(pixel "$tmp/window_page.png" 60 78)"; echo "gap $r,$g,$b"; [ "$r" -gt 180 ] && [ "$g" -gt 180 ]

press $first_hit
wait_until "the Open Person window" person_shown
rest
wait_until "the Open Person window as drawn headless" compare person
# Text in the name, area and e-mail rows.
name=$(count_dark "$tmp/window_person.png" 110x18+102+84); area=$(count_dark "$tmp/window_person.png" 100x18+487+119)
echo "dark pixels: name $name, area $area"
[ "$name" -gt 40 ] && [ "$area" -gt 40 ]

# The window ends here; the shut-down path is the menu's own test.
kill $prog 2>/dev/null || true
wait $prog 2>/dev/null || true
echo "person_screens_xvfb: the result page and the Open Person window show in the real window"
