#include "pieces/fountain.h"

#include <algorithm>
#include <string>

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "level/level_records.h"
#include "modes/character_script.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"

void Fountain::OnCreated(Tile*) {}
float Fountain::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}
float Fountain::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  return GameConstants::TIME_CLEAR_TILE;
}

void Fountain::OnUpgrade(Tile* tile) {
  if (!tile) return;
  if (tile->tileData.data <= 3) {
    ++tile->tileData.data;
    UpdateGraphic(tile);
  }
  if (tile->tileData.data < STATE_NUMBER) {
    if (EffectController* fx = PieceCommon::Effects()) fx->CreateEffectFourtain(tile);
  } else if (std::find(activedQueue.begin(), activedQueue.end(), tile) == activedQueue.end()) {
    activedQueue.emplace_back(tile);
  }
}

void Fountain::UpdateGraphic(Tile* tile) {
  if (TileSpawner* s = TileSpawner::Current()) s->SetTileMainRender(tile);
}

float Fountain::Activate(Grid*) {
  return 0;
}
float Fountain::OnTurnEnded(Tile*) {
  return 0;
}

float Fountain::ActiveInQueue(bool& active) {
  active = !activedQueue.empty();
  activedQueue.clear();
  return 0;
}

void Fountain::ResetData() {
  gridTransformList.clear();
  exceptColorList.clear();
}

namespace {
bool WantedColor(const CharacterScript* c, TileData::TileColor& out) {
  if (!c) return false;
  const std::string type = TrimLevelWord(c->_type_object);
  if (!type.empty() && type != "match_object") return false;
  return Tile::TryParseTileColor(c->_color, out);
}
}  // namespace

void Fountain::AddExceptColor(CharacterScript* character) {
  TileData::TileColor c;
  if (WantedColor(character, c)) exceptColorList.push_back(c);
}

void Fountain::RemoveExceptColor(CharacterScript* character) {
  TileData::TileColor c;
  if (!WantedColor(character, c)) return;
  auto it = std::find(exceptColorList.begin(), exceptColorList.end(), c);
  if (it != exceptColorList.end()) exceptColorList.erase(it);
}
