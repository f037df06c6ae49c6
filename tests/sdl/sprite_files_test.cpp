// Every sprite the game asks for is an SVG under assets/sprites/ that SDL_image draws.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "board/border.h"
#include "board/grid_spawner.h"
#include "board/sprite_names.h"
#include "board/templates.h"
#include "board/tile_spawner.h"
#include "frontend/scenes/game_play_scene.h"
#include "game_board.h"
#include "game_wide_state.h"
#include "modes/popsicle_controller_create.h"
#include "platform/audio/asset_dir.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "support/headless.h"

namespace {

// Sprite names are gathered in a map from name to the place that asks for it, and each name is
// then checked once. The names come first from the default tables, then from spawner templates
// built in a headless scene, and last from the renderers of the game scene on one level after
// another. A name keeps the place that added it first, which is what a failed check prints. The
// asset folder is set only after gathering, because the check looks its files up there.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Sprite names with where the game asks for them.
using Wanted = std::map<std::string, std::string>;

// The index goes into the label, so the third name of a list called "sprite table cowSprite" is
// reported as "sprite table cowSprite[2]".
void Add(Wanted& w, const std::vector<std::string>& names, const std::string& where) {
  for (size_t i = 0; i < names.size(); ++i) w.emplace(names[i], where + "[" + std::to_string(i) + "]");
}
// emplace leaves an existing entry alone, so a sprite used on several levels is drawn once and
// traced to its first place.
void Add(Wanted& w, const std::string& name, const std::string& where) {
  w.emplace(name, where);
}

// The piece sprites, named alike in the sprite table and in the piece factory.
template <class T>
void AddPieceSprites(Wanted& w, const T& t, const std::string& of) {
  Add(w, t.matchObjectSprite, of + "matchObjectSprite");
  Add(w, t.rowBreakerSprite, of + "rowBreakerSprite");
  Add(w, t.columnBreakerSprite, of + "columnBreakerSprite");
  Add(w, t.bombBreakerSprite, of + "bombBreakerSprite");
  Add(w, t.xBreakerSprite, of + "xBreakerSprite");
  Add(w, t.sugarSprite, of + "sugarSprite");
  Add(w, t.muffinSprite, of + "muffinSprite");
  Add(w, t.honeyCombSprite, of + "honeyCombSprite");
  Add(w, t.browniePlate, of + "browniePlate");
  Add(w, t.fountainSprite, of + "fountainSprite");
  Add(w, t.coconutSprite, of + "coconutSprite");
  Add(w, t.cowSprite, of + "cowSprite");
  // Pointers to the fields spare copying the strings; they stay valid because t outlives the loop.
  const std::pair<const std::string*, const char*> single[] = {{&t.beeSprite, "beeSprite"},
                                                               {&t.iceCubeSprite, "iceCubeSprite"},
                                                               {&t.yogurtCupSprite, "yogurtCupSprite"},
                                                               {&t.yogurtSprite, "yogurtSprite"},
                                                               {&t.rainbowSprite, "rainbowSprite"},
                                                               {&t.magnetSprite, "magnetSprite"},
                                                               {&t.xRainbowSprite, "xRainbowSprite"},
                                                               {&t.bombRainbowSprite, "bombRainbowSprite"},
                                                               {&t.colorPie5Sprite, "colorPie5Sprite"},
                                                               {&t.colorPieSprite, "colorPieSprite"},
                                                               {&t.iceCageSprite, "iceCageSprite"}};
  for (const auto& [name, field] : single) Add(w, *name, of + field);
}

// The cell sprites, named alike in the sprite table and in the cell factory.
template <class T>
void AddCellSprites(Wanted& w, const T& t, const std::string& of) {
  // Add's overload follows the type of each field: a list gets an index in its label, a single
  // name does not.
  Add(w, t.mainSpriteGrid, of + "mainSpriteGrid");
  Add(w, t.staticSpriteGrid, of + "staticSpriteGrid");
  Add(w, t.dynamicSpriteGrid, of + "dynamicSpriteGrid");
  Add(w, t.colorChangerSprite, of + "colorChangerSprite");
}

// Every sprite a renderer of the active scene shows, the inactive templates included.
void AddRenderers(Wanted& w, nw::GameObject* obj, const std::string& where) {
  if (!obj) return;
  // The cast gives null for components of other kinds, and a renderer with an empty sprite name
  // has no file to check, so both are passed over.
  for (const auto& c : obj->components())
    if (const auto* r = dynamic_cast<const nw::SpriteRenderer*>(c.get()); r && !r->sprite.empty())
      Add(w, r->sprite, where + ": " + obj->name());
  for (const auto& child : obj->children()) AddRenderers(w, child.get(), where);
}

// levelsBuilt is an out parameter that lets the caller tell a complete map from one cut short by a
// level that did not load.
Wanted EverySpriteTheGameAsksFor(int& levelsBuilt) {
  levelsBuilt = 0;
  Wanted w;
  AddCellSprites(w, DefaultBoardSprites(), "sprite table ");
  AddPieceSprites(w, DefaultBoardSprites(), "sprite table ");
  Add(w, BorderPainter::DefaultSprites(), "BorderPainter::DefaultSprites");
  Add(w, popsicle_build::DefaultSprites(), "popsicle_build::DefaultSprites");

  // Declared outside the block and the loop, so the device outlives each Headless that runs with
  // it.
  nw::SilentAudioDevice audio;
  nw::AudioDevice::SetCurrent(&audio);
  {
    // The braces end this engine before the loop makes one of its own for each level.
    nw::test::Headless h(3);
    nw::GameObject* templates = nw::GameObject::Create("Templates");
    auto* grids = templates->AddComponent<GridSpawner>();
    auto* tiles = templates->AddComponent<TileSpawner>();
    SetUpGridSpawner(*grids, templates);
    SetUpTileSpawner(*tiles, templates);
    AddCellSprites(w, *grids, "GridSpawner.");
    AddPieceSprites(w, *tiles, "TileSpawner.");
  }
  // The game scene on each shipped level, once its board is built.
  const std::string file = std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json";
  // With exceptions off, malformed text gives a discarded value. The count is then 0 and
  // levelsBuilt stays 0, so the test fails on its own check instead of on a throw.
  const nlohmann::json levels = nlohmann::json::parse(ReadAll(file), nullptr, false);
  const int count = levels.is_discarded() ? 0 : int(levels["data"]["level"].size());
  for (int level = 1; level <= count; ++level) {
    ResetGameWideState();  // each level on a fresh run
    // Set again after the reset, so the level does not depend on which device the reset leaves
    // current.
    nw::AudioDevice::SetCurrent(&audio);
    nw::test::Headless h(3);
    nw::test::PrepareGamePlay(GamePlayScene::FileSource(file), level);
    if (!nw::SceneManager::LoadScene(GamePlayScene::NAME)) break;
    h.Frames(2);
    for (const auto& root : nw::SceneManager::GetActiveScene()->roots())
      AddRenderers(w, root.get(), "level " + std::to_string(level));
    ++levelsBuilt;
  }
  // The state of the last level built is not left behind for the tests that follow.
  ResetGameWideState();
  return w;
}

// One sprite: its file under the asset folder drawn by SDL_image at 64 px; the assertions end
// this sprite's check only.
void CheckSprite(const std::string& name) {
  const std::filesystem::path file = nw::AssetPath("sprites", name, ".svg");
  ASSERT_FALSE(file.empty()) << "not a file name";
  const std::string bytes = ReadAll(file);
  ASSERT_FALSE(bytes.empty()) << "no file " << file;
  // The stream reads straight from bytes without a copy, so bytes must stay alive and unchanged
  // until the stream is closed.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  ASSERT_NE(rw, nullptr);
  // This call does not close the stream, so it is closed by hand, and before the assertion, which
  // would otherwise return early and leak it.
  SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, 64, 64);
  SDL_RWclose(rw);
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // A known format puts alpha in the top byte for the count below. The loaded surface is freed
  // before the assertion for the same reason as the stream.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(argb, nullptr);
  EXPECT_TRUE(argb->w > 0 && argb->w <= 64 && argb->h > 0 && argb->h <= 64) << argb->w << "x" << argb->h;
  // The longer side must fill the box: 64 by 32 passes both checks, while 32 by 16 passes only the
  // one above.
  EXPECT_TRUE(argb->w == 64 || argb->h == 64) << "fits 64 px: " << argb->w << "x" << argb->h;
  int drawn = 0;
  for (int y = 0; y < argb->h; ++y) {
    // pitch is the row length in bytes and may include padding, so the step is made on a byte
    // pointer before the cast to pixels.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                      size_t(y) * size_t(argb->pitch));
    // A pixel counts when its alpha is above 0: 0x80FF0000 shifted by 24 gives 0x80 and adds 1,
    // 0x00FF0000 adds 0.
    for (int x = 0; x < argb->w; ++x) drawn += (row[x] >> 24) > 0;
  }
  SDL_FreeSurface(argb);
  EXPECT_GT(drawn, 0) << "nothing is drawn";
}

TEST(SpriteFiles, EverySpriteTheGameAsksForLoadsAt64Pixels) {
  int levelsBuilt = 0;
  const Wanted wanted = EverySpriteTheGameAsksFor(levelsBuilt);
  // Without this bound an almost empty map would let the loop below pass with hardly anything
  // checked.
  ASSERT_GT(wanted.size(), 100u);
  EXPECT_GE(levelsBuilt, 3) << "the shipped levels were not built";
  nw::SetAssetDir(std::filesystem::path(NW_SOURCE_DIR) / "assets");
  for (const auto& [name, where] : wanted) {
    SCOPED_TRACE("\"" + name + "\" (" + where + ")");
    CheckSprite(name);
  }
  nw::SetAssetDir({});
}

}  // namespace
