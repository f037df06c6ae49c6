/*
 * Reads a picture's size from its PNG or JPEG header and has the installed decoder turn the bytes
 * into RGBA pixels. LoadImage probes the size first, refuses what is over the limits, and lets the
 * decoder write into locals, so a failure at any step leaves the picture as it was. The decoder is
 * one slot shared by the whole process. Revisions come from one counter, drawn anew for a picture
 * built from a size and for a successful load.
 */
#include "platform/net/image.h"

#include <algorithm>
#include <atomic>

namespace nw {
namespace {

std::uint64_t NextRevision() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

Texture2D::Decoder& TheDecoder() {
  static Texture2D::Decoder decoder;
  return decoder;
}

unsigned Byte(std::string_view b, size_t i) {
  return static_cast<unsigned char>(b[i]);
}
unsigned Be16(std::string_view b, size_t i) {
  return Byte(b, i) << 8 | Byte(b, i + 1);
}
unsigned long Be32(std::string_view b, size_t i) {
  return static_cast<unsigned long>(Be16(b, i)) << 16 | Be16(b, i + 2);
}

ImageSize ProbePng(std::string_view b) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height.
  if (b.size() < 24 || b.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8) ||
      b.substr(12, 4) != "IHDR")
    return {};
  // The 8 signature bytes, 4 length bytes and 4 type bytes put the width at offset 16 and the
  // height at 20.
  unsigned long w = Be32(b, 16), h = Be32(b, 20);
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return {};
  return {static_cast<int>(std::min(w, 0x7fffffffUL)), static_cast<int>(std::min(h, 0x7fffffffUL))};
}

ImageSize ProbeJpeg(std::string_view b) {
  if (b.size() < 4 || Byte(b, 0) != 0xFF || Byte(b, 1) != 0xD8) return {};
  size_t i = 2;
  while (i + 4 <= b.size()) {
    if (Byte(b, i) != 0xFF) return {};
    unsigned marker = Byte(b, i + 1);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      i += 2;
      continue;
    }
    unsigned len = Be16(b, i + 2);
    if (len < 2) return {};
    // C4, C8 and CC lie inside the range but do not start a frame, so they are skipped by length
    // like other segments.
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // Marker 2, length 2, precision 1, height 2, width 2: nine bytes, with the height before the
      // width.
      if (i + 9 > b.size()) return {};
      int h = static_cast<int>(Be16(b, i + 5)), w = static_cast<int>(Be16(b, i + 7));
      if (w == 0 || h == 0) return {};
      return {w, h};
    }
    if (marker == 0xD9 || marker == 0xDA) return {};  // end or scan before any frame header
    // The length counts its own two bytes but not the marker: a length of 16 moves i on by 18.
    i += 2 + len;
  }
  return {};
}

}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(std::clamp(width, 1, kMaxSide)),
      height_(std::clamp(height, 1, kMaxSide)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0),
      revision_(NextRevision()) {
  // Every fourth byte is alpha; left at 0, the black would be transparent.
  for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
}

ImageSize Texture2D::ProbeSize(std::string_view bytes) {
  ImageSize s = ProbePng(bytes);
  if (s.width > 0) return s;
  return ProbeJpeg(bytes);
}

bool Texture2D::LoadImage(std::string_view bytes) {
  ImageSize s = ProbeSize(bytes);
  if (s.width <= 0 || s.height <= 0 || s.width > kMaxSide || s.height > kMaxSide ||
      static_cast<long long>(s.width) * s.height > kMaxPixels)
    return false;
  Decoder& decode = TheDecoder();
  if (!decode) return false;
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  if (!decode(bytes, w, h, rgba)) return false;
  // The decoder must agree with the header, because the limits above were checked against the
  // header's size.
  if (w != s.width || h != s.height || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
    return false;
  width_ = w;
  height_ = h;
  pixels_ = std::move(rgba);
  revision_ = NextRevision();
  return true;
}

void Texture2D::SetDecoder(Decoder decoder) {
  TheDecoder() = std::move(decoder);
}

bool Texture2D::HasDecoder() {
  return static_cast<bool>(TheDecoder());
}

}  // namespace nw
