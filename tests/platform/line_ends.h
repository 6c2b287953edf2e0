// Text files for the tests of the readers: the same lines with each kind of
// line end the readers take (CR LF, LF alone, CR alone, and the three mixed
// in one file), and files past a reader's bounds that cost no disk space.
#pragma once
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace line_ends {

struct Style {
  const char* name;
  // The line ends, taken in turn from the first line on.
  std::vector<std::string> ends;
};

inline const std::vector<Style>& styles() {
  static const std::vector<Style> table = {
      {"CR LF", {"\r\n"}},
      {"LF alone", {"\n"}},
      {"CR alone", {"\r"}},
      {"CR LF, LF and CR mixed", {"\r", "\r\n", "\n"}},
  };
  return table;
}

// The lines, each ended in the style's turn.
inline std::string joined(const std::vector<std::string>& lines, const Style& style) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += lines[i] + style.ends[i % style.ends.size()];
  return out;
}

// A file of the bytes followed by zero bytes up to `size` (a hole: no disk
// space is taken): one line longer than any reader takes.
inline bool write_with_zeros(const std::string& path, const std::string& bytes, std::int64_t size) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) return false;
  }
  return ::truncate(path.c_str(), off_t(size)) == 0;
}

// A file of the bytes followed by zero bytes as far as a reader can ever go:
// a terabyte where the file system takes a file that large (so a reader
// without bounds runs for a quarter of an hour or more), less where not.
inline bool write_endless(const std::string& path, const std::string& bytes) {
  for (const int shift : {40, 34, 30})
    if (write_with_zeros(path, bytes, std::int64_t(1) << shift)) return true;
  return false;
}

// A file of the bytes followed by `lines` lines, each `line_bytes` zero
// bytes and an LF, then the tail: short lines (but for their zeros) that
// take the file past a reader's file bound. Only the LFs take disk space.
inline bool write_with_zero_lines(const std::string& path, const std::string& bytes, std::int64_t line_bytes,
                                  std::int64_t lines, const std::string& tail = std::string()) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  std::int64_t at = std::int64_t(bytes.size());
  for (std::int64_t i = 0; i < lines; ++i) {
    at += line_bytes;
    out.seekp(at);
    out.put('\n');
    ++at;
  }
  out << tail;
  return bool(out);
}

// The fewest lines of `line_bytes` zero bytes and an LF that take a file of
// head, the lines and tail past `bound` bytes (one line fewer stays within).
inline std::int64_t lines_past(std::int64_t bound, std::size_t head, std::size_t tail, std::int64_t line_bytes) {
  const std::int64_t room = bound - std::int64_t(head + tail);
  return room / (line_bytes + 1) + 1;
}

}  // namespace line_ends
