# Sourced by the fuzz tests: builds libFuzzer targets with clang++ under
# AddressSanitizer and UndefinedBehaviorSanitizer from the sources, and runs
# them for a short, bounded time.
#
#   fuzz_prepare NAME BUILD SOURCE   checks for clang++; the work folder is
#                                    $out = BUILD/fuzz-NAME
#   fuzz_library FILE...             compiles the sources (paths from the
#                                    source folder) into BUILD/fuzz-objects,
#                                    which the fuzz tests share, each again
#                                    when it or a header of the folders they
#                                    come from is newer than its object, and
#                                    archives them as $out/libtargets.a
#   fuzz_target NAME FILE            links $out/NAME_fuzz from the target's
#                                    source and the archive
#   fuzz_program NAME FILE           links the plain program $out/NAME (a
#                                    seed maker) the same way
#   fuzz_run SECONDS MAX_LEN NAME... fuzzes each target for SECONDS with
#                                    inputs of at most MAX_LEN bytes, from
#                                    $out/NAME_seeds and its own corpus, with
#                                    the dictionary $out/NAME.dict when there
#                                    is one; answers 1 when any of them found
#                                    a fault (a crash, a sanitizer report, a
#                                    leak, a timeout, a box left unanswered,
#                                    a broken property), after its log's end
#
# Compiling runs FUZZ_JOBS jobs at once (default: the processors, at most 3).

fuzz_prepare() {
  fuzz_name=$1
  fuzz_src=$3
  out="$2/fuzz-$1"
  fuzz_objects="$2/fuzz-objects"
  if ! command -v clang++ >/dev/null; then
    echo "$fuzz_name: clang++ is needed for the fuzz targets" >&2
    return 1
  fi
  mkdir -p "$out" "$fuzz_objects"
  fuzz_flags=(-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
              -fno-omit-frame-pointer -I"$fuzz_src" $(pkg-config --cflags sdl2 freetype2 fontconfig libpng))
  fuzz_libs=($(pkg-config --libs sdl2 freetype2 fontconfig libpng) -ljpeg -lpthread)
  local n
  n=$(nproc)
  fuzz_jobs=${FUZZ_JOBS:-$((n < 3 ? n : 3))}
}

# The object of a source file.
fuzz_object() { echo "$fuzz_objects/$(echo "$1" | tr / _).o"; }

fuzz_library() {
  local s folders=()
  for s in "$@"; do folders+=("$fuzz_src/$(dirname "$s")"); done
  mapfile -t folders < <(printf '%s\n' "${folders[@]}" | sort -u)
  # Each compile is two lines, the object and the source; they run in
  # parallel.
  local list="$out/compiles"
  : >"$list"
  for s in "$@"; do
    local o
    o=$(fuzz_object "$s")
    if [ ! -f "$o" ] || [ "$fuzz_src/$s" -nt "$o" ] ||
       [ -n "$(find "${folders[@]}" -name '*.h' -newer "$o" -print -quit)" ]; then
      printf '%s\n%s\n' "$o" "$fuzz_src/$s" >>"$list"
    fi
  done
  if [ -s "$list" ]; then
    xargs -d '\n' -n 2 -P "$fuzz_jobs" sh -c 'exec "$0" "$@"' clang++ "${fuzz_flags[@]}" -c -o <"$list" ||
      { echo "$fuzz_name: the libraries did not compile" >&2; return 1; }
  fi
  local objs=()
  for s in "$@"; do objs+=("$(fuzz_object "$s")"); done
  # Through an archive, as the real build links them.
  rm -f "$out/libtargets.a"
  ar rcs "$out/libtargets.a" "${objs[@]}"
}

fuzz_target() {
  clang++ "${fuzz_flags[@]}" -fsanitize=fuzzer "$fuzz_src/$2" "$out/libtargets.a" "${fuzz_libs[@]}" -o "$out/$1_fuzz"
}

fuzz_program() {
  clang++ "${fuzz_flags[@]}" "$fuzz_src/$2" "$out/libtargets.a" "${fuzz_libs[@]}" -o "$out/$1"
}

fuzz_run() {
  local seconds=$1 max_len=$2 t status=0
  shift 2
  # fontconfig keeps its configuration for the life of the process.
  printf 'leak:libfontconfig\nleak:libfreetype\n' >"$out/lsan.supp"
  for t in "$@"; do
    mkdir -p "$out/${t}_corpus" "$out/${t}_seeds"
    local dict=()
    [ -f "$out/$t.dict" ] && dict=(-dict="$out/$t.dict")
    echo "== fuzzing $t for ${seconds}s =="
    if ! (cd "$out" && LSAN_OPTIONS="suppressions=$out/lsan.supp" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
          UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
          "./${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -max_len="$max_len" \
          "${dict[@]}" -artifact_prefix="$out/${t}_" "$out/${t}_corpus" "$out/${t}_seeds" >"$out/${t}.log" 2>&1); then
      echo "$fuzz_name: $t target found a fault:" >&2
      tail -40 "$out/${t}.log" >&2
      status=1
    fi
  done
  return $status
}
