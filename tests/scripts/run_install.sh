#!/usr/bin/env bash
# run.sh installs the shipped files into the user's program folder and
# never changes what the user's runs made: run twice over a folder holding
# persons, "boot", an edited "custom_db.dat", ledger days, a printout and
# backups, every one of those files is byte for byte as it was. A
# TELDRUM_HOME is the folder as named, whatever its name starts with.
# ctest: beside-others
set -euo pipefail
build=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
home="$tmp/data/teldrum/Teldrum"

# A fresh folder: the shipped files and the examples are installed.
XDG_DATA_HOME="$tmp/data" TELDRUM_BUILD_DIR="$build" "$src/run.sh" --install-only
for f in Resources/skin1/colours.dat Art/dezur_logo.rux Art/author.jpg Sounds/money.wav \
         KavroPack/KavroPack.exe openoffice.html namedays.dat custom_db.dat Database/empty.txt; do
  [ -f "$home/$f" ] || { echo "missing: $f"; exit 1; }
done
cmp "$src/data/custom_db.dat" "$home/custom_db.dat"
[ -d "$home/User/default/Financial" ] && [ -d "$home/Cache" ] && [ -d "$home/../Backup" ]

# The user's own files, as runs of the program would leave them.
cd "$home"
printf '0\r\n v0.40\r\n4\r\n3\r\n2026\r\n' >boot
printf 'custom_db_category(Σημειώσεις)\r\n' | iconv -f utf-8 -t cp1253 >custom_db.dat
printf '2\r\n' >database.dat
rm Database/empty.txt
printf '1,Maria_Papadopoulou_1.txt\r\n' >Database/map.map
printf 'NAME(Maria)\r\nSURNAME(Papadopoulou)\r\n' >Database/Maria_Papadopoulou_1.txt
printf 'day file\r\n' >User/default/Financial/4_3_2026.dat
printf '<html></html>' >Cache/finance_printout.html
printf 'archive' >../Backup/Teldrum_4_3_2026.zip
mine=(boot custom_db.dat database.dat Database/map.map Database/Maria_Papadopoulou_1.txt
      User/default/Financial/4_3_2026.dat Cache/finance_printout.html ../Backup/Teldrum_4_3_2026.zip)
before=$(sha256sum "${mine[@]}")

for _ in 1 2; do
  XDG_DATA_HOME="$tmp/data" TELDRUM_BUILD_DIR="$build" "$src/run.sh" --install-only
done
after=$(sha256sum "${mine[@]}")
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after"); exit 1; }
# no example index file beside a real index
[ ! -e Database/empty.txt ]

# TELDRUM_HOME names the folder itself.
TELDRUM_HOME="$tmp/elsewhere" TELDRUM_BUILD_DIR="$build" "$src/run.sh" --install-only
[ -f "$tmp/elsewhere/Art/dezur_logo.rux" ] && [ -d "$tmp/Backup" ]
# A TELDRUM_HOME named from the current folder that starts with "-", with a
# CDPATH that holds a folder of the same name: the folder named is the one
# installed, and the one the program starts in.
mkdir -p "$tmp/here" "$tmp/decoy/-dash/Teldrum"
cd "$tmp/here"
homes=(-dash/Teldrum - --)
backups=(-dash/Backup Backup Backup)
for i in "${!homes[@]}"; do
  h=${homes[$i]}
  TELDRUM_HOME="$h" CDPATH="$tmp/decoy" TELDRUM_BUILD_DIR="$build" "$src/run.sh" --install-only
  [ -f "./$h/Art/dezur_logo.rux" ] && [ -f "./$h/KavroPack/KavroPack.exe" ] && [ -d "./${backups[$i]}" ] ||
    { echo "not installed in $h"; exit 1; }
done
printf 'answer yes\nwait 100\n' >"$tmp/start.in"
umask 022
TELDRUM_HOME=-dash/Teldrum CDPATH="$tmp/decoy" TELDRUM_BUILD_DIR="$build" TELDRUM_BACKEND=headless \
  TELDRUM_SCRIPT="$tmp/start.in" TELDRUM_TRANSCRIPT="$tmp/start.txt" timeout -k 2 120 "$src/run.sh"
