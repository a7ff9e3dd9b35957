#pragma once
// Decodes PNG and JPEG bytes (such as fetched pictures) into RGBA pixels. Input size and pixel count are capped
// before any pixel memory is taken; damaged, truncated or unknown data is an error result, never a crash.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

struct ImageLimits {
  std::size_t maxBytes = 16 * 1024 * 1024;
  std::uint64_t maxPixels = 4096ull * 4096ull;
};

struct ImageResult {
  std::optional<DecodedImage> image;
  std::string error;  // why there is no image
  bool ok() const { return image.has_value(); }
};

// The format is told by the first bytes, not by any name.
ImageResult DecodeImage(std::string_view bytes, const ImageLimits& limits = {});

}  // namespace platform
