// Copies and blends done on the CPU give the pixels SDL's software renderer gives.
#include "platform/sdl/soft_blit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Each case is drawn twice onto the same starting pixels: once by an SDL software renderer into a
// surface, once by SoftBlit into a plain vector, and Differences counts the pixels that disagree.
// The first two tests feed it every case, with noise and then with one flat colour, and expect a
// count of 0. The last test calls SoftBlit directly with a job it must turn down.
struct Case {
  const char* name;
  Uint32 format;
  SDL_BlendMode blend;
  Uint8 r, g, b, a;
};
// The values are the texture's colour and alpha modulation, where 255 leaves a channel unchanged:
// 153 draws at 153 / 255 = 0.6 of full alpha, and 254 is the smallest possible tint. The copied
// cases keep all four at 255, because SoftBlit refuses a copy with modulated alpha and Differences
// expects it to accept the job.
const Case kCases[] = {
    {"text blended", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, 255, 255, 255, 255},
    {"sprite blended", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, 255, 255, 255, 255},
    {"text faded", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, 255, 255, 255, 153},
    {"sprite faded", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, 255, 255, 255, 1},
    {"sprite tinted", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, 200, 100, 0, 255},
    {"sprite tinted and faded", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_BLEND, 0, 0, 0, 158},
    {"text tinted", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_BLEND, 255, 254, 255, 255},
    {"sprite copied", SDL_PIXELFORMAT_ABGR8888, SDL_BLENDMODE_NONE, 255, 255, 255, 255},
    {"text copied", SDL_PIXELFORMAT_ARGB8888, SDL_BLENDMODE_NONE, 255, 255, 255, 255},
};
constexpr int kW = 77, kH = 23;  // 9 x 8 + 4 + 1: every loop of a row, the tail too

// The pixels that differ between SDL's software renderer and SoftBlit drawing `src` over
// `before` (with `uniform`, SoftBlit is told every pixel is src[0]).
int Differences(const Case& c, const std::vector<std::uint32_t>& src,
                const std::vector<std::uint32_t>& before, bool uniform) {
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
  EXPECT_NE(renderer, nullptr) << SDL_GetError();
  // No count can be negative, so -1 also fails the caller's comparison with 0.
  if (!renderer) return -1;
  SDL_Texture* tex = SDL_CreateTexture(renderer, c.format, SDL_TEXTUREACCESS_STREAMING, kW, kH);
  EXPECT_NE(tex, nullptr);
  SDL_UpdateTexture(tex, nullptr, src.data(), kW * 4);
  SDL_SetTextureBlendMode(tex, c.blend);
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  // Copied row by row because the surface sets its own pitch, while before is packed at kW pixels
  // a row.
  for (int y = 0; y < kH; ++y)
    std::memcpy(static_cast<Uint8*>(frame->pixels) + y * frame->pitch, &before[size_t(y) * kW], kW * 4);
  SDL_RenderCopy(renderer, tex, nullptr, nullptr);
  // The renderer queues its draws; without the flush the surface could still hold the starting
  // pixels when it is compared.
  SDL_RenderFlush(renderer);
  SDL_DestroyTexture(tex);

  std::vector<std::uint32_t> ours = before;
  nw::sdl::BlitJob job;
  job.src = src.data();
  job.srcPitch = kW * 4;
  job.dst = ours.data();
  job.dstPitch = kW * 4;
  job.width = kW;
  job.height = kH;
  job.order =
      c.format == SDL_PIXELFORMAT_ABGR8888 ? nw::sdl::PictureOrder::Abgr : nw::sdl::PictureOrder::Argb;
  job.blend = c.blend == SDL_BLENDMODE_BLEND;
  job.r = c.r;
  job.g = c.g;
  job.b = c.b;
  job.a = c.a;
  job.uniform = uniform;
  EXPECT_TRUE(nw::sdl::SoftBlit(job));
  int differ = 0;
  for (int y = 0; y < kH; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<Uint8*>(frame->pixels) + y * frame->pitch);
    // All 32 bits count, so SoftBlit must also match SDL in the top byte, which RGB888 leaves
    // unused.
    for (int x = 0; x < kW; ++x) differ += row[x] != ours[size_t(y) * kW + size_t(x)];
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(frame);
  return differ;
}

TEST(SoftBlit, EveryModeMatchesSdlOnNoise) {
  std::mt19937 rng(5);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> src(kW * kH), before(kW * kH);
    for (std::uint32_t& v : src) {
      v = rng();
      if (rng() % 4 == 0) v |= 0xff000000u;  // runs of full and empty alpha
      // Runs last, so it wins when both apply: 0x12345678 becomes 0xff345678, then 0x00345678. The
      // colour bits stay, so an empty pixel still carries a colour that blending must ignore.
      if (rng() % 4 == 0) v &= 0x00ffffffu;
    }
    for (std::uint32_t& v : before) v = rng();
    EXPECT_EQ(Differences(c, src, before, false), 0);
  }
}

// A flat colour (a dimming cover) is drawn from its one value: see-through, half and full alpha.
TEST(SoftBlit, AFlatColourMatchesSdlInEveryMode) {
  std::mt19937 rng(9);
  for (const Case& c : kCases) {
    for (std::uint32_t alpha : {0x00u, 0x01u, 0x9eu, 0xfeu, 0xffu}) {
      SCOPED_TRACE(std::string(c.name) + ", alpha " + std::to_string(alpha));
      // rng is called once for the whole vector, so every source pixel is equal, as uniform
      // promises.
      std::vector<std::uint32_t> src(kW * kH, (alpha << 24) | (rng() & 0xffffffu)), before(kW * kH);
      for (std::uint32_t& v : before) v = rng();
      EXPECT_EQ(Differences(c, src, before, true), 0);
    }
  }
}

TEST(SoftBlit, AModulatedCopyIsLeftToSdl) {
  // The source is not zero, so a write made before the refusal would show in dst.
  std::uint32_t src = 0xff102030u, dst = 0;
  nw::sdl::BlitJob job;
  job.src = &src;
  job.srcPitch = 4;
  job.dst = &dst;
  job.dstPitch = 4;
  job.width = job.height = 1;
  job.blend = false;
  job.a = 128;
  EXPECT_FALSE(nw::sdl::SoftBlit(job));
  EXPECT_EQ(dst, 0u);
}

}  // namespace
