#include "pieces/rocket.h"

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "pieces/piece_common.h"

void Rocket::OnCreated(Tile*) {}
void Rocket::OnUpgrade(Tile*) {}
void Rocket::OnTurnEnded(Tile*) {}
void Rocket::Activate(Grid*) {}
float Rocket::TransformProcess(Tile*, Tile*, TileData::TileType) {
  return 0.92f;
}
float Rocket::OnClear(Tile*) {
  return GameConstants::TIME_CLEAR_TILE;
}
void Rocket::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}
