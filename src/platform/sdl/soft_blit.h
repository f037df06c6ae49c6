#pragma once
// Copying and blending a 32-bit picture into an XRGB8888 frame on the CPU with the arithmetic of
// SDL's own software blits (SDL 2.26 on x86-64), row by row and several pixels at a time, so a
// picture drawn here shows the same pixels as one drawn by SDL_RenderCopy at its own size.
#include <cstddef>
#include <cstdint>

namespace nw::sdl {

enum class PictureOrder {
  Argb,  // SDL_PIXELFORMAT_ARGB8888 (texts)
  Abgr,  // SDL_PIXELFORMAT_ABGR8888 (rasterized sprites)
};

struct BlitJob {
  const std::uint32_t* src = nullptr;
  int srcPitch = 0;  // bytes
  std::uint32_t* dst = nullptr;
  int dstPitch = 0;
  int width = 0, height = 0;
  PictureOrder order = PictureOrder::Argb;
  bool blend = true;                       // false: copied (SDL_BLENDMODE_NONE)
  std::uint8_t r = 255, g = 255, b = 255;  // colour modulation
  std::uint8_t a = 255;                    // alpha modulation
  bool uniform = false;                    // every source pixel is src[0] (a flat colour)
};

// False, drawing nothing, for what SDL does another way here (a copy with modulation).
bool SoftBlit(const BlitJob& job);

}  // namespace nw::sdl
