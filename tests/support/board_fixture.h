#pragma once
// A small game board for the piece and cell tests: the board of support/spawner_board.h (real
// cell and piece factories, flow and turn controllers, pool) with an empty pool, plus the sound
// player, the effect controller (recording), the score and the popsicle controller, on a
// headless engine with a silent audio device.
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/grid_spawner.h"
#include "board/pooling_manager.h"
#include "board/templates.h"
#include "board/tile.h"
#include "board/tile_manager_match3.h"
#include "board/tile_spawner.h"
#include "frontend/daily_gift_handler.h"
#include "frontend/sound_controller.h"
#include "modes/coin_manager.h"
#include "modes/popsicle_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/effect_templates.h"
#include "pieces/fountain.h"
#include "pieces/honey_comb.h"
#include "pieces/yogurt.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "services/zel_debug.h"
#include "support/effect_recorder.h"
#include "support/headless.h"
#include "support/spawner_board.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace nw::test {

// How many entries of a list equal a value.
inline long CountOf(const std::vector<std::string>& list, const std::string& value) {
  long n = 0;
  for (const auto& e : list) n += e == value;
  return n;
}

class BoardFixture {
 public:
  explicit BoardFixture(std::uint32_t seed = 1) : h(seed) {
    scene = GameObject::Create("GamePlay");
    templates = GameObject::Create("Templates", scene);

    auto* soundObj = GameObject::Create("Sound", scene);
    sound = soundObj->AddComponent<SoundController>();
    sound->audioSource = soundObj->AddComponent<AudioSource>();
    sound->LoadDefaultClips();

    SpawnerBoard::Options options;
    options.fillPool = false;
    board_ = std::make_unique<SpawnerBoard>(options);
    gp = board_->flow();
    mc = board_->map();
    gs = mc->gridSpawner.Get();
    ts = board_->spawner();
    pool = board_->pool();

    auto* fxObj = GameObject::Create("Effects", scene);
    fx = fxObj->AddComponent<EffectRecorder>();
    SetUpEffectController(*fx, templates);
    gp->effectControll = fx;
    SetUpRotationPool(*pool, *fx);

    auto* scoreObj = GameObject::Create("Score", scene);
    coins = scoreObj->AddComponent<CoinManager>();
    coins->score = scoreObj->AddComponent<TextRenderer>();
    coins->score->text = "0";

    auto* popsicleObj = GameObject::Create("Popsicles", scene);
    popsicles = popsicleObj->AddComponent<PopsicleController>();
    popsicles->mapController = mc;
    gp->popsicleControll = popsicles;
  }

  BoardFixture(const BoardFixture&) = delete;
  BoardFixture& operator=(const BoardFixture&) = delete;

  // Lays the cells anew from board text rows (support/board_text.h), top row first.
  void Build(const std::vector<std::string>& rowsTopFirst) {
    board_->Build(rowsTopFirst);
    width = board_->width();
    height = board_->height();
  }

  Grid* At(int col, int row) const { return board_->At(col, row); }

  // A piece from the pool, set up and put into the cell's centre.
  Tile* Put(int col, int row, TileData::TileType type, TileData::TileColor color = TileData::TileColor::red,
            int data = 0) {
    Tile* t = pool->GetTile();
    TileData d(type, TileData::TileModifierType::none, color, data);
    t->SetTileData(d);
    t->UpdateTileDisplay();
    At(col, row)->SetTile(t, true);
    return t;
  }

  // Layer on a cell, drawn by the cell factory.
  void Layer(int col, int row, GridData::GridDynamicType type, int strength) {
    Grid* g = At(col, row);
    GridData d = g->gridData;
    d.gridDynamicType = type;
    d.gridDynamicData = strength;
    gs->SetGridProperties(g, d);
  }

  // Steps frames until the engine's clock reaches t seconds.
  void StepTo(double t) {
    while (h.engine().time + 1e-9 < t) h.engine().Step(1.0 / 60);
  }
  double Now() { return h.engine().time; }

  // The clips the sound player started, oldest first.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (const auto& s : audio.started()) out.push_back(s.clip);
    return out;
  }

  // The silent device is current while the engine lives and is put back after it.
  struct CurrentDevice {
    explicit CurrentDevice(AudioDevice* d) { AudioDevice::SetCurrent(d); }
    ~CurrentDevice() { AudioDevice::SetCurrent(nullptr); }
  };
  SilentAudioDevice audio;
  CurrentDevice currentDevice{&audio};
  Headless h;

 private:
  std::unique_ptr<SpawnerBoard> board_;

 public:
  GameObject* scene = nullptr;
  GameObject* templates = nullptr;
  SoundController* sound = nullptr;
  GamePlayController* gp = nullptr;
  MapController* mc = nullptr;
  GridSpawner* gs = nullptr;
  TileSpawner* ts = nullptr;
  EffectRecorder* fx = nullptr;  // the effect controller, recording
  PoolingManager* pool = nullptr;
  CoinManager* coins = nullptr;
  PopsicleController* popsicles = nullptr;
  int width = 0, height = 0;
};

}  // namespace nw::test
