// The transcript file and the lines written in this process.
#include "host/transcript.h"

#include <cstdio>
#include <cstdlib>

#include "host/cp1253.h"
#include "host/program_name.h"
#include "host/start_folder.h"

namespace host {
namespace {

// Shared by every call in this process; opened records that the environment lookup has already
// run, so an unset path or a failed open is tried only once.
struct State {
  std::vector<std::string> lines;
  std::FILE* file = nullptr;
  bool opened = false;
};

// A static local, built on first use, so the state exists before any caller needs it.
State& st() {
  static State s;
  return s;
}

}  // namespace

void transcript(std::string_view line_utf8) {
  State& s = st();
  std::string line(line_utf8);
  // One line each: a line break inside would split the record.
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  s.lines.push_back(line);
  // The variable is read on the first line only, so changing it later has no effect.
  if (!s.opened) {
    s.opened = true;
    const std::string path = environment_path("TELDRUM_TRANSCRIPT");
    if (!path.empty()) {
      s.file = std::fopen(path.c_str(), "ae");  // no program started inherits it
      if (!s.file) std::fprintf(stderr, "%s: the transcript %s cannot be opened\n", program_name(), path.c_str());
    }
  }
  if (s.file) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fputc('\n', s.file);
    // Flushed after each line, so the file holds every line written even if the process ends
    // abruptly.
    std::fflush(s.file);
  }
}

std::string transcript_quote(std::string_view text_cp1253) {
  std::string utf8 = cp1253_to_utf8(text_cp1253);
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Bytes 0x80 and above pass through unchanged, which keeps UTF-8 sequences whole; byte
        // 0x01 becomes \x01.
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else {
          out += (char)c;
        }
    }
  }
  out += '"';
  return out;
}

const std::vector<std::string>& transcript_lines() { return st().lines; }

// Only the lines kept in memory are cleared; lines already written to the file stay.
void transcript_clear() { st().lines.clear(); }

}  // namespace host
