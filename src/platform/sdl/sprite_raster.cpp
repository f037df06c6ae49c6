#include "platform/sdl/sprite_raster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace nw::sdl {
namespace {

// Above this many pixels at its own size a file is not tried as a flat one.
constexpr int kFlatTestPixels = 512 * 512;

template <class Keep>
bool KeptRow(const SDL_Surface* s, int y, int x0, int x1, Keep keep) {
  const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
  return std::all_of(row + x0, row + x1, keep);
}

template <class Keep>
bool KeptColumn(const SDL_Surface* s, int x, int y0, int y1, Keep keep) {
  for (int y = y0; y < y1; ++y)
    if (!KeptRow(s, y, x, x + 1, keep)) return false;
  return true;
}

// The inside of a 32-bit surface whose pixels all pass `keep`, once its edge rows and columns
// with other pixels are trimmed; empty when the inside still has one or is under half of the picture.
template <class Keep>
SDL_Rect KeptInside(SDL_Surface* s, Keep keep) {
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return {};
  int x0 = 0, x1 = s->w, y0 = 0, y1 = s->h;
  while (y0 < y1 && !KeptRow(s, y0, x0, x1, keep)) ++y0;
  while (y1 > y0 && !KeptRow(s, y1 - 1, x0, x1, keep)) --y1;
  while (x0 < x1 && !KeptColumn(s, x0, y0, y1, keep)) ++x0;
  while (x1 > x0 && !KeptColumn(s, x1 - 1, y0, y1, keep)) --x1;
  bool whole = 2 * (x1 - x0) * (y1 - y0) >= s->w * s->h;
  for (int y = y0; whole && y < y1; ++y) whole = KeptRow(s, y, x0, x1, keep);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return whole ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{};
}

SDL_Rect OpaqueInside(SDL_Surface* s) {
  if (s->format->BytesPerPixel != 4 || !s->format->Amask || s->w <= 0 || s->h <= 0) return {};
  const Uint32 mask = s->format->Amask;
  return KeptInside(s, [mask](Uint32 v) { return (v & mask) == mask; });
}

// The inside of one flat colour (that of the middle pixel), such as a dimming cover's.
SDL_Rect FlatInside(SDL_Surface* s) {
  if (s->format->BytesPerPixel != 4 || s->w <= 0 || s->h <= 0) return {};
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return {};
  const Uint32 middle = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                         (s->h / 2) * s->pitch + (s->w / 2) * 4);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return KeptInside(s, [middle](Uint32 v) { return v == middle; });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The value of an attribute of a tag's text; none when it has no such attribute.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
    const size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(i + 1, end - i - 1);
  }
  return std::nullopt;
}

