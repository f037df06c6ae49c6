/*
 * Pair decides which combination two pieces form and puts them in their roles; Active runs the
 * matching handler. Board-wide combinations hold the turn flow, spin the pieces they take, fire
 * them through MapController::ExecuteTile and then release the flow. The bomb, line and x breaker
 * pairs act without a spin. Delayed steps carry handles and a TileLife instead of raw pointers,
 * since a piece can be cleared or reused before they run.
 */
#include "pieces/combine_booster.h"

#include <memory>
#include <utility>

#include "board/cell_queries.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "pieces/column_breaker.h"
#include "pieces/combine_steps.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "pieces/row_breaker.h"
#include "pieces/x_breaker.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/tween/tween.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

using T = TileData::TileType;

// ---- shared steps ----

namespace CombineSteps {

void Spin(Tile* tile, float time, std::function<void()> onEnd) {
  nw::GameObject* obj = tile ? tile->gameObject() : nullptr;
  // Without an object nothing starts and onEnd is dropped. Steps that must happen in any case,
  // such as releasing the flow, therefore hang on Wait and not on a spin.
  if (!obj) return;
  nw::TweenRef spin = nw::tween::RotateBy(obj, -360.f, time);
  spin.Ease(nw::Ease::Linear);
  if (onEnd) spin.OnComplete(std::move(onEnd));
}

void Swirl(Tile* tile, float time) {
  nw::GameObject* obj = tile ? tile->gameObject() : nullptr;
  EffectController* fx = PieceCommon::Effects();
  if (!obj || !fx) return;
  // Parented to the piece so that the swirl moves with it.
  if (nw::GameObject* swirl = fx->GetRotationEffect(obj->position(), time)) swirl->SetParent(obj, true);
}

void Wait(float time, std::function<void()> fn) {
  // A time of zero or less runs fn before Wait returns, with no trip through the scheduler.
  if (time <= 0.f) {
    fn();
    return;
  }
  nw::Engine::Current().scheduler().DelayedCall(time, std::move(fn));
}

void SpinThenFire(const nw::Handle<MapController>& map, const Ref<GamePlayController>& flow, Tile* piece,
                  float swirl, float spin, float releaseAfter) {
  Swirl(piece, swirl);
  Spin(piece, spin);
  // Taken before the wait, so a piece cleared or reused during the spin is not fired in its new
  // life.
  const TileLife life(piece);
  Wait(spin, [map, flow, life, releaseAfter] {
    if (Tile* t = life.Get()) {
      // Cleared before firing, so ExecuteTile receives a piece no longer marked as transforming.
      t->isTransforming = false;
      Fire({map, life, t->grid}, true, true);
    }
    // Outside the check on purpose: the caller's hold has to be released even when the piece is
    // gone.
    Wait(releaseAfter, [flow] { Release(flow); });
  });
}

Ref<GamePlayController> Hold() {
  GamePlayController* gp = GamePlayController::Get();
  if (gp) gp->HoldFlow();
  // The caller keeps this reference so that Release reaches the controller that was held, not
  // whichever is current later. It is empty when there was no controller, and Release then does
  // nothing.
  return Ref<GamePlayController>(gp);
}

void Release(const Ref<GamePlayController>& flow) {
  if (GamePlayController* gp = flow.Get()) gp->ReleaseFlow();
}

void Fire(const Taken& taken, bool ignoreEffect, bool affectNearby, float delay) {
  Wait(delay, [taken, ignoreEffect, affectNearby] {
    MapController* mc = taken.map.Get();
    Tile* t = taken.piece.Get();
    // Checked when the delay ends, not when the firing is booked: an earlier firing may have
    // started clearing this piece, and it must not be executed twice.
    if (!mc || !t || t->isOnClearingProcess) return;
    mc->ExecuteTile(t, taken.cell.Get(), ignoreEffect, affectNearby, 0.f);
  });
}

void SetLayer(Tile* tile, const char* layer) {
  if (!tile) return;
  if (nw::SpriteRenderer* r = tile->mainRender.Get()) r->sortingLayerName = layer;
  if (nw::SpriteRenderer* r = tile->enhanceRender.Get()) r->sortingLayerName = layer;
}

}  // namespace CombineSteps

