// JPEG files: decoding through libjpeg-turbo into a surface of ours, and the
// probe that reads the frame size from the header without decoding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "host/surface.h"

namespace host {

// Limits of the decoder: a header asking for more is refused.
constexpr int kJpegMaxSide = 16384;
constexpr std::int64_t kJpegMaxPixels = std::int64_t(16) << 20;
// Files larger than this are not read.
constexpr std::int64_t kJpegMaxFileBytes = std::int64_t(256) << 20;

// Decodes the file into a colour surface (0x00BBGGRR) of the frame's size.
// Greyscale, YCbCr, RGB, CMYK and YCCK files give colour pixels. Answers
// null for a missing, unreadable, damaged, cut-off or too large file; never
// ends the program.
std::unique_ptr<Surface> load_jpeg(std::string_view path_cp1253);
std::unique_ptr<Surface> decode_jpeg(const std::uint8_t* data, std::size_t size);

// The probe of the frame header. The byte order of the size fields is
// little-endian exactly when bytes 6 to 9 are "FIFJ", big-endian otherwise.
// The probe walks the marker segments from the start of image, so a frame
// header inside an application segment (a thumbnail) is never taken; only a
// baseline frame (FF C0) before the first scan gives a size. Anything else -
// no start of image, no baseline frame, a file shorter than 10 bytes, a file
// cut off within the frame header - answers found = false and 0 x 0.
struct JpegFrameSize {
  bool found = false;
  int width = 0;
  int height = 0;
};
JpegFrameSize jpeg_frame_size(const std::uint8_t* data, std::size_t size);

}  // namespace host
