/*
 * Turns PNG or JPEG bytes into tightly packed RGBA pixels. DecodeImage checks the byte cap, picks
 * a decoder by the leading bytes and returns its ImageResult. Both decoders read the header first
 * and test the pixel count before they allocate pixels. PNG goes through libpng's simplified
 * interface; JPEG goes through ReadJpeg, which yields RGB in a malloc'ed buffer that DecodeJpeg
 * widens and frees. Failures come back as text in the result's error.
 */
#include "platform/image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace platform {
namespace {

ImageResult Fail(std::string why) {
  ImageResult r;
  r.error = std::move(why);
  return r;
}

// The 64-bit parameters keep the product of two 32-bit sizes from overflowing. With the default
// cap 4096 x 4096 still passes and 4097 x 4096 does not.
bool TooManyPixels(std::uint64_t w, std::uint64_t h, const ImageLimits& limits) {
  return w == 0 || h == 0 || w * h > limits.maxPixels;
}

std::string PixelCapText(std::uint64_t w, std::uint64_t h, const ImageLimits& limits) {
  if (w == 0 || h == 0) return "the picture has no pixels";
  return "the picture has " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
         std::to_string(limits.maxPixels);
}

ImageResult DecodePng(std::string_view bytes, const ImageLimits& limits) {
  png_image img;
  // libpng expects the structure zeroed and its version set before the read begins.
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()))
    return Fail(std::string("damaged PNG: ") + img.message);
  if (TooManyPixels(img.width, img.height, limits)) {
    std::string why = PixelCapText(img.width, img.height, limits);
    // After a successful begin the image holds libpng's state, so leaving before finish_read must
    // free it.
    png_image_free(&img);
    return Fail(why);
  }
  // Must be set before PNG_IMAGE_SIZE, which depends on it. libpng converts grey and palette
  // pictures to this layout; 2 x 3 pixels take 24 bytes.
  img.format = PNG_FORMAT_RGBA;
  DecodedImage out;
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.rgba.resize(PNG_IMAGE_SIZE(img));
  // A row stride of 0 means packed rows, top first. No background colour is needed, because the
  // alpha channel is kept.
  if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr))
    return Fail(std::string("damaged PNG: ") + img.message);  // finish_read frees the image itself
  ImageResult r;
  r.image = std::move(out);
  return r;
}

// libjpeg reports fatal errors through a callback that must not return: it jumps back to the decoder. No object
// with a destructor lives between the setjmp and a jump, so nothing is skipped.
struct JpegErrors {
  // Must stay the first member: the callbacks get a pointer to mgr and cast it back to the whole
  // JpegErrors.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  bool truncated;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegFatal(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

// Warnings are not printed; running out of data is remembered, since libjpeg would fill the rest with grey.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
  // A negative level is a warning. Decoding carries on after it, so ReadJpeg looks at the flag
  // once all rows are read.
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) e->truncated = true;
}

enum class JpegOutcome { Ok, Fatal, TooLarge, Truncated, Unsupported };

