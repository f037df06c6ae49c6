#pragma once
// The game's board as the SDL tests see it: where each cell of the game scene (support/play_scene.h,
// levels written by support/level_text.h) lands on the screen, and which fruit a patch of the
// picture shows.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "board/contance.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/scenes/game_play_scene.h"
#include "game_wide_state.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "platform/sdl/app.h"
#include "support/headless.h"
#include "support/level_text.h"
#include "support/play_scene.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"

namespace nw::test {

// No three alike in a line and no 2x2 square; swapping the left two pieces of the second row
// lines up three greens in column 1.
inline const std::vector<std::string> kSixColourBoard = {
    "RGBOPY",
    "GBOPYR",
    "RGBOPY",
    "YROGBP",
};

// One cell of the board: its place in the level (row 0 at the bottom), its centre in the world,
// the window pixel under it (origin top left, as in the PNG and in SDL's events) and the letter
// of its piece ('#' for a hole).
struct CellSpot {
  int column = 0, row = 0;
  Vec3 world;
  int x = 0, y = 0;
  char piece = '?';
  bool hole() const { return piece == '#'; }
};

// The window pixel under a world point: the camera's screen point (origin at the bottom left of
// the view, drawable pixels) turned into window coordinates (origin top left).
inline void WindowPixelOf(const Camera& camera, Vec3 world, const sdl::Viewport& v, int& x, int& y) {
  const Vec2 s = camera.WorldToScreenPoint(world);
  const float sx = float(v.windowWidth) / float(std::max(1, v.drawableWidth));
  const float sy = float(v.windowHeight) / float(std::max(1, v.drawableHeight));
  x = int(std::floor((s.x + float(v.viewX)) * sx));
  y = int(std::floor((float(v.viewY + v.ViewHeight()) - s.y) * sy));
}

// The cells of the GamePlay scene that is active now, holes too.
inline std::vector<CellSpot> CellsOfActiveBoard(const sdl::Viewport& v) {
  std::vector<CellSpot> out;
  GamePlayScene::Objects o = GamePlayScene::Find();
  if (!o.mapController || !o.camera) return out;
  for (const Ref<Grid>& ref : o.mapController->gridList) {
    const Grid* g = ref.Get();
    if (!g) continue;
    CellSpot c;
    c.column = g->gridPosition.Column();
    c.row = g->gridPosition.Row();
    c.world = g->gameObject()->position();
    WindowPixelOf(*o.camera, c.world, v, c.x, c.y);
    if (g->gridData.gridType == GridData::GridType::NULL_GRID) {
      c.piece = '#';
    } else if (const Tile* t = g->GetTile()) {
      c.piece = LetterOf(t->tileData.tileColor);
    }
    out.push_back(c);
  }
  return out;
}

// Registers "GamePlay" on the level source (level `level`).
inline void PrepareGamePlay(GamePlayScene::LevelSource source, int level = 1) {
  Contance::NUMBER_LEVEL = level;
  GamePlayScene::SetLevelSource(std::move(source));
  RegisterGamePlayScene();
}

// The game scene opened in a window on `source`'s level `level`, without sound.
inline bool OpenGameWindow(sdl::App& app, GamePlayScene::LevelSource source, int level = 1) {
  PrepareGamePlay(std::move(source), level);
  sdl::AppOptions options;
  options.firstScene = GamePlayScene::NAME;
  options.audio = false;
  options.assetDir = std::string(NW_SOURCE_DIR) + "/assets";
  const bool opened = app.Init(options);
  GamePlayScene::SetLevelSource(nullptr);
  return opened;
}

// The board the GamePlay scene builds for a level, laid out as on a screen of this size (the
// scene built on a headless engine and run for its first frame), with the scene camera's
// mapping of world points to window pixels.
struct BoardView {
  std::vector<CellSpot> cells;
  Vec2 camera;                // the camera's position
  float pixelsPerUnit = 0;    // the window height over the camera's visible height
  int width = 0, height = 0;  // the window
  // The window pixel under a world point (origin top left).
  void PixelOf(Vec3 world, int& x, int& y) const {
    x = int(std::floor(float(width) / 2 + (world.x - camera.x) * pixelsPerUnit));
    y = int(std::floor(float(height) / 2 - (world.y - camera.y) * pixelsPerUnit));
  }
};

inline BoardView BoardLayout(GamePlayScene::LevelSource source, int level, int width, int height) {
  ResetGameWideState();  // the layout is a run of its own
  SilentAudioDevice audio;
  AudioDevice::SetCurrent(&audio);
  BoardView view;
  view.width = width;
  view.height = height;
  {
    PlayScene scene(1);
    Screen::SetSize(width, height);
    if (scene.Open(std::move(source), level)) {
      scene.Step();
      view.cells = CellsOfActiveBoard(sdl::Viewport{width, height, width, height});
      if (Camera* cam = GamePlayScene::Find().camera) {
        view.camera = cam->gameObject()->position().xy();
        view.pixelsPerUnit = float(height) / (2 * cam->orthographicSize);
      }
    }
  }
  ResetGameWideState();  // the layout was a run of its own
  AudioDevice::SetCurrent(nullptr);
  return view;
}

// The fruit a patch of the picture shows, by the hue most of its vivid pixels have: 'R' 'O' 'Y'
// 'G' 'B' 'P', or '-' when the patch is mostly background, cell or frame.
inline char FruitIn(const sdl::Image& img, int cx, int cy, int half = 12) {
  const char kLetters[] = {'R', 'O', 'Y', 'G', 'B', 'P'};
  std::array<int, 6> votes{};
  int total = 0;
  for (int y = cy - half; y <= cy + half; ++y)
    for (int x = cx - half; x <= cx + half; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      ++total;
      const std::uint32_t p = img.At(x, y);
      const float r = float((p >> 16) & 0xff) / 255.f, g = float((p >> 8) & 0xff) / 255.f,
                  b = float(p & 0xff) / 255.f;
      const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
      if (mx < 0.45f || mx - mn < 0.4f * mx) continue;  // dark or greyish
      float hue = 0;
      if (mx == r)
        hue = 60.f * std::fmod((g - b) / (mx - mn) + 6.f, 6.f);
      else if (mx == g)
        hue = 60.f * ((b - r) / (mx - mn) + 2.f);
      else
        hue = 60.f * ((r - g) / (mx - mn) + 4.f);
      int kind = -1;
      if (hue < 12 || hue >= 335)
        kind = 0;
      else if (hue < 40)
        kind = 1;
      else if (hue < 70)
        kind = 2;
      else if (hue < 160)
        kind = 3;
      else if (hue >= 190 && hue < 222 && mx >= 0.7f)
        kind = 4;  // the cells' own blue is duller
      else if (hue >= 255 && hue < 300)
        kind = 5;
      if (kind >= 0) ++votes[size_t(kind)];
    }
  const auto best = std::max_element(votes.begin(), votes.end());
  if (total == 0 || *best * 8 < total) return '-';  // under an eighth of the patch
  return kLetters[best - votes.begin()];
}

// A PNG file as an image (empty when it cannot be read).
inline sdl::Image LoadPng(const std::string& path) {
  sdl::Image img;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return img;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return img;
  img.width = argb->w;
  img.height = argb->h;
  img.pixels.resize(size_t(img.width) * size_t(img.height));
  for (int y = 0; y < img.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb->pixels) +
                                                             size_t(y) * size_t(argb->pitch));
    std::copy(row, row + img.width, img.pixels.begin() + std::ptrdiff_t(size_t(y) * size_t(img.width)));
  }
  SDL_FreeSurface(argb);
  return img;
}

}  // namespace nw::test
