#pragma once
// Turning a picture on the CPU the way SDL's software renderer turns a texture drawn at its own
// size about its centre (SDL_RenderCopyEx): the same bounds and the same bilinear sampling, so the
// turned picture, blended like any other, puts the same pixels on the screen without the surfaces
// SDL builds for every such call.
#include <SDL_rect.h>

#include <cstdint>
#include <vector>

namespace nw::sdl {

// A 32-bit picture of 8-bit channels (any order: the channels are turned alike).
struct PictureView {
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // bytes
};

// The picture turned clockwise by `degrees` (SDL's sense, y down) into `out` (rows of rect.w
// pixels, see-through outside the picture); `rect` is where it goes relative to the unturned
// picture's top-left. False, leaving both alone, for a turn by a multiple of 90 degrees (SDL
// draws those another way) or an empty picture.
//
// With `within` (in the coordinates of `rect`), only the part of the turned picture inside it is
// worked out, with the same pixels; `rect` is then that part, empty when nothing is inside.
bool TurnPicture(const PictureView& picture, double degrees, std::vector<std::uint32_t>& out, SDL_Rect& rect,
                 const SDL_Rect* within = nullptr);

// How far from the picture's centre its farthest pixel that is not 0 lies (from pixel centres).
double PictureExtent(const PictureView& picture);
// The square about the centre of a picture of that extent holding every pixel that a turn of it
// by any angle makes other than 0, relative to the unturned picture's top-left.
SDL_Rect TurnReach(int width, int height, double extent);

}  // namespace nw::sdl
