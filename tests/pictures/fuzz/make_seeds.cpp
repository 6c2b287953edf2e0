// Writes the first inputs of the picture fuzz targets into FOLDER/rux_seeds,
// bmp_seeds, ico_seeds and jpeg_seeds: real files of each format, made by
// the writers the picture suites test the readers with, each at a few load
// positions.
// Usage: make_seeds FOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../picture_files.h"
#include "picture_fuzz.h"
#include "tools/rux_writer.h"

namespace {

namespace fs = std::filesystem;
using namespace picture_files;

struct Position {
  const char* name;
  std::int64_t x, y;
};

// A file of a picture of w x h pixels, at each of the positions: the
// memory's corner, a common place, across the memory's far edges, before
// its start, the far edges just past the end of the 32-bit range, and its
// start.
bool write_seeds(const fs::path& folder, const std::string& name, int w, int h, const std::string& file) {
  const Position positions[] = {{"origin", 0, 0},
                                {"inside", 10, 20},
                                {"far", PICTURE_MEMORY_WIDTH - w / 2, PICTURE_MEMORY_HEIGHT - h / 2},
                                {"before", -3, -2},
                                {"end", std::int64_t(INT32_MAX) + 1 - w, std::int64_t(INT32_MAX) + 1 - h},
                                {"start", INT32_MIN, INT32_MIN}};
  fs::create_directories(folder);
  for (const Position& p : positions)
    if (!rux_writer::write_file(folder / (name + "-" + p.name),
                                picture_fuzz::make_input(std::int32_t(p.x), std::int32_t(p.y), file)))
      return false;
  return true;
}

std::string rux1_file(int w, int h) {
  std::vector<std::uint32_t> pixels(std::size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[std::size_t(y) * w + x] = bmp::pattern(x % 3 + 1, y % 2 + 1);
  return rux_writer::rux_text(w, h, pixels);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  const fs::path out = argv[1];
  bool ok = true;
  // The three dialects of .rux files: the compact one as the generators of
  // the program's pictures write it, and the bracketed and item forms.
  ok &= write_seeds(out / "rux_seeds", "rux1", 5, 3, rux1_file(5, 3));
  ok &= write_seeds(out / "rux_seeds", "rux1-one", 1, 1, rux1_file(1, 1));
  ok &= write_seeds(out / "rux_seeds", "rux", 3, 2,
                    "*format=rux*\r\n[BK(0,0,255)]\r\n[LENGTH(3)]\r\n[WIDTH(2)]\r\n[C(1,2,3)][P(1,1)][P(3,2)]\r\n}\r\n");
  ok &= write_seeds(out / "rux_seeds", "rux2", 2, 2, "*format=rux2*[LENGTH(2)][WIDTH(2)]&c1,1,1i22,Ap1,2}");
  // 24-bit bitmaps with and without row padding, and with a larger header.
  for (const bmp::BmpSpec& b : {bmp::BmpSpec{2, 2}, bmp::BmpSpec{4, 1}, bmp::BmpSpec{5, 3, 24, 0, 124}})
    ok &= write_seeds(out / "bmp_seeds", std::to_string(b.width) + "x" + std::to_string(b.height) + "-" +
                      std::to_string(b.info_size), b.width, b.height, bmp::bmp_bytes(b));
  // Icons of every bit count the reader knows, a cursor, two images.
  for (const ico::IcoSpec& i : {ico::IcoSpec{1, 7, 5, 1}, ico::IcoSpec{1, 7, 5, 4}, ico::IcoSpec{1, 7, 5, 8},
                                ico::IcoSpec{1, 7, 5, 24}, ico::IcoSpec{1, 7, 5, 32}, ico::IcoSpec{2, 16, 16, 1},
                                ico::IcoSpec{1, 10, 6, 24, 0, true}})
    ok &= write_seeds(out / "ico_seeds",
                      std::string(i.type == 2 ? "cursor" : i.second_image_first ? "two-images" : "icon") +
                          std::to_string(i.bits),
                      i.w, i.h, ico::ico_bytes(i));
  // Baseline colour, grey, Adobe CMYK and progressive JPEG files.
  const struct {
    const char* name;
    int w, h;
    jpeg::Kind kind;
  } jpegs[] = {{"rgb", 24, 16, jpeg::Kind::Rgb},
               {"grey", 9, 7, jpeg::Kind::Grey},
               {"cmyk", 16, 8, jpeg::Kind::Cmyk},
               {"progressive", 20, 12, jpeg::Kind::Progressive}};
  for (const auto& j : jpegs) ok &= write_seeds(out / "jpeg_seeds", j.name, j.w, j.h, jpeg::encode(j.w, j.h, j.kind));
  if (!ok) {
    std::fprintf(stderr, "make_seeds: could not write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
