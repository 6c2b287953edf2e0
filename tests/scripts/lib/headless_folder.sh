# A fresh program folder for a run of Teldrum on the headless backend, for
# scripts that take the build folder and the source folder as $1 and $2:
# the shipped files and the packer in a temporary folder that goes when the
# script ends, made the current folder; the transcript goes into it, and the
# virtual clock starts on a day without a flagged name day, so no
# celebrants box comes.
build=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$src/data/." "$tmp/"
mkdir -p "$tmp/KavroPack"
cp "$build/packer" "$tmp/KavroPack/KavroPack.exe"
cd "$tmp"
export TELDRUM_BACKEND=headless TELDRUM_TRANSCRIPT="$tmp/transcript.txt" TELDRUM_DATE="2026-03-04 10:00:00"

# The input script of a session that adds one transaction: the menu's fourth
# button opens the finance window, the amount goes into the box right of
# "Συναλλαγή : " (at y 350), "Προσθήκη" (200, 450) adds it, then "Έξοδος" of
# the window (two buttons to the right) and of the menu (the last of eight)
# end the program normally. $1: the first line (the first run's answer to
# the missing index), $2: the amount, $3: the line after the add (an answer
# to a box it may bring).
finance_add_session() {
  cat <<SCRIPT
$1
wait 300
move 320 255
wait 40
click 320 255
wait 500
click 140 358
wait 100
type $2
key ENTER
wait 100
move 210 460
wait 40
click 210 460
wait 800
$3
wait 300
SCRIPT
  finance_leave
}

# The end of a session in the finance window: its "Έξοδος", then the menu's,
# so the program ends normally.
finance_leave() {
  cat <<SCRIPT
move 400 460
wait 40
click 400 460
wait 500
move 320 390
wait 40
click 320 390
wait 100
SCRIPT
}
