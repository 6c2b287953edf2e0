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
# Names below the program folder are taken as Teldrum takes them: a name
# that is not there as spelled is the one in its folder that differs from
# it in case alone, so over a folder made on Windows ("DATABASE",
# "Custom_DB.dat", "resources") nothing is added beside what is there.
#
#   ./run.sh [WORDS...]          build, install, start with Teldrum's words
#   ./run.sh --install-only      build and install, do not start
#
# TELDRUM_BUILD_DIR names a folder that already holds the built programs;
# then nothing is set up or built.
set -euo pipefail
# Folders are named as given: relative ones from the current folder, never
# searched for in CDPATH, and every command is told where its options end.
# A name looked up in a folder matches only as run.sh asks, whatever the
# caller's shell options.
unset CDPATH GLOBIGNORE
shopt -s nullglob
shopt -u nocaseglob dotglob failglob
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

# taken FOLDER NAMES: sets REPLY to FOLDER/NAMES as Teldrum takes it. Each
# name (NAMES holds them with "/" between) is taken as spelled when it is
# there, else as the name in its folder that differs from it only in case,
# the first in the folder's order when there are more; a name that nothing
# in its folder matches stays as spelled. Teldrum folds ASCII letters and
# the Greek ones of its code page; the shipped names are ASCII letters,
# digits and "._-" (a name with other letters never matches one without),
# so folding ASCII letters takes them exactly as Teldrum does. A name once
# looked up is remembered: what run.sh makes later is only ever made at the
# name the lookup gave.
declare -A taken_names=()
taken() {
  local path=$1 rest=$2 name pattern found c i
  local hits=() LC_ALL=C
  while [ -n "$rest" ]; do
    name=${rest%%/*}
    if [ "$name" = "$rest" ]; then rest=""; else rest=${rest#*/}; fi
    if [ -n "${taken_names[$path/$name]:-}" ]; then
      name=${taken_names[$path/$name]}
    elif [ ! -e "$path/$name" ] && [ -d "$path" ] && [[ $name =~ ^[A-Za-z0-9._-]+$ ]] && [[ $name =~ [A-Za-z] ]]; then
      found=$name
      pattern=""
      for ((i = 0; i < ${#name}; i++)); do
        c=${name:i:1}
        case $c in
          [A-Za-z]) pattern+="[${c,,}${c^^}]" ;;
          *) pattern+=$c ;;
        esac
      done
      hits=("$path"/$pattern)
      if [ ${#hits[@]} -eq 1 ]; then
        found=${hits[0]##*/}
      elif [ ${#hits[@]} -gt 1 ]; then
        # the folder's own order, as Teldrum reads it
        found=$(find "$path/" -mindepth 1 -maxdepth 1 -iname "$name" -printf '%f' -quit)
        found=${found:-$name}
      fi
      taken_names[$path/$name]=$found
      name=$found
    fi
    path=$path/$name
  done
  REPLY=$path
}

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

# install_tree FROM NAME: every folder and file of the shipped tree FROM in
# the program folder's NAME, each at the name Teldrum takes. A tree that is
# installed already (its folders among it) is told by one comparison; one
# that differs is gone through folder by folder, and its files that are
# there are told apart from the shipped ones by one checksum run over both.
install_tree() {
  local entry to record i
  local shipped=() there=()
  local -A sum=()
  taken "$home" "$2"
  to=$REPLY
  same_tree "$1" "$to" && return 0
  make_folder "$to"
  while IFS= read -r entry; do
    taken "$home" "$2/$entry"
    make_folder "$REPLY"
  done < <(cd -- "$1" && find . -mindepth 1 -type d -printf '%P\n')
  while IFS= read -r entry; do
    taken "$home" "$2/$entry"
    if [ -f "$REPLY" ]; then
      shipped+=("$1/$entry")
      there+=("$REPLY")
    else
      install_file "$1/$entry" "$REPLY"
    fi
  done < <(cd -- "$1" && find . -type f -printf '%P\n')
  [ ${#there[@]} -gt 0 ] || return 0
  # "SUM  NAME" each, names as they are (a file that cannot be read has
  # none, and is installed anew)
  while IFS= read -r -d '' record; do
    sum[${record:66}]=${record:0:64}
  done < <(sha256sum -z -- "${shipped[@]}" "${there[@]}" 2>/dev/null || true)
  for i in "${!there[@]}"; do
    if [ -z "${sum[${there[$i]}]:-}" ] || [ "${sum[${there[$i]}]}" != "${sum[${shipped[$i]}]:-}" ]; then
      install_file "${shipped[$i]}" "${there[$i]}"
    fi
  done
}

# A program folder from the time it lived inside the build folder is copied
# (not moved) to the new place once, when the new place does not exist yet.
if [ ! -e "$home" ] && [ -f "$src/build/Teldrum/boot" ] && [ -z "${TELDRUM_HOME:-}" ]; then
  make_folder "$(dirname -- "$home")"
  cp -a -- "$src/build/Teldrum" "$home"
  echo "run.sh: copied the program folder build/Teldrum to $home" >&2
fi

make_folder "$home"
# the packer takes the backups' folder beside the program folder as
# Teldrum takes a name
taken "$home/.." Backup
make_folder "$REPLY"

# Program files: the shipped copy where the folder's differs (none are
# deleted); a start over an installed folder writes nothing.
for tree in Resources Art Sounds; do
  install_tree "$data/$tree" "$tree"
done
for f in openoffice.html namedays.dat; do
  taken "$home" "$f"
  if [ -f "$data/$f" ]; then install_file "$data/$f" "$REPLY"; fi
done
taken "$home" KavroPack
make_folder "$REPLY"
taken "$home" KavroPack/KavroPack.exe
install_file "$build/packer" "$REPLY"

# The user's folders: made when missing; their files are the user's.
for folder in Database Cache User/default/Financial; do
  taken "$home" "$folder"
  make_folder "$REPLY"
done
taken "$home" custom_db.dat
if [ ! -e "$REPLY" ] && [ -f "$data/custom_db.dat" ]; then
  install_file "$data/custom_db.dat" "$REPLY"
fi
# A persons folder that cannot be searched may hold every person: nothing
# is looked for or put there, and Teldrum tells it at its start. A link at
# the index's name, even one that leads nowhere, is the user's index.
taken "$home" Database
persons=$REPLY
if [ -x "$persons" ] && [ -r "$persons" ] && [ -w "$persons" ] && [ -f "$data/Database/empty.txt" ]; then
  taken "$persons" map.map
  if [ ! -e "$REPLY" ] && [ ! -L "$REPLY" ]; then
    taken "$persons" empty.txt
    [ -e "$REPLY" ] || install_file "$data/Database/empty.txt" "$REPLY"
  fi
fi
umask "$caller_umask"

[ "$install_only" = 1 ] && exit 0
cd -- "$home"
exec "$build/teldrum" "$@"
