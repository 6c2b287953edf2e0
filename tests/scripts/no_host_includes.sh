#!/usr/bin/env bash
# The layers above the platform reach the host only through the platform:
# no source or header in contacts/, gui/, pictures/ or guicenter/ includes a
# host/ header (files go through platform/files.h, surfaces through
# platform/surface.h, processes, sounds and the exit path through
# platform/kavrounit.h). Tests may include host/ headers; they are not
# looked at. Prints every offending line and fails.
set -euo pipefail
src=${2:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$src"
layers=(contacts gui pictures guicenter)
for d in "${layers[@]}"; do
  [ -d "$d" ] || { echo "no folder $d in $src"; exit 1; }
done
status=0
found=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](\.\.?/)*host/' \
  --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.cc' --include='*.inc' \
  "${layers[@]}") || status=$?
if [ "$status" -gt 1 ]; then
  echo "grep failed ($status)"
  exit 1
fi
if [ -n "$found" ]; then
  echo "host/ headers included above the platform layer:"
  echo "$found"
  exit 1
fi
count=$(find "${layers[@]}" \( -name '*.cpp' -o -name '*.h' \) | wc -l)
echo "no host/ include in $count files of ${layers[*]}"