using namespace CombineSteps;

namespace {

bool Is(const Tile* t, T type) {
  // Like the two tests below, this reads the piece unchecked, so null has to be ruled out first.
  return t->tileData.tileType == type;
}
bool IsMagic(const Tile* t) {
  return Is(t, T::rainbow) || Is(t, T::magnet);
}
bool IsLine(const Tile* t) {
  return Is(t, T::row_breaker) || Is(t, T::column_breaker);
}

// A plain piece of the colour that a colour combination takes: not moving, not clearing, in a
// cell that is not a hole.
bool TakesColor(const Grid* cell, const Tile* t, TileData::TileColor color) {
  return IsReal(cell) && t && Is(t, T::match_object) && t->tileData.tileColor == color && !t->isMoving &&
         !t->isOnClearingProcess;
}

}  // namespace

T CombineBooster::ConvertedKind(Conversion conversion) {
  switch (conversion) {
    case Conversion::bombRainbow:
      return T::bomb_rainbow;
    case Conversion::xRainbow:
      return T::x_rainbow;
    case Conversion::line:
      break;
  }
  // Drawn anew on each call, so the pieces converted in one sweep can be a mix of rows and
  // columns.
  return nw::Random::Range(0, 2) == 1 ? T::column_breaker : T::row_breaker;
}

// ---- dispatch ----

CombineBooster::Pairing CombineBooster::Pair(Tile* tile1, Tile* tile2) {
  using C = Combination;
  if (!tile1 || !tile2) return {};
  // The piece that passes `first` takes the first role; the pair is tried in both orders.
  const auto pair = [&](auto first, auto second, C c) -> Pairing {
    // For a bomb swapped onto a rainbow the second test matches, and the rainbow comes back as
    // first with the bomb as second. Handlers can thus rely on the roles whatever the order of the
    // swap.
    if (first(tile1) && second(tile2)) return {c, tile1, tile2};
    if (first(tile2) && second(tile1)) return {c, tile2, tile1};
    return {};
  };
  const auto kind = [](T type) { return [type](const Tile* t) { return Is(t, type); }; };
  const auto line = [](const Tile* t) { return IsLine(t); };

  if (IsMagic(tile1) && IsMagic(tile2)) return {C::MagicXMagic, tile1, tile2};
  // Each entry names a different pair of kinds, so at most one can match and their order does not
  // matter.
  for (const Pairing& p : {
           pair(kind(T::rainbow), kind(T::match_object), C::RainbowXNormal),
           pair(kind(T::rainbow), line, C::RainbowXRowColumnBreaker),
           pair(kind(T::rainbow), kind(T::bomb_breaker), C::RainbowXBombBreaker),
           pair(kind(T::rainbow), kind(T::x_breaker), C::RainbowXXBreaker),
           pair(kind(T::magnet), kind(T::match_object), C::MagnetXNormal),
           pair(kind(T::magnet), line, C::MagnetXRowColumnBreaker),
           pair(kind(T::magnet), kind(T::bomb_breaker), C::MagnetXBombBreaker),
           pair(kind(T::magnet), kind(T::x_breaker), C::MagnetXXBreaker),
           pair(kind(T::bomb_breaker), line, C::BombXRowColumnBreaker),
       })
    if (p.combination != C::none) return p;
  if (Is(tile1, T::bomb_breaker) && Is(tile2, T::bomb_breaker)) return {C::BombXBomb, tile1, tile2};
  if (IsLine(tile1) && IsLine(tile2)) return {C::CombineRowColumnBreaker, tile1, tile2};
  // Wider than the tests above: the x breaker's partner only has to be activable, so a line or
  // bomb breaker can land here too. It stays last so that a rainbow or magnet with an x breaker
  // gets its own combination first. The x breaker goes first because its cell becomes the centre.
  if (tile1->isSpecialActivable && tile2->isSpecialActivable) {
    if (Is(tile1, T::x_breaker)) return {C::XBreakerXBreaker, tile1, tile2};
    if (Is(tile2, T::x_breaker)) return {C::XBreakerXBreaker, tile2, tile1};
  }
  return {};
}

