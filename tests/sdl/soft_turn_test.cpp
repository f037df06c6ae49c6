// Turning a picture on the CPU gives, once blended, the pixels of SDL's own software turn.
#include "platform/sdl/soft_turn.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// Random pictures are turned both by SDL and by TurnPicture, then blended over the same noise and
// compared. Canvas holds the surface and its renderer: Fill writes a background straight into the
// surface, and Pixels flushes the queued draws before reading it back. Each drawing therefore goes
// Fill, render, Pixels, and filling again with the same seed restores the same background for the
// second one. The last test covers the input TurnPicture declines.
struct Canvas {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 320, 320, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  ~Canvas() {
    // The renderer draws into the surface, so it goes first.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  std::vector<std::uint32_t> Pixels() {
    SDL_RenderFlush(renderer);
    std::vector<std::uint32_t> out(size_t(surface->w) * size_t(surface->h));
    for (int y = 0; y < surface->h; ++y)
      std::memcpy(&out[size_t(y) * size_t(surface->w)],
                  static_cast<Uint8*>(surface->pixels) + y * surface->pitch, size_t(surface->w) * 4);
    return out;
  }
  void Fill(std::uint32_t seed) {
    std::mt19937 rng(seed);
    for (int y = 0; y < surface->h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) row[x] = rng();
    }
  }
};

// Hands back the address and pitch of the texture's pixels too, since TurnPicture reads the
// picture from there; the test destroys the texture only at the end of a trial.
SDL_Texture* NoiseTexture(SDL_Renderer* r, Uint32 format, int w, int h, std::mt19937& rng, void** pixels,
                          int* pitch) {
  SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!t || SDL_LockTexture(t, nullptr, pixels, pitch) != 0) return t;
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(*pixels) + y * *pitch);
    for (int x = 0; x < w; ++x) row[x] = (rng() % 4 == 0) ? 0u : std::uint32_t(rng());  // some see-through
  }
  SDL_UnlockTexture(t);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // Linear mode makes SDL blend neighbouring pixels when it turns the picture, which is the
  // sampling TurnPicture has to reproduce.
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
    const Uint32 format = trial % 2 ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
    const int w = 2 + int(rng() % 120), h = 2 + int(rng() % 120);
    // Runs from -360 to 359.999 in steps of 0.001: a draw of 405500 gives 405.5 - 360 = 45.5
    // degrees.
    double degrees = double(rng() % 720000) / 1000.0 - 360.0;
    // Six trials use a turn so small that the picture barely moves, yet it is not a quarter turn
    // and must still be handled.
    if (trial % 40 == 0) degrees = 0.001;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_Texture* tex = NoiseTexture(canvas.renderer, format, w, h, rng, &pixels, &pitch);
    ASSERT_NE(tex, nullptr) << SDL_GetError();
    const Uint8 alpha = trial % 3 ? 255 : Uint8(rng() % 256);
    SDL_SetTextureAlphaMod(tex, alpha);
    // Corners fall between -60 and 279 on a canvas 320 wide, so some pictures are clipped at its
    // edges.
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
    SDL_SetTextureAlphaMod(out, alpha);
    canvas.Fill(std::uint32_t(trial));
    // TurnPicture reports its rectangle relative to the top left corner of the unturned picture,
    // so the place on the canvas is added here.
    const SDL_Rect to{dst.x + at.x, dst.y + at.y, at.w, at.h};
    SDL_RenderCopy(canvas.renderer, out, nullptr, &to);
    const std::vector<std::uint32_t> got = canvas.Pixels();
    size_t differ = 0;
    // The mask drops the unused top byte: 0x12aabbcc and 0x00aabbcc count as equal.
    for (size_t i = 0; i < got.size(); ++i) differ += ((got[i] ^ expected[i]) & 0xffffffu) != 0;
    EXPECT_EQ(differ, 0u) << w << "x" << h << " turned " << degrees << " at " << dst.x << "," << dst.y;
    SDL_DestroyTexture(out);
    SDL_DestroyTexture(tex);
    ++compared;
  }
  EXPECT_EQ(compared, 240);
}

TEST(SoftTurn, QuarterTurnsAndEmptyPicturesAreLeftToSdl) {
  const std::uint32_t pixel = 0xffffffffu;
  // Both outputs start with recognisable values, so the checks at the end show that a refused call
  // left the vector's size and the rectangle's width alone.
  std::vector<std::uint32_t> out{7};
  SDL_Rect at{1, 2, 3, 4};
  for (double degrees : {0.0, 90.0, -180.0, 270.0, 360.0, 720.0})
    EXPECT_FALSE(nw::sdl::TurnPicture({&pixel, 1, 1, 4}, degrees, out, at)) << degrees;
  // 30 degrees is no quarter turn, so here the empty picture alone causes the refusal.
  EXPECT_FALSE(nw::sdl::TurnPicture({nullptr, 0, 0, 0}, 30.0, out, at));
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(at.w, 3);
}

}  // namespace
