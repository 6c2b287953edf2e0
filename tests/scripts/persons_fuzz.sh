#!/usr/bin/env bash
# Fuzzes the person-file reader (with the writer's round trip) and the
# persons index readers (start-up check, codes, create, delete) with
# libFuzzer for a short, bounded time under AddressSanitizer and
# UndefinedBehaviorSanitizer. Any finding (a crash, a sanitizer report, a
# leak, a timeout, a box left unanswered, a broken property) fails the test.
# Arguments: the build folder and the source folder.
set -euo pipefail
bin=$1
src=$2
seconds=${PERSONS_FUZZ_SECONDS:-20}
if ! command -v clang++ >/dev/null; then
  echo "persons_fuzz: clang++ is needed for the fuzz targets" >&2
  exit 1
fi
out="$bin/fuzz-persons"
mkdir -p "$out/obj"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -I"$src" $(pkg-config --cflags sdl2 freetype2 fontconfig libpng))
libs=($(pkg-config --libs sdl2 freetype2 fontconfig libpng) -ljpeg -lpthread)

# Objects of the libraries and the contacts modules the targets need,
# rebuilt when a source or a header is newer.
compile() {
  local s=$1 o="$out/obj/$(echo "$1" | tr / _).o"
  if [ ! -f "$o" ] || [ "$src/$s" -nt "$o" ] || [ -n "$(find "$src/host" "$src/platform" "$src/pictures" "$src/gui" "$src/contacts" -name '*.h' -newer "$o" -print -quit)" ]; then
    clang++ "${flags[@]}" -c "$src/$s" -o "$o"
  fi
}
export -f compile
export out src
export flags_string="${flags[*]}"
srcs=()
for f in "$src"/host/*.cpp "$src"/platform/*.cpp "$src"/pictures/*.cpp "$src"/gui/*.cpp; do srcs+=("${f#$src/}"); done
srcs+=(contacts/fields.cpp contacts/persons.cpp contacts/person_index.cpp contacts/program_folder.cpp)
printf '%s\n' "${srcs[@]}" | xargs -P 3 -I{} bash -c 'flags=($flags_string); compile "$@"' _ {}
objs=()
for s in "${srcs[@]}"; do objs+=("$out/obj/$(echo "$s" | tr / _).o"); done
rm -f "$out/libtargets.a"
ar rcs "$out/libtargets.a" "${objs[@]}"

for t in person_file person_index; do
  clang++ "${flags[@]}" -fsanitize=fuzzer "$src/tests/contacts/fuzz/${t}_fuzz.cpp" "$out/libtargets.a" "${libs[@]}" \
    -o "$out/${t}_fuzz"
done

# Seeds: a created person, a full person file, an index with its codes.
mkdir -p "$out/person_file_seeds" "$out/person_index_seeds"
printf 'CODE(7)\r\nNAME(\xcd\xdf\xea\xef\xf2)\r\nSURNAME(\xd0\xe1\xf0\xdc\xf2)\r\nCOUNTRY(\xc5\xeb\xeb\xdc\xe4\xe1)\r\n' \
  >"$out/person_file_seeds/created"
printf 'CODE(1)\r\nname(a)\r\nSURNAME(b)\r\nAREA(c)\r\nAREACODE(1)\r\nCOUNTRY(d)\r\nTELEPHONE(2)\r\nPROFESSION(e)\r\nCELLPHONE(3)\r\nADDRESS(f)\r\nEMOTICON(g)\r\nOTHER(h)\r\nEMAIL(i)\r\nPICTUREFILE(j)\r\nCOMMENTFILE(k)\r\nCUSTOM(1|x,y)\r\nCUSTOM(20|z)\r\nCUSTOM(21|q)\r\nBIRTH(5|11|1970)\nBIRTH(5 )\r\n' \
  >"$out/person_file_seeds/full"
printf '41\r\n\0a_b_40.dat\r\nnikos_papas_41.dat\r\nNIKOS_PAPAS_41.DAT\r\nanna_bee_1.dat\r\nlast_42.dat' \
  >"$out/person_index_seeds/index"
printf 'x\0a_b_3.dat\n\n' >"$out/person_index_seeds/damaged"

printf 'leak:libfontconfig\nleak:libfreetype\n' >"$out/lsan.supp"
export LSAN_OPTIONS="suppressions=$out/lsan.supp"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in person_file person_index; do
  mkdir -p "$out/${t}_corpus"
  echo "== fuzzing $t for ${seconds}s =="
  if ! (cd "$out" && "./${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len=8192 \
        -artifact_prefix="$out/${t}_" "$out/${t}_corpus" "$out/${t}_seeds" >"$out/${t}.log" 2>&1); then
    echo "persons_fuzz: $t target found a fault:" >&2
    tail -40 "$out/${t}.log" >&2
    status=1
  fi
done
exit $status