grep -qx "exit 0" "$tmp/start.txt"
[ -f ./-dash/Teldrum/boot ] && [ -f ./-dash/Teldrum/Database/map.map ] || { echo "the program ran elsewhere"; exit 1; }
# Teldrum itself makes its files with the caller's umask, not run.sh's own.
for f in boot database.dat Database/map.map; do
  [ "$(stat -c %a "./-dash/Teldrum/$f")" = 644 ] || { echo "Teldrum made $f with mode $(stat -c %a "./-dash/Teldrum/$f")"; exit 1; }
done
[ -z "$(ls -A "$tmp/decoy/-dash/Teldrum")" ] || { echo "the folder in CDPATH was used"; exit 1; }

# What run.sh makes is the user's alone; what is there keeps its mode.
mode() { stat -c %a -- "$1"; }
fresh="$tmp/modes/teldrum/Teldrum"
XDG_DATA_HOME="$tmp/modes" TELDRUM_BUILD_DIR="$build" "$src/run.sh" --install-only
for d in "$tmp/modes/teldrum" "$fresh" "$fresh/../Backup" "$fresh/Database" "$fresh/User" \
         "$fresh/User/default/Financial" "$fresh/Cache" "$fresh/Art" "$fresh/Resources/skin1" "$fresh/KavroPack"; do
  [ "$(mode "$d")" = 700 ] || { echo "made with mode $(mode "$d"): $d"; exit 1; }
done
[ "$(mode "$fresh/custom_db.dat")" = 600 ] && [ "$(mode "$fresh/Art/dezur_logo.rux")" = 600 ] &&
  [ "$(mode "$fresh/KavroPack/KavroPack.exe")" = 700 ] || { echo "shipped files readable by others"; exit 1; }
chmod 0750 "$fresh" "$fresh/Database"
chmod 0640 "$fresh/namedays.dat"
# A start over an installed folder writes nothing: no file gets a new time,
# no name comes or goes, and every mode stays.
listing() { (cd "$tmp/modes" && find . -printf '%p %m %s %T@\n' | sort); }
before=$(listing)
sleep 1.1
XDG_DATA_HOME="$tmp/modes" TELDRUM_BUILD_DIR="$build" "$src/run.sh" --install-only
after=$(listing)
[ "$before" = "$after" ] || { echo "a second install changed the folder:"; diff <(echo "$before") <(echo "$after"); exit 1; }
# A shipped file that differs is installed anew and keeps its mode.
printf 'changed' >"$fresh/namedays.dat"
XDG_DATA_HOME="$tmp/modes" TELDRUM_BUILD_DIR="$build" "$src/run.sh" --install-only
cmp "$src/data/namedays.dat" "$fresh/namedays.dat"
[ "$(mode "$fresh/namedays.dat")" = 640 ] && [ "$(mode "$fresh")" = 750 ] || { echo "a mode was not kept"; exit 1; }
[ -z "$(find "$tmp/modes" -name '*.new.*')" ] || { echo "a temporary file was left"; exit 1; }
# A file of a shipped tree that differs or is gone is installed anew, also
# when the rest of the tree is as shipped; a file the user added there stays.
printf 'changed' >"$fresh/Art/dezur_logo.rux"
rm "$fresh/Sounds/money.wav"
printf 'mine' >"$fresh/Art/mine.rux"
XDG_DATA_HOME="$tmp/modes" TELDRUM_BUILD_DIR="$build" "$src/run.sh" --install-only
cmp "$src/data/Art/dezur_logo.rux" "$fresh/Art/dezur_logo.rux"
cmp "$src/data/Sounds/money.wav" "$fresh/Sounds/money.wav"
[ "$(cat "$fresh/Art/mine.rux")" = mine ] || { echo "a file of the user's in Art was changed"; exit 1; }

# A persons folder that cannot be searched is left alone, and Teldrum starts
# and tells it (unprivileged: the superuser searches any folder).
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$tmp/modes"
  chmod 0755 "$tmp"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
