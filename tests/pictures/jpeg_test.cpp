// JPEG files: the size probe over synthetic headers, decoding of files made
// here with libjpeg, loading into picture_memory and drawing on the window.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "host/jpeg.h"
#include "picture_files.h"
#include "picture_fixture.h"
#include "pictures/jpeg_reader.h"
#include "pictures/picture_loading.h"
#include "pictures/picture_queries.h"

namespace {

using namespace picture_files::jpeg;

// Each int becomes one char, so only its low byte counts.
std::string b(std::initializer_list<int> v) {
  std::string s;
  for (int x : v) s += char(x);
  return s;
}

const std::string kSoi = b({0xFF, 0xD8});
// An APP0 segment of length 16: the two length bytes, "JFIF" and ten more bytes.
const std::string kJfif = b({0xFF, 0xE0, 0x00, 0x10}) + "JFIF" + b({0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
// A baseline frame header of height h and width w (big-endian fields).
std::string sof(int marker, int h, int w) {
  // Length 17 is 2 length bytes, the precision, four size bytes, the component count and three
  // components of 3 bytes.
  return b({0xFF, marker, 0x00, 0x11, 0x08, h >> 8, h & 0xFF, w >> 8, w & 0xFF, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
}
// Length 12 covers three components of 2 bytes and the three spectral bytes; 0x12 0x34 follow as
// scan data.
const std::string kSos = b({0xFF, 0xDA, 0x00, 0x0C, 3, 1, 0, 2, 0x11, 3, 0x11, 0, 0x3F, 0, 0x12, 0x34});

class JpegTest : public PictureTest {};

// The size a probe of these bytes must report; 0 x 0 means no usable frame.
struct ProbeCase {
  const char* title;
  std::string bytes;  // '' with missing set: no file
  bool missing;
  int width, height;
};

TEST_F(JpegTest, SizeProbeOverSyntheticHeaders) {
  const std::string com_odd = b({0xFF, 0xFE, 0x00, 0x03, 'x'});  // 5 bytes: the next marker at an odd offset
  // APP1 of length 27 wraps a whole 19-byte frame header, which the probe must skip as segment
  // data.
  const std::string thumb = b({0xFF, 0xE1, 0x00, 2 + 6 + 19}) + "Exif" + b({0, 0}) + sof(0xC0, 16, 16);
  const std::string real = encode(33, 17, Kind::Rgb);
  const ProbeCase cases[] = {
      {"big-endian JFIF", kSoi + kJfif + sof(0xC0, 480, 640) + kSos, false, 640, 480},
      {"marker at an odd offset", kSoi + kJfif + com_odd + sof(0xC0, 480, 640) + kSos, false, 640, 480},
      {"little-endian FIFJ", kSoi + b({0xFF, 0xE0, 0x00, 0x10}) + "FIFJ" + b({0, 1, 1, 0, 0, 1, 0, 1, 0, 0}) +
           sof(0xC0, 0x01E0, 0x0280) + kSos, false, 0x8002, 1 + 224 * 256},
      {"thumbnail inside an APP segment", kSoi + kJfif + thumb + sof(0xC0, 480, 640) + kSos, false, 640, 480},
      {"fill bytes before a marker", kSoi + kJfif + b({0xFF, 0xFF}) + sof(0xC0, 2, 3), false, 3, 2},
      {"9-byte file", kSoi + b({0xFF, 0xC0, 0, 0x11, 8, 1, 2}), false, 0, 0},
      {"progressive only", kSoi + kJfif + sof(0xC2, 480, 640) + kSos, false, 0, 0},
      {"frame after the first scan", kSoi + kJfif + kSos + sof(0xC0, 480, 640), false, 0, 0},
      {"cut after the marker", kSoi + kJfif + b({0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01}), false, 0, 0},
      {"cut within the length", kSoi + kJfif + b({0xFF, 0xC0, 0x00}), false, 0, 0},
      {"no start of image", "GIF89a" + std::string(10, 'x') + sof(0xC0, 5, 5), false, 0, 0},
      {"segment length below 2", kSoi + b({0xFF, 0xE0, 0x00, 0x01}) + sof(0xC0, 5, 5), false, 0, 0},
      {"a segment longer than the file", kSoi + b({0xFF, 0xE0, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6}), false, 0, 0},
      {"missing file", "", true, 0, 0},
      {"a file made by libjpeg", real, false, 33, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // The previous size must not survive.
    write_bytes("prev.jpg", kSoi + kJfif + sof(0xC0, 7, 9));
    read_jpeg_size("prev.jpg");
    ASSERT_EQ(get_jpeg_width(), 9);
    // Removed so the missing case finds no file left from the case before.
    std::filesystem::remove("probe.jpg");
    if (!c.missing) write_bytes("probe.jpg", c.bytes);
    read_jpeg_size("probe.jpg");
    EXPECT_EQ(get_jpeg_width(), c.width);
    EXPECT_EQ(get_jpeg_height(), c.height);
    const auto s = host::jpeg_frame_size(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
    // The byte-level probe must agree: found exactly when the file probe gave a width.
    EXPECT_EQ(s.found, c.width != 0);
  }
}

struct DecodeCase {
  const char* title;
  Kind kind;
  bool grey;
};

TEST_F(JpegTest, DecodesToItsColoursWithinATolerance) {
  const DecodeCase cases[] = {
      {"rgb", Kind::Rgb, false}, {"greyscale", Kind::Grey, true}, {"cmyk", Kind::Cmyk, false},
      {"progressive", Kind::Progressive, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const int w = 48, h = 32;
    const std::string bytes = encode(w, h, c.kind);
    auto s = host::decode_jpeg(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ASSERT_TRUE(s);
    ASSERT_EQ(s->width, w);
    ASSERT_EQ(s->height, h);
    // mono stays false even for the grey file.
    EXPECT_FALSE(s->mono);
    int worst = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Away from the quadrant edges, where the blocks blur.
        if (std::abs(x - w / 2) < 9 || std::abs(y - h / 2) < 9) continue;
        const Colour want = quadrant(x, y, w, h), got = s->get(x, y);
        // The top byte of every decoded colour must be 0.
        EXPECT_EQ(got >> 24, 0u);
        for (int k = 0; k < 3; ++k) {
          int wv = int((want >> (8 * k)) & 0xFF), gv = int((got >> (8 * k)) & 0xFF);
          if (c.grey) {
            // A grey file is compared with the mean of the three channels of the wanted colour.
            const int r = want & 0xFF, g = (want >> 8) & 0xFF, bl = (want >> 16) & 0xFF;
            wv = (r + g + bl) / 3;
          }
          worst = std::max(worst, std::abs(wv - gv));
        }
      }
    EXPECT_LE(worst, 12);
  }
}

TEST_F(JpegTest, DamagedAndHostileFilesDecodeToNothing) {
  const std::string good = encode(40, 40, Kind::Rgb);
  std::string huge = encode(8, 8, Kind::Rgb);
  // Patch the frame header to 20000 x 20000.
  const size_t at = huge.find(b({0xFF, 0xC0}));
  ASSERT_NE(at, std::string::npos);
  huge[at + 5] = char(0x4E), huge[at + 6] = char(0x20), huge[at + 7] = char(0x4E), huge[at + 8] = char(0x20);
  std::string tall = huge;
  // Height 0x8000 = 32768, width 1.
  tall[at + 5] = char(0x80), tall[at + 6] = 0, tall[at + 7] = 0, tall[at + 8] = 1;  // 1 x 32768
  const struct {
    const char* title;
    std::string bytes;
  } cases[] = {
      {"cut in half", good.substr(0, good.size() / 2)},
      {"header only", good.substr(0, 200)},
      {"20000 x 20000", huge},
      {"32768 high", tall},
      {"garbage", std::string(1000, 'x')},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // Every damaged file must be refused by the decoder, by load_jpeg and by load_jpeg_picture,
    // which then registers no picture.
    EXPECT_FALSE(host::decode_jpeg(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()));
    write_bytes("bad.jpg", c.bytes);
    EXPECT_FALSE(host::load_jpeg("bad.jpg"));
    set_load_position(0, 0);
    load_jpeg_picture("bad.jpg");
    EXPECT_EQ(picture_count(), 0);
  }
  EXPECT_FALSE(host::load_jpeg("missing.jpg"));
}

TEST_F(JpegTest, LoadedJpegHoldsTheDecodedPixels) {
  write_bytes("photo.jpg", encode(30, 20, Kind::Rgb));
  auto decoded = host::load_jpeg("photo.jpg");
  ASSERT_TRUE(decoded);
  set_load_position(5, 6);
  load_jpeg_picture("photo.jpg");
  const int slot = locate_picture("PHOTO");
  ASSERT_EQ(slot, 1);
  const RUX_INFO r = picture_slot(slot);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 6);
  // right and bottom are one past the picture: 5 + 30 and 6 + 20.
  EXPECT_EQ(r.right, 35);
  EXPECT_EQ(r.bottom, 26);
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 20; ++j) ASSERT_EQ(get_picture_memory_pixel(6 + i, 7 + j), decoded->get(i, j)) << i << "," << j;
}

TEST_F(JpegTest, DrawsExactlyOverItsRectangle) {
  write_bytes("pic.jpg", encode(200, 150, Kind::Rgb));
  auto decoded = host::load_jpeg("pic.jpg");
  ASSERT_TRUE(decoded);
  fill_window(0x123456);
  draw_jpeg_at("pic.jpg", 100, 50);
  for (int y = 40; y < 210; ++y)
    for (int x = 90; x < 310; ++x) {
      // The 200 x 150 picture at (100, 50) covers columns 100 .. 299 and rows 50 .. 199; the band
      // around it must keep the fill.
      const bool inside = x >= 100 && x <= 299 && y >= 50 && y <= 199;
      ASSERT_EQ(get_pixel(x, y), inside ? decoded->get(x - 100, y - 50) : 0x123456u) << x << "," << y;
    }

  // Centred: a 100 x 50 picture in 640 x 480 lands at (270, 215).
  write_bytes("small.jpg", encode(100, 50, Kind::Rgb));
  auto small = host::load_jpeg("small.jpg");
  fill_window(0x123456);
  // (640 - 100) / 2 = 270 and (480 - 50) / 2 = 215; the picture ends at (369, 264).
  draw_jpeg_centered("small.jpg");
  EXPECT_EQ(get_pixel(270, 215), small->get(0, 0));
  EXPECT_EQ(get_pixel(369, 264), small->get(99, 49));
  EXPECT_EQ(get_pixel(269, 215), 0x123456u);
  EXPECT_EQ(get_pixel(370, 264), 0x123456u);

  // Without its own probe the previous size is used, clipped to the bitmap.
  fill_window(0x123456);
  read_jpeg_size("small.jpg");
  // The 100 x 50 size from small.jpg limits pic.jpg to its top-left 100 x 50 pixels.
  draw_jpeg_file("pic.jpg", 0, 0);
  EXPECT_EQ(get_pixel(99, 49), decoded->get(99, 49));
  EXPECT_EQ(get_pixel(100, 10), 0x123456u);
  EXPECT_EQ(get_pixel(10, 50), 0x123456u);
  read_jpeg_size("pic.jpg");
  fill_window(0x123456);
  // The 200 x 150 size from pic.jpg is clipped to small.jpg's 100 x 50 bitmap.
  draw_jpeg_file("small.jpg", 0, 0);
  EXPECT_EQ(get_pixel(99, 49), small->get(99, 49));
  EXPECT_EQ(get_pixel(150, 100), 0x123456u);
}

TEST_F(JpegTest, MissingOrSizelessJpegsDrawNothing) {
  fill_window(0x123456);
  const std::vector<Colour> before = host::framebuffer().pixels;
  draw_jpeg_at("missing.jpg", 0, 0);
  draw_jpeg_centered("missing.jpg");
  draw_jpeg_tiled("missing.jpg");
  write_bytes("prog.jpg", encode(20, 20, Kind::Progressive));
  draw_jpeg_at("prog.jpg", 0, 0);  // no baseline frame: size 0 x 0
  draw_jpeg_tiled("prog.jpg");
  // Neither a missing file nor a 0 x 0 size changes any window pixel or registers a picture.
  EXPECT_EQ(host::framebuffer().pixels, before);
  EXPECT_EQ(picture_count(), 0);
}

TEST_F(JpegTest, TiledDrawingCoversTheWindow) {
  write_bytes("tile.jpg", encode(100, 70, Kind::Rgb));
  auto t = host::load_jpeg("tile.jpg");
  fill_window(0x123456);
  draw_jpeg_tiled("tile.jpg");
  for (int y = 0; y < 480; y += 13)
    for (int x = 0; x < 640; x += 11) ASSERT_EQ(get_pixel(x, y), t->get(x % 100, y % 70)) << x << "," << y;
}

TEST(JpegBits, ReverseByteBits) {
  EXPECT_EQ(reverse_byte_bits(0x01), 0x80);
  EXPECT_EQ(reverse_byte_bits(0x0F), 0xF0);
  EXPECT_EQ(reverse_byte_bits(0xA5), 0xA5);
  // 0x12 is 00010010, which reversed is 01001000, or 0x48.
  EXPECT_EQ(reverse_byte_bits(0x12), 0x48);
  // Without the fixture, no pixel has been decoded, so (1, 1) answers 0.
  EXPECT_EQ(get_jpeg_pixel(1, 1), 0u);
}

}  // namespace