// A whole number of at most four digits, as written.
std::optional<int> Whole(std::string_view s) {
  s = Trim(s);
  if (s.empty() || s.size() > 4) return std::nullopt;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The size of a file that is one <rect> over its whole view box "0 0 W H" (whole numbers), with
// nothing that could leave a pixel of it part covered at some size: no rounded corners, stroke,
// transform, filter, mask, clip or paint server. Anything else is not looked at again.
std::optional<SDL_Point> OneRectangleSize(std::string text) {
  for (size_t a = text.find("<!--"); a != std::string::npos; a = text.find("<!--", a)) {
    const size_t b = text.find("-->", a + 4);
    if (b == std::string::npos) return std::nullopt;
    text.erase(a, b + 3 - a);
  }
  const size_t open = text.find("<svg");
  const size_t openEnd = open == std::string::npos ? open : text.find('>', open);
  const size_t close = text.rfind("</svg>");
  if (openEnd == std::string::npos || close == std::string::npos || close < openEnd ||
      text[openEnd - 1] == '/')
    return std::nullopt;
  const std::string_view all(text);
  const std::string_view root = all.substr(open, openEnd - open);
  const std::string_view body = Trim(all.substr(openEnd + 1, close - openEnd - 1));
  if (body.substr(0, 6) != "<rect " || body.size() < 8 || body.substr(body.size() - 2) != "/>" ||
      body.find('<', 1) != std::string_view::npos)
    return std::nullopt;
  for (std::string_view tag : {root, body})
    for (const char* word : {"rx", "ry", "stroke", "transform", "filter", "mask", "clip", "url(", "style"})
      if (tag.find(word) != std::string_view::npos) return std::nullopt;

  const std::optional<std::string_view> box = Attribute(root, "viewBox");
  if (!box) return std::nullopt;
  std::string_view rest = Trim(*box);
  int numbers[4];
  for (int& n : numbers) {
    const size_t cut = std::min(rest.find(' '), rest.size());
    const std::optional<int> v = Whole(rest.substr(0, cut));
    if (!v) return std::nullopt;
    n = *v;
    rest = Trim(rest.substr(cut));
  }
  const int w = numbers[2], h = numbers[3];
  if (!rest.empty() || numbers[0] != 0 || numbers[1] != 0 || w <= 0 || h <= 0) return std::nullopt;
  // The root's size, when written, must be the view box's: the picture is then w x h pixels.
  for (auto [name, value] : {std::pair{"width", w}, std::pair{"height", h}})
    if (const auto v = Attribute(root, name); v && Whole(*v) != value) return std::nullopt;
  // The rectangle covers the box exactly.
  for (auto [name, value] :
       {std::pair{"x", 0}, std::pair{"y", 0}, std::pair{"width", w}, std::pair{"height", h}}) {
    const auto v = Attribute(body, name);
    if (v ? Whole(*v) != value : value != 0) return std::nullopt;
  }
  return SDL_Point{w, h};
}

SDL_Surface* RasterizeSvg(const std::string& bytes, int width, int height) {
  if (bytes.size() > size_t(INT32_MAX)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  return surface;
}

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* s) const {
  SDL_FreeSurface(s);
}

SvgFile::SvgFile(std::string bytes) : bytes_(std::move(bytes)) {
  const std::optional<SDL_Point> size = OneRectangleSize(bytes_);
  if (!size || size->x * size->y > kFlatTestPixels) return;
  // Rasterized at its own size, every pixel is covered whole: one colour there is one colour at
  // any size.
  SurfacePtr own(RasterizeSvg(bytes_, 0, 0));
  if (!own || own->w != size->x || own->h != size->y || own->format->BytesPerPixel != 4) return;
  const Uint32 first = *static_cast<const Uint32*>(own->pixels);
  if (KeptInside(own.get(), [first](Uint32 v) { return v == first; }).w != own->w) return;
  flat_ = true;
  flatPixel_ = first;
  flatFormat_ = own->format->format;
}

SpritePicture MakeSpritePicture(const SvgFile& file, int width, int height, bool findFlat) {
  SpritePicture out;
  if (file.flat()) {
    out.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, file.flatFormat()));
    if (!out.surface || SDL_FillRect(out.surface.get(), nullptr, file.flatPixel()) != 0) {
      out.surface.reset();
      out.error = SDL_GetError();
      return out;
    }
    const SDL_Rect whole{0, 0, width, height};
    Uint8 r, g, b, a;
    SDL_GetRGBA(file.flatPixel(), out.surface->format, &r, &g, &b, &a);
    out.opaque = a == 255 ? whole : SDL_Rect{};
    out.flat = findFlat ? whole : SDL_Rect{};
    return out;
  }
  out.surface.reset(RasterizeSvg(file.bytes(), width, height));
  if (!out.surface) {
    out.error = IMG_GetError();
    return out;
  }
  // The picture keeps its proportions; one drawn in others is stretched here once, as the
  // software renderer would stretch it on every frame.
  if ((out.surface->w != width || out.surface->h != height) && out.surface->format->BytesPerPixel == 4) {
    SurfacePtr sized(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, out.surface->format->format));
    if (sized && SDL_SoftStretchLinear(out.surface.get(), nullptr, sized.get(), nullptr) == 0)
      out.surface = std::move(sized);
  }
  out.opaque = OpaqueInside(out.surface.get());
  if (findFlat) out.flat = FlatInside(out.surface.get());
  return out;
}

}  // namespace nw::sdl
