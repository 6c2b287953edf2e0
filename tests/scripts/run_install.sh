#!/usr/bin/env bash
# run.sh installs the shipped files into the user's program folder and
# never changes what the user's runs made: run twice over a folder holding
# persons, "boot", an edited "custom_db.dat", ledger days, a printout and
# backups, every one of those files is byte for byte as it was. A
# TELDRUM_HOME is the folder as named, whatever its name starts with.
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
TELDRUM_HOME=-dash/Teldrum CDPATH="$tmp/decoy" TELDRUM_BUILD_DIR="$build" TELDRUM_BACKEND=headless \
  TELDRUM_SCRIPT="$tmp/start.in" TELDRUM_TRANSCRIPT="$tmp/start.txt" timeout -k 2 20 "$src/run.sh"
grep -qx "exit 0" "$tmp/start.txt"
[ -f ./-dash/Teldrum/boot ] && [ -f ./-dash/Teldrum/Database/map.map ] || { echo "the program ran elsewhere"; exit 1; }
[ -z "$(ls -A "$tmp/decoy/-dash/Teldrum")" ] || { echo "the folder in CDPATH was used"; exit 1; }
echo "run.sh keeps the user's files and uses the folder as named"
