// The names of the temporary files that the system's writers make beside
// their targets while they write, and how to tell such a name from any other.
// A writer that is ended mid-way leaves its temporary file behind; the name
// holds the id of the process that made it, so a leftover is told from the
// file of a writer that still runs.
//
//   <target>.tmp<pid>_<n>   file_write_atomic (n counts the writes of the process;
//                           a target's long last name is cut short to fit)
//   <target>.tmp~<pid>      copy_file of the program folder module
//   .<archive>.part<pid>    the packer, while it writes an archive
//
// The names are those of the disk (any encoding); only the ASCII shape is
// looked at. Header only: the packer, a program of its own, reads it too.
#pragma once
#include <string>
#include <string_view>

namespace temporary_names {

namespace detail {

// The whole number of the digits from `at` to the end (or to `stop`), 0 when
// none stand there or it does not fit.
inline long digits(std::string_view s, size_t at, size_t stop) {
  if (at >= stop || stop > s.size()) return 0;
  long v = 0;
  for (size_t i = at; i < stop; ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    if (v > 99999999L) return 0;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

}  // namespace detail

// The most bytes a name takes on disk.
constexpr size_t kLongestLeaf = 255;

// The target's path and the ending; where the ending would take the last
// name past kLongestLeaf, that name is cut short at the start of a letter
// (the names are UTF-8 on disk), so that a target whose name is as long as
// a name can be still gets its temporary file.
inline std::string atomic_temporary(std::string_view target, long pid, unsigned n) {
  const std::string ending = ".tmp" + std::to_string(pid) + "_" + std::to_string(n);
  const size_t slash = target.find_last_of('/');
  const size_t leaf = slash == std::string_view::npos ? 0 : slash + 1;
  size_t keep = target.size() - leaf;
  if (keep + ending.size() > kLongestLeaf) {
    keep = kLongestLeaf - ending.size();
    while (keep > 1 && (static_cast<unsigned char>(target[leaf + keep]) & 0xC0) == 0x80) --keep;
  }
  return std::string(target.substr(0, leaf + keep)) + ending;
}

inline std::string copy_temporary(std::string_view target, long pid) {
  return std::string(target) + ".tmp~" + std::to_string(pid);
}

inline std::string archive_part(std::string_view archive, long pid) {
  return "." + std::string(archive) + ".part" + std::to_string(pid);
}

// The process id in the name of a temporary file of file_write_atomic or
// copy_file ("<target>.tmp<pid>_<n>", "<target>.tmp~<pid>", the target not
// empty); 0 when the name has neither shape.
inline long atomic_write_maker(std::string_view leaf) {
  const size_t at = leaf.rfind(".tmp");
  if (at == std::string_view::npos || at == 0) return 0;
  const size_t rest = at + 4;
  if (rest < leaf.size() && leaf[rest] == '~') return detail::digits(leaf, rest + 1, leaf.size());
  const size_t bar = leaf.find('_', rest);
  if (bar == std::string_view::npos || detail::digits(leaf, bar + 1, leaf.size()) == 0) return 0;
  return detail::digits(leaf, rest, bar);
}

// The name of the file that a temporary file of file_write_atomic or
// copy_file was made for: the name before its last ".tmp" (a long name as
// cut short to fit); empty when the name has neither shape.
inline std::string_view atomic_write_target(std::string_view leaf) {
  if (atomic_write_maker(leaf) == 0) return std::string_view();
  return leaf.substr(0, leaf.rfind(".tmp"));
}

// The process id in the name of a packer's archive part
// (".<archive>.part<pid>"), and the archive's name; 0 when the name has not
// that shape.
inline long archive_part_maker(std::string_view leaf, std::string* archive = nullptr) {
  const size_t at = leaf.rfind(".part");
  if (leaf.size() < 2 || leaf[0] != '.' || at == std::string_view::npos || at < 2) return 0;
  const long pid = detail::digits(leaf, at + 5, leaf.size());
  if (pid != 0 && archive) *archive = std::string(leaf.substr(1, at - 1));
  return pid;
}

}  // namespace temporary_names
