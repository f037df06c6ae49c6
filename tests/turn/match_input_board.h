#pragma once
// A board played through the real frame loop: the cells and pieces of support/spawner_board.h
// (real factories, flow and turn controllers, move rules, pool), plus what the board builder and
// the game scene add for play — the match processor, the swap input control, the touch reader on
// the board, a main camera and a sound player on a silent device. Touches are injected at the
// screen point of a cell and read by the flow controller's frame gate.
//
//   turn_test::PlayBoard b({"R R G", "B G R"});
//   b.Tap({2, 0});
//   b.Tap({2, 1});
//   b.Settle();
//   b.Rows()   // {". . .", "B G G"}
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/contance.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/camera.h"
#include "platform/engine/input.h"
#include "support/headless.h"
#include "support/spawner_board.h"
#include "support/touch_drag.h"
#include "turn/game_play_controller.h"
#include "turn/input_control_match3.h"
#include "turn/input_processor_match3.h"
#include "turn/map_controller.h"
#include "turn/touch_input_handler.h"

namespace turn_test {

using Cell = std::pair<int, int>;  // column, row (row 0 at the bottom)

class PlayBoard : public nw::test::BoardEngine {
 public:
  explicit PlayBoard(const std::vector<std::string>& rowsTopFirst, std::uint32_t seed = 7) {
    board_ = std::make_unique<test::SpawnerBoard>(rowsTopFirst);
    MapController* mc = board_->map();

    nw::GameObject* soundObj = nw::GameObject::Create("SoundController");
    auto* sound = soundObj->AddComponent<SoundController>();
    sound->audioSource = soundObj->AddComponent<nw::AudioSource>();
    sound->LoadDefaultClips();

    // What the board builder creates, in its order: the processor first, then the control.
    processor = std::make_shared<InputProcessorMatch3>(mc);
    mc->gameInputProcessor = processor;
    control = std::make_shared<InputControlMatch3>(mc);
    mc->gameInputControl = control;
    touch = mc->gameObject()->AddComponent<TouchInputHandler>();
    touch->inputReceiver = control;
    mc->touchInputHandler = touch;

    nw::GameObject* cameraObj = nw::GameObject::Create("Main Camera");
    cameraObj->SetPosition({(board_->width() - 1) * 0.5f, (board_->height() - 1) * 0.5f, -10.f});
    camera = cameraObj->AddComponent<nw::Camera>();
    camera->orthographicSize = 6.f;

    nw::Random::Seed(seed);
    h.Frames(1);  // every Start: the flow resets itself to LOADING
    GameManager::gameState = GameManager::GameState::PLAYING;
    GameManager::MOVE = 20;
    flow()->isReceivingInput = true;
    audio.ClearStarted();
  }
  PlayBoard(const PlayBoard&) = delete;
  PlayBoard& operator=(const PlayBoard&) = delete;
  ~PlayBoard() { board_.reset(); }

  test::SpawnerBoard& board() { return *board_; }
  MapController* map() { return board_->map(); }
  GamePlayController* flow() { return board_->flow(); }
  Grid* At(Cell c) { return board_->At(c.first, c.second); }
  Tile* TileAt(Cell c) { return board_->TileAt(c.first, c.second); }
  std::vector<std::string> Rows() { return board_->Rows(); }
  double Now() { return h.engine().time; }

  // ---- touches, one report per frame ----
  nw::Vec2 ScreenOf(nw::Vec3 world) const { return camera->WorldToScreenPoint(world); }
  nw::Vec2 ScreenOf(Cell c) { return ScreenOf(At(c)->gameObject()->position()); }
  void Touch(nw::TouchPhase phase, nw::Vec2 screen) {
    nw::Input::InjectTouch(phase, screen);
    h.Frames(1);
  }
  void TouchAt(nw::TouchPhase phase, Cell c) { Touch(phase, ScreenOf(c)); }
  void Tap(Cell c) {
    TouchAt(nw::TouchPhase::Began, c);
    TouchAt(nw::TouchPhase::Ended, c);
  }
  // Press on from, slide through the edge between the cells, and lift on to.
  void Drag(Cell from, Cell to) {
    nw::test::DragTouch(*camera, At(from), At(to), [this](nw::TouchPhase) { h.Frames(1); }, {0.3f, 0.8f});
  }

  // Starts processing as the mode set-up does at level start: the board drops, then cascades.
  void StartFlow() {
    flow()->dropFlag = true;
    map()->isProcessing = true;
  }

  // Some piece is moving, clearing or transforming.
  bool Busy() {
    for (const Ref<Grid>& r : map()->gridList)
      if (const Tile* t = r ? r->GetTile() : nullptr)
        if (t->isMoving || t->isOnClearingProcess || t->isTransforming) return true;
    return false;
  }
  // Runs until the pieces of the swap and its matches have arrived, cleared and transformed:
  // the board as the player sees it before the pieces above fall.
  bool Settle(double maxSeconds = 3) {
    h.Frames(1);
    return h.Until([this] { return !Busy(); }, maxSeconds);
  }

  int MovesSpent() const { return 20 - GameManager::MOVE; }
  long Played(const std::string& clip) const {
    long n = 0;
    for (const auto& s : audio.started()) n += s.clip == clip;
    return n;
  }

 private:
  std::unique_ptr<test::SpawnerBoard> board_;

 public:
  std::shared_ptr<InputProcessorMatch3> processor;
  std::shared_ptr<InputControlMatch3> control;
  TouchInputHandler* touch = nullptr;
  nw::Camera* camera = nullptr;
};

}  // namespace turn_test
