// Turning a picture on the CPU gives, once blended, the pixels of SDL's own software turn.
#include "platform/sdl/soft_turn.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Holds a CPU picture turn to the pixels of SDL's software renderer. The comparison test draws
// SDL's turn and the finished turn over the same seeded noise on one surface, then counts the
// pixels that differ. The other tests need no renderer: one compares a clipped turn with the whole
// one, one checks that visible pixels stay inside the predicted square, and one covers the input
// that is refused. The renderer draws into the surface, so it is made after it and destroyed
// before it.
struct Canvas {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 320, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  ~Canvas() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  // SDL queues draw calls, so the surface shows them only after the flush. Rows are copied one at
  // a time because the pitch may be larger than four bytes a pixel.
  std::vector<std::uint32_t> Pixels() {
    SDL_RenderFlush(renderer);
    std::vector<std::uint32_t> out(size_t(surface->w) * size_t(surface->h));
    for (int y = 0; y < surface->h; ++y)
      std::memcpy(&out[size_t(y) * size_t(surface->w)],
                  static_cast<Uint8*>(surface->pixels) + y * surface->pitch, size_t(surface->w) * 4);
    return out;
  }
  // Writes into the surface behind the renderer's back, so anything drawn earlier must already be
  // flushed, as Pixels does, or it would land on the new noise. The same seed gives the same
  // background again.
  void Fill(std::uint32_t seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < surface->h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) row[x] = rng();
    }
  }
};

SDL_Texture* NoiseTexture(SDL_Renderer* r, Uint32 format, int w, int h, std::mt19937& rng, void** pixels,
                          int* pitch) {
  SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t || SDL_LockTexture(t, nullptr, pixels, pitch) != 0) return t;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(*pixels) + y * *pitch);
    // A zero pixel takes one number from the generator and any other takes two, so changing this
    // line shifts every later size, angle and position of the run.
    for (int x = 0; x < w; ++x) row[x] = (rng() % 4 == 0) ? 0u : std::uint32_t(rng());  // some see-through
  }
  SDL_UnlockTexture(t);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // Linear scaling makes SDL blend neighbouring pixels as it turns, which is the sampling the CPU
  // turn has to reproduce.
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// Noise is the hardest picture: every rounding step of the sampling shows in it.
TEST(SoftTurn, NoisePicturesTurnedAtManyAnglesMatchSdl) {
  Canvas canvas;
  ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
  std::mt19937 rng(11);
  int compared = 0;
  for (int trial = 0; trial < 240; ++trial) {
    // TurnPicture is not told the format, so both channel orders must come out right from the same
    // arithmetic.
    const Uint32 format = trial % 2 ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
    const int w = 2 + int(rng() % 120), h = 2 + int(rng() % 120);
    // Runs from -360 to 359.999 in thousandths: a draw of 450500 gives 90.5. An exact quarter turn
    // would be refused and stop the test, which matters if the seed changes.
    double degrees = double(rng() % 720000) / 1000.0 - 360.0;
    // The smallest angle of the range still has to be turned, not taken for no turn at all.
    if (trial % 40 == 0) degrees = 0.001;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Texture* tex = NoiseTexture(canvas.renderer, format, w, h, rng, &pixels, &pitch);
    ASSERT_NE(tex, nullptr) << SDL_GetError();
    const Uint8 alpha = trial % 3 ? 255 : Uint8(rng() % 256);
    SDL_SetTextureAlphaMod(tex, alpha);
    // The corner lies between -60 and 279 and a side is at most 121, so some pictures hang over an
    // edge of the 320-pixel canvas and get clipped.
    const SDL_Rect dst{int(rng() % 340) - 60, int(rng() % 340) - 60, w, h};

    canvas.Fill(std::uint32_t(trial));
    SDL_RenderCopyEx(canvas.renderer, tex, nullptr, &dst, degrees, nullptr, SDL_FLIP_NONE);
    const std::vector<std::uint32_t> expected = canvas.Pixels();

    std::vector<std::uint32_t> turned;
    SDL_Rect at{};
    ASSERT_TRUE(
        nw::sdl::TurnPicture({static_cast<const std::uint32_t*>(pixels), w, h, pitch}, degrees, turned, at))
        << degrees;
    SDL_Texture* out = SDL_CreateTexture(canvas.renderer, format, SDL_TEXTUREACCESS_STREAMING, at.w, at.h);
    ASSERT_NE(out, nullptr);
    SDL_UpdateTexture(out, nullptr, turned.data(), at.w * 4);
    SDL_SetTextureBlendMode(out, SDL_BLENDMODE_BLEND);
    // The alpha is left out of the turn and applied here, at the blend, as SDL applies it to its
    // own turned copy.
    SDL_SetTextureAlphaMod(out, alpha);
    canvas.Fill(std::uint32_t(trial));
    // The turned box is given relative to the picture's top left corner. It is drawn at its own
    // size, so this copy samples nothing a second time.
    const SDL_Rect to{dst.x + at.x, dst.y + at.y, at.w, at.h};
    SDL_RenderCopy(canvas.renderer, out, nullptr, &to);
    const std::vector<std::uint32_t> got = canvas.Pixels();
    size_t differ = 0;
    // The top byte of this surface format carries no colour, so it is masked out of the
    // comparison.
    for (size_t i = 0; i < got.size(); ++i) differ += ((got[i] ^ expected[i]) & 0xffffffu) != 0;
    EXPECT_EQ(differ, 0u) << w << "x" << h << " turned " << degrees << " at " << dst.x << "," << dst.y;
    SDL_DestroyTexture(out);
    SDL_DestroyTexture(tex);
    ++compared;
  }
  EXPECT_EQ(compared, 240);
}

