#include "platform/sdl/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/net/image.h"

namespace nw::sdl {

void InstallImageDecoder() {
  Texture2D::SetDecoder([](std::string_view bytes, int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return false;
    // PNG or JPEG by their own signature, nothing else: IMG_Load_RW would try every format whose
    // test passes, and a few header bytes can be followed by an SVG that rasterizes at any size.
    SDL_Surface* loaded = nullptr;
    if (IMG_isPNG(rw))
      loaded = IMG_LoadPNG_RW(rw);
    else if (IMG_isJPG(rw))
      loaded = IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return false;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return false;
    width = surface->w;
    height = surface->h;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    SDL_LockSurface(surface);
    for (int y = 0; y < height; ++y)
      std::memcpy(rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4,
                  static_cast<const std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                  static_cast<size_t>(width) * 4);
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
  });
}

}  // namespace nw::sdl
