#!/usr/bin/env bash
# A "..."_cp literal (or U'.'_cp character) that holds a character outside
# code page 1253, or malformed UTF-8, does not compile; the same file with a
# character of the code page does. Each case is a small source compiled with
# the build's own compiler.
# ctest: beside-others
set -euo pipefail
build=$1
src=$2
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$cxx" ] || cxx=c++
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
# compile NAME EXPECT BODY: EXPECT is "ok" or the routine the error must name
compile() {
  local name=$1 expect=$2 body=$3
  printf '#include "platform/cp_text.h"\n%s\n' "$body" >"$tmp/$name.cpp"
  if "$cxx" -std=c++20 -fsyntax-only -I"$src" "$tmp/$name.cpp" 2>"$tmp/$name.log"; then
    if [ "$expect" = ok ]; then
      echo "ok: $name compiles"
    else
      echo "FAIL: $name compiled, it should not"
      failures=$((failures + 1))
    fi
  elif [ "$expect" = ok ]; then
    echo "FAIL: $name does not compile:"
    cat "$tmp/$name.log"
    failures=$((failures + 1))
  elif grep -q "$expect" "$tmp/$name.log"; then
    echo "ok: $name is refused ($expect)"
  else
    echo "FAIL: $name is refused for another reason:"
    cat "$tmp/$name.log"
    failures=$((failures + 1))
  fi
}

compile greek ok 'const char* t = "Νέα Επαφή €"_cp;'
compile greek_character ok 'constexpr char c = U'"'"'Ώ'"'"'_cp;'
compile joined ok 'const char* t = "Καλη" "μέρα"_cp;'
compile latin_e_acute character_outside_code_page_1253 'const char* t = "café"_cp;'
compile cyrillic character_outside_code_page_1253 'const char* t = "Привет"_cp;'
compile chinese character_outside_code_page_1253 'const char* t = "中"_cp;'
compile beyond_basic_plane character_outside_code_page_1253 'const char* t = "😀"_cp;'
compile greek_extended character_outside_code_page_1253 'const char* t = "ἀγάπη"_cp;'
compile joined_outside character_outside_code_page_1253 'const char* t = "Καλη" "é"_cp;'
compile character_outside character_outside_code_page_1253 'constexpr char c = U'"'"'é'"'"'_cp;'
compile lone_byte malformed_utf8_in_literal 'const char* t = "\xFF"_cp;'
compile cut_short malformed_utf8_in_literal 'const char* t = "a\xCE"_cp;'
compile overlong malformed_utf8_in_literal 'const char* t = "\xC0\xB1"_cp;'

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases as expected"
