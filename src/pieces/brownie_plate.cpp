#include "pieces/brownie_plate.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "board/tile_data.h"
#include "board/tile_spawner.h"
#include "frontend/sound_controller.h"
#include "pieces/piece_common.h"

void BrowniePlate::OnCreated(Tile*) {}
void BrowniePlate::OnTurnEnded(Tile*) {}
void BrowniePlate::Activate(Grid*, Tile*) {}
float BrowniePlate::TransformProcess(Tile*) {
  return GameConstants::TIME_TRANSFORM_PROCESS;
}
void BrowniePlate::OnUpgrade(Tile* tile) {
  if (SoundController* s = PieceCommon::Sound()) s->CollectFood(0.25f);
  if (tile && tile->tileData.data > 0) UpdateGraphic(tile);
}
void BrowniePlate::UpdateGraphic(Tile* tile) {
  if (TileSpawner* s = TileSpawner::Current()) s->SetTileMainRender(tile);
}
float BrowniePlate::OnClear(Tile* tile) {
  PieceCommon::Shrink(tile, GameConstants::TIME_CLEAR_TILE);
  if (SoundController* s = PieceCommon::Sound()) s->BreakIce(0.25f);
  return GameConstants::TIME_CLEAR_TILE;
}
