/*
 * Keeps Text_Memory in one file-scope record, m, whose count and 1-based entries are shared by the
 * command routine, the suggestion and the accessors. text_memory_command dispatches on the command
 * word, and SAVE and LOAD answer a failed file with a warning box. fast_text_suggestion normalises
 * the typed text and each entry one byte at a time. It looks for a run of at least two matching
 * characters that reaches the end of the typed text, and returns the kept completion whose run
 * starts earliest.
 */
#include "gui/text_memory.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "gui/start.h"
#include "platform/cp_text.h"
#include "platform/files.h"
#include "platform/kavrounit.h"
#include "platform/msgbox.h"

namespace {

constexpr unsigned kBoxOk = 0x00;
constexpr unsigned kBoxWarning = 0x30;  // OK button, exclamation icon
// At most ten candidates are kept; once all are used, each further one overwrites the last slot.
constexpr int kCandidateSlots = 10;

struct TextMemory {
  std::array<std::string, TEXT_MEMORY_SIZE + 1> entry;  // 1..1024; [0] unused
  std::int32_t count = 0;
};

TextMemory m;

// One character as the suggestion compares it: Greek-aware upper case, then
// the tonos taken off the capitals.
char normalised(char c) {
  const char one[1] = {c};
  return gui_remove_greek_accents(greek_upper_case(std::string_view(one, 1)))[0];
}

// The count line: blanks around an optional sign and decimal digits.
bool read_count(std::string_view line, std::int64_t& count) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  // from_chars takes a leading minus but not a plus, so one plus is dropped here; "+ 12" still
  // fails because the blank after the plus is left.
  if (!line.empty() && line.front() == '+') line.remove_prefix(1);
  if (line.empty()) return false;
  const char* end = line.data() + line.size();
  auto [p, ec] = std::from_chars(line.data(), end, count);
  if (ec == std::errc::result_out_of_range) {
    // Digits only, too many of them: as far out as a count can be.
    count = line.front() == '-' ? INT64_MIN : INT64_MAX;
    // Out of range still needs every character to belong to the number; LOAD then clamps the
    // extreme value to 0 or 1024.
    return p == end;
  }
  return ec == std::errc() && p == end;
}

// The count line and 1024 entries, each up to the file module's line bound:
// a longer file, or a longer line, is read up to there, as a file cut off
// there is.
constexpr TextBounds kSaveFileBounds{TEXT_LINE_BYTES,
                                     std::int64_t(TEXT_MEMORY_SIZE + 1) * std::int64_t(TEXT_LINE_BYTES + 2)};

void save(std::string_view file) {
  std::FILE* f = file_open_stream(file, "wb", LinkAtName::replace);
  if (!f) {
    show_message_box(" ", "Could not save Text_Memory", kBoxWarning);
    return;
  }
  std::string out = int_to_text(m.count) + "\r\n";
  for (int k = 1; k <= m.count; ++k) {
    std::string e = m.entry[k];
    // Line breaks inside an entry become blanks so each entry stays one line and LOAD reads back
    // the same count.
    std::replace(e.begin(), e.end(), '\r', ' ');
    std::replace(e.begin(), e.end(), '\n', ' ');
    out += e;
    out += "\r\n";
  }
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) show_message_box(" ", "Could not save Text_Memory", kBoxWarning);
}

void load(std::string_view file) {
  FileHandle f = file_open_read(file, kSaveFileBounds);
  std::string line;
  std::int64_t count = 0;
  if (!f || !file_read_line(f, line) || !read_count(line, count)) {
    file_close(f);
    show_message_box(" ", "Could not load Text_Memory", kBoxWarning);
    return;
  }
  // A count of 5000 loads 1024 entries; -3 loads none and leaves count 0.
  const int n = static_cast<int>(std::clamp<std::int64_t>(count, 0, TEXT_MEMORY_SIZE));
  for (int k = 1; k <= n; ++k) {
    if (!file_read_line(f, line)) line.clear();
    m.entry[k] = line;
  }
  file_close(f);
  // The count is set only after the entries are read; entries above it keep whatever they held.
  m.count = n;
}

}  // namespace

