#include "host/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "host/cp1253.h"

namespace host {

namespace {

// Upper case for comparing names without regard to case: ASCII letters and
// the Greek small letters of code page 1253 (accents kept apart).
std::string fold_name(std::string_view utf8) {
  std::string cp = utf8_to_cp1253(utf8);
  for (char& ch : cp) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c -= 32;
    else if ((c >= 0xE1 && c <= 0xF1) || (c >= 0xF3 && c <= 0xF9)) c -= 0x20;
    else if (c == 0xF2) c = 0xD3;
    ch = static_cast<char>(c);
  }
  return cp;
}

bool exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

}  // namespace

std::string native_path(std::string_view path_cp1253) {
  std::string utf8 = cp1253_to_utf8(path_cp1253);
  for (char& c : utf8)
    if (c == '\\') c = '/';
  if (utf8.empty() || exists(utf8)) return utf8;

  // Walk the components; each missing one is looked up without regard to case.
  std::string out;
  size_t pos = 0;
  if (utf8[0] == '/') {
    out = "/";
    pos = 1;
  }
  while (pos <= utf8.size()) {
    size_t next = utf8.find('/', pos);
    if (next == std::string::npos) next = utf8.size();
    std::string comp = utf8.substr(pos, next - pos);
    pos = next + 1;
    if (comp.empty()) continue;
    std::string candidate = out + comp;
    if (!exists(candidate) && comp != "." && comp != "..") {
      std::string folder = out.empty() ? "." : out;
      if (DIR* d = ::opendir(folder.c_str())) {
        std::string want = fold_name(comp);
        while (dirent* e = ::readdir(d)) {
          if (fold_name(e->d_name) == want) {
            candidate = out + e->d_name;
            break;
          }
        }
        ::closedir(d);
      }
    }
    out = candidate;
    if (next < utf8.size()) out += '/';
  }
  return out;
}

std::FILE* open_file(std::string_view path_cp1253, const char* mode) {
  std::string p = native_path(path_cp1253);
  struct stat st;
  if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return nullptr;
  return std::fopen(p.c_str(), mode);
}

bool path_is_file(std::string_view path_cp1253) {
  struct stat st;
  return ::stat(native_path(path_cp1253).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool path_is_folder(std::string_view path_cp1253) {
  struct stat st;
  return ::stat(native_path(path_cp1253).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string current_folder() {
  std::vector<char> buf(4096);
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (buf.size() > (1u << 20)) return ".";
    buf.resize(buf.size() * 2);
  }
  return utf8_to_cp1253(buf.data());
}

bool change_folder(std::string_view path_cp1253) {
  return ::chdir(native_path(path_cp1253).c_str()) == 0;
}

}  // namespace host
