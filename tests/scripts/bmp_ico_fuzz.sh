#!/usr/bin/env bash
# Fuzzes the BMP and the ICO/CUR readers with libFuzzer for a short, bounded
# time under AddressSanitizer and UndefinedBehaviorSanitizer, through their
# loaders (and, for icons, the writer). Any finding (a crash, a sanitizer
# report, a leak, a timeout, a box left unanswered) fails the test.
# Arguments: the build folder and the source folder.
set -euo pipefail
bin=$1
src=$2
seconds=${PICTURES_FUZZ_SECONDS:-20}
if ! command -v clang++ >/dev/null; then
  echo "bmp_ico_fuzz: clang++ is needed for the fuzz targets" >&2
  exit 1
fi
out="$bin/fuzz-bmp-ico"
mkdir -p "$out/obj"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -I"$src" $(pkg-config --cflags sdl2 freetype2 fontconfig libpng))
libs=($(pkg-config --libs sdl2 freetype2 fontconfig libpng) -ljpeg -lpthread)

# Objects of the libraries, rebuilt when a source or a header is newer.
compile() {
  local s=$1 o="$out/obj/$(echo "$1" | tr / _).o"
  if [ ! -f "$o" ] || [ "$src/$s" -nt "$o" ] || [ -n "$(find "$src/host" "$src/platform" "$src/pictures" -name '*.h' -newer "$o" -print -quit)" ]; then
    clang++ "${flags[@]}" -c "$src/$s" -o "$o"
  fi
}
export -f compile
export out src
export flags_string="${flags[*]}"
srcs=()
for f in "$src"/host/*.cpp "$src"/platform/*.cpp "$src"/pictures/*.cpp; do srcs+=("${f#$src/}"); done
printf '%s\n' "${srcs[@]}" | xargs -P "$(nproc)" -I{} bash -c 'flags=($flags_string); compile "$@"' _ {}
objs=()
for s in "${srcs[@]}"; do objs+=("$out/obj/$(echo "$s" | tr / _).o"); done

for t in bmp ico; do
  clang++ "${flags[@]}" -fsanitize=fuzzer "$src/tests/pictures/fuzz/${t}_fuzz.cpp" "${objs[@]}" "${libs[@]}" -o "$out/${t}_fuzz"
done

# Seeds: a 2 x 2 24-bit bitmap; 2 x 2 icons of 24 and 1 bits.
mkdir -p "$out/bmp_seeds" "$out/ico_seeds"
z4='\x00\x00\x00\x00'
printf "BM\x46\x00\x00\x00${z4}\x36\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00${z4}\x10\x00\x00\x00${z4}${z4}${z4}${z4}\x01\x02\x03\x04\x05\x06\x00\x00\x07\x08\x09\x0a\x0b\x0c\x00\x00" >"$out/bmp_seeds/24bit"
printf "\x00\x00\x01\x00\x01\x00\x02\x02\x00\x00\x01\x00\x18\x00\x40\x00\x00\x00\x16\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x04\x00\x00\x00\x01\x00\x18\x00${z4}${z4}${z4}${z4}${z4}${z4}\x01\x02\x03\x04\x05\x06\x00\x00\x07\x08\x09\x0a\x0b\x0c\x00\x00${z4}${z4}" >"$out/ico_seeds/24bit"
printf "\x00\x00\x02\x00\x01\x00\x02\x02\x00\x00\x01\x00\x01\x00\x38\x00\x00\x00\x16\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x04\x00\x00\x00\x01\x00\x01\x00${z4}${z4}${z4}${z4}${z4}${z4}${z4}\xff\xff\xff\x00\x80\x00\x00\x00\x40\x00\x00\x00${z4}${z4}" >"$out/ico_seeds/1bit"

printf 'leak:libfontconfig\nleak:libfreetype\n' >"$out/lsan.supp"
export LSAN_OPTIONS="suppressions=$out/lsan.supp"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in bmp ico; do
  mkdir -p "$out/${t}_corpus"
  echo "== fuzzing $t for ${seconds}s =="
  if ! (cd "$out" && "./${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len=65536 \
        -artifact_prefix="$out/${t}_" "$out/${t}_corpus" "$out/${t}_seeds" >"$out/${t}.log" 2>&1); then
    echo "bmp_ico_fuzz: $t target found a fault:" >&2
    tail -40 "$out/${t}.log" >&2
    status=1
  fi
done
exit $status
