#!/usr/bin/env bash
# Fuzzes the .rux and the JPEG loaders with libFuzzer for a short, bounded
# time under AddressSanitizer and UndefinedBehaviorSanitizer: a load position
# anywhere in the 32-bit range and a file, through the loader, the check of
# what it registered, and the calls a program makes next (for JPEG also the
# size probe and the decoder). Seeds are real files of each kind, made by the
# picture suites' own writers. Any finding fails the test.
# Arguments: the build folder and the source folder.
# ctest: sanitizer-build beside-others
set -euo pipefail
source "$(dirname "$0")/lib/fuzz.sh"
fuzz_prepare pictures_fuzz "$1" "$2"
seconds=${PICTURES_FUZZ_SECONDS:-20}

srcs=()
for f in "$fuzz_src"/host/*.cpp "$fuzz_src"/platform/*.cpp "$fuzz_src"/pictures/*.cpp; do srcs+=("${f#$fuzz_src/}"); done
fuzz_library "${srcs[@]}"
for t in rux jpeg; do fuzz_target "$t" "tests/pictures/fuzz/${t}_fuzz.cpp"; done
fuzz_program make_seeds tests/pictures/fuzz/make_seeds.cpp
"$out/make_seeds" "$out"
cp "$fuzz_src/tests/pictures/fuzz/positions.dict" "$out/jpeg.dict"
cat "$fuzz_src/tests/pictures/fuzz/positions.dict" "$fuzz_src/tests/pictures/fuzz/rux.dict" >"$out/rux.dict"

fuzz_run "$seconds" 65536 rux jpeg
