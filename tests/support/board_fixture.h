#pragma once
// A board with spawners (support/spawner_board.h, the second layer of the test boards) with an
// empty pool and the game scene's services around it: the sound player, the effect controller
// (recording), the score and the popsicle controller, on a headless engine with a silent audio
// device. For the piece and cell tests; support/play_scene.h builds the whole game scene instead.
//
//   test::BoardFixture b;
//   b.Build({"R G", "G R"});
//   b.Put(0, 0, T::bomb_breaker, C::red);
//   b.Layer(1, 0, GridData::GridDynamicType::ICE_GRID, 2);
//   b.StepTo(0.5);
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

class BoardFixture : public BoardEngine, public SpawnerBoard {
 public:
  explicit BoardFixture(std::uint32_t seed = 1) : BoardEngine(seed), SpawnerBoard(EmptyPool()) {
    scene = GameObject::Create("GamePlay");
    templates = GameObject::Create("Templates", scene);

    auto* soundObj = GameObject::Create("Sound", scene);
    sound = soundObj->AddComponent<SoundController>();
    sound->audioSource = soundObj->AddComponent<AudioSource>();
    sound->LoadDefaultClips();

    gp = flow();
    mc = map();
    gs = mc->gridSpawner.Get();
    ts = spawner();
    pool = SpawnerBoard::pool();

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

  // Steps frames until the engine's clock reaches t seconds.
  void StepTo(double t) {
    while (h.engine().time + 1e-9 < t) h.engine().Step(1.0 / 60);
  }
  double Now() { return h.engine().time; }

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

 private:
  static Options EmptyPool() {
    Options o;
    o.fillPool = false;
    return o;
  }
};

}  // namespace nw::test
