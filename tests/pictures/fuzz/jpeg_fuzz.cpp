// Fuzz target: a load position anywhere in the 32-bit range and any bytes
// as a JPEG file: the size probe and the decoder over the bytes, then the
// file read and registered through load_jpeg_picture (with its partial load
// at the memory's edges) on the headless window, drawn straight from the
// file at the load position, and used as a program uses a picture. Every box
// is answered.
#include <cstdint>
#include <cstdlib>

#include "host/jpeg.h"
#include "pictures/jpeg_reader.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  picture_fuzz::start("/tmp/jpeg-fuzz-XXXXXX");
  return 0;
}

namespace {

// The part of n cells from the load position base that the memory of limit
// cells takes: all of them when they fit, else those before its end.
std::int64_t part_that_fits(std::int64_t base, std::int64_t n, std::int64_t limit) {
  return base + n > limit ? std::max<std::int64_t>(0, limit - base) : n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const picture_fuzz::Input in = picture_fuzz::split_input(data, size);
  const host::JpegFrameSize s = host::jpeg_frame_size(in.file, in.size);
  if (s.width < 0 || s.height < 0 || s.width > 65535 || s.height > 65535) std::abort();
  const auto picture = host::decode_jpeg(in.file, in.size);
  if (picture) {
    if (picture->width < 1 || picture->height < 1 || picture->width > host::kJpegMaxSide ||
        picture->height > host::kJpegMaxSide ||
        picture->pixels.size() != std::size_t(picture->width) * std::size_t(picture->height))
      std::abort();
    for (auto c : picture->pixels)
      if (c >> 24) std::abort();
  }

  picture_fuzz::write_file("case.jpg", in);
  picture_fuzz::answer_boxes();
  set_load_position(in.x, in.y);
  load_jpeg_picture("case.jpg");
  if (get_jpeg_width() != s.width || get_jpeg_height() != s.height) std::abort();
  if (!picture) {
    if (locate_picture("case")) std::abort();
  } else {
    const std::int64_t w = part_that_fits(in.x, picture->width, PICTURE_MEMORY_WIDTH);
    const std::int64_t h = part_that_fits(in.y, picture->height, PICTURE_MEMORY_HEIGHT);
    picture_fuzz::check_registered("case", in.x, in.y, w, h);
    draw_jpeg_at("case.jpg", in.x, in.y);
    picture_fuzz::use_picture("case", in.x, in.y);
  }
  locate_picture("none");
  return 0;
}