bool CombineBooster::Active(MapController* mapController, Tile* tile1, Tile* tile2) {
  using C = Combination;
  const Pairing p = Pair(tile1, tile2);
  MapController* mc = mapController;
  switch (p.combination) {
    case C::none:
      return false;
    case C::MagicXMagic:
      MagicXMagic(mc, p.first, p.second);
      break;
    case C::RainbowXNormal:
      RainbowXNormal(mc, p.first, p.second);
      break;
    case C::RainbowXRowColumnBreaker:
      RainbowXRowColumnBreaker(mc, p.first, p.second);
      break;
    case C::RainbowXBombBreaker:
      RainbowXBombBreaker(mc, p.first, p.second);
      break;
    case C::RainbowXXBreaker:
      RainbowXXBreaker(mc, p.first, p.second);
      break;
    case C::MagnetXNormal:
      MagnetXNormal(mc, p.first, p.second);
      break;
    case C::MagnetXRowColumnBreaker:
      MagnetXRowColumnBreaker(mc, p.first, p.second);
      break;
    case C::MagnetXBombBreaker:
      MagnetXBombBreaker(mc, p.first, p.second);
      break;
    case C::MagnetXXBreaker:
      MagnetXXBreaker(mc, p.first, p.second);
      break;
    case C::BombXRowColumnBreaker:
      BombXRowColumnBreaker(mc, p.first, p.second);
      break;
    case C::BombXBomb:
      BombXBomb(mc, p.first, p.second);
      break;
    case C::CombineRowColumnBreaker:
      CombineRowColumnBreaker(mc, p.first, p.second);
      break;
    case C::XBreakerXBreaker:
      XBreakerXBreaker(mc, p.first, p.second);
      break;
  }
  // True means the pair was recognised; a handler may still return early, for instance on a null
  // map.
  return true;
}

bool CombineBooster::ActiveWithNearTile(MapController* mapController, Tile* tile) {
  if (!mapController || !tile || !tile->gameObject()) return false;
  Grid* g = tile->grid.Get();
  if (!g) return false;
  for (Grid::Direction d : GameConstants::DIRECTIONS_SWAPPABLE) {
    Grid* n = g->GetGridInDir(d);
    if (!IsReal(n)) continue;
    Tile* p = n->GetTile();
    // The first free plain neighbour in direction order settles the result; later ones are not
    // tried.
    if (p && Is(p, T::match_object) && p->IsFree()) return Active(mapController, tile, p);
  }
  return false;
}

// ---- magic with magic, rainbow with colour ----

void CombineBooster::MagicXMagic(MapController* mapController, Tile* magic1, Tile* magic2) {
  if (!mapController || !magic1 || !magic2) return;
  constexpr float spin = GameConstants::TIME_ROTATE_TILE;
  const nw::Handle<MapController> map(mapController);
  // The hold follows the guards, so an early return leaves the flow untouched. Its release is in
  // the wait at the end.
  const Ref<GamePlayController> flow = Hold();
  magic1->isTransforming = magic2->isTransforming = true;

  for (const Ref<Grid>& r : mapController->gridList) {
    Grid* cell = r.Get();
    if (!IsReal(cell)) continue;
    Tile* t = cell->GetTile();
    if (!t || !t->isDestroyable || t->isMoving || t->isOnClearingProcess) continue;
    // Skips every rainbow and magnet on the board, not just the two being combined; those two are
    // fired separately after the spin.
    if (IsMagic(t) || Is(t, T::brownie_plate) || Is(t, T::color_pie_5) || Is(t, T::color_pie)) continue;
    // The cell is recorded now, so the later firing names the cell the piece was taken from.
    const Taken taken{map, TileLife(t), Ref<Grid>(cell)};
    Spin(t, spin, [taken] { Fire(taken, false, false); });
    Swirl(t, spin);
  }
  Spin(magic1, spin);
  Spin(magic2, spin);

  const TileLife m1(magic1), m2(magic2);
  // One wait serves both magic pieces, and the flow is released after it even if neither has
  // survived.
  Wait(spin, [map, flow, m1, m2] {
    for (const TileLife& m : {m1, m2})
      if (Tile* t = m.Get()) {
        t->isTransforming = false;
        Fire({map, m, t->grid}, true, true);
      }
    Release(flow);
  });
}

