// JPEG decoding with libjpeg-turbo, and the frame-size probe.
#include "host/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "host/files.h"

namespace host {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  bool cut_off = false;
};

void on_error(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void on_message(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) err->cut_off = true;
}

void on_output(j_common_ptr) {}

// A hostile progressive file can hold thousands of tiny scans that take
// minutes to decode; no real picture has more than a few dozen.
constexpr int kMaxScans = 500;

void on_progress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

inline Colour pack(unsigned r, unsigned g, unsigned b) { return Colour(r | (g << 8) | (b << 16)); }

bool read_whole(std::string_view path, std::vector<std::uint8_t>& bytes) {
  std::FILE* f = open_file(path, "rb");
  if (!f) return false;
  std::uint8_t chunk[1 << 16];
  bool ok = true;
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, f);
    if (n == 0) break;
    if (std::int64_t(bytes.size() + n) > kJpegMaxFileBytes) {
      ok = false;
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  return ok;
}

}  // namespace

namespace {

struct Decoding {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  jpeg_progress_mgr progress;
  std::unique_ptr<Surface> out;
  std::vector<JSAMPLE> row;
};

// The protected part. Everything it changes lives in the Decoding record
// outside this frame, so nothing is lost or left undefined by a longjmp
// back to the setjmp here.
bool run_decoder(Decoding& dec, const std::uint8_t* data, std::size_t size) {
  jpeg_decompress_struct& cinfo = dec.cinfo;
  if (setjmp(dec.err.jump)) return false;
  jpeg_create_decompress(&cinfo);
  dec.progress.progress_monitor = on_progress;
  cinfo.progress = &dec.progress;
  cinfo.mem->max_memory_to_use = std::int64_t(1) << 30;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
  const std::int64_t w = cinfo.image_width, h = cinfo.image_height;
  if (w < 1 || h < 1 || w > kJpegMaxSide || h > kJpegMaxSide || w * h > kJpegMaxPixels) return false;
  bool cmyk = false;
  switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
      cinfo.out_color_space = JCS_RGB;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      cinfo.out_color_space = JCS_CMYK;
      cmyk = true;
      break;
    default:
      return false;
  }
  jpeg_start_decompress(&cinfo);
  const int comps = cinfo.output_components;
  if ((cmyk && comps != 4) || (!cmyk && comps != 3) || std::int64_t(cinfo.output_width) != w ||
      std::int64_t(cinfo.output_height) != h)
    return false;
  // Adobe writes CMYK inverted (0 is full ink); other writers do not.
  const bool inverted = cinfo.saw_Adobe_marker;
  dec.out = std::make_unique<Surface>(int(w), int(h));
  if (dec.out->width != w || dec.out->height != h) return false;
  dec.row.resize(size_t(w) * comps);
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = int(cinfo.output_scanline);
    JSAMPROW rows[1] = {dec.row.data()};
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) return false;
    Colour* dst = dec.out->row(y);
    const JSAMPLE* s = dec.row.data();
    if (!cmyk) {
      for (int x = 0; x < w; ++x, s += 3) dst[x] = pack(s[0], s[1], s[2]);
    } else {
      for (int x = 0; x < w; ++x, s += 4) {
        unsigned c = s[0], m = s[1], yy = s[2], k = s[3];
        if (!inverted) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
        dst[x] = pack(c * k / 255, m * k / 255, yy * k / 255);
      }
    }
  }
  if (dec.err.cut_off) return false;
  jpeg_finish_decompress(&cinfo);
  return !dec.err.cut_off;
}

}  // namespace

std::unique_ptr<Surface> decode_jpeg(const std::uint8_t* data, std::size_t size) {
  if (!data || size < 4) return nullptr;
  auto dec = std::make_unique<Decoding>();
  dec->cinfo.err = jpeg_std_error(&dec->err.base);
  dec->err.base.error_exit = on_error;
  dec->err.base.emit_message = on_message;
  dec->err.base.output_message = on_output;
  const bool ok = run_decoder(*dec, data, size);
  jpeg_destroy_decompress(&dec->cinfo);
  if (!ok) return nullptr;
  dec->out->generation++;
  return std::move(dec->out);
}

std::unique_ptr<Surface> load_jpeg(std::string_view path_cp1253) {
  std::vector<std::uint8_t> bytes;
  if (!read_whole(path_cp1253, bytes)) return nullptr;
  return decode_jpeg(bytes.data(), bytes.size());
}

JpegFrameSize jpeg_frame_size(const std::uint8_t* d, std::size_t n) {
  JpegFrameSize r;
  if (!d || n < 10) return r;
  const bool little = d[6] == 'F' && d[7] == 'I' && d[8] == 'F' && d[9] == 'J';
  if (d[0] != 0xFF || d[1] != 0xD8) return r;
  size_t pos = 2;
  while (pos < n) {
    if (d[pos] != 0xFF) return r;  // not a marker where one must stand
    // Fill bytes before a marker.
    while (pos < n && d[pos] == 0xFF) ++pos;
    if (pos >= n) return r;
    const std::uint8_t marker = d[pos];
    const size_t at = pos - 1;  // the FF of this marker
    ++pos;
    if (marker == 0xD9 || marker == 0xDA) return r;  // end of image, or a scan before any baseline frame
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length field
    if (pos + 2 > n) return r;
    const size_t len = (size_t(d[pos]) << 8) | d[pos + 1];
    if (len < 2) return r;
    if (marker == 0xC0) {
      if (at + 9 > n) return r;  // cut off within the frame header
      const std::uint8_t* p = d + at + 5;
      r.height = little ? (p[0] | (p[1] << 8)) : ((p[0] << 8) | p[1]);
      r.width = little ? (p[2] | (p[3] << 8)) : ((p[2] << 8) | p[3]);
      r.found = true;
      return r;
    }
    pos += len;
  }
  return r;
}

}  // namespace host
