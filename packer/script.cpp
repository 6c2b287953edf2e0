/*
 * Turns the text of the packer's instruction file into a list of Instruction records, one for each
 * non-blank line, and stops at the first line that breaks the grammar, filling ScriptError with
 * its number, its text and a reason. Lines are split on "\n", a final "\r" is dropped, and only
 * spaces and tabs count as blanks. A line without "(" must be the one key=value setting; every
 * other line is keyword(value). The order in which instructions appear is not checked here.
 */
#include "packer/script.h"

namespace packer {
namespace {

// Folds only the 26 ASCII capitals, so bytes above 127 pass through unchanged.
std::string lower_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Only space and tab; any other control byte stays part of the text.
bool blank(char c) { return c == ' ' || c == '\t'; }

std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && blank(s[a])) ++a;
  while (b > a && blank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// Always answers false, so each check can end with "return fail(...)".
bool fail(ScriptError& e, int line, const std::string& text, const std::string& reason) {
  e.line = line;
  e.text = text;
  e.reason = reason;
  return false;
}

}  // namespace

bool parse_script(const std::string& bytes, std::vector<Instruction>& out, ScriptError& error) {
  out.clear();
  size_t pos = 0;
  // Counts every line, blank ones included, so reported numbers match the file as it is edited.
  int number = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) end = bytes.size();
    std::string raw = bytes.substr(pos, end - pos);
    // A last line without "\n" ends at the end of the input and moves pos one past it, which ends
    // the loop; input ending in "\n" gives no extra empty line, so "a\nb" and "a\nb\n" both give
    // two lines.
    pos = end + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // Checked before trimming, so a lone "\r" or a NUL anywhere in the line is an error and not
    // just a blank.
    if (raw.find('\r') != std::string::npos || raw.find('\0') != std::string::npos)
      return fail(error, number, raw, "a control character inside the line");
    std::string line = trim(raw);
    if (line.empty()) continue;

    Instruction ins;
    ins.line = number;
    // Keeps the untrimmed line (without its CRLF "\r") for messages.
    ins.text = raw;
    // The first "(" decides the form, so "x=(y)" is read as the unknown keyword "x=".
    size_t open = line.find('(');
    if (open == std::string::npos) {
      size_t eq = line.find('=');
      if (eq == std::string::npos) {
        if (line.find(')') != std::string::npos) return fail(error, number, raw, "a \")\" without \"(\"");
        return fail(error, number, raw, "not an instruction (no parentheses, no setting)");
      }
      // Key and value are both trimmed and lowered, so "Preserve_Directory_Tree = ON" is stored as
      // "on".
      std::string key = lower_ascii(trim(line.substr(0, eq)));
      std::string value = lower_ascii(trim(line.substr(eq + 1)));
      if (key != "preserve_directory_tree") return fail(error, number, raw, "an unknown setting");
      if (value != "on" && value != "off")
        return fail(error, number, raw, "PRESERVE_DIRECTORY_TREE takes on or off");
      ins.kind = Kind::PreserveTree;
      ins.value = value;
      out.push_back(ins);
      continue;
    }
    // The last ")" is taken, so values may hold parentheses: "adddir(a(b))" gives "a(b)"; ")x("
    // fails because close < open.
    size_t close = line.rfind(')');
    if (close == std::string::npos || close < open)
      return fail(error, number, raw, "the closing \")\" is missing");
    if (close != line.size() - 1) return fail(error, number, raw, "text after the closing \")\"");
    std::string keyword = lower_ascii(trim(line.substr(0, open)));
    // For chdir, chdir_out and adddir the value is stored as written, blanks around it included.
    std::string value = line.substr(open + 1, close - open - 1);
    ins.value = value;
    if (keyword == "beginlist") {
      if (!trim(value).empty()) return fail(error, number, raw, "beginlist takes no value");
      ins.kind = Kind::BeginList;
    } else if (keyword == "optimize") {
      std::string v = lower_ascii(trim(value));
      if (v != "size" && v != "speed") return fail(error, number, raw, "optimize takes size or speed");
      ins.kind = Kind::Optimize;
      ins.value = v;
    } else if (keyword == "compress") {
      std::string v = lower_ascii(trim(value));
      if (v != "on" && v != "off") return fail(error, number, raw, "compress takes on or off");
      ins.kind = Kind::Compress;
      ins.value = v;
    } else if (keyword == "chdir" || keyword == "chdir_out" || keyword == "adddir" || keyword == "pack") {
      // A value of blanks only is refused, but the stored value is not trimmed.
      if (trim(value).empty()) return fail(error, number, raw, "the value is empty");
      ins.kind = keyword == "chdir"       ? Kind::Chdir
                 : keyword == "chdir_out" ? Kind::ChdirOut
                 : keyword == "adddir"    ? Kind::AddDir
                                          : Kind::Pack;
      if (ins.kind == Kind::Pack) {
        std::string v = trim(value);
        // A pack name holding any of "/", "\" or ":", or one of the names "." and "..", would not
        // be a plain file name.
        if (v == "." || v == ".." || v.find_first_of("/\\:") != std::string::npos)
          return fail(error, number, raw, "the archive name must be a plain file name");
        ins.value = v;
      }
    } else {
      return fail(error, number, raw, "an unknown instruction");
    }
    out.push_back(ins);
  }
  return true;
}

}  // namespace packer
