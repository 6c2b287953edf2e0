/*
 * Saves the object table to a text file and reads it back. flash_objects builds the whole file in
 * memory and writes it in one go: the count, the two per-object field counts, then eight texts and
 * six numbers per slot, each on a CR LF line. deflash_objects parses every line into a scratch
 * vector first. Only after all checks pass does it reset the screen and restore the slots, so a
 * rejected file never touches the table.
 */
#include "gui/flash.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

#include "gui/objects.h"
#include "platform/files.h"
#include "platform/kavrounit.h"

namespace {

constexpr int TEXTS_PER_OBJECT = 8;
constexpr int INTEGERS_PER_OBJECT = 6;
// Each object takes 14 lines, so N objects need 3 + 14 N lines; two objects give 31.
constexpr int LINES_PER_OBJECT = TEXTS_PER_OBJECT + INTEGERS_PER_OBJECT;
// No sound flash file comes near this: 250 objects of eight texts.
constexpr std::int64_t MAX_FILE_BYTES = std::int64_t(64) << 20;

void write_error_box() {
  message_box("KavroGUI Error", "Error Deflashing data ", "OK", "!", "");
}

// One text as a line: a CR LF pair, a lone CR or a lone LF becomes a blank.
void put_text(std::string& out, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      // A CR LF pair yields a single blank, so each text stays on one line; a stray break would
      // shift all later lines and fail the line-count check on reading.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += ' ';
    } else if (c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  out += "\r\n";
}

void put_number(std::string& out, std::int32_t v) {
  out += std::to_string(v);
  out += "\r\n";
}

// A whole number in decimal with an optional sign, within 32 bits.
bool whole_number(std::string_view s, std::int32_t& v) {
  // std::from_chars takes a leading minus but not a plus, so a plus is stripped here and must be
  // followed by a digit; "+" and "+-5" are rejected.
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (s.empty() || s.front() < '0' || s.front() > '9') return false;
  }
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, v);
  // Trailing characters such as "12a" and values beyond 32 bits both fail here.
  return ec == std::errc() && p == end;
}

}  // namespace

void flash_objects(const std::string& file_name) {
  std::string out;
  const int n = object_count();
  put_number(out, n);
  put_number(out, TEXTS_PER_OBJECT);
  put_number(out, INTEGERS_PER_OBJECT);
  for (int i = 1; i <= n; ++i) {
    const OBJECTDATA& o = object_data(i);
    for (const std::string* t : {&o.NAME, &o.TYPE, &o.VALUE, &o.SOUND, &o.CURSOR, &o.EXTRA1, &o.OWNINGWINDOW,
                                 &o.ICONLABEL})
      put_text(out, *t);
    for (std::int32_t v : {o.X1, o.Y1, o.X2, o.Y2, o.EXTRA2, o.KIND}) put_number(out, v);
  }
  std::FILE* f = file_open_stream(file_name, "wb", LinkAtName::replace);
  if (!f) {
    write_error_box();
    return;
  }
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // The stream is closed even after a short write; either failure gives the error box.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) write_error_box();
}

bool deflash_objects(const std::string& file_name) {
  std::string bytes;
  if (!file_read_all(file_name, bytes, MAX_FILE_BYTES)) return false;
  const std::vector<std::string_view> lines = split_text_lines(bytes);

  std::int32_t n = 0, texts = 0, integers = 0;
  if (lines.size() < 3 || !whole_number(lines[0], n) || !whole_number(lines[1], texts) ||
      !whole_number(lines[2], integers))
    return false;
  if (n < 0 || n > OBJECT_SLOTS) return false;
  // The layout is fixed at 8 and 6 fields regardless of the header's counts.
  if (lines.size() != 3 + static_cast<size_t>(LINES_PER_OBJECT) * n) return false;

  std::vector<OBJECTDATA> scratch(n);
  for (int i = 0; i < n; ++i) {
    const std::string_view* l = &lines[3 + static_cast<size_t>(LINES_PER_OBJECT) * i];
    OBJECTDATA& o = scratch[i];
    std::string* fields[] = {&o.NAME, &o.TYPE, &o.VALUE, &o.SOUND, &o.CURSOR, &o.EXTRA1, &o.OWNINGWINDOW,
                             &o.ICONLABEL};
    for (int k = 0; k < TEXTS_PER_OBJECT; ++k) fields[k]->assign(l[k]);
    std::int32_t* numbers[] = {&o.X1, &o.Y1, &o.X2, &o.Y2, &o.EXTRA2, &o.KIND};
    for (int k = 0; k < INTEGERS_PER_OBJECT; ++k)
      if (!whole_number(l[TEXTS_PER_OBJECT + k], *numbers[k])) return false;
    if (o.KIND < 0 || o.KIND > KIND_LAST) return false;
  }

  // Reached only once every slot parsed and passed the kind check.
  reset_objects(0);
  // Header counts other than 8 and 6 only warn; the objects still load.
  if (texts != TEXTS_PER_OBJECT || integers != INTEGERS_PER_OBJECT)
    message_box("KavroGUI Error",
                "It appears that Flash_KavroGUI runs old code.. Update to the newest KavroGUI , Incorect reading..",
                "OK", "!", "");
  restore_object_slots(scratch);
  return true;
}
