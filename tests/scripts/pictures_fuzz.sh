#!/usr/bin/env bash
# Fuzzes the picture readers with libFuzzer for a short, bounded time under
# AddressSanitizer and UndefinedBehaviorSanitizer: the .rux reader through
# registration, and the JPEG size probe and decoder. Any finding (a crash, a
# sanitizer report, a leak, a timeout) fails the test.
# Arguments: the build folder and the source folder.
set -euo pipefail
bin=$1
src=$2
seconds=${PICTURES_FUZZ_SECONDS:-20}
if ! command -v clang++ >/dev/null; then
  echo "pictures_fuzz: clang++ is needed for the fuzz targets" >&2
  exit 1
fi
out="$bin/fuzz-pictures"
mkdir -p "$out/obj"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -I"$src" $(pkg-config --cflags sdl2 freetype2 fontconfig libpng))
libs=($(pkg-config --libs sdl2 freetype2 fontconfig libpng) -ljpeg -lpthread)

# Objects of the libraries the targets need, rebuilt when a source is newer.
compile() {
  local s=$1 o="$out/obj/$(echo "$1" | tr / _).o"
  if [ ! -f "$o" ] || [ "$src/$s" -nt "$o" ] || [ -n "$(find "$src/host" "$src/platform" "$src/pictures" -name '*.h' -newer "$o" -print -quit)" ]; then
    clang++ "${flags[@]}" -c "$src/$s" -o "$o"
  fi
  echo "$o"
}
export -f compile
export out src
export flags_string="${flags[*]}"

objs=()
pids=()
srcs=()
for f in "$src"/host/*.cpp "$src"/platform/*.cpp "$src"/pictures/*.cpp; do
  srcs+=("${f#$src/}")
done
# Compile in parallel.
jobs=$(nproc)
printf '%s\n' "${srcs[@]}" | xargs -P "$jobs" -I{} bash -c 'flags=($flags_string); compile "$@" >/dev/null' _ {}
for s in "${srcs[@]}"; do objs+=("$out/obj/$(echo "$s" | tr / _).o"); done
host_objs=()
for s in "${srcs[@]}"; do
  case "$s" in host/*) host_objs+=("$out/obj/$(echo "$s" | tr / _).o") ;; esac
done

# Through archives, as the real build links them.
rm -f "$out/libtargets.a"
ar rcs "$out/libtargets.a" "${objs[@]}"
clang++ "${flags[@]}" -fsanitize=fuzzer "$src/tests/pictures/fuzz/rux_fuzz.cpp" "$out/libtargets.a" "${libs[@]}" -o "$out/rux_fuzz"
clang++ "${flags[@]}" -fsanitize=fuzzer "$src/tests/pictures/fuzz/jpeg_fuzz.cpp" "${host_objs[@]}" "${libs[@]}" -o "$out/jpeg_fuzz"

# Seeds: a file of each dialect, and JPEG headers.
mkdir -p "$out/rux_seeds" "$out/jpeg_seeds"
printf '\0\0\0\0*format=rux*[BK(0,0,255)][LENGTH(3)][WIDTH(2)][C(1,2,3)][P(1,1)]}' >"$out/rux_seeds/rux"
printf '\0\0\0\0*format=rux1*[LENGTH(2)][WIDTH(2)]&c255,0,0p1,1p2,2}' >"$out/rux_seeds/rux1"
printf '\0\0\0\0*format=rux2*[LENGTH(2)][WIDTH(2)]&c1,1,1i22,Ap3,4}' >"$out/rux_seeds/rux2"
printf '\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xc0\x00\x11\x08\x00\x10\x00\x10\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xff\xd9' >"$out/jpeg_seeds/sof"

# fontconfig keeps its configuration for the life of the process.
printf 'leak:libfontconfig\nleak:libfreetype\n' >"$out/lsan.supp"
if command -v convert >/dev/null; then
  convert -size 24x16 gradient:red-blue "$out/jpeg_seeds/rgb.jpg" 2>/dev/null || true
  convert -size 24x16 gradient:red-blue -interlace Plane "$out/jpeg_seeds/progressive.jpg" 2>/dev/null || true
  convert -size 24x16 gradient: -colorspace Gray "$out/jpeg_seeds/grey.jpg" 2>/dev/null || true
  convert -size 24x16 gradient:red-blue -colorspace CMYK "$out/jpeg_seeds/cmyk.jpg" 2>/dev/null || true
fi
export LSAN_OPTIONS="suppressions=$out/lsan.supp"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in rux jpeg; do
  mkdir -p "$out/${t}_corpus"
  echo "== fuzzing $t for ${seconds}s =="
  if ! (cd "$out" && "./${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len=65536 \
        -artifact_prefix="$out/${t}_" "$out/${t}_corpus" "$out/${t}_seeds" >"$out/${t}.log" 2>&1); then
    echo "pictures_fuzz: $t target found a fault:" >&2
    tail -40 "$out/${t}.log" >&2
    status=1
  fi
done
exit $status
