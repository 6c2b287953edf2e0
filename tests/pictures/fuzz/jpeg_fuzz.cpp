// Fuzz target: any bytes through the JPEG size probe and the decoder.
#include <cstdint>
#include <cstdlib>

#include "host/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const host::JpegFrameSize s = host::jpeg_frame_size(data, size);
  if (s.width < 0 || s.height < 0 || s.width > 65535 || s.height > 65535) std::abort();
  auto picture = host::decode_jpeg(data, size);
  if (picture) {
    if (picture->width < 1 || picture->height < 1 || picture->width > host::kJpegMaxSide ||
        picture->height > host::kJpegMaxSide ||
        picture->pixels.size() != std::size_t(picture->width) * std::size_t(picture->height))
      std::abort();
    for (auto c : picture->pixels)
      if (c >> 24) std::abort();
  }
  return 0;
}
