#include "board/tile.h"

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/pooling_manager.h"
#include "board/tile_manager_match3.h"
#include "level/level_records.h"
#include "modes/coin_manager.h"
#include "pieces/bee.h"
#include "pieces/bomb_breaker.h"
#include "pieces/bomb_rainbow.h"
#include "pieces/brownie_plate.h"
#include "pieces/coconut1.h"
#include "pieces/coconut2.h"
#include "pieces/color_pie.h"
#include "pieces/column_breaker.h"
#include "pieces/cow.h"
#include "pieces/effect_controller.h"
#include "pieces/fountain.h"
#include "pieces/honey_comb.h"
#include "pieces/ice_cage.h"
#include "pieces/ice_cube.h"
#include "pieces/magnet.h"
#include "pieces/match_object.h"
#include "pieces/muffin.h"
#include "pieces/rainbow.h"
#include "pieces/row_breaker.h"
#include "pieces/sugar.h"
#include "pieces/x_breaker.h"
#include "pieces/x_rainbow.h"
#include "pieces/yogurt.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"
#include "services/zel_debug.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

using T = TileData::TileType;

CoinManager* Coins() {
  return CoinManager::coinManager.Get();
}

struct KindWord {
  const char* word;
  T type;
};

const KindWord kKindWords[] = {
    {"empty", T::empty},
    {"invisible_brick", T::invisible_brick},
    {"match_object", T::match_object},
    {"sugar", T::sugar},
    {"bee", T::bee},
    {"ice_cube", T::ice_cube},
    {"muffin", T::muffin},
    {"muffins", T::muffin},
    {"muff", T::muffin},
    {"muffs", T::muffin},
    {"cow", T::cow},
    {"fountain", T::fountain},
    {"coconut_1", T::coconut_1},
    {"coconut_2", T::coconut_2},
    {"yogurt_cup", T::yogurt_cup},
    {"yogurt", T::yogurt},
    {"row_breaker", T::row_breaker},
    {"column_breaker", T::column_breaker},
    {"bomb_breaker", T::bomb_breaker},
    {"x_breaker", T::x_breaker},
    {"rainbow", T::rainbow},
    {"magnet", T::magnet},
    {"honeycomb", T::honeycomb},
    {"brownie_plate", T::brownie_plate},
    {"color_pie_5", T::color_pie_5},
    {"color_pie", T::color_pie},
};

const char* const kColorWords[] = {"blue", "green", "orange", "purple", "red", "yellow"};

// The seven capability flags of a kind: colored, droppable, swappable, hit, destroyable, sensitive, special.
struct Flags {
  bool c, dr, sw, hit, de, se, sp;
};

Flags FlagsOf(T type) {
  switch (type) {
    case T::match_object:
      return {true, true, true, true, true, false, false};
    case T::sugar:
    case T::yogurt:
    case T::brownie_plate:
    case T::color_pie_5:
    case T::color_pie:
      return {false, false, false, false, true, true, false};
    case T::bee:
    case T::coconut_1:
    case T::coconut_2:
      return {false, true, true, true, true, false, false};
    case T::ice_cube:
    case T::muffin:
      return {false, true, true, false, true, true, false};
    case T::cow:
    case T::yogurt_cup:
      return {false, false, false, false, false, true, false};
    case T::fountain:
    case T::honeycomb:
      return {true, false, false, false, false, true, false};
    case T::row_breaker:
    case T::column_breaker:
    case T::bomb_breaker:
    case T::x_breaker:
      return {true, true, true, true, true, false, true};
    case T::rainbow:
    case T::magnet:
      return {false, true, true, false, true, false, true};
    case T::x_rainbow:
    case T::bomb_rainbow:
      return {false, true, true, true, true, false, true};
    default:
      return {false, false, false, false, false, false, false};
  }
}

}  // namespace

const char* ToString(TileData::TileType type) {
  static const char* const kNames[] = {
      "empty",        "invisible_brick", "match_object",  "sugar",       "bee",
      "ice_cube",     "muffin",          "cow",           "fountain",    "coconut_1",
      "coconut_2",    "yogurt_cup",      "yogurt",        "row_breaker", "column_breaker",
      "bomb_breaker", "rainbow",         "x_breaker",     "magnet",      "x_rainbow",
      "bomb_rainbow", "honeycomb",       "brownie_plate", "color_pie_5", "color_pie"};
  int i = static_cast<int>(type);
  return i >= 0 && i < TileData::TILE_TYPE_COUNT ? kNames[i] : "unknown";
}

