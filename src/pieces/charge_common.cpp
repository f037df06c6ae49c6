/*
 * Shared machinery for pieces that charge up over several hits and then fire. Charge raises
 * tileData.data to STATE_NUMBER and puts the full piece in its class's queue; FireQueue or
 * TurnEnded later calls the class's fire function on the piece's cell. Firing tells whether a cell
 * holds a full piece, and ReleaseAfter unlocks the piece and its reserved targets afterwards. The
 * queues and reserved lists belong to the callers.
 */
#include "pieces/charge_common.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/board_tween.h"
#include "board/grid.h"
#include "board/grid_data.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "level/level_records.h"
#include "modes/character_script.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "platform/engine/object.h"

namespace ChargeCommon {

void Charge(Tile* tile, Queue& queue, void (*pulse)(Tile*)) {
  if (!tile) return;
  if (tile->tileData.data < STATE_NUMBER) {
    ++tile->tileData.data;
    pulse(tile);
  }
  // Tested again after the increment, so the hit that fills the piece also queues it. Later hits
  // on a full piece neither pulse nor queue it twice.
  if (tile->tileData.data < STATE_NUMBER) {
    if (EffectController* fx = PieceCommon::Effects()) fx->CreateEffectFourtain(tile);
  } else if (std::find(queue.begin(), queue.end(), tile) == queue.end()) {
    queue.emplace_back(tile);
  }
}

void Pulse(Tile* tile) {
  nw::GameObject* obj = tile ? tile->gameObject() : nullptr;
  if (!obj) return;
  tile->isTransforming = true;
  Ref<Tile> self(tile);
  BoardTween::ScaleTo(obj, {1.2f, 1.2f, 1.f}, PULSE_TIME, [self] {
    Tile* t = self.Get();
    if (!t) return;
    BoardTween::ScaleTo(t->gameObject(), {1, 1, 1}, PULSE_TIME, [self] {
      Tile* p = self.Get();
      if (!p) return;
      // The sprite changes once the piece is back at full size, 2 * PULSE_TIME after the hit, and
      // the lock ends only then.
      if (TileSpawner* s = TileSpawner::Current()) s->SetTileMainRender(p);
      p->isTransforming = false;
    });
  });
}

float TurnEnded(Tile* tile, Queue& queue, Fire fire) {
  if (!tile) return 0;
  const float t = fire(tile->grid.Get());
  // A fire time of 0 means nothing was fired, so the piece keeps its place in the queue.
  if (t > 0) std::erase_if(queue, [tile](const Ref<Tile>& r) { return r.Get() == tile; });
  return t;
}

float FireQueue(bool& active, Queue& queue, Fire fire) {
  active = false;
  if (queue.empty()) return 0;
  // Iterates over a copy, because fire is outside code and may change the queue, which would break
  // the loop's iterators.
  const Queue waiting = queue;
  float longest = 0;
  for (const Ref<Tile>& r : waiting) {
    Tile* t = r.Get();
    if (!t) continue;
    longest = std::max(longest, fire(t->grid.Get()));
    // Set for any queued piece that still exists, even if fire returned 0, so active and the
    // returned time can disagree.
    active = true;
  }
  queue.clear();
  return longest;
}

Tile* Firing(Grid* grid) {
  if (!grid || grid->gridData.gridType == GridData::GridType::NULL_GRID) return nullptr;
  Tile* t = grid->GetTile();
  return t && t->tileData.data >= STATE_NUMBER ? t : nullptr;
}

float CellDistance(const Grid* a, const Grid* b) {
  // Straight-line distance in cells: 3 columns and 4 rows apart gives 5.
  const float dc = static_cast<float>(a->gridPosition.Column() - b->gridPosition.Column());
  const float dr = static_cast<float>(a->gridPosition.Row() - b->gridPosition.Row());
  return std::sqrt(dc * dc + dr * dr);
}

void ReleaseAfter(Tile* piece, float time, Cells& reserved, const Cells& targets) {
  Ref<Tile> self(piece);
  // The list is captured by address and must outlive the delay, while targets is copied because
  // the caller's list may be gone by then.
  Cells* list = &reserved;  // a static list of the piece's class
  BoardTween::Delay(piece->gameObject(), time, [self, list, targets] {
    if (Tile* t = self.Get()) t->isTransforming = false;
    for (const Ref<Grid>& g : targets) {
      auto it = std::find(list->begin(), list->end(), g);
      // Removes one entry per target, so a cell reserved twice stays reserved for the other piece.
      if (it != list->end()) list->erase(it);
    }
  });
}

bool WantedColor(const CharacterScript* c, TileData::TileColor& out) {
  if (!c) return false;
  const std::string type = TrimLevelWord(c->_type_object);
  // An empty type counts as match_object; any other type names no colour to look for.
  if (!type.empty() && type != "match_object") return false;
  return Tile::TryParseTileColor(c->_color, out);
}

}  // namespace ChargeCommon
