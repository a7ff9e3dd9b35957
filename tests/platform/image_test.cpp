// Picture decoding: PNG and JPEG to RGBA, the caps, and damaged data as an error rather than a crash.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/image.h"
#include "support/png_picture.h"

using platform::DecodeImage;
using platform::ImageLimits;
using platform::ImageResult;

namespace {

using testing_support::EncodePng;

// A picture of one colour; components 1 makes a grey JPEG.
std::string EncodeJpeg(int w, int h, int components, unsigned char r, unsigned char g, unsigned char b) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error handler has to be in place before jpeg_create_compress, which may already report
  // through it. The standard one ends the process on a fatal error.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  // With no buffer given, libjpeg allocates one itself and writes its address and size back; both
  // are final only after jpeg_finish_compress.
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so it is set first, and they would overwrite a quality
  // chosen earlier.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // One row serves the whole picture, as all rows are alike: 16 pixels of 3 components make 48
  // bytes.
  std::vector<unsigned char> row(static_cast<size_t>(w * components));
  for (int x = 0; x < w; ++x) {
    if (components == 1) {
      row[static_cast<size_t>(x)] = r;
    } else {
      row[static_cast<size_t>(x * 3)] = r;
      row[static_cast<size_t>(x * 3 + 1)] = g;
      row[static_cast<size_t>(x * 3 + 2)] = b;
    }
  }
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The bytes are copied because jpeg_destroy_compress leaves the buffer to the caller, who must
  // free it.
  std::string out(reinterpret_cast<char*>(mem), memSize);
  std::free(mem);
  return out;
}

TEST(ImageDecode, PngKeepsEveryPixelAndAlpha) {
  // 3 x 2 pixels of 4 bytes. The third has alpha 0 but a full blue value, so a decoder that
  // multiplies colour by alpha or clears hidden pixels would fail.
  std::vector<unsigned char> rgba = {255, 0, 0, 255,   0, 255, 0, 128,  0, 0, 255, 0,
                                     10, 20, 30, 40,   200, 201, 202, 203, 1, 2, 3, 4};
  ImageResult r = DecodeImage(EncodePng(3, 2, rgba));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.image->width, 3);
  EXPECT_EQ(r.image->height, 2);
  EXPECT_EQ(r.image->rgba, std::vector<std::uint8_t>(rgba.begin(), rgba.end()));
}

TEST(ImageDecode, JpegComesOutOpaqueRgbaAlsoFromGrey) {
  struct Case {
    // 1 gives a grey JPEG, of which only r is stored; r, g and b are equal in that case because
    // grey has to come back as three equal channels.
    int components;
    unsigned char r, g, b;
  };
  for (const Case& c : {Case{3, 200, 40, 90}, Case{1, 77, 77, 77}}) {
    ImageResult res = DecodeImage(EncodeJpeg(16, 8, c.components, c.r, c.g, c.b));
    ASSERT_TRUE(res.ok()) << res.error;
    EXPECT_EQ(res.image->width, 16);
    EXPECT_EQ(res.image->height, 8);
    ASSERT_EQ(res.image->rgba.size(), 16u * 8u * 4u);
    const auto& px = res.image->rgba;
    for (size_t i = 0; i < px.size(); i += 4) {
      // JPEG is lossy: a flat colour comes back within a few steps.
      EXPECT_NEAR(px[i], c.r, 4) << i;
      EXPECT_NEAR(px[i + 1], c.g, 4) << i;
      EXPECT_NEAR(px[i + 2], c.b, 4) << i;
      EXPECT_EQ(px[i + 3], 255) << i;
    }
  }
}

TEST(ImageDecode, CapsRefuseBeforeDecoding) {
  std::string png = EncodePng(100, 100, std::vector<unsigned char>(100 * 100 * 4, 7));
  std::string jpeg = EncodeJpeg(100, 100, 3, 1, 2, 3);
  ImageLimits fewPixels;
  // One fewer than the 100 x 100 = 10000 pixels. The limit is inclusive, as the exact value
  // further down passes.
  fewPixels.maxPixels = 9999;
  ImageLimits fewBytes;
  fewBytes.maxBytes = 64;
  for (const std::string* bytes : {&png, &jpeg}) {
    ImageResult r = DecodeImage(*bytes, fewPixels);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, "the picture has 100 x 100 pixels, more than 9999");
    r = DecodeImage(*bytes, fewBytes);
    EXPECT_FALSE(r.ok());
    // Only the part about the limit is compared, since the encoded size varies with the picture
    // format.
    EXPECT_NE(r.error.find("more than 64"), std::string::npos) << r.error;
    ImageLimits exact;
    exact.maxPixels = 10000;
    EXPECT_TRUE(DecodeImage(*bytes, exact).ok());
  }
}

TEST(ImageDecode, DamagedDataIsAnErrorNeverACrash) {
  std::string png = EncodePng(32, 32, std::vector<unsigned char>(32 * 32 * 4, 90));
  std::string jpeg = EncodeJpeg(32, 32, 3, 10, 200, 30);
  std::string badCrc = png;
  // XOR with a nonzero value is certain to change the byte, whatever the encoder put there.
  badCrc[badCrc.size() / 2] = static_cast<char>(badCrc[badCrc.size() / 2] ^ 0x55);
  std::string badJpeg = jpeg;
  // The second bound keeps the write inside the string if the encoder makes a file shorter than
  // 260 bytes.
  for (size_t i = 200; i < 260 && i < badJpeg.size(); ++i) badJpeg[i] = '\xff';
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"text", "<html>not found</html>"},
      {"png signature only", png.substr(0, 8)},
      {"png cut in half", png.substr(0, png.size() / 2)},
      {"png with a broken checksum", badCrc},
      {"jpeg signature only", jpeg.substr(0, 3)},
      {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2)},
      {"jpeg with scrambled markers", badJpeg},
  };
  for (const Case& c : cases) {
    ImageResult r = DecodeImage(c.bytes);
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_FALSE(r.error.empty()) << c.name;
  }
}

}  // namespace