// A part of the turn (the piece of a sprite inside the view) has the pixels of the whole turn
// there, wherever the part starts against the eight-pixel steps of the wide loop.
TEST(SoftTurn, APartOfATurnHasTheWholeTurnsPixels) {
  std::mt19937 rng(5);
  const int w = 61, h = 47;
  std::vector<std::uint32_t> picture(size_t(w) * size_t(h));
  for (std::uint32_t& p : picture) p = rng() % 4 == 0 ? 0u : std::uint32_t(rng());
  const nw::sdl::PictureView view{picture.data(), w, h, w * 4};
  int parts = 0;
  for (double degrees : {0.7, 17.0, -33.5, 100.25, 251.0}) {
    std::vector<std::uint32_t> whole;
    SDL_Rect all{};
    ASSERT_TRUE(nw::sdl::TurnPicture(view, degrees, whole, all));
    // In turn: a piece inside, one starting ten columns left of the turn and keeping ten of its
    // twenty, the last nine pixels of the bottom row, and the whole.
    for (const SDL_Rect within :
         {SDL_Rect{all.x + 3, all.y + 5, 29, 17}, SDL_Rect{all.x - 10, all.y + 1, 20, 90},
          SDL_Rect{all.x + all.w - 9, all.y + all.h - 1, 50, 50}, all}) {
      std::vector<std::uint32_t> part;
      SDL_Rect at{};
      ASSERT_TRUE(nw::sdl::TurnPicture(view, degrees, part, at, &within));
      SDL_Rect expected{};
      ASSERT_TRUE(SDL_IntersectRect(&all, &within, &expected));
      ASSERT_TRUE(SDL_RectEquals(&at, &expected))
          << degrees << ": " << at.x << "," << at.y << " " << at.w << "x" << at.h;
      ASSERT_EQ(part.size(), size_t(at.w) * size_t(at.h));
      size_t differ = 0;
      // Both boxes share the picture's corner as origin. For the first piece, column 0 of row 0 is
      // column 3 of row 5 in the whole.
      for (int y = 0; y < at.h; ++y)
        for (int x = 0; x < at.w; ++x)
          differ += part[size_t(y) * size_t(at.w) + size_t(x)] !=
                    whole[size_t(y + at.y - all.y) * size_t(all.w) + size_t(x + at.x - all.x)];
      EXPECT_EQ(differ, 0u) << degrees << " within " << within.x << "," << within.y;
      ++parts;
    }
    // Nothing of it inside: an empty part.
    const SDL_Rect away{all.x + all.w + 4, all.y, 10, 10};
    // Starts filled, to show that an empty result clears the vector and still counts as success.
    std::vector<std::uint32_t> none{1, 2};
    SDL_Rect at{};
    ASSERT_TRUE(nw::sdl::TurnPicture(view, degrees, none, at, &away));
    EXPECT_TRUE(at.w == 0 && none.empty());
  }
  EXPECT_EQ(parts, 20);
}