const char* ToString(TileData::TileColor color) {
  int i = static_cast<int>(color);
  return i >= 0 && i < TileData::TILE_COLOR_COUNT ? kColorWords[i] : "unknown";
}

Tile::Tile(const Tile& o) = default;

void Tile::OnCloned(const nw::CloneMap& map) {
  mainRender = map.Remap(mainRender);
  enhanceRender = map.Remap(enhanceRender);
  moveAction.Reset();
  grid.Reset();
  combinedTarget.Reset();
  dependOnTile.Reset();
}

// ---- level words ----

bool Tile::TryParseTileType(std::string_view word, TileData::TileType& out) {
  const std::string w = TrimLevelWord(word);
  for (const auto& k : kKindWords)
    if (w == k.word) {
      out = k.type;
      return true;
    }
  return false;
}

bool Tile::TryParseTileColor(std::string_view word, TileData::TileColor& out) {
  const std::string w = TrimLevelWord(word);
  for (int i = 0; i < TileData::TILE_COLOR_COUNT; ++i)
    if (w == kColorWords[i]) {
      out = static_cast<TileData::TileColor>(i);
      return true;
    }
  return false;
}

// ---- setting up ----

void Tile::ResetState() {
  combinedTarget.Reset();
  isColored = isDroppable = isSwappable = isHit = isDestroyable = isSensitive = isSpecialActivable = false;
  isMoving = false;
  isOnClearingProcess = false;
  isTransforming = false;
  moveAction.Reset();
}

void Tile::SetFlagsOfKind(TileData::TileType type) {
  Flags f = FlagsOf(type);
  isColored = f.c;
  isDroppable = f.dr;
  isSwappable = f.sw;
  isHit = f.hit;
  isDestroyable = f.de;
  isSensitive = f.se;
  isSpecialActivable = f.sp;
}

void Tile::SetTileType(TileData::TileType tileType) {
  tileData.tileType = tileType;
  ResetState();
  SetFlagsOfKind(tileType);
}

void Tile::SetTileType(std::string_view tileType) {
  ResetState();
  TileData::TileType kind;
  if (tileType.empty() || !TryParseTileType(tileType, kind)) return;
  tileData.tileType = kind;
  SetFlagsOfKind(kind);
}

void Tile::SetTileModifierType(std::string_view modifierType) {
  if (modifierType.empty() || TrimLevelWord(modifierType) != GameConstants::ice_cage_tile_modifier_type)
    return;
  tileData.tileModifierType = TileData::TileModifierType::ice_cage;
  isDroppable = false;
  isSwappable = false;
}

void Tile::SetTileColor(std::string_view tileColor) {
  TileData::TileColor c;
  if (!tileColor.empty() && TryParseTileColor(tileColor, c)) tileData.tileColor = c;
}

void Tile::SetTileData(const TileData* data) {
  if (data) {
    tileData = *data;
  } else {
    tileData = TileData(T::match_object, TileData::TileModifierType::none,
                        static_cast<TileData::TileColor>(nw::Random::Range(0, 6)), 0);
  }
  SetTileType(tileData.tileType);
}

void Tile::SetTileData(const P_Object& pObject) {
  SetTileType(WordText(pObject.type_Object));
  SetTileModifierType(WordText(pObject.modifierType_Object));
  SetTileColor(WordText(pObject.color_Object));
  SetData(pObject.data_Object);
}

void Tile::SetData(int data) {
  tileData.data = data;
}

void Tile::SetProperties(TileData::TileType tileType, TileData::TileColor tileColor, int data) {
  SetTileType(tileType);
  tileData.tileColor = tileColor;
  tileData.data = data;
  UpdateTileDisplay();
}

void Tile::ResetProperties() {
  ResetState();
}

// ---- sprites ----

void Tile::SetMainRender(const std::string& sprite) {
  if (auto* r = mainRender.Get()) r->sprite = sprite;
}

void Tile::SetEnhanceRender(const std::string& sprite, bool enabled) {
  if (auto* r = enhanceRender.Get()) {
    r->SetEnabled(enabled);
    r->sprite = sprite;
  }
}

