// The drawing surfaces as the platform hands them to the layers above it:
// the window's device context and memory pictures (32-bit 0x00BBGGRR
// pixels, or monochrome), regions for the window's shape, block transfers
// between them, and pictures decoded from JPEG files.
#pragma once
#include "host/jpeg.h"
#include "host/surface.h"

using host::DC;
using host::Rect;
using host::Region;
using host::Rop;
using host::Surface;

using host::bit_blt;
using host::get_pixel;
using host::mono_of;

using host::jpeg_frame_size;
using host::JpegFrameSize;
using host::kJpegMaxFileBytes;
using host::load_jpeg;