void text_memory_command(std::string_view command, std::string_view argument) {
  if (same_text(command, "ADD")) {
    // When full, count stays 1024 and the new text overwrites entry 1024.
    m.count = std::min(m.count + 1, TEXT_MEMORY_SIZE);
    m.entry[m.count] = std::string(argument);
  } else if (same_text(command, "FREE")) {
    print_line("Free text memory is : " + int_to_text(TEXT_MEMORY_SIZE - m.count));
  } else if (same_text(command, "VIEW")) {
    for (int k = 1; k <= m.count; ++k) print_centered(m.entry[k]);
  } else if (same_text(command, "CLEAR")) {
    for (int k = 1; k <= m.count; ++k) m.entry[k].clear();
    m.count = 0;
  } else if (same_text(command, "SAVE")) {
    save(argument);
  } else if (same_text(command, "LOAD")) {
    load(argument);
  }
}

std::string gui_remove_greek_accents(std::string_view text) {
  std::string r(text);
  for (char& c : r) {
    switch (c) {
      case U'Ά'_cp: c = U'Α'_cp; break;
      case U'Έ'_cp: c = U'Ε'_cp; break;
      case U'Ί'_cp: c = U'Ι'_cp; break;
      case U'Ό'_cp: c = U'Ο'_cp; break;
      case U'Ώ'_cp: c = U'Ω'_cp; break;
      case U'Ύ'_cp: c = U'Υ'_cp; break;
      case U'Ή'_cp: c = U'Η'_cp; break;
      default: break;
    }
  }
  return r;
}

std::string fast_text_suggestion(std::string_view typed) {
  if (static_cast<std::int64_t>(typed.size()) < get_gui_parameter(5) || m.count == 0) return std::string();

  struct Candidate {
    int score;
    std::string completion;
  };
  std::array<Candidate, kCandidateSlots> slots;
  int used = 0;

  std::string typed_n(typed);
  for (char& c : typed_n) c = normalised(c);

  for (int e = 1; e <= m.count; ++e) {
    const std::string& entry = m.entry[e];
    if (entry.empty()) continue;
    if (typed.empty()) {
      // Only reachable with a minimum length of 0 or below.
      show_message_box(" ", "YOU HAVE DETECTED A BUG!!FAST TEXT SYSTEM - TYPED OVERFLOW", kBoxOk);
      // The command is compared with case ignored, so this saves the store to debug_fast.txt.
      text_memory_command("save", "debug_fast.txt");
      continue;
    }
    // k is the 1-based entry position to match next, and start is the typed position where the
    // current run began (0 for none). After each typed character the completion is the stored
    // entry's rest from k, but only if two or more characters matched, so only a run reaching the
    // last typed character counts. Example: typed "the ca", entry "cat food": the run starts at 5,
    // k reaches 3, completion "t food", score 5.
    std::size_t k = 1;  // the next entry character to match
    std::size_t start = 0;
    std::string completion;
    for (std::size_t j = 1; j <= typed_n.size(); ++j) {
      if (k <= entry.size()) {
        if (typed_n[j - 1] == normalised(entry[k - 1])) {
          if (start == 0) start = j;
          ++k;
        } else {
          start = 0;
          k = 1;
        }
      }
      if (start != 0 && k >= 3)
        completion = entry.substr(k - 1);
      else
        completion.clear();
    }
    // Empty when no run reached the end of the typed text, or when the whole entry was matched and
    // nothing is left.
    if (completion.empty()) continue;
    Candidate c{static_cast<int>(start), std::move(completion)};
    if (used < kCandidateSlots)
      slots[used++] = std::move(c);
    else
      slots[kCandidateSlots - 1] = std::move(c);
    // A score of 1 means the typed text is a prefix of the entry; nothing can score lower, so the
    // search stops.
    if (start == 1) break;
  }

  int best = -1;
  for (int i = 0; i < used; ++i)
    if (best < 0 || slots[i].score < slots[best].score) best = i;
  return best < 0 ? std::string() : slots[best].completion;
}

std::int32_t text_memory_count() { return m.count; }

std::string text_memory_entry(int k) {
  if (k < 1 || k > TEXT_MEMORY_SIZE) return std::string();
  return m.entry[k];
}

void text_memory_reset() {
  for (std::string& e : m.entry) e.clear();
  m.count = 0;
}
