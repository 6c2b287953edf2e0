#!/usr/bin/env bash
# One door to the operating system: host/ alone calls it. No source or
# header of platform/, contacts/, gui/, pictures/ or guicenter/ includes a
# header of the system or of an outside library that host/ stands for
# (<sys/...>, <unistd.h>, <fcntl.h>, <dirent.h>, <signal.h>, SDL, X11 ...)
# or calls one of the system's routines (::open, ::stat, ::kill ...). The
# layers above the platform also reach the host only through the platform:
# none of their files includes a host/ header (files go through
# platform/files.h, surfaces through platform/surface.h, processes, sounds
# and the exit path through platform/kavrounit.h). Tests, tools and
# benchmarks may; they are not looked at. Prints every offending line and
# fails.
# ctest: beside-others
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

above=(platform "${layers[@]}")
system_headers='sys/|unistd\.h|fcntl\.h|dirent\.h|signal\.h|csignal|dlfcn\.h|pthread\.h|spawn\.h|poll\.h|termios\.h|pwd\.h|grp\.h|sched\.h|wait\.h|utime\.h|libgen\.h|glob\.h|fnmatch\.h|syslog\.h|netinet/|arpa/|netdb\.h|linux/|X11/|SDL2?/|ft2build\.h|freetype|fontconfig/|jpeglib\.h|png\.h'
status=0
found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($system_headers)" \
  --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.cc' --include='*.inc' \
  "${above[@]}") || status=$?
[ "$status" -le 1 ] || { echo "grep failed ($status)"; exit 1; }
if [ -n "$found" ]; then
  echo "system headers included above host/:"
  echo "$found"
  exit 1
fi
routines='open|openat|close|read|write|lseek|stat|lstat|fstat|fstatat|access|faccessat|chmod|fchmod|chown|lchown|fchown|link|symlink|readlink|unlink|unlinkat|rename|renameat|renameat2|mkdir|rmdir|opendir|readdir|closedir|fsync|fdatasync|ftruncate|truncate|flock|fcntl|dup|dup2|pipe|fork|vfork|execv|execve|execvp|waitpid|wait4|kill|raise|sigaction|signal|getpid|getppid|getuid|geteuid|getgid|getegid|umask|chdir|getcwd|isatty|mmap|munmap|usleep|nanosleep|sleep|posix_spawn|dlopen|dlsym|clock_gettime|gettimeofday'
status=0
found=$(grep -rnE "(^|[^[:alnum:]_:.>])::($routines)[[:space:]]*\(" \
  --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.cc' --include='*.inc' \
  "${above[@]}") || status=$?
[ "$status" -le 1 ] || { echo "grep failed ($status)"; exit 1; }
if [ -n "$found" ]; then
  echo "system routines called above host/:"
  echo "$found"
  exit 1
fi
count=$(find "${above[@]}" \( -name '*.cpp' -o -name '*.h' \) | wc -l)
echo "no host/ include in ${layers[*]}, and no system header or routine in $count files of ${above[*]}"
