#!/usr/bin/env bash
# Fuzzes the person-file reader (with the writer's round trip) and the
# persons index readers (start-up check, codes, create, delete) with
# libFuzzer for a short, bounded time under AddressSanitizer and
# UndefinedBehaviorSanitizer. Any finding (a crash, a sanitizer report, a
# leak, a timeout, a box left unanswered, a broken property) fails the test.
# Arguments: the build folder and the source folder.
# ctest: sanitizer-build beside-others
set -euo pipefail
source "$(dirname "$0")/lib/fuzz.sh"
fuzz_prepare persons_fuzz "$1" "$2"
seconds=${PERSONS_FUZZ_SECONDS:-20}

# The libraries and the contacts modules the targets need.
srcs=()
for f in "$fuzz_src"/host/*.cpp "$fuzz_src"/platform/*.cpp "$fuzz_src"/pictures/*.cpp "$fuzz_src"/gui/*.cpp; do
  srcs+=("${f#$fuzz_src/}")
done
srcs+=(contacts/fields.cpp contacts/persons.cpp contacts/person_index.cpp contacts/program_folder.cpp)
fuzz_library "${srcs[@]}"
for t in person_file person_index; do fuzz_target "$t" "tests/contacts/fuzz/${t}_fuzz.cpp"; done

# Seeds: a created person, a full person file, an index with its codes.
mkdir -p "$out/person_file_seeds" "$out/person_index_seeds"
printf 'CODE(7)\r\nNAME(\xcd\xdf\xea\xef\xf2)\r\nSURNAME(\xd0\xe1\xf0\xdc\xf2)\r\nCOUNTRY(\xc5\xeb\xeb\xdc\xe4\xe1)\r\n' \
  >"$out/person_file_seeds/created"
printf 'CODE(1)\r\nname(a)\r\nSURNAME(b)\r\nAREA(c)\r\nAREACODE(1)\r\nCOUNTRY(d)\r\nTELEPHONE(2)\r\nPROFESSION(e)\r\nCELLPHONE(3)\r\nADDRESS(f)\r\nEMOTICON(g)\r\nOTHER(h)\r\nEMAIL(i)\r\nPICTUREFILE(j)\r\nCOMMENTFILE(k)\r\nCUSTOM(1|x,y)\r\nCUSTOM(20|z)\r\nCUSTOM(21|q)\r\nBIRTH(5|11|1970)\nBIRTH(5 )\r\n' \
  >"$out/person_file_seeds/full"
printf '41\r\n\0a_b_40.dat\r\nnikos_papas_41.dat\r\nNIKOS_PAPAS_41.DAT\r\nanna_bee_1.dat\r\nlast_42.dat' \
  >"$out/person_index_seeds/index"
printf 'x\0a_b_3.dat\n\n' >"$out/person_index_seeds/damaged"
printf '3\r\0a_b_1.dat\rc_d_2.dat\nanna_bee_3.dat\r' >"$out/person_index_seeds/mixed_line_ends"

fuzz_run "$seconds" 8192 person_file person_index
