#pragma once
// The fountain: charged by hits, throws three fruits of its colour when full. Static operations only.
#include <vector>

#include "board/ref.h"
#include "board/tile_data.h"
#include "platform/engine/math.h"

class Tile;
class Grid;
class CharacterScript;

class Fountain {
 public:
  Fountain() = delete;
  static constexpr int STATE_NUMBER = 4;
  static constexpr int FRUIT_NUMBER = 3;
  static constexpr const char* tileLayerName = "Tile";
  static constexpr const char* effectLayerName = "Effect";
  static inline std::vector<Ref<Grid>> gridTransformList;
  static inline std::vector<Ref<Grid>> tmpGridTransformList;  // the firing being prepared
  static inline std::vector<TileData::TileColor> exceptColorList;
  static inline std::vector<TileData::TileColor> tmpExceptColorList;
  static inline std::vector<Ref<Tile>> activedQueue;
  static constexpr nw::Vec3 SCALE_FRUIT{0.3f, 0.3f, 1.f};

  static void OnCreated(Tile* tile);
  static float TransformProcess(Tile* tile);
  static float OnClear(Tile* tile);
  // A hit: one step of charge, or queued when full.
  static void OnUpgrade(Tile* tile);
  static void UpdateGraphic(Tile* tile);
  static float Activate(Grid* grid);
  static float OnTurnEnded(Tile* tile);
  static float ActiveInQueue(bool& active);
  static void ResetData();
  static void AddExceptColor(CharacterScript* character);
  static void RemoveExceptColor(CharacterScript* character);
};