void Tile::SetEnableSpriteRender(nw::SpriteRenderer* render, bool enableb) {
  if (render) render->SetEnabled(enableb);
}

void Tile::SetMainRender(nw::SpriteRenderer* render) {
  mainRender = render;
}

void Tile::SetEnhanceRender(nw::SpriteRenderer* render, bool enabled) {
  if (auto* r = enhanceRender.Get()) r->SetEnabled(enabled);
  enhanceRender = render;
}

void Tile::SetTileActive(bool enableb) {
  if (auto* r = mainRender.Get()) r->SetEnabled(enableb);
  if (auto* r = enhanceRender.Get()) r->SetEnabled(enableb);
}

// ---- comparisons ----

bool Tile::CheckSameColor(const Tile* tdata1, const Tile* tdata2) {
  return tdata1 && tdata2 && tdata1->isColored && tdata2->isColored &&
         tdata1->tileData.tileColor == tdata2->tileData.tileColor;
}

bool Tile::CheckSameColor(const Tile* tdata1, const Tile* tdata2, const Tile* tdata3) {
  return CheckSameColor(tdata1, tdata2) && CheckSameColor(tdata1, tdata3);
}

bool Tile::CheckSameHit(const Tile* tile1, const Tile* tile2) {
  if (!tile1 || !tile2 || !tile1->isHit || !tile2->isHit) return false;
  if (tile1->isColored) return CheckSameColor(tile1, tile2);
  return tile1->tileData.tileType == tile2->tileData.tileType;
}

bool Tile::CheckSameHit(const Tile* tile1, const Tile* tile2, const Tile* tile3) {
  return CheckSameHit(tile1, tile2) && CheckSameHit(tile2, tile3);
}

bool Tile::CheckSameHit(const Tile* tile1, const Tile* tile2, const Tile* tile3, const Tile* tile4) {
  return CheckSameHit(tile1, tile2) && CheckSameHit(tile1, tile3) && CheckSameHit(tile1, tile4);
}

// ---- life cycle ----

bool Tile::Damage() {
  if (isDestroyable) {
    --tileData.data;
    if (tileData.data <= 0 && !dependOnTile) {
      Clear();
      return true;
    }
    OnUpgrade();
    UpdateTileDisplay();
    return false;
  }
  switch (tileData.tileType) {
    case T::cow:
      if (CoinManager* c = Coins()) c->CoinClearTile(this);
      Cow::Activate(grid.Get());
      break;
    case T::fountain:
      Fountain::OnUpgrade(this);
      break;
    case T::yogurt_cup:
      Yogurt::OnClear(this);
      break;
    case T::honeycomb:
      HoneyComb::OnUpgrade(this);
      break;
    default:
      break;
  }
  return false;
}

void Tile::OnUpgrade() {
  if (CoinManager* c = Coins()) c->CoinUpgradeTile(this);
  switch (tileData.tileType) {
    case T::sugar:
      ZelDebug::ItemCounter(this);
      Sugar::HandleEffectYollowData(this);
      break;
    case T::brownie_plate:
      BrowniePlate::OnUpgrade(this);
      break;
    case T::coconut_1:
      ZelDebug::ItemCounter(this);
      Coconut1::OnUpgrade(this);
      break;
    default:
      break;
  }
  if (tileData.tileModifierType == TileData::TileModifierType::ice_cage) IceCage::OnUpgrade(this);
}

void Tile::Clear() {
  if (isOnClearingProcess) return;
  isOnClearingProcess = true;
  GamePlayController* gp = GamePlayController::Get();
  MapController* mc = gp ? gp->mapController.Get() : nullptr;
  if (mc && mc->tileManager) mc->tileManager->OnTileCleared(this);
  ZelDebug::ItemCounter(this);
  if (CoinManager* c = Coins()) c->CoinClearTile(this);

  float delay;
  if (Tile* target = combinedTarget.Get()) {
    if (EffectController* fx = gp ? gp->effectControll.Get() : nullptr) fx->CreateEffectTileColor(this);
    if (target->gameObject()) BoardTween::Move(gameObject(), target->gameObject()->position(), 0.22f);
    delay = 0.22f;
  } else {
    delay = ClearByKind();
  }
  Ref<Tile> self(this);
  BoardTween::Delay(gameObject(), delay, [self] {
    if (Tile* t = self.Get()) t->FinishClear();
  });
}

