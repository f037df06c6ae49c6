// Fuzz entry for the downloaded-picture decoder (SDL2_image, PNG and JPEG only): any bytes either
// read as a picture of the size its header gives, within the pixel limits, or leave the
// picture as it was.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/image.h"
#include "platform/sdl/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = [] {
    nw::sdl::InstallImageDecoder();
    return true;
  }();
  (void)installed;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const nw::ImageSize header = nw::Texture2D::ProbeSize(bytes);
  nw::Texture2D picture;
  if (!picture.LoadImage(bytes)) {
    if (picture.width() != 1 || picture.height() != 1) __builtin_trap();
    return 0;
  }
  if (picture.width() != header.width || picture.height() != header.height) __builtin_trap();
  if (static_cast<long long>(picture.width()) * picture.height() > nw::Texture2D::kMaxPixels)
    __builtin_trap();
  if (picture.pixels().size() != static_cast<std::size_t>(picture.width()) * picture.height() * 4)
    __builtin_trap();
  return 0;
}
