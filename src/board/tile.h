#pragma once
// One piece on the board: its record, the seven capability flags its kind writes, and its
// movement, clearing and transforming state. What happens to it when hit, cleared, transformed or
// at the end of a turn is dispatched by kind to the piece-kind classes (src/pieces/).
#include <string>
#include <string_view>

#include "board/move_action.h"
#include "board/move_finish_type.h"
#include "board/ref.h"
#include "board/tile_data.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

class Grid;
struct P_Object;

class Tile : public nw::Component {
 public:
  using MoveFinishType = TileMoveFinishType;

  Tile() = default;
  Tile(const Tile& o);
  void OnCloned(const nw::CloneMap& map) override;

  // ---- fields, in the piece's order ----
  bool isColored = false;
  bool isDroppable = false;
  bool isSwappable = false;
  bool isHit = false;
  bool isDestroyable = false;
  bool isSensitive = false;
  bool isSpecialActivable = false;
  bool isMoving = false;
  MoveAction moveAction;
  bool isOnClearingProcess = false;
  bool isTransforming = false;
  nw::Handle<nw::SpriteRenderer> mainRender;
  nw::Handle<nw::SpriteRenderer> enhanceRender;
  TileData tileData;
  Ref<Grid> grid;
  Ref<Tile> combinedTarget;
  Ref<Tile> dependOnTile;
  // One more each time the piece is parked in the pool: a parked piece taken out again is another
  // life, which a TileLife taken before does not see.
  unsigned life = 0;

  // ---- setting up ----
  void SetTileType(TileData::TileType tileType);
  void SetTileType(std::string_view tileType);
  void SetTileModifierType(std::string_view modifierType);
  void SetTileColor(std::string_view tileColor);
  void SetTileData(const TileData* data);  // none: a plain piece of a random colour
  void SetTileData(const TileData& data) { SetTileData(&data); }
  void SetTileData(const P_Object& pObject);
  void SetData(int data);
  void SetProperties(TileData::TileType tileType, TileData::TileColor tileColor, int data);
  void ResetProperties();

  // ---- sprites (an empty name clears the sprite) ----
  void SetMainRender(const std::string& sprite);
  void SetEnhanceRender(const std::string& sprite, bool enabled);
  void SetEnableSpriteRender(nw::SpriteRenderer* render, bool enableb);
  void SetMainRender(nw::SpriteRenderer* render);
  void SetEnhanceRender(nw::SpriteRenderer* render, bool enabled);
  void SetTileActive(bool enableb);

  // ---- comparisons (missing pieces answer false) ----
  static bool CheckSameColor(const Tile* tdata1, const Tile* tdata2) {
    return tdata1 && tdata2 && tdata1->isColored && tdata2->isColored &&
           tdata1->tileData.tileColor == tdata2->tileData.tileColor;
  }
  static bool CheckSameColor(const Tile* tdata1, const Tile* tdata2, const Tile* tdata3);
  static bool CheckSameHit(const Tile* tile1, const Tile* tile2) {
    if (!tile1 || !tile2 || !tile1->isHit || !tile2->isHit) return false;
    if (tile1->isColored) return CheckSameColor(tile1, tile2);
    return tile1->tileData.tileType == tile2->tileData.tileType;
  }
  static bool CheckSameHit(const Tile* tile1, const Tile* tile2, const Tile* tile3);
  static bool CheckSameHit(const Tile* tile1, const Tile* tile2, const Tile* tile3, const Tile* tile4);

  // ---- life cycle ----
  bool Damage();
  void OnUpgrade();
  void Clear();
  void OnNearbyTileCleared(Tile* tileHandle);
  void TransformInto(const TileData& newData);
  bool OnTurnEnded(float& timeRef, bool isFinishTurn);
  void UpdateTileDisplay();

  // Free: neither moving, clearing nor transforming.
  bool IsFree() const { return !isMoving && !isOnClearingProcess && !isTransforming; }

  // Level words of kinds, colours and the modifier (trimmed, compared exactly).
  static bool TryParseTileType(std::string_view word, TileData::TileType& out);
  static bool TryParseTileColor(std::string_view word, TileData::TileColor& out);

 private:
  void ResetState();
  void SetFlagsOfKind(TileData::TileType type);
  float ClearByKind();
  void FinishClear();
};

// A checked handle to one life of a piece: none once the piece is destroyed or parked in the pool.
class TileLife {
 public:
  TileLife() = default;
  explicit TileLife(Tile* t) : ref_(t), life_(t ? t->life : 0) {}
  Tile* Get() const {
    Tile* t = ref_.Get();
    return t && t->life == life_ ? t : nullptr;
  }

 private:
  Ref<Tile> ref_;
  unsigned life_ = 0;
};