rm -f "$fresh/Database/map.map" "$fresh/Database/empty.txt"
chmod 0600 "$fresh/Database"
printf 'answer ok\nwait 100\n' >"$tmp/unsearchable.in"
chmod 0644 "$tmp/unsearchable.in"
code=0
env XDG_DATA_HOME="$tmp/modes" TELDRUM_BUILD_DIR="$build" TELDRUM_BACKEND=headless \
  TELDRUM_SCRIPT="$tmp/unsearchable.in" TELDRUM_TRANSCRIPT="$fresh/unsearchable.txt" \
  "${as_user[@]}" timeout -k 2 120 "$src/run.sh" >"$tmp/unsearchable.log" 2>&1 || code=$?
[ "$code" -eq 0 ] || { echo "run.sh over an unsearchable Database: exit $code"; cat "$tmp/unsearchable.log"; exit 1; }
grep -q '^box .*File Error 5' "$fresh/unsearchable.txt" || { cat "$fresh/unsearchable.txt"; exit 1; }
[ "$(mode "$fresh/Database")" = 600 ] || { echo "the persons folder's mode changed"; exit 1; }
chmod 0700 "$fresh/Database"
[ -z "$(ls -A "$fresh/Database")" ] || { echo "something was put in the persons folder"; exit 1; }
# A link at the index's name is the user's index, also one that leads
# nowhere (the file it led to may come back): no example file goes beside
# it. Each link, as Teldrum takes the names, is the index.
links=(Database/map.map Database/MAP.MAP DATABASE/map.map)
for i in "${!links[@]}"; do
  d="$tmp/dangling$i/Teldrum"
  mkdir -p "$d/${links[$i]%/*}"
  ln -s "$tmp/gone/map.map" "$d/${links[$i]}"
  TELDRUM_HOME="$d" TELDRUM_BUILD_DIR="$build" "$src/run.sh" --install-only
  [ -z "$(find "$d" -iname empty.txt)" ] || { echo "an example file beside the index link ${links[$i]}"; exit 1; }
  [ -L "$d/${links[$i]}" ] || { echo "the index link ${links[$i]} was replaced"; exit 1; }
done

# A program folder made on Windows, its names in other cases than the
# shipped ones: run.sh takes every name as Teldrum does, so it adds nothing
# beside what is there in another case, at any depth, and a shipped file
# there under another case is brought up to date where it stands. The next
# start shows the persons and the user's categories just as a folder with
# the shipped names and the same files does.
# (run.sh's lookup folds ASCII letters only: the shipped names must be
# ASCII letters, digits and "._-".)
odd=$(cd "$src/data" && find . -mindepth 1 -printf '%f\n' | LC_ALL=C grep -v '^[A-Za-z0-9._-]*$' || true)
[ -z "$odd" ] || { echo "a shipped name run.sh cannot look up without regard to case: $odd"; exit 1; }
windows="$tmp/windows/Teldrum"
reference="$tmp/reference/Teldrum"
TELDRUM_HOME="$reference" TELDRUM_BUILD_DIR="$build" "$src/run.sh" --install-only
rm "$reference/Database/empty.txt"
mkdir -p "$windows/DATABASE" "$windows/user/DEFAULT/financial" "$windows/CACHE" "$windows/ART" \
  "$windows/kavropack" "$tmp/windows/BACKUP"
cp -r "$src/data/Resources" "$windows/resources"
mv "$windows/resources/skin1" "$windows/resources/Skin1"
mv "$windows/resources/Skin1/Window/btnexit.rux" "$windows/resources/Skin1/Window/BTNEXIT.RUX"
printf 'an older picture' >"$windows/resources/Skin1/Window/BTNEXIT.RUX"
printf 'an older picture' >"$windows/ART/Author.JPG"
printf 'an older packer' >"$windows/kavropack/KAVROPACK.EXE"
printf 'older name days' >"$windows/NAMEDAYS.DAT"
for d in "$windows" "$reference"; do
  printf '0\r\n v0.40\r\n4\r\n3\r\n2026\r\n' >"$d/boot"
  printf '2\r\n' >"$d/database.dat"
  printf 'Maria_Kostas_1.txt\r\n' >"$d/map.map"
  printf 'CODE(1)\r\nNAME(Maria)\r\nSURNAME(Kostas)\r\n' >"$d/person.txt"
  printf 'custom_db_category(Σημειώσεις)\r\ncustom_db_category(Κήπος)\r\n' | iconv -f utf-8 -t cp1253 >"$d/categories.txt"
