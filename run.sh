#!/usr/bin/env bash
# Sets up, builds and starts Teldrum in the user's program folder:
# $TELDRUM_HOME, or else $XDG_DATA_HOME/teldrum/Teldrum (by default
# ~/.local/share/teldrum/Teldrum); the backups go beside it, into ../Backup.
#
# The shipped program files (the skin, Art, Sounds, the packer, the help
# page, the name days) are installed there on every start. What the user's
# runs made or edited is never overwritten or deleted: "boot",
# "custom_db.dat", "database.dat", "Database", "User", "Financial", "Cache",
# the backups. The example "custom_db.dat" and "Database\empty.txt" are
# installed only when the user has none (empty.txt only while there is no
# persons index).
#
#   ./run.sh [WORDS...]          build, install, start with Teldrum's words
#   ./run.sh --install-only      build and install, do not start
#
# TELDRUM_BUILD_DIR names a folder that already holds the built programs;
# then nothing is set up or built.
set -euo pipefail
# Folders are named as given: relative ones from the current folder, never
# searched for in CDPATH, and every command is told where its options end.
unset CDPATH
src=$(cd -- "$(dirname -- "$0")" && pwd)

install_only=0
if [ "${1:-}" = "--install-only" ]; then
  install_only=1
  shift
fi

if [ -n "${TELDRUM_BUILD_DIR:-}" ]; then
  build=$TELDRUM_BUILD_DIR
  case $build in
    /*) ;;
    *) build=./$build ;;
  esac
  build=$(cd -- "$build" && pwd)
else
  build="$src/build"
  (cd -- "$src" && ./setup.sh)
  cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTELDRUM_TESTS=OFF -DTELDRUM_BENCH=OFF >/dev/null
  cmake --build "$build" -j"$(nproc)" --target teldrum packer guicenter
fi

home=${TELDRUM_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/teldrum/Teldrum}
# "./" before a relative folder, so that no name of it starts with "-" (and
# "-" alone is not the last folder)
case $home in
  /*) ;;
  *) home=./$home ;;
esac
data="$src/data"

# A program folder from the time it lived inside the build folder is copied
# (not moved) to the new place once, when the new place does not exist yet.
if [ ! -e "$home" ] && [ -f "$src/build/Teldrum/boot" ] && [ -z "${TELDRUM_HOME:-}" ]; then
  mkdir -p -- "$(dirname -- "$home")"
  cp -a -- "$src/build/Teldrum" "$home"
  echo "run.sh: copied the program folder build/Teldrum to $home" >&2
fi

mkdir -p -- "$home" "$home/../Backup"

# Program files: refreshed from the shipped copy (files are replaced, none
# are deleted).
for tree in Resources Art Sounds; do
  mkdir -p -- "$home/$tree"
  cp -R -- "$data/$tree/." "$home/$tree/"
done
for f in openoffice.html namedays.dat; do
  [ -f "$data/$f" ] && cp -- "$data/$f" "$home/$f"
done
mkdir -p -- "$home/KavroPack"
cp -- "$build/packer" "$home/KavroPack/KavroPack.exe.new"
mv -f -- "$home/KavroPack/KavroPack.exe.new" "$home/KavroPack/KavroPack.exe"

# The user's folders: made when missing; their files are the user's.
mkdir -p -- "$home/Database" "$home/Cache" "$home/User/default/Financial"
if [ ! -e "$home/custom_db.dat" ] && [ -f "$data/custom_db.dat" ]; then
  cp -- "$data/custom_db.dat" "$home/custom_db.dat"
fi
if [ ! -e "$home/Database/map.map" ] && [ ! -e "$home/Database/empty.txt" ] && [ -f "$data/Database/empty.txt" ]; then
  cp -- "$data/Database/empty.txt" "$home/Database/empty.txt"
fi

[ "$install_only" = 1 ] && exit 0
cd -- "$home"
exec "$build/teldrum" "$@"
