/*
 * Holds a compile-time table with one row per tile type and hands out rows through KindOf and
 * TileKinds. A row joins a flag set, a sprite choice, an overlay rule and function pointers into
 * the piece classes; a pointer left null tells the caller that the kind has no step of its own
 * there. The functions above the table are adapters for rows that need more than one call, a fixed
 * time or a different signature. The table is constant, so what changes during play lives in the
 * Tile passed to each function. Lookup is by position, which is why the row order is checked at
 * compile time.
 */
#include "board/tile_kind.h"

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/ref.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "frontend/sound_controller.h"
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
#include "services/zel_debug.h"
#include "turn/game_play_controller.h"

namespace {

using T = TileData::TileType;
using L = SpriteList;
using R = SpriteRule;

// The overlays of the kinds.
constexpr OverlayRule kCowOverlay{
    .from = &TileSpawner::cowPrefab, .heldByAnimation = true, .showAgain = true};
// Shared by rainbow and magnet. With showAgain off, a piece whose copy is found keeps it untouched
// on a redraw. The copy is recognised by the child inside it, so the template needs at least one
// child; otherwise each redraw would add another copy.
constexpr OverlayRule kMagicOverlay{.from = &TileSpawner::rainbowEffectPrefab, .heldByAnimation = true};
// The limit of 1 matches SpriteRule::plate, which draws nothing below 1: a plate with counter 0
// gets neither a main sprite nor an overlay.
constexpr OverlayRule kPlateOverlay{.from = &TileSpawner::browniePlateTransformsPrefab, .fromCounter = 1};
// setCounter replaces whatever counter the piece had, so a pie starts from this constant and not
// from the number in its level record.
constexpr OverlayRule kPie5Overlay{
    .from = &TileSpawner::colorPie5Prefab, .showAgain = true, .setCounter = GameConstants::COLOR_PIE_5_DATA};
// Same handling as the pie above, with its own template and its own starting counter.
constexpr OverlayRule kPieOverlay{
    .from = &TileSpawner::colorPiePrefab, .showAgain = true, .setCounter = GameConstants::COLOR_PIE_DATA};

// The flag sets of the kinds.
constexpr TileCaps kNone{};
// specialActivable stays off for fruit. IceCubeNearbyCleared tests that flag before it tests for
// fruit, so setting it here would make fruit damage an ice cube instead of turning it into fruit.
constexpr TileCaps kFruit{
    .colored = true, .droppable = true, .swappable = true, .hit = true, .destroyable = true};
constexpr TileCaps kLayered{.destroyable = true, .sensitive = true};  // cleared by its neighbours
// The fruit set without a colour, used by the bee and both coconut stages.
constexpr TileCaps kFalling{.droppable = true, .swappable = true, .hit = true, .destroyable = true};
// Ice cube and muffin: they can fall and be swapped like fruit, but hit is off and sensitive is
// on, as for the layered kinds.
constexpr TileCaps kFallingLayered{
    .droppable = true, .swappable = true, .destroyable = true, .sensitive = true};
// Not destroyable, so damage to these kinds goes to damagedWhole. A row that uses this set or
// kColoredFixed needs that pointer if damage is to have an effect of its own.
constexpr TileCaps kFixedSensitive{.sensitive = true};
// Fountain and honeycomb. The fountain's sprite index is built from the colour as well as the
// counter.
constexpr TileCaps kColoredFixed{.colored = true, .sensitive = true};
constexpr TileCaps kColoredSpecial{.colored = true,
                                   .droppable = true,
                                   .swappable = true,
                                   .hit = true,
                                   .destroyable = true,
                                   .specialActivable = true};
// Rainbow and magnet have neither a colour nor the hit flag; their rows fire by combining with a
// neighbour.
constexpr TileCaps kColourlessSpecial{
    .droppable = true, .swappable = true, .destroyable = true, .specialActivable = true};
// Differs from kColourlessSpecial by the hit flag alone. The two kinds that use it fire at a cell
// and need no partner.
constexpr TileCaps kMatchingSpecial{
    .droppable = true, .swappable = true, .hit = true, .destroyable = true, .specialActivable = true};

// ---- behaviours longer than a call of the kind's class ----

float ClearIceCube(Tile* t) {
  // The clear's duration is kept and returned unchanged; the effect started after it adds nothing
  // to the time the piece stays.
  const float d = MatchObject::OnClear(t);
  IceCube::EffectUpdate(t);
  return d;
}

// A plate clears the parts that lean on it first.
float ClearBrowniePlate(Tile* t) {
  // Only a piece that depends on no other looks for parts. A part that comes through here itself
  // skips the loop, so clearing the parts cannot lead back to the main piece and recurse.
  if (!t->dependOnTile) {
    if (Grid* g = t->grid.Get())
      for (Grid::Direction d : GameConstants::DIRECTION_BROWNIE_PLATE_DEPEND) {
        // A direction can lead off the board or to a cell without a piece; both end as a null part
        // and are passed over.
        Grid* n = g->GetGridInDir(d);
        Tile* part = n ? n->GetTile() : nullptr;
        // The owner is compared, because the neighbouring cell may hold an unrelated piece or a
        // part of another plate, which has to stay.
        if (part && part->dependOnTile.Get() == t) part->Clear();
      }
  }
  return BrowniePlate::OnClear(t);
}

// A cow is not destroyable, so a hit arrives here and not in a clear function. The coin manager is
// told about the piece first, and is skipped when there is none.
void DamageCow(Tile* t) {
  if (CoinManager* c = CoinManager::coinManager.Get()) c->CoinClearTile(t);
  Cow::Activate(t->grid.Get());
}

// The cow's look on a redraw comes from the effect controller. Without a turn controller or its
// effect controller the redraw does nothing.
void RedrawCow(Tile* t) {
  GamePlayController* gp = GamePlayController::Get();
  if (EffectController* fx = gp ? gp->effectControll.Get() : nullptr) fx->CreateEffectTileType(t);
}

// An ice cube shrinks and grows back: a special neighbour damages it, a fruit neighbour turns it
// into that fruit.
void IceCubeNearbyCleared(Tile* t, Tile* cleared) {
  IceCube::EffectUpdate(t);
  nw::GameObject* obj = t->gameObject();
  // The shrink takes 0.1 s and the delay below is also 0.1 s, so growing back starts when the cube
  // is at half size. The whole bounce lasts 0.2 s.
  BoardTween::ScaleTo(obj, {0.5f, 0.5f, 0.5f}, 0.1f);
  // Everything needed from the cleared neighbour is copied now. By the time the delayed step runs,
  // that piece may be gone or reused for another kind, so the callback must not hold its pointer.
  const bool special = cleared && cleared->isSpecialActivable;
  const bool fruit = cleared && cleared->tileData.tileType == T::match_object;
  const TileData fruitData = cleared ? cleared->tileData : TileData();
  // A Ref and not a raw pointer, since the ice cube itself can be destroyed during the delay; the
  // callback then finds null and stops.
  Ref<Tile> self(t);
  BoardTween::Delay(obj, 0.1f, [self, special, fruit, fruitData] {
    Tile* p = self.Get();
    if (!p) return;
    // The growth starts before the outcome is applied. A special takes precedence over fruit, and
    // a neighbour that is neither (a muffin, say) leaves the cube as it was after the bounce.
    BoardTween::ScaleTo(p->gameObject(), {1, 1, 1}, 0.1f);
    if (special)
      p->Damage();
    else if (fruit)
      p->TransformInto(fruitData);
  });
}

// Shared by both pies. The cleared piece's colour goes to the pie first and the completeness check
// follows, so the pie can clear on the same call that brings its last colour. A call without a
// cleared piece counts as blue.
void ColorPieNearbyCleared(Tile* t, Tile* cleared) {
  ColorPie::UpdateGraphic(t, cleared ? cleared->tileData.tileColor : TileData::TileColor::blue);
  if (ColorPie::CheckToClear(t)) t->Clear();
}

// The result tells the caller whether the fountain did something that takes time: 0 seconds gives
// false. The unnamed flag is ignored, so the fountain acts on each call, whether or not the turn
// is finished.
bool FountainTurnEnded(Tile* t, float& time, bool) {
  time = Fountain::OnTurnEnded(t);
  return time > 0;
}

// Follows the fountain's rule: the flag is ignored and true means a time above 0.
bool HoneyCombTurnEnded(Tile* t, float& time, bool) {
  time = HoneyComb::OnTurnEnded(t);
  return time > 0;
}

// Yogurt acts at the turn end only.
bool YogurtTurnEnded(Tile* t, float& time, bool isFinishTurn) {
  // The time is set to 0 even when nothing happens, so the caller never reads a leftover value.
  if (!isFinishTurn) {
    time = 0;
    return false;
  }
  // Unlike the fountain and honeycomb, this reports true even for a time of 0. The yogurt and the
  // yogurt cup share the function, so each piece of either kind makes this call.
  time = Yogurt::OnTurnEnded(t);
  return true;
}

// Fields left out of a row keep the defaults of TileKind: for example, no fire entry means
// FireRule::damage, and no clear function means the piece shrinks away in 0.25 s. The designators
// have to follow the declaration order of TileKind, or the row does not compile.
constexpr std::array<TileKind, TileData::TILE_TYPE_COUNT> kKinds = {{
    {.type = T::empty, .word = "empty", .caps = kNone, .redraw = &MatchObject::UpdateGraphic},
    {.type = T::invisible_brick,
     .word = "invisible_brick",
     .caps = kNone,
     .redraw = &MatchObject::UpdateGraphic},
    {.type = T::match_object,
     .word = "match_object",
     .caps = kFruit,
     .sprites = L::matchObject,
     .spriteRule = R::byColor,
     .timedClear = &MatchObject::OnClear,
     .transform = &MatchObject::TransformProcess,
     .redraw = &MatchObject::UpdateGraphic,
     .makesSpecial = true},
    {.type = T::sugar,
     .word = "sugar",
     .caps = kLayered,
     .sprites = L::sugar,
     .spriteRule = R::byCounter,
     .clearEffect = &Sugar::HandleEffectYollowData,
     .redraw = &Sugar::UpdateGraphic,
     .upgraded =
         [](Tile* t) {
           // Losing a layer plays the same effect as the final clear, which has its own entry in
           // clearEffect.
           ZelDebug::ItemCounter(t);
           Sugar::HandleEffectYollowData(t);
         }},
    {.type = T::bee,
     .word = "bee",
     .caps = kFalling,
     .sprites = L::bee,
     .spriteRule = R::single,
     .clearEffect = [](Tile* t) { Bee::OnClear(t->grid.Get(), t); },
     .redraw = &Bee::UpdateGraphic},
    {.type = T::ice_cube,
     .word = "ice_cube",
     .caps = kFallingLayered,
     .sprites = L::iceCube,
     .spriteRule = R::single,
     .timedClear = &ClearIceCube,
     .redraw = &IceCube::UpdateGraphic,
     .nearbyCleared = &IceCubeNearbyCleared},
    {.type = T::muffin,
     .word = "muffin",
     .otherWords = {"muffins", "muff", "muffs"},
     .caps = kFallingLayered,
     .sprites = L::muffin,
     .spriteRule = R::byCounter,
     .clearEffect = [](Tile* t) { Muffin::OnClear(t); },
     .redraw = &Muffin::UpdateGraphic},
    {.type = T::cow,
     .word = "cow",
     .caps = kFixedSensitive,
     .sprites = L::cow,
     .spriteRule = R::first,
     .overlay = kCowOverlay,
     .redraw = &RedrawCow,
     .damagedWhole = &DamageCow},
    {.type = T::fountain,
     .word = "fountain",
     .caps = kColoredFixed,
     .sprites = L::fountain,
     .spriteRule = R::fountain,
     .redraw = &MatchObject::UpdateGraphic,
     .damagedWhole = &Fountain::OnUpgrade,
     .turnEnded = &FountainTurnEnded},
    {.type = T::coconut_1,
     .word = "coconut_1",
     .caps = kFalling,
     .sprites = L::coconut,
     .spriteRule = R::first,
     .timedClear = &Coconut1::OnClear,
     .transform = &Coconut1::TransformProcess,
     .redraw = &Coconut1::UpdateGraphic,
     .upgraded =
         [](Tile* t) {
           // ItemCounter runs first so that it is given the piece as it was before the upgrade.
           ZelDebug::ItemCounter(t);
           Coconut1::OnUpgrade(t);
         },
     .fire = FireRule::upgradeUnlessCombined,
     .centreUpgrade = &Coconut1::UpgradeAsCentre},
    {.type = T::coconut_2,
     .word = "coconut_2",
     .caps = kFalling,
     .sprites = L::coconut,
     .spriteRule = R::second,
     .timedClear = &Coconut2::OnClear,
     .transform = &Coconut2::TransformProcess,
     .redraw = &Coconut2::UpdateGraphic},
    {.type = T::yogurt_cup,
     .word = "yogurt_cup",
     .caps = kFixedSensitive,
     .sprites = L::yogurtCup,
     .spriteRule = R::single,
     .redraw = &MatchObject::UpdateGraphic,
     .damagedWhole = [](Tile* t) { Yogurt::OnClear(t); },
     .turnEnded = &YogurtTurnEnded},
    {.type = T::yogurt,
     .word = "yogurt",
     .caps = kLayered,
     .sprites = L::yogurt,
     .spriteRule = R::single,
     .timedClear = &Yogurt::OnClear,
     .transform = [](Tile*) { return 0.105f; },
     .redraw = &Yogurt::UpdateGraphic,
     .turnEnded = &YogurtTurnEnded},
    {.type = T::row_breaker,
     .word = "row_breaker",
     .caps = kColoredSpecial,
     .sprites = L::rowBreaker,
     .spriteRule = R::byColor,
     .timedClear = &RowBreaker::OnClear,
     .transform = &RowBreaker::TransformProcess,
     .redraw = &RowBreaker::UpdateGraphic,
     .fire = FireRule::fireAtCell,
     .fireAt = [](Grid* g) { RowBreaker::Activate(g, true, 1); },
     .makesSpecial = true,
     .createdSound = &SoundController::CreateThunder},
    {.type = T::column_breaker,
     .word = "column_breaker",
     .caps = kColoredSpecial,
     .sprites = L::columnBreaker,
     .spriteRule = R::byColor,
     .timedClear = &ColumnBreaker::OnClear,
     .transform = &ColumnBreaker::TransformProcess,
     .redraw = &ColumnBreaker::UpdateGraphic,
     .fire = FireRule::fireAtCell,
     .fireAt = [](Grid* g) { ColumnBreaker::Activate(g, true, 1); },
     .makesSpecial = true,
     .createdSound = &SoundController::CreateThunder},
    {.type = T::bomb_breaker,
     .word = "bomb_breaker",
     .caps = kColoredSpecial,
     .sprites = L::bombBreaker,
     .spriteRule = R::byColor,
     .timedClear = &BombBreaker::OnClear,
     .transform = &BombBreaker::TransformProcess,
     .redraw = &BombBreaker::UpdateGraphic,
     .fire = FireRule::fireAtCell,
     .fireAt = &BombBreaker::Activate,
     .makesSpecial = true,
     .createdSound = &SoundController::CreateBomb},
    {.type = T::rainbow,
     .word = "rainbow",
     .caps = kColourlessSpecial,
     .sprites = L::rainbow,
     .spriteRule = R::single,
     .overlay = kMagicOverlay,
     .timedClear = &Rainbow::OnClear,
     .transform = &Rainbow::TransformProcess,
     .redraw = &Rainbow::UpdateGraphic,
     .fire = FireRule::combineWithNear,
     .makesSpecial = true,
     .createdSound = &SoundController::CreateRainbow},
    {.type = T::x_breaker,
     .word = "x_breaker",
     .caps = kColoredSpecial,
     .sprites = L::xBreaker,
     .spriteRule = R::byColor,
     .clearEffect = [](Tile* t) { XBreaker::OnClear(t); },
     .transform =
         [](Tile* t) {
           // The call only starts the animation here; the length reported to the caller is the
           // fixed constant.
           XBreaker::TransformProcess(t);
           return GameConstants::TIME_TRANSFORM_PROCESS;
         },
     .redraw = &XBreaker::UpdateGraphic,
     .fire = FireRule::fireAtCell,
     .fireAt = &XBreaker::Activate,
     .makesSpecial = true,
     .createdSound = &SoundController::CreateX},
    {.type = T::magnet,
     .word = "magnet",
     .caps = kColourlessSpecial,
     .sprites = L::magnet,
     .spriteRule = R::single,
     .overlay = kMagicOverlay,
     .timedClear = &Magnet::OnClear,
     .transform = &Magnet::TransformProcess,
     .redraw = &Magnet::UpdateGraphic,
     .fire = FireRule::combineWithNear,
     .makesSpecial = true,
     .createdSound = &SoundController::CreateMagnet},
    {.type = T::x_rainbow,
     .word = "x_rainbow",
     .levelWord = false,
     .caps = kMatchingSpecial,
     .sprites = L::xRainbow,
     .spriteRule = R::single,
     .clearEffect = [](Tile* t) { XRainbow::OnClear(t); },
     .transform = [](Tile*) { return GameConstants::TIME_TRANSFORM_PROCESS; },
     .redraw = &XRainbow::UpdateGraphic,
     .fire = FireRule::fireAtCell,
     .fireAt = &XRainbow::Activate},
    {.type = T::bomb_rainbow,
     .word = "bomb_rainbow",
     .levelWord = false,
     .caps = kMatchingSpecial,
     .sprites = L::bombRainbow,
     .spriteRule = R::single,
     .timedClear = &BombRainbow::OnClear,
     .transform = &BombRainbow::TransformProcess,
     .redraw = &BombRainbow::UpdateGraphic,
     .fire = FireRule::fireAtCell,
     .fireAt = &BombRainbow::Activate},
    {.type = T::honeycomb,
     .word = "honeycomb",
     .caps = kColoredFixed,
     .sprites = L::honeyComb,
     .spriteRule = R::byCounterFrom1,
     .redraw = &MatchObject::UpdateGraphic,
     .damagedWhole = &HoneyComb::OnUpgrade,
     .turnEnded = &HoneyCombTurnEnded},
    {.type = T::brownie_plate,
     .word = "brownie_plate",
     .caps = kLayered,
     .sprites = L::browniePlate,
     .spriteRule = R::plate,
     .overlay = kPlateOverlay,
     .timedClear = &ClearBrowniePlate,
     .pooled = false,
     .upgraded = &BrowniePlate::OnUpgrade},
    {.type = T::color_pie_5,
     .word = "color_pie_5",
     .caps = kLayered,
     .sprites = L::colorPie5,
     .spriteRule = R::single,
     .overlay = kPie5Overlay,
     .timedClear = &ColorPie::OnClear,
     .pooled = false,
     .redraw = [](Tile* t) { ++t->tileData.data; },
     .nearbyCleared = &ColorPieNearbyCleared},
    {.type = T::color_pie,
     .word = "color_pie",
     .caps = kLayered,
     .sprites = L::colorPie,
     .spriteRule = R::single,
     .overlay = kPieOverlay,
     .timedClear = &ColorPie::OnClear,
     .pooled = false,
     .redraw = [](Tile* t) { ++t->tileData.data; },
     .nearbyCleared = &ColorPieNearbyCleared},
}};

// Evaluated by the compiler. A swapped row fails because its type differs from its position. A row
// missing at the end fails too: the array fills the gap with a default row whose type is empty,
// which equals 0 and not the last index.
constexpr bool RowsInEnumOrder() {
  for (int i = 0; i < TileData::TILE_TYPE_COUNT; ++i)
    if (static_cast<int>(kKinds[static_cast<size_t>(i)].type) != i) return false;
  return true;
}
static_assert(kKinds.size() == TileData::TILE_TYPE_COUNT, "one row per piece kind");
static_assert(RowsInEnumOrder(), "the rows follow TileData::TileType");

}  // namespace

// A constant-time lookup that cannot fail: -1 or TILE_TYPE_COUNT falls back to index 0, the empty
// row. The reference points into the static table, so it may be kept even when the piece later
// changes its kind.
const TileKind& KindOf(TileData::TileType type) {
  const int i = static_cast<int>(type);
  return kKinds[i >= 0 && i < TileData::TILE_TYPE_COUNT ? static_cast<size_t>(i) : 0];
}

// Gives the table itself and not a copy, for callers that walk over the kinds, such as a search by
// word.
const std::array<TileKind, TileData::TILE_TYPE_COUNT>& TileKinds() {
  return kKinds;
}