done
mv "$windows/boot" "$windows/BOOT"
mv "$windows/database.dat" "$windows/DATABASE.DAT"
mv "$windows/map.map" "$windows/DATABASE/Map.MAP"
mv "$windows/person.txt" "$windows/DATABASE/MARIA_KOSTAS_1.TXT"
mv "$windows/categories.txt" "$windows/Custom_DB.dat"
printf 'day file\r\n' >"$windows/user/DEFAULT/financial/4_3_2026.dat"
mv "$reference/map.map" "$reference/Database/map.map"
mv "$reference/person.txt" "$reference/Database/Maria_Kostas_1.txt"
mv "$reference/categories.txt" "$reference/custom_db.dat"
users=(BOOT DATABASE.DAT DATABASE/Map.MAP DATABASE/MARIA_KOSTAS_1.TXT Custom_DB.dat user/DEFAULT/financial/4_3_2026.dat)
before=$(cd "$windows" && sha256sum "${users[@]}")
for _ in 1 2; do
  TELDRUM_HOME="$windows" TELDRUM_BUILD_DIR="$build" "$src/run.sh" --install-only
done
twins=$(cd "$tmp/windows" && find . | LC_ALL=C tr a-z A-Z | sort | uniq -d)
[ -z "$twins" ] || { echo "run.sh added beside names in another case:"; echo "$twins"; exit 1; }
[ "$before" = "$(cd "$windows" && sha256sum "${users[@]}")" ] || { echo "a file of the user's changed"; exit 1; }
cmp "$src/data/Resources/skin1/Window/btnexit.rux" "$windows/resources/Skin1/Window/BTNEXIT.RUX"
cmp "$src/data/Art/author.jpg" "$windows/ART/Author.JPG"
cmp "$src/data/Art/dezur_logo.rux" "$windows/ART/dezur_logo.rux"
cmp "$build/packer" "$windows/kavropack/KAVROPACK.EXE"
cmp "$src/data/namedays.dat" "$windows/NAMEDAYS.DAT"
[ -d "$windows/Sounds" ] && [ ! -e "$windows/DATABASE/empty.txt" ]
# The search form (it shows the custom categories), then a search for the
# surname and its hits. Both folders show the same pictures, and no box.
cat >"$tmp/search.in" <<'SCRIPT'
move 320 194
wait 40
click 320 194
wait 300
snapshot form
click 360 143
wait 100
key F1
type kostas
key F1
key ENTER
wait 100
move 320 372
wait 40
click 320 372
wait 300
snapshot hits
SCRIPT
for d in "$windows" "$reference"; do
  mkdir "$d.shots"
  TELDRUM_HOME="$d" TELDRUM_BUILD_DIR="$build" TELDRUM_BACKEND=headless TELDRUM_DATE="2026-03-04 10:00:00" \
    TELDRUM_SCRIPT="$tmp/search.in" TELDRUM_TRANSCRIPT="$d.txt" TELDRUM_SNAPSHOTS="$d.shots" \
    timeout -k 2 120 "$src/run.sh" >"$d.log" 2>&1 || { cat "$d.log" "$d.txt"; exit 1; }
  grep -qx "exit 0" "$d.txt" && ! grep -q '^box ' "$d.txt" || { cat "$d.txt"; exit 1; }
done
for shot in form hits; do
  cmp "$reference.shots/$shot.png" "$windows.shots/$shot.png" ||
    { echo "the folder made on Windows shows another $shot"; exit 1; }
done
echo "run.sh keeps the user's files and uses the folder as named"
