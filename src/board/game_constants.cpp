/*
 * Builds the direction and tutorial lists once, before main, and gives a particle object its place
 * in the drawing order. Code that walks a list gets the directions in the order written here, so
 * reordering entries changes which neighbour comes first. Static initialisers in other source
 * files must not read these lists, because the language does not fix the order between files.
 */
#include "board/game_constants.h"

#include "platform/engine/render.h"

using D = Grid::Direction;
using GC = GameConstants;

const GC::DirList GC::DIRECTIONS_CHECK_MATCHABLE3 = {D::TOP, D::LEFT};
const GC::DirList GC::DIRECTIONS_CHECK_MATCHABLE_2X2 = {D::LEFT, D::TOP, D::TOP_LEFT};
// CORNER1 to CORNER4 go clockwise from the top left. Each holds two sides and the diagonal between
// them, so together with the cell itself it covers one 2x2 block: CORNER1 the block up and to the
// left, CORNER3 the one down and to the right.
const GC::DirList GC::DIRECTIONS_CORNER1 = {D::LEFT, D::TOP, D::TOP_LEFT};
const GC::DirList GC::DIRECTIONS_CORNER2 = {D::RIGHT, D::TOP, D::TOP_RIGHT};
const GC::DirList GC::DIRECTIONS_CORNER3 = {D::RIGHT, D::BOTTOM, D::BOTTOM_RIGHT};
const GC::DirList GC::DIRECTIONS_CORNER4 = {D::BOTTOM, D::LEFT, D::BOTTOM_LEFT};
// Holds its own copies of CORNER1 to CORNER4 at indexes 0 to 3, so a change to one of those lists
// must be made here too.
const std::array<GC::DirList, 4> GC::CORNER_ARRAY = {
    GC::DirList{D::LEFT, D::TOP, D::TOP_LEFT}, GC::DirList{D::RIGHT, D::TOP, D::TOP_RIGHT},
    GC::DirList{D::RIGHT, D::BOTTOM, D::BOTTOM_RIGHT}, GC::DirList{D::BOTTOM, D::LEFT, D::BOTTOM_LEFT}};
const GC::DirList GC::DIRECTIONS_SWAPPABLE = {D::TOP, D::BOTTOM, D::LEFT, D::RIGHT};
const GC::DirList GC::DIRECTIONS_TILE_CLEAR_AFFECTING = {D::TOP, D::BOTTOM, D::LEFT, D::RIGHT};
const GC::DirList GC::DIRECTIONS_TILE_CLEAR_ROW = {D::LEFT, D::RIGHT};
const GC::DirList GC::DIRECTIONS_TILE_CLEAR_COLUMN = {D::TOP, D::BOTTOM};
const GC::DirList GC::DIRECTIONS_TILE_CLEAR_X = {D::TOP_LEFT, D::TOP_RIGHT, D::BOTTOM_RIGHT, D::BOTTOM_LEFT};
const GC::DirList GC::DIRECTIONS_TILE_CLEAR_BOMB = {
    D::TOP, D::BOTTOM, D::LEFT, D::RIGHT, D::TOP_LEFT, D::TOP_RIGHT, D::BOTTOM_RIGHT, D::BOTTOM_LEFT};
// Matched by index with the list above: TOP at index 0 has 2, TOP_LEFT at index 4 has 1. Read as
// cells per direction, that is 4 * 2 + 4 * 1 = 12 cells around the centre.
const std::vector<int> GC::NUMBER_TILE_CLEAR_BOMB = {2, 2, 2, 2, 1, 1, 1, 1};
const GC::DirList GC::DIRECTION_BROWNIE_PLATE_DEPEND = {D::RIGHT, D::BOTTOM, D::BOTTOM_RIGHT};

