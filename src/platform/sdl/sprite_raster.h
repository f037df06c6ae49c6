#pragma once
// SVG sprites made into pictures: the part of drawing a sprite that needs no renderer, so that it
// can run on any thread. The renderer uploads the pictures.
#include <SDL_rect.h>

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace nw::sdl {

// A sprite's SVG file as read, and what its bytes tell once.
class SvgFile {
 public:
  explicit SvgFile(std::string bytes);
  const std::string& bytes() const { return bytes_; }
  // One rectangle over the whole view box in one colour: every pixel of it is `flatPixel`, as the
  // rasterizer gives it, at any size; a size of it is filled, not rasterized.
  bool flat() const { return flat_; }
  std::uint32_t flatPixel() const { return flatPixel_; }
  std::uint32_t flatFormat() const { return flatFormat_; }  // SDL's pixel format of flatPixel

 private:
  std::string bytes_;
  bool flat_ = false;
  std::uint32_t flatPixel_ = 0, flatFormat_ = 0;
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A sprite's picture at a size, and the parts of it the renderer draws in cheaper ways.
struct SpritePicture {
  SurfacePtr surface;           // 32-bit, the size asked for; none when the file cannot be rasterized
  SDL_Rect opaque{0, 0, 0, 0};  // an inside whose pixels are all opaque (empty: none)
  SDL_Rect flat{0, 0, 0, 0};    // an inside of one colour (empty: none, or not looked for)
  std::string error;            // why there is no surface
};

// The SVG at width x height: rasterized at the largest size of its own proportions that fits,
// then stretched to the size, or filled when the file is flat. `findFlat` looks for a flat inside.
// Safe on any thread: it reads the file and makes a new surface, nothing else.
SpritePicture MakeSpritePicture(const SvgFile& file, int width, int height, bool findFlat);

}  // namespace nw::sdl