void CombineBooster::RainbowXNormal(MapController* mapController, Tile* rainbow, Tile* normal) {
  if (!mapController || !rainbow || !normal) return;
  constexpr float spin = GameConstants::TIME_ROTATE_TILE;
  const nw::Handle<MapController> map(mapController);
  const Ref<GamePlayController> flow = Hold();
  rainbow->isTransforming = true;

  // The swapped plain piece needs no case of its own: having this colour, it is taken by the sweep
  // like the others.
  const TileData::TileColor color = normal->tileData.tileColor;
  for (const Ref<Grid>& r : mapController->gridList) {
    Grid* cell = r.Get();
    Tile* t = cell ? cell->GetTile() : nullptr;
    if (!TakesColor(cell, t, color)) continue;
    const Taken taken{map, TileLife(t), Ref<Grid>(cell)};
    Spin(t, spin, [taken] { Fire(taken, false, true); });
    Swirl(t, spin);
  }
  // The rainbow spins as long as the taken pieces, so it fires at about the moment they do.
  SpinThenFire(map, flow, rainbow, spin, spin);
}

void CombineBooster::RainbowXRowColumnBreaker(MapController* mapController, Tile* rainbow, Tile* thunder) {
  // This and the next two differ only in the kind the swept pieces turn into.
  RainbowXSpecial(mapController, rainbow, thunder, Conversion::line);
}
void CombineBooster::RainbowXBombBreaker(MapController* mapController, Tile* rainbow, Tile* bomb) {
  RainbowXSpecial(mapController, rainbow, bomb, Conversion::bombRainbow);
}
void CombineBooster::RainbowXXBreaker(MapController* mapController, Tile* rainbow, Tile* xBreaker) {
  RainbowXSpecial(mapController, rainbow, xBreaker, Conversion::xRainbow);
}

void CombineBooster::RainbowXSpecial(MapController* mapController, Tile* rainbow, Tile* partner,
                                     Conversion conversion) {
  // The partner lends only its colour here. Being a special and not a match_object, it is neither
  // converted nor fired by the sweep.
  if (!mapController || !rainbow || !partner) return;
  constexpr float spin = GameConstants::TIME_ROTATE_TILE;
  constexpr float settle = 0.2f;        // the wait after a taken piece's spin
  constexpr float rainbowSpin = 0.65f;  // the rainbow's spin, and when it clears
  constexpr float fireStep = 0.1f;      // between two taken pieces' firings
  const bool twoWaits = conversion != Conversion::line;
  const nw::Handle<MapController> map(mapController);
  const Ref<GamePlayController> flow = Hold();
  rainbow->isTransforming = true;
  // Shared because the callbacks run after this method has returned. count numbers the firings as
  // they come due, while length is the number of pieces taken.
  const auto run = std::make_shared<Staggered>();

  const TileData::TileColor color = partner->tileData.tileColor;
  for (const Ref<Grid>& r : mapController->gridList) {
    Grid* cell = r.Get();
    Tile* t = cell ? cell->GetTile() : nullptr;
    if (!TakesColor(cell, t, color)) continue;
    // The piece keeps its colour and changes kind before it spins, so it turns on screen as the
    // new special.
    t->TransformInto(TileData(ConvertedKind(conversion), t->tileData.tileColor));
    const Taken taken{map, TileLife(t), Ref<Grid>(cell)};
    Spin(t, spin, [taken, run, twoWaits] {
      const auto fire = [taken, run] {
        // The count is read and then raised: the first three pieces get delays of 0, 0.1 and 0.2
        // s.
        Fire(taken, false, true, static_cast<float>(run->count++) * fireStep);
      };
      Wait(settle, [fire, twoWaits] {
        // Bomb and x conversions settle for 0.4 s after the spin, lines for 0.2 s.
        if (twoWaits)
          Wait(settle, fire);
        else
          fire();
      });
    });
    Swirl(t, spin);
    ++run->length;
  }
  // Reads length once the sweep is complete. With 7 pieces taken, the rainbow fires at 0.65 s and
  // the flow is released 0.7 s later, at 1.35 s. With none taken, the release follows the
  // rainbow's firing directly.
  SpinThenFire(map, flow, rainbow, spin, rainbowSpin, static_cast<float>(run->length) * fireStep);
}

