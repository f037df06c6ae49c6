#include "pieces/rocket.h"

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/grid_spawner.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "turn/game_play_controller.h"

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