float Tile::ClearByKind() {
  switch (tileData.tileType) {
    case T::match_object:
      return MatchObject::OnClear(this);
    case T::sugar:
      Sugar::HandleEffectYollowData(this);
      return 0.25f;
    case T::bee:
      Bee::OnClear(grid.Get(), this);
      return 0.25f;
    case T::ice_cube: {
      float d = MatchObject::OnClear(this);
      IceCube::EffectUpdate(this);
      return d;
    }
    case T::muffin:
      Muffin::OnClear(this);
      return 0.25f;
    case T::coconut_1:
      return Coconut1::OnClear(this);
    case T::coconut_2:
      return Coconut2::OnClear(this);
    case T::yogurt:
      return Yogurt::OnClear(this);
    case T::row_breaker:
      return RowBreaker::OnClear(this);
    case T::column_breaker:
      return ColumnBreaker::OnClear(this);
    case T::bomb_breaker:
      return BombBreaker::OnClear(this);
    case T::rainbow:
      return Rainbow::OnClear(this);
    case T::magnet:
      return Magnet::OnClear(this);
    case T::bomb_rainbow:
      return BombRainbow::OnClear(this);
    case T::x_breaker:
      XBreaker::OnClear(this);
      return 0.25f;
    case T::x_rainbow:
      XRainbow::OnClear(this);
      return 0.25f;
    case T::brownie_plate:
      if (!dependOnTile) {
        if (Grid* g = grid.Get())
          for (Grid::Direction d : GameConstants::DIRECTION_BROWNIE_PLATE_DEPEND) {
            Grid* n = g->GetGridInDir(d);
            Tile* part = n ? n->GetTile() : nullptr;
            if (part && part->dependOnTile.Get() == this) part->Clear();
          }
      }
      return BrowniePlate::OnClear(this);
    case T::color_pie_5:
    case T::color_pie:
      return ColorPie::OnClear(this);
    default:
      BoardTween::ScaleTo(gameObject(), {0, 0, 0}, 0.25f);
      return 0.25f;
  }
}

void Tile::FinishClear() {
  isOnClearingProcess = false;
  if (Grid* g = grid.Get()) {
    // A cell that holds another piece by now keeps it.
    if (g->GetTile() == this || !g->GetTile()) g->SetTile(nullptr, false);
  }
  grid.Reset();
  nw::GameObject* obj = gameObject();
  if (GamePlayController* gp = GamePlayController::Get())
    gp->OnTileCleared(obj ? obj->position() : nw::Vec3{});
  BoardTween::KillAll(obj);
  const T kind = tileData.tileType;
  if (kind == T::brownie_plate || kind == T::color_pie_5 || kind == T::color_pie) {
    nw::Handle<nw::GameObject> h(obj);
    BoardTween::Delay(nullptr, 0.01f, [h] {
      if (auto* o = h.Get()) nw::GameObject::Destroy(o);
    });
    return;
  }
  if (PoolingManager* pool = PoolingManager::poolingManager.Get())
    pool->AddTileToPool(this);
  else if (obj)
    nw::GameObject::Destroy(obj);
}

void Tile::OnNearbyTileCleared(Tile* tileHandle) {
  if (CoinManager* c = Coins()) c->CoinNearTile(this);
  if (!isSensitive || isTransforming) return;
  if (tileData.tileModifierType == TileData::TileModifierType::ice_cage) {
    OnUpgrade();
    if (isTransforming) return;
  }
  switch (tileData.tileType) {
    case T::ice_cube: {
      IceCube::EffectUpdate(this);
      nw::GameObject* obj = gameObject();
      BoardTween::ScaleTo(obj, {0.5f, 0.5f, 0.5f}, 0.1f);
      const bool special = tileHandle && tileHandle->isSpecialActivable;
      const bool fruit = tileHandle && tileHandle->tileData.tileType == T::match_object;
      const TileData fruitData = tileHandle ? tileHandle->tileData : TileData();
      Ref<Tile> self(this);
      BoardTween::Delay(obj, 0.1f, [self, special, fruit, fruitData] {
        Tile* t = self.Get();
        if (!t) return;
        BoardTween::ScaleTo(t->gameObject(), {1, 1, 1}, 0.1f);
        if (special)
          t->Damage();
        else if (fruit)
          t->TransformInto(fruitData);
      });
      break;
    }
    case T::color_pie_5:
    case T::color_pie:
      ColorPie::UpdateGraphic(this, tileHandle ? tileHandle->tileData.tileColor : TileData::TileColor::blue);
      if (ColorPie::CheckToClear(this)) Clear();
      break;
    default:
      Damage();
      break;
  }
}

