// Writes a picture as a .rux file in the compact dialect: a bracketed head
// with the background, the size, and then one colour item per colour
// followed by the pixels of that colour. Shared by the generators of tools/.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rux_writer {

inline std::string triple(std::uint32_t v) {
  return std::to_string(v & 255) + "," + std::to_string((v >> 8) & 255) + "," + std::to_string((v >> 16) & 255);
}

// The file's text for a picture of w x h colour values 0x00BBGGRR, row by row.
inline std::string rux_text(int w, int h, const std::vector<std::uint32_t>& px) {
  std::map<std::uint32_t, std::vector<int>> by_colour;
  for (int i = 0; i < w * h; ++i) by_colour[px[i]].push_back(i);
  std::uint32_t bk = by_colour.empty() ? 0 : by_colour.begin()->first;
  size_t most = 0;
  for (const auto& [c, v] : by_colour)
    if (v.size() > most) {
      most = v.size();
      bk = c;
    }
  std::string out = "*format=rux1*\r\n[BK(" + triple(bk) + ")][LENGTH(" + std::to_string(w) + ")][WIDTH(" +
                    std::to_string(h) + ")]\r\n&\r\n";
  for (const auto& [c, v] : by_colour) {
    if (c == bk) continue;
    out += "c" + triple(c);
    int n = 0;
    for (int i : v) {
      out += (n++ % 12 == 0) ? "\r\n" : "";
      out += "p" + std::to_string(i % w + 1) + "," + std::to_string(i / w + 1);
    }
    out += "\r\n";
  }
  out += "}\r\n";
  return out;
}

inline bool write_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace rux_writer
