// Sprite pictures: a file of one flat rectangle is filled instead of rasterized, with the pixels
// the rasterizer gives it; a file that only looks flat at its own size is rasterized.
#include "platform/sdl/sprite_raster.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/raster_jobs.h"

namespace {

using nw::sdl::MakeSpritePicture;
using nw::sdl::SurfacePtr;
using nw::sdl::SvgFile;

// What the rasterizer gives at a size: the largest picture of the file's proportions that fits,
// stretched to the size.
SurfacePtr Rasterized(const std::string& svg, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
  SurfacePtr s(IMG_LoadSizedSVG_RW(rw, w, h));
  SDL_RWclose(rw);
  if (!s || (s->w == w && s->h == h)) return s;
  SurfacePtr sized(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, s->format->format));
  SDL_SoftStretchLinear(s.get(), nullptr, sized.get(), nullptr);
  return sized;
}

// The first pixel where two surfaces differ, as "x,y"; empty when they are the same.
std::string FirstDifference(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return "size or format";
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      const auto pa = static_cast<const Uint32*>(a->pixels)[y * a->pitch / 4 + x];
      const auto pb = static_cast<const Uint32*>(b->pixels)[y * b->pitch / 4 + x];
      if (pa != pb) return std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

const std::string kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect x="0" y="0" width="16" height="16" fill="#ffffff"/></svg>)";
const std::string kDim = R"(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 178" width="100" height="178">
<!-- the screen dimmed -->
<rect x="0" y="0" width="100" height="178" fill="#0b0a1e" fill-opacity="0.62"/>
</svg>)";

TEST(SpritePictures, AFlatRectangleIsFilledWithTheRasterizersPixelsAtAnySize) {
  struct Case {
    const char* name;
    const std::string& svg;
    int w, h;
    bool opaque;
  };
  const Case cases[] = {
      {"a white square over the screen, stretched", kSquare, 504, 896, true},
      {"a white square at its own size", kSquare, 16, 16, true},
      {"a white square in a few pixels", kSquare, 7, 3, true},
      {"a dimming cover at its own size", kDim, 100, 178, false},
      {"a dimming cover at twice it", kDim, 200, 356, false},
      {"a dimming cover at half of it", kDim, 50, 89, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SvgFile file(c.svg);
    EXPECT_TRUE(file.flat());
    const nw::sdl::SpritePicture picture = MakeSpritePicture(file, c.w, c.h, true);
    ASSERT_TRUE(picture.surface);
    SurfacePtr expected = Rasterized(c.svg, c.w, c.h);
    ASSERT_TRUE(expected);
    EXPECT_EQ(FirstDifference(picture.surface.get(), expected.get()), "");
    const SDL_Rect whole{0, 0, c.w, c.h};
    EXPECT_TRUE(picture.flat == whole);
    EXPECT_TRUE(picture.opaque == (c.opaque ? whole : SDL_Rect{0, 0, 0, 0}));
  }
}

// Each is one colour in every pixel at its own size, 16 x 16, but not at 800 x 800.
TEST(SpritePictures, WhatOnlyLooksFlatAtItsOwnSizeIsRasterized) {
  const std::string head = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">)";
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"rounded corners", R"(<rect x="0" y="0" width="16" height="16" rx="0.05" fill="#3080c0"/>)"},
      {"a hairline stroke",
       R"(<rect x="0" y="0" width="16" height="16" fill="#3080c0" stroke="#ff0000" stroke-width="0.002"/>)"},
      {"a speck over it",
       R"(<rect x="0" y="0" width="16" height="16" fill="#3080c0"/><circle cx="8" cy="8" r="0.02" fill="#ff0000"/>)"},
      {"a hair short of the box", R"(<rect x="0" y="0" width="15.999" height="16" fill="#3080c0"/>)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string svg = head + c.body + "</svg>";
    const nw::sdl::SpritePicture picture = MakeSpritePicture(SvgFile(svg), 800, 800, true);
    ASSERT_TRUE(picture.surface);
    SurfacePtr expected = Rasterized(svg, 800, 800);
    EXPECT_EQ(FirstDifference(picture.surface.get(), expected.get()), "");
  }
}

// Jobs made by workers, or by Finish when none took them yet, in whatever order they are finished.
TEST(SpritePictures, JobsOnWorkersMakeTheSamePicturesAsMadeAtOnce) {
  const std::string halves =
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect x="0" y="0" width="8" height="16" fill="#ff0000"/><rect x="8" y="0" width="8" height="16" fill="#0000ff"/></svg>)";
  auto file = std::make_shared<const SvgFile>(halves);
  for (int workers : {0, 1, 3}) {
    SCOPED_TRACE(workers);
    nw::sdl::RasterJobs jobs(workers);
    std::vector<std::shared_ptr<nw::sdl::RasterJobs::Job>> made;
    for (int i = 0; i < 8; ++i) made.push_back(jobs.Submit(file, 40 + 30 * i, 20 + 10 * i, true, i % 3 == 0));
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      jobs.Finish(*it);
      EXPECT_TRUE(jobs.Done(**it));
      const nw::sdl::SpritePicture expected = MakeSpritePicture(*file, (*it)->width, (*it)->height, true);
      ASSERT_TRUE((*it)->picture.surface);
      EXPECT_EQ(FirstDifference((*it)->picture.surface.get(), expected.surface.get()), "");
      EXPECT_TRUE((*it)->picture.opaque == expected.opaque);
    }
  }
  // Jobs still queued when the pool goes are dropped, the ones being made waited for.
  nw::sdl::RasterJobs jobs(2);
  for (int i = 0; i < 20; ++i) jobs.Submit(file, 400, 400, true, false);
}

TEST(SpritePictures, AFileThatIsNoPictureSaysWhy) {
  const nw::sdl::SpritePicture picture = MakeSpritePicture(SvgFile("this is not an svg"), 32, 32, true);
  EXPECT_FALSE(picture.surface);
  EXPECT_FALSE(picture.error.empty());
}

}  // namespace
