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
