#!/usr/bin/env bash
# Sets up, builds and starts Teldrum in the user's program folder:
# $TELDRUM_HOME, or else $XDG_DATA_HOME/teldrum/Teldrum (by default
# ~/.local/share/teldrum/Teldrum); the backups go beside it, into ../Backup.
#
# The shipped program files (the skin, Art, Sounds, the packer, the help
# page, the name days) are installed there where the folder's copy differs
# from the shipped one, so a start over an installed folder writes nothing.
# The folders and files it makes are the user's alone (0700, 0600); one
# that is there keeps its mode. What the user's runs made or edited is
# never overwritten or deleted: "boot",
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

# What run.sh makes is the user's alone: folders 0700 and files 0600 (the
# packer 0700), as the desktop's own data folders are. A folder or file
# that is already there keeps the mode it has. Teldrum itself starts with
# the caller's umask.
caller_umask=$(umask)
umask 077

# make_folder DIR: DIR and the folders on the way to it, where missing.
make_folder() { [ -d "$1" ] || mkdir -p -- "$1"; }

# install_file FROM TO: the shipped file FROM at TO, only where TO differs
# from it, and then whole: through a temporary file renamed over TO.
install_file() {
  if [ -f "$2" ] && cmp -s -- "$1" "$2"; then return 0; fi
  cp -- "$1" "$2.new.$$"
  if [ -f "$2" ]; then chmod --reference="$2" -- "$2.new.$$"; fi
  mv -f -- "$2.new.$$" "$2"
}

# same_tree FROM TO: every file of FROM is in TO with the same bytes, as one
# comparison of the two trees tells (files that only TO has are the user's
# and do not count); false when anything differs or cannot be read.
same_tree() {
  local out line
  out=$(LC_ALL=C diff -rq --no-dereference -- "$1" "$2" 2>&1) && return 0
  while IFS= read -r line; do
    case $line in
      "Only in $2"*) ;;
      *) return 1 ;;
    esac
  done <<<"$out"
}

# install_tree FROM TO: every folder and file of the shipped tree FROM. A
# tree that is installed already is told by one comparison; only one that
# differs is gone through file by file.
install_tree() {
  local entry
  while IFS= read -r entry; do make_folder "$2/$entry"; done < <(cd -- "$1" && find . -type d)
  same_tree "$1" "$2" && return 0
  while IFS= read -r entry; do install_file "$1/$entry" "$2/$entry"; done < <(cd -- "$1" && find . -type f)
}

# A program folder from the time it lived inside the build folder is copied
# (not moved) to the new place once, when the new place does not exist yet.
if [ ! -e "$home" ] && [ -f "$src/build/Teldrum/boot" ] && [ -z "${TELDRUM_HOME:-}" ]; then
  make_folder "$(dirname -- "$home")"
  cp -a -- "$src/build/Teldrum" "$home"
  echo "run.sh: copied the program folder build/Teldrum to $home" >&2
fi

make_folder "$home"
make_folder "$home/../Backup"

# Program files: the shipped copy where the folder's differs (none are
# deleted); a start over an installed folder writes nothing.
for tree in Resources Art Sounds; do
  install_tree "$data/$tree" "$home/$tree"
done
for f in openoffice.html namedays.dat; do
  if [ -f "$data/$f" ]; then install_file "$data/$f" "$home/$f"; fi
done
make_folder "$home/KavroPack"
install_file "$build/packer" "$home/KavroPack/KavroPack.exe"

# The user's folders: made when missing; their files are the user's.
for folder in Database Cache User/default/Financial; do make_folder "$home/$folder"; done
if [ ! -e "$home/custom_db.dat" ] && [ -f "$data/custom_db.dat" ]; then
  install_file "$data/custom_db.dat" "$home/custom_db.dat"
fi
# A persons folder that cannot be searched may hold every person: nothing
# is looked for or put there, and Teldrum tells it at its start.
if [ -x "$home/Database" ] && [ -r "$home/Database" ] && [ -w "$home/Database" ] &&
  [ ! -e "$home/Database/map.map" ] && [ ! -L "$home/Database/map.map" ] &&
  [ ! -e "$home/Database/empty.txt" ] && [ -f "$data/Database/empty.txt" ]; then
  install_file "$data/Database/empty.txt" "$home/Database/empty.txt"
fi
umask "$caller_umask"

[ "$install_only" = 1 ] && exit 0
cd -- "$home"
exec "$build/teldrum" "$@"