void Tile::TransformInto(const TileData& newData) {
  ZelDebug::ItemCounter(this);
  tileData = newData;
  float delay = 0;
  switch (tileData.tileType) {
    case T::match_object:
      delay = MatchObject::TransformProcess(this);
      break;
    case T::coconut_1:
      delay = Coconut1::TransformProcess(this);
      break;
    case T::coconut_2:
      delay = Coconut2::TransformProcess(this);
      break;
    case T::row_breaker:
      delay = RowBreaker::TransformProcess(this);
      break;
    case T::column_breaker:
      delay = ColumnBreaker::TransformProcess(this);
      break;
    case T::bomb_breaker:
      delay = BombBreaker::TransformProcess(this);
      break;
    case T::rainbow:
      delay = Rainbow::TransformProcess(this);
      break;
    case T::magnet:
      delay = Magnet::TransformProcess(this);
      break;
    case T::bomb_rainbow:
      delay = BombRainbow::TransformProcess(this);
      break;
    case T::x_breaker:
      XBreaker::TransformProcess(this);
      delay = GameConstants::TIME_TRANSFORM_PROCESS;
      break;
    case T::x_rainbow:
      delay = GameConstants::TIME_TRANSFORM_PROCESS;
      break;
    case T::yogurt:
      delay = 0.105f;
      break;
    default:
      break;
  }
  if (delay <= 0) return;
  isTransforming = true;
  Ref<Tile> self(this);
  BoardTween::Delay(gameObject(), delay, [self] {
    Tile* t = self.Get();
    if (!t) return;
    t->SetProperties(t->tileData.tileType, t->tileData.tileColor, t->tileData.data);
    t->isTransforming = false;
  });
}

bool Tile::OnTurnEnded(float& timeRef, bool isFinishTurn) {
  switch (tileData.tileType) {
    case T::honeycomb:
      timeRef = HoneyComb::OnTurnEnded(this);
      return timeRef > 0;
    case T::fountain:
      timeRef = Fountain::OnTurnEnded(this);
      return timeRef > 0;
    case T::yogurt_cup:
    case T::yogurt:
      if (isFinishTurn) {
        timeRef = Yogurt::OnTurnEnded(this);
        return true;
      }
      break;
    default:
      break;
  }
  timeRef = 0;
  return false;
}

void Tile::UpdateTileDisplay() {
  switch (tileData.tileType) {
    case T::sugar:
      Sugar::UpdateGraphic(this);
      break;
    case T::bee:
      Bee::UpdateGraphic(this);
      break;
    case T::ice_cube:
      IceCube::UpdateGraphic(this);
      break;
    case T::muffin:
      Muffin::UpdateGraphic(this);
      break;
    case T::coconut_1:
      Coconut1::UpdateGraphic(this);
      break;
    case T::coconut_2:
      Coconut2::UpdateGraphic(this);
      break;
    case T::yogurt:
      Yogurt::UpdateGraphic(this);
      break;
    case T::row_breaker:
      RowBreaker::UpdateGraphic(this);
      break;
    case T::column_breaker:
      ColumnBreaker::UpdateGraphic(this);
      break;
    case T::bomb_breaker:
      BombBreaker::UpdateGraphic(this);
      break;
    case T::rainbow:
      Rainbow::UpdateGraphic(this);
      break;
    case T::x_breaker:
      XBreaker::UpdateGraphic(this);
      break;
    case T::magnet:
      Magnet::UpdateGraphic(this);
      break;
    case T::x_rainbow:
      XRainbow::UpdateGraphic(this);
      break;
    case T::bomb_rainbow:
      BombRainbow::UpdateGraphic(this);
      break;
    case T::cow: {
      GamePlayController* gp = GamePlayController::Get();
      if (EffectController* fx = gp ? gp->effectControll.Get() : nullptr) fx->CreateEffectTileType(this);
      break;
    }
    case T::brownie_plate:
      break;
    case T::color_pie_5:
    case T::color_pie:
      ++tileData.data;
      break;
    default:
      MatchObject::UpdateGraphic(this);
      break;
  }
}
