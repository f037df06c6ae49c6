/*
 * Turns a clip's name into its sound file and works out the duration from the WAV header, without
 * decoding samples. length() prefers a given length, then a cache shared by all clips, and calls
 * ReadWavLength on a miss. Failures come out as 0, which the silent device takes as an unknown
 * length.
 */
#include "platform/audio/audio_clip.h"

#include <cstdint>
#include <fstream>
#include <map>

#include "platform/audio/asset_dir.h"

namespace nw {
namespace {

// Shifts make the little-endian result independent of the host's byte order: 44 AC 00 00 gives
// 44100.
std::uint32_t U32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

}  // namespace

std::filesystem::path AudioClip::path() const {
  if (name_.empty()) return {};
  return AssetPath("sounds", name_, ".wav");
}

float AudioClip::length() const {
  if (length_ >= 0) return length_;
  if (name_.empty()) return 0;
  // Cached per file path, so that a changed asset folder reads the other file.
  static std::map<std::string, float> cache;
  std::filesystem::path p = path();
  if (p.empty()) return 0;
  // The entry goes in before the read, so a failed read is remembered as 0 and not retried.
  auto [it, added] = cache.try_emplace(p.string(), 0.f);
  if (added) it->second = ReadWavLength(p);
  return it->second;
}

float ReadWavLength(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return 0;
  unsigned char header[12];
  if (!in.read(reinterpret_cast<char*>(header), 12)) return 0;
  if (std::string_view(reinterpret_cast<char*>(header), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<char*>(header) + 8, 4) != "WAVE")
    return 0;
  std::uint32_t byteRate = 0;
  for (int guard = 0; guard < 64; ++guard) {  // a bounded walk over the chunks
    unsigned char chunk[8];
    if (!in.read(reinterpret_cast<char*>(chunk), 8)) return 0;
    std::string_view id(reinterpret_cast<char*>(chunk), 4);
    std::uint32_t size = U32(chunk + 4);
    std::streamoff start = in.tellg();
    if (id == "fmt ") {
      unsigned char fmt[16];
      if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0;
      byteRate = U32(fmt + 8);
    } else if (id == "data") {
      if (byteRate == 0) return 0;
      // A truncated file holds less than its header says.
      in.seekg(0, std::ios::end);
      std::streamoff available = in.tellg() - start;
      std::uint64_t bytes = std::min<std::uint64_t>(size, available > 0 ? std::uint64_t(available) : 0);
      // The byte rate already covers channels and sample size: 352800 bytes at 176400 per second
      // last 2 seconds.
      return float(double(bytes) / double(byteRate));
    }
    in.clear();
    // Counted from the chunk's start because "fmt " has already consumed 16 bytes; a size of 5
    // skips 6.
    in.seekg(start + std::streamoff(size) + std::streamoff(size & 1));  // chunks are padded to even sizes
    if (!in) return 0;
  }
  return 0;
}

}  // namespace nw
