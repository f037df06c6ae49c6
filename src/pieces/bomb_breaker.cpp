/*
 * Runs a bomb that clears outward along a table of directions, ring by ring, while the board's
 * flow is held. Activate does the blast from the cell, and the tile methods handle the bomb piece
 * itself: an endless pulse while idle, then a shrink on clearing. The float results are durations
 * in seconds.
 */
#include "pieces/bomb_breaker.h"

#include <algorithm>
#include <cstddef>

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "platform/engine/render.h"
#include "platform/tween/tween.h"

namespace {

nw::GameObject* MainSpriteObject(Tile* tile) {
  nw::SpriteRenderer* r = tile ? tile->mainRender.Get() : nullptr;
  return r ? r->gameObject() : nullptr;
}

}  // namespace

void BombBreaker::OnCreated(Tile*) {}
void BombBreaker::OnUpgrade(Tile*) {}
void BombBreaker::OnTurnEnded(Tile*) {}

float BombBreaker::TransformProcess(Tile* tile) {
  PieceCommon::ColorShockLater(tile, GameConstants::TIME_TRANSFORM_PROCESS);
  return GameConstants::TIME_TRANSFORM_PROCESS;
}

float BombBreaker::OnClear(Tile* tile) {
  // The idle pulse stops first, so the bomb shrinks from its full size.
  if (nw::GameObject* main = MainSpriteObject(tile)) {
    BoardTween::KillAll(main);
    main->SetLocalScale({1, 1, 1});
  }
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  PieceCommon::ColorShockLater(tile, 0.125f);
  return GameConstants::TIME_CLEAR_TILE;
}

void BombBreaker::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
  if (nw::GameObject* main = MainSpriteObject(tile)) {
    // The pulse loops forever, so a redraw has to kill the old one or the tweens would pile up.
    // Scale 1 is restored first, so the new pulse does not take a half-swollen size as its start.
    BoardTween::KillAll(main);
    main->SetLocalScale({1, 1, 1});
    nw::tween::Scale(main, nw::Vec3(1.05f, 1.05f, 1.f), 0.5f).Loops(-1, nw::LoopType::Yoyo);
  }
}

void BombBreaker::Activate(Grid* grid) {
  if (!grid) return;
  const float step = GameConstants::SPEED_LIGHTNING_PROJECTILE_PER_GRID;
  // The null check stands before this hold, so each hold is matched by the release below.
  PieceCommon::HoldFlow();
  const auto& dirs = GameConstants::DIRECTIONS_TILE_CLEAR_BOMB;
  const auto& reach = GameConstants::NUMBER_TILE_CLEAR_BOMB;
  int longest = 0;
  for (size_t d = 0; d < dirs.size() && d < reach.size(); ++d) {
    Grid* cell = grid->GetGridInDir(dirs[d]);
    // Cell i is taken at i * step: the adjacent cell at 0, the next one a step later. A line ends
    // early where there is no neighbour.
    for (int i = 0; i < reach[d] && cell; ++i, cell = cell->GetGridInDir(dirs[d]))
      PieceCommon::Take(cell, static_cast<float>(i) * step);
    longest = std::max(longest, reach[d]);
  }
  if (EffectController* fx = PieceCommon::Effects()) fx->CreateEffectBombBreaker(grid, 0.5f);
  // Together with the second ring.
  PieceCommon::ReleaseFlowAfter(static_cast<float>(longest - 1) * step);
  if (SoundController* s = PieceCommon::Sound()) s->ExplodeBoom(0.25f);
}