// ---- specials that act at once ----

void CombineBooster::BombXRowColumnBreaker(MapController* mapController, Tile* bomb, Tile* thunder) {
  if (!mapController || !bomb || !thunder) return;
  // The cross is centred on the line breaker's cell, not the bomb's.
  Grid* cell = thunder->grid.Get();
  if (!cell) return;
  cell->Damage(true);
  // A plain piece from now on, in its record only: the centre line clears it without a blast.
  bomb->tileData.tileType = T::match_object;
  // The row's directions plus the centre: two directions make a beam scale of 3.
  const int wide = static_cast<int>(GameConstants::DIRECTIONS_TILE_CLEAR_ROW.size()) + 1;
  // Neighbours along the row each clear their column, and further down those along the column
  // clear their row. They show no effect because the centre draws one wide beam for all. Beside a
  // hole or the board's edge fewer lines fire, but the beam keeps its width.
  for (Grid::Direction d : GameConstants::DIRECTIONS_TILE_CLEAR_ROW)
    if (Grid* n = cell->GetGridInDir(d); IsReal(n)) ColumnBreaker::Activate(n, false, 1);
  ColumnBreaker::Activate(cell, true, wide);
  for (Grid::Direction d : GameConstants::DIRECTIONS_TILE_CLEAR_COLUMN)
    if (Grid* n = cell->GetGridInDir(d); IsReal(n)) RowBreaker::Activate(n, false, 1);
  RowBreaker::Activate(cell, true, wide);
}

void CombineBooster::BombXBomb(MapController* mapController, Tile* bomb1, Tile* bomb2) {
  if (!mapController || !bomb1 || !bomb2) return;
  const nw::Handle<MapController> map(mapController);
  // Each bomb fires from its own cell. If the first blast already has the second bomb clearing,
  // the check in Fire skips it.
  for (Tile* b : {bomb1, bomb2}) Fire({map, TileLife(b), b->grid}, false, true);
}

void CombineBooster::CombineRowColumnBreaker(MapController* mapController, Tile* thunder1, Tile* thunder2) {
  if (!mapController || !thunder1 || !thunder2) return;
  // The second turns across the first, in its record only: its sprite stays.
  if (thunder1->tileData.tileType == thunder2->tileData.tileType)
    thunder2->tileData.tileType = Is(thunder2, T::row_breaker) ? T::column_breaker : T::row_breaker;
  const nw::Handle<MapController> map(mapController);
  for (Tile* t : {thunder1, thunder2}) Fire({map, TileLife(t), t->grid}, false, true);
}

void CombineBooster::XBreakerXBreaker(MapController* mapController, Tile* xBreaker1, Tile* xBreaker2) {
  if (!mapController || !xBreaker1 || !xBreaker2) return;
  // Everything starts from the first piece's cell, where Pair puts an x breaker; the second
  // piece's cell is not used.
  Grid* cell = xBreaker1->grid.Get();
  if (!cell) return;
  cell->Damage(true);
  // The diagonal, row and column clearings all leave from this one cell, each at normal scale
  // where a scale is given.
  XBreaker::Activate(cell);
  RowBreaker::Activate(cell, true, 1);
  ColumnBreaker::Activate(cell, true, 1);
}