// Plain C types only in here, because of the jump. *rgbOut is malloc'ed and owned by the caller on Ok.
JpegOutcome ReadJpeg(const unsigned char* data, unsigned long size, std::uint64_t maxPixels, JpegErrors* err,
                     unsigned char** rgbOut, unsigned* wOut, unsigned* hOut) {
  jpeg_decompress_struct cinfo;
  // Volatile because it changes after setjmp; otherwise its value would be indeterminate after the
  // jump. It is still null if the jump comes before the malloc, and free accepts that.
  unsigned char* volatile rgb = nullptr;
  // Fills in all the default handlers, so the two replacements must follow it. All this precedes
  // jpeg_create_decompress, which can already report a fatal error.
  cinfo.err = jpeg_std_error(&err->mgr);
  err->mgr.error_exit = &OnJpegFatal;
  err->mgr.emit_message = &OnJpegMessage;
  err->truncated = false;
  err->message[0] = '\0';
  if (setjmp(err->jump)) {
    jpeg_destroy_decompress(&cinfo);
    std::free(rgb);
    return JpegOutcome::Fatal;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  *wOut = cinfo.image_width;
  *hOut = cinfo.image_height;
  // The size was stored for the caller's message just above, and is tested before libjpeg
  // allocates its decoding buffers.
  if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
      static_cast<std::uint64_t>(cinfo.image_width) * cinfo.image_height > maxPixels) {
    jpeg_destroy_decompress(&cinfo);
    return JpegOutcome::TooLarge;
  }
  // libjpeg has no conversion from CMYK to RGB, so these are turned away before RGB output is
  // asked for.
  if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
    jpeg_destroy_decompress(&cinfo);
    return JpegOutcome::Unsupported;
  }
  cinfo.out_color_space = JCS_RGB;  // grey pictures are widened too
  jpeg_start_decompress(&cinfo);
  size_t stride = static_cast<size_t>(cinfo.output_width) * 3;
  rgb = static_cast<unsigned char*>(std::malloc(stride * cinfo.output_height));
  if (!rgb) {
    jpeg_destroy_decompress(&cinfo);
    return JpegOutcome::TooLarge;
  }
  // jpeg_read_scanlines advances output_scanline, which also places the row: at width 5 the stride
  // is 15, and row 2 starts at byte 30.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = rgb + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  if (err->truncated) {
    std::free(rgb);
    return JpegOutcome::Truncated;
  }
  *rgbOut = rgb;
  return JpegOutcome::Ok;
}

ImageResult DecodeJpeg(std::string_view bytes, const ImageLimits& limits) {
  JpegErrors err;
  unsigned char* rgb = nullptr;
  unsigned w = 0, h = 0;
  JpegOutcome outcome = ReadJpeg(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<unsigned long>(bytes.size()), limits.maxPixels, &err, &rgb, &w, &h);
  // Only Ok gets past this switch, so rgb is a valid buffer owned here from then on.
  switch (outcome) {
    case JpegOutcome::Fatal: return Fail(std::string("damaged JPEG: ") + err.message);
    case JpegOutcome::TooLarge: return Fail(PixelCapText(w, h, limits));
    case JpegOutcome::Truncated: return Fail("damaged JPEG: the data ends early");
    case JpegOutcome::Unsupported: return Fail("CMYK JPEG pictures are not supported");
    case JpegOutcome::Ok: break;
  }
  DecodedImage out;
  out.width = static_cast<int>(w);
  out.height = static_cast<int>(h);
  size_t pixels = static_cast<size_t>(w) * h;
  out.rgba.resize(pixels * 4);
  // Pixel 2 moves from bytes 6 to 8 into bytes 8 to 10, and byte 11 becomes the opaque alpha.
  for (size_t i = 0; i < pixels; ++i) {
    out.rgba[i * 4 + 0] = rgb[i * 3 + 0];
    out.rgba[i * 4 + 1] = rgb[i * 3 + 1];
    out.rgba[i * 4 + 2] = rgb[i * 3 + 2];
    out.rgba[i * 4 + 3] = 255;
  }
  std::free(rgb);
  ImageResult r;
  r.image = std::move(out);
  return r;
}

}  // namespace

ImageResult DecodeImage(std::string_view bytes, const ImageLimits& limits) {
  if (bytes.size() > limits.maxBytes)
    return Fail("the picture is " + std::to_string(bytes.size()) + " bytes, more than " +
                std::to_string(limits.maxBytes));
  static constexpr unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  static constexpr unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF};
  // The length is tested first, so memcmp does not read past short or empty input.
  auto startsWith = [&](const unsigned char* sig, size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), sig, n) == 0;
  };
  if (startsWith(kPng, sizeof kPng)) return DecodePng(bytes, limits);
  if (startsWith(kJpeg, sizeof kJpeg)) return DecodeJpeg(bytes, limits);
  return Fail("not a PNG or JPEG picture");
}

}  // namespace platform