// A picture see-through outside a disc (a glow, sun rays) touches, turned any way, only the
// square about its centre that its pixels reach, which is about the disc's size.
TEST(SoftTurn, ATurnTouchesOnlyThePixelsItsPictureReaches) {
  std::mt19937 rng(23);
  int turns = 0;
  for (int trial = 0; trial < 60; ++trial) {
    const int w = 8 + int(rng() % 90), h = 8 + int(rng() % 90);
    // Between 1 and just under half the shorter side: for 40 x 60 and a draw of 500 it is 1 + 0.5
    // * 19 = 10.5.
    const double radius = 1 + double(rng() % 1000) / 1000.0 * (std::min(w, h) / 2.0 - 1);
    std::vector<std::uint32_t> picture(size_t(w) * size_t(h), 0u);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0;
        // The low bit keeps every disc pixel nonzero, so zero means outside the disc.
        if (dx * dx + dy * dy <= radius * radius) picture[size_t(y) * size_t(w) + size_t(x)] = rng() | 1u;
      }
    const nw::sdl::PictureView view{picture.data(), w, h, w * 4};
    const double extent = nw::sdl::PictureExtent(view);
    EXPECT_LE(extent, radius + 1e-9);
    EXPECT_GE(extent, radius - 1.5);  // the disc's outermost pixel centres
    const SDL_Rect reach = nw::sdl::TurnReach(w, h, extent);
    EXPECT_LE(reach.w, int(2 * radius) + 6);
    for (int k = 0; k < 12; ++k) {
      const double degrees = double(rng() % 360000) / 1000.0 + 0.01;
      std::vector<std::uint32_t> turned;
      SDL_Rect at{};
      // An exact quarter turn can be drawn and is skipped. Of 720 tries at least 701 must turn, so
      // up to 19 may be.
      if (!nw::sdl::TurnPicture(view, degrees, turned, at)) continue;
      ++turns;
      for (int y = 0; y < at.h; ++y)
        for (int x = 0; x < at.w; ++x) {
          if (turned[size_t(y) * size_t(at.w) + size_t(x)] == 0) continue;
          const SDL_Point p{at.x + x, at.y + y};
          ASSERT_TRUE(SDL_PointInRect(&p, &reach))
              << w << "x" << h << " r " << radius << " turned " << degrees << ": " << p.x << "," << p.y;
        }
    }
  }
  EXPECT_GT(turns, 700);
}

// A refusal must leave both outputs as they were, hence the odd starting values checked at the
// end.
TEST(SoftTurn, QuarterTurnsAndEmptyPicturesAreLeftToSdl) {
  const std::uint32_t pixel = 0xffffffffu;
  std::vector<std::uint32_t> out{7};
  SDL_Rect at{1, 2, 3, 4};
  for (double degrees : {0.0, 90.0, -180.0, 270.0, 360.0, 720.0})
    EXPECT_FALSE(nw::sdl::TurnPicture({&pixel, 1, 1, 4}, degrees, out, at)) << degrees;
  EXPECT_FALSE(nw::sdl::TurnPicture({nullptr, 0, 0, 0}, 30.0, out, at));
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(at.w, 3);
}

}  // namespace