const GC::KeyList GC::SHOW_GRID_LEVEL_1 = {"2_1", "3_1", "4_1", "3_0"};
const GC::KeyList GC::HIDE_GRID_LEVEL_1 = {"2_1", "4_1"};
const std::string GC::CLICKABLE_LEVEL_1 = "3_1";
const GC::KeyList GC::SHOW_GRID_LEVEL_2 = {"4_0", "5_0", "5_1", "4_1", "4_2"};
const GC::KeyList GC::HIDE_GRID_LEVEL_2 = {"4_0", "5_0", "5_1"};
const std::string GC::CLICKABLE_LEVEL_2 = "4_2";
const GC::KeyList GC::SHOW_GRID_LEVEL_3_1 = {"5_1", "6_1", "7_1", "8_1", "7_2", "7_3"};
const GC::KeyList GC::HIDE_GRID_LEVEL_3_1 = {"5_1", "6_1", "7_2", "7_3"};
const std::string GC::CLICKABLE_LEVEL_3_1 = "8_1";
const GC::KeyList GC::SHOW_GRID_LEVEL_3_2 = {"7_1", "7_2", "7_3", "7_4"};
const GC::KeyList GC::HIDE_GRID_LEVEL_3_2 = {"7_3", "7_4"};
const std::string GC::CLICKABLE_LEVEL_3_2 = "7_1";
const GC::KeyList GC::SHOW_GRID_LEVEL_3_3 = {"0_4", "1_4", "2_4", "3_4", "1_5", "1_3"};
const GC::KeyList GC::HIDE_GRID_LEVEL_3_3 = {"2_4", "3_4", "1_5", "1_3"};
const std::string GC::CLICKABLE_LEVEL_3_3 = "0_4";
const GC::KeyList GC::SHOW_GRID_LEVEL_3_4 = {"1_0", "1_1", "1_2", "1_3"};
const GC::KeyList GC::HIDE_GRID_LEVEL_3_4 = {"1_0", "1_1"};
const std::string GC::CLICKABLE_LEVEL_3_4 = "1_3";
const GC::KeyList GC::SHOW_GRID_LEVEL_4 = {"3_6", "4_6", "5_6", "3_7", "4_7", "5_7"};
const GC::KeyList GC::HIDE_GRID_LEVEL_4 = {"3_6", "5_6", "3_7", "5_7"};
const std::string GC::CLICKABLE_LEVEL_4 = "4_7";
const GC::KeyList GC::SHOW_GRID_LEVEL_5_1 = {"1_2", "2_2", "3_2", "2_1"};
const GC::KeyList GC::HIDE_GRID_LEVEL_5_1 = {"1_2", "3_2"};
const std::string GC::CLICKABLE_LEVEL_5_1 = "2_2";
const GC::KeyList GC::SHOW_GRID_LEVEL_5_2 = {"1_2", "2_2", "3_2"};
// Equal to the SHOW list, so all three cells are uncovered and none is left open to touch.
const GC::KeyList GC::HIDE_GRID_LEVEL_5_2 = {"1_2", "2_2", "3_2"};
const std::string GC::CLICKABLE_LEVEL_5_2 = "3_2";
const GC::KeyList GC::SHOW_GRID_LEVEL_5_3 = {"2_2", "3_3", "3_2", "3_1"};
const GC::KeyList GC::HIDE_GRID_LEVEL_5_3 = {"3_3", "3_1"};
const GC::KeyList GC::SHOW_GRID_LEVEL_6 = {"4_5"};
const std::string GC::CLICKABLE_LEVEL_6_2 = "4_5";
const GC::KeyList GC::SHOW_GRID_LEVEL_7_1 = {"4_6", "4_5"};
const GC::KeyList GC::HIDE_GRID_LEVEL_7_1 = {"4_6", "4_5"};
const GC::KeyList GC::SHOW_GRID_LEVEL_7_2 = {"4_6", "3_5", "4_5", "5_5"};
const GC::KeyList GC::HIDE_GRID_LEVEL_7_2 = {"3_5", "5_5"};
const std::string GC::CLICKABLE_LEVEL_7_2 = "4_6";
const GC::KeyList GC::SHOW_GRID_LEVEL_7_3 = {"2_1", "3_1", "2_2", "3_2", "5_1", "6_1", "5_2", "6_2"};
const GC::KeyList GC::HIDE_GRID_LEVEL_7_3 = {"2_1", "3_1", "2_2", "3_2", "5_1", "6_1", "5_2", "6_2"};
const GC::KeyList GC::SHOW_GRID_LEVEL_8_1 = {"2_5", "3_5", "4_5", "5_5", "6_5", "4_6"};
const GC::KeyList GC::HIDE_GRID_LEVEL_8_1 = {"2_5", "3_5", "5_5", "6_5"};
const std::string GC::CLICKABLE_LEVEL_8_1 = "4_6";
const GC::KeyList GC::SHOW_GRID_LEVEL_8_2 = {"4_4", "4_5"};
const std::string GC::CLICKABLE_LEVEL_8_2 = "4_5";
const GC::KeyList GC::SHOW_GRID_LEVEL_12_1 = {"1_6", "2_6", "3_6", "4_6", "5_6", "3_7", "3_5"};
const GC::KeyList GC::HIDE_GRID_LEVEL_12_1 = {"1_6", "2_6", "3_6", "4_6", "5_6", "3_7", "3_5"};
const std::string GC::CLICKABLE_LEVEL_12_1 = "3_6";
// Taken against the SHOW list of 12_1, this leaves 3_5 and 3_6 open to touch.
const GC::KeyList GC::HIDE_GRID_LEVEL_12_2 = {"1_6", "2_6", "4_6", "5_6", "3_7"};
const std::string GC::CLICKABLE_LEVEL_12_2 = "3_6";
const GC::KeyList GC::SHOW_GRID_LEVEL_12_3 = {"3_5", "3_6"};
const GC::KeyList GC::SHOW_GRID_LEVEL_14_1 = {"3_3", "4_3", "4_4", "4_5"};
const GC::KeyList GC::HIDE_GRID_LEVEL_14_1 = {"4_4", "4_5"};
const std::string GC::CLICKABLE_LEVEL_14_1 = "4_3";

// Copies both fields into the renderer once. A later change to the fields does not reach the
// renderer by itself, and an object without a sprite renderer is left as it is.
void ParticleSortingLayer::Start() {
  // The particle renderer of this object: its sprite renderer stands in for it.
  if (auto* r = GetComponent<nw::SpriteRenderer>()) {
    r->sortingLayerName = sortingLayerName;
    r->sortingOrder = sortingOrder;
  }
}
