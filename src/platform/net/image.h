#pragma once
// A picture in memory (RGBA, rows from the top), filled from downloaded PNG or JPEG bytes.
//
// Decoding is done by whichever back-end installed a decoder (the SDL back-end uses SDL2_image);
// without one nothing can be read. The picture's size is read from the file's header first, and a
// file larger than kMaxPixels is refused before it is decoded.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

struct ImageSize {
  int width = 0, height = 0;
};

class Texture2D {
 public:
  static constexpr long long kMaxPixels = 2048LL * 2048LL;
  static constexpr int kMaxSide = 4096;

  // A new picture of width x height black pixels.
  Texture2D(int width = 1, int height = 1);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Changes whenever the pixels do, and differs between pictures made apart: a drawn copy of the
  // pixels is up to date while it was made at this revision.
  std::uint64_t revision() const { return revision_; }

  // Reads PNG or JPEG bytes; the picture takes the file's size. False (and unchanged) when the
  // bytes are no picture, too large, or no decoder is installed.
  bool LoadImage(std::string_view bytes);

  // The size written in a PNG or JPEG header; {0, 0} for anything else.
  static ImageSize ProbeSize(std::string_view bytes);

  // Decodes bytes to RGBA: fills width, height and pixels (width * height * 4 bytes).
  using Decoder =
      std::function<bool(std::string_view bytes, int& width, int& height, std::vector<std::uint8_t>& rgba)>;
  static void SetDecoder(Decoder decoder);
  static bool HasDecoder();

 private:
  int width_ = 1, height_ = 1;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_;
};

}  // namespace nw
