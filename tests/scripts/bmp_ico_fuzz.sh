#!/usr/bin/env bash
# Fuzzes the BMP and the ICO/CUR loaders with libFuzzer for a short, bounded
# time under AddressSanitizer and UndefinedBehaviorSanitizer: a load position
# anywhere in the 32-bit range and a file, through the loader, the check of
# what it registered, the transforms (for icons the writer) and the calls a
# program makes next. Seeds are real files of each kind, made by the picture
# suites' own writers. Any finding fails the test.
# Arguments: the build folder and the source folder.
# ctest: sanitizer-build beside-others
set -euo pipefail
source "$(dirname "$0")/lib/fuzz.sh"
fuzz_prepare bmp_ico_fuzz "$1" "$2"
seconds=${PICTURES_FUZZ_SECONDS:-20}

srcs=()
for f in "$fuzz_src"/host/*.cpp "$fuzz_src"/platform/*.cpp "$fuzz_src"/pictures/*.cpp; do srcs+=("${f#$fuzz_src/}"); done
fuzz_library "${srcs[@]}"
for t in bmp ico; do fuzz_target "$t" "tests/pictures/fuzz/${t}_fuzz.cpp"; done
fuzz_program make_seeds tests/pictures/fuzz/make_seeds.cpp
"$out/make_seeds" "$out"
for t in bmp ico; do cp "$fuzz_src/tests/pictures/fuzz/positions.dict" "$out/$t.dict"; done

fuzz_run "$seconds" 65536 bmp ico
