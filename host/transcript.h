// The transcript: one line for each thing a person would have seen or that
// happened outside the program (message boxes, sounds, outside programs,
// snapshots, the exit code). Written to the file named by TELDRUM_TRANSCRIPT,
// in UTF-8, one line each; nothing is written when it is not set. Tests can
// read the lines written so far with transcript_lines.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Appends one line (UTF-8, no line break inside).
void transcript(std::string_view line_utf8);
// Quotes a code page 1253 text for a transcript line: UTF-8 in double
// quotes, with \ " and control characters escaped (\n for a line feed).
std::string transcript_quote(std::string_view text_cp1253);
// Every line written in this process, in order.
const std::vector<std::string>& transcript_lines();
void transcript_clear();

}  // namespace host
