// Writes a surface as a baseline JPEG file (quality 92, RGB). Shared by the
// picture generators of tools/.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "host/surface.h"

namespace jpeg_writer {

// False when the file cannot be made or written.
inline bool write_jpeg(const std::string& path, const host::Surface& s) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = s.width;
  cinfo.image_height = s.height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 92, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> line(static_cast<size_t>(s.width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const host::Colour* row = s.row(static_cast<int>(cinfo.next_scanline));
    for (int x = 0; x < s.width; ++x) {
      line[x * 3 + 0] = row[x] & 255;
      line[x * 3 + 1] = (row[x] >> 8) & 255;
      line[x * 3 + 2] = (row[x] >> 16) & 255;
    }
    JSAMPROW p = line.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(f) == 0;
}

}  // namespace jpeg_writer
