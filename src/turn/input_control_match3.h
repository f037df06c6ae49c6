#pragma once
// The swap input control: keeps the selected cell, asks the move rules whether a touched pair may
// be swapped and whether the swap would do anything, then animates a real swap (the pieces change
// cells, one move is spent when they arrive and the match processor gets both cells) or a fake
// swap (the pieces try to change places and bounce back; no move is spent).
//
// Tap a piece, then a neighbour; or press a piece and drag onto a neighbour.
#include <memory>

#include "board/ref.h"
#include "platform/engine/object.h"
#include "turn/i_game_input_control.h"

class MapController;
class Grid;
class IGameInputProcessor;

class InputControlMatch3 : public IGameInputControl {
 public:
  // Swap travel, each way of a fake swap, and the moving piece's pulse (seconds, scale).
  static constexpr float SWAP_TIME = 0.177f;
  static constexpr float PULSE_SCALE = 1.12f;
  static constexpr float PULSE_TIME = 0.0885f;

  // Takes the match processor from mapControl, which must have it already.
  explicit InputControlMatch3(MapController* mapControl);

  // ---- fields ----
  Ref<MapController> mapController;
  std::shared_ptr<IGameInputProcessor> inputProcessor;
  Ref<Grid> selectedGrid;

  void UpdateInput(nw::Vec2 pos, nw::GameObject* obj, GameEnum::InputState inState) override;
  void DisposeInput() override;

  // Selects the cell when it holds a free swappable piece; otherwise drops the selection.
  void TrySelectGrid(Grid* g);
  // Exchanges the two pieces; after SWAP_TIME a move is spent and both cells are processed.
  void SwapTiles(Grid* grid1, Grid* grid2);
  // The two pieces go half a swap and come back; new swaps wait 2 x SWAP_TIME.
  void FakeSwapTiles(Grid* grid1, Grid* grid2);

 private:
  // The swap or fake swap of a touched pair, by the move rules; the selection is cleared.
  void SwapOrBounce(Grid* selected, Grid* g);
};

// The 2x2 twin: a scene component with empty hooks that nothing creates.
class InputControlMatch2x2 : public nw::Component {
 public:
  InputControlMatch2x2() = default;
  InputControlMatch2x2(const InputControlMatch2x2&) = default;
  void Awake() override {}
  void Start() override {}
  void Update() override {}
};
