/*
 * Animates the reshuffle bottle with chained tweens. Each operation schedules its work through
 * After and returns a planned length at once, so the caller adds those lengths up to place the
 * next step. The callbacks hold handles and look the bottle, its parts and the pieces up again
 * when they run, because any of them may be gone by then. tileList links the two halves:
 * PutTileInBottle fills it as flights start, and ReturnAllTilesToGrids sends its pieces to the
 * cells they belong to by then. The animating flag spans the show, from the call to ShowBottle
 * until the slide of HideBottle ends.
 */
#include "turn/no_more_move_bottle.h"

#include <utility>

#include "board/grid.h"
#include "board/tile.h"
#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "platform/tween/tween.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

// The layout: the bottle's pivot is its mouth, where the cap sits; it rests off the right edge of
// the screen, switched off (a wide window shows past that edge), and is shown over the middle of
// the board.
constexpr nw::Vec3 kOrigin{7.5f, 1.2f, 0};
constexpr nw::Vec3 kShowup{0, 1.2f, 0};
// Relative to the base, as are the bottom, body and open-cap places. The cap and the pieces both
// travel by way of this point above the mouth, so moving it changes both paths.
constexpr nw::Vec3 kTop{0, 0.6f, 0};
constexpr nw::Vec3 kBottom{0, -2.2f, 0};
constexpr nw::Vec3 kBody{0, -1.75f, 0};
constexpr nw::Vec2 kBodySize{2.4f, 3.6f};
constexpr nw::Vec2 kCapSize{1.1f, 0.5f};
// The cap's open place beside the mouth, and its tilt there.
constexpr nw::Vec3 kCapOpen{1.5f, 0.5f, 0};
constexpr float kCapOpenAngle = -60.f;
constexpr float kRockAngle = 30.f;

nw::GameObject* Part(const char* name, nw::GameObject* parent, nw::Vec3 at) {
  nw::GameObject* obj = nw::GameObject::Create(name, parent);
  obj->SetLocalPosition(at);
  return obj;
}

// The layer is fixed here, while pieces inside take theirs from effectLayerName. The two must name
// the same layer, or the orders given in Make no longer put a piece between body and glass.
void Art(nw::GameObject* obj, const char* sprite, int order, nw::Vec2 size) {
  nw::AddSprite(obj, sprite, "Effect", order, size);
}

nw::Vec3 WorldOf(const nw::Handle<nw::GameObject>& h) {
  const nw::GameObject* o = h.Get();
  return o ? o->position() : nw::Vec3::zero();
}

nw::Vec3 LocalOf(const nw::Handle<nw::GameObject>& h) {
  const nw::GameObject* o = h.Get();
  return o ? o->localPosition() : nw::Vec3::zero();
}

// A missing piece or renderer is skipped, since the delayed callers may run after the piece is
// gone.
void SetLayer(Tile* t, const std::string& layer) {
  if (nw::SpriteRenderer* r = t ? t->mainRender.Get() : nullptr) r->sortingLayerName = layer;
}

}  // namespace

NoMoreMoveBottle* NoMoreMoveBottle::Make(nw::GameObject* parent) {
  nw::GameObject* root = nw::GameObject::Create("NoMoreMoveBottle", parent);
  auto* bottle = root->AddComponent<NoMoreMoveBottle>();
  nw::GameObject* base = Part("BottleBase", root, kOrigin);
  // Behind the pieces inside, the glass in front of them, the cap above both.
  Art(Part("BottleBody", base, kBody), "bottle_body", -10, kBodySize);
  nw::GameObject* glass = Part("MidleBottle", base, kBody);
  Art(glass, "bottle_glass", 10, kBodySize);
  nw::GameObject* cap = Part("BottleCap", base, nw::Vec3::zero());
  Art(cap, "bottle_cap", 11, kCapSize);
  bottle->bottleBase = base;
  bottle->midleBottle = glass;
  bottle->bottleCap = cap;
  // The top and bottom points hang on the base and travel with it. The origin and show-up points
  // hang on the root, so they stay put as the ends of the slide.
  bottle->topPoint = Part("TopPoint", base, kTop);
  bottle->bottomPoint = Part("BottomPoint", base, kBottom);
  bottle->originPoint = Part("OriginPoint", root, kOrigin);
  bottle->showupPoint = Part("ShowupPoint", root, kShowup);
  base->SetActive(false);
  return bottle;
}

// Bound to the root object, not to the base, which is switched off between shows.
void NoMoreMoveBottle::After(float delayTime, std::function<void()> fn) {
  nw::Engine::Current().scheduler().DelayedCall(delayTime, std::move(fn), gameObject());
}

float NoMoreMoveBottle::ShowBottle(float delayTime) {
  // Set before the delay, so that NoMoreMove already refuses a second show while this one is only
  // scheduled.
  animating = true;
  nw::Handle<NoMoreMoveBottle> self(this);
  After(delayTime, [self] {
    NoMoreMoveBottle* b = self.Get();
    nw::GameObject* base = b ? b->bottleBase.Get() : nullptr;
    if (!base) return;
    // Placed before it is switched on, so it never appears where the last show left it.
    base->SetPosition(WorldOf(b->originPoint));
    base->SetActive(true);
    nw::tween::Move(base, WorldOf(b->showupPoint), SHOW_TIME);
  });
  return SHOW_TIME;
}

float NoMoreMoveBottle::HideBottle(float delayTime) {
  nw::Handle<NoMoreMoveBottle> self(this);
  After(delayTime, [self] {
    NoMoreMoveBottle* b = self.Get();
    if (!b) return;
    nw::GameObject* base = b->bottleBase.Get();
    // Stays empty when the base is gone; the flag is then cleared at once, as no slide will end to
    // do it.
    nw::TweenRef move;
    if (base) {
      base->SetPosition(WorldOf(b->showupPoint));
      move = nw::tween::Move(base, WorldOf(b->originPoint), HIDE_TIME);
    }
    // Cleared however the slide ends: a bottle left animating would refuse every later show.
    // Back at rest it is switched off.
    if (move)
      move.OnKill([self] {
        NoMoreMoveBottle* c = self.Get();
        if (!c) return;
        c->animating = false;
        if (nw::GameObject* o = c->bottleBase.Get()) o->SetActive(false);
      });
    else
      b->animating = false;
  });
  return HIDE_TIME;
}

// The cap goes through the top point to its target and turns only in the second half. Opening
// takes 0.2 s: the turn starts at 0.1 s and lasts 0.1 s. Local positions work because the cap and
// the top point share the base as parent.
float NoMoreMoveBottle::MoveCap(float delayTime, float m, nw::Vec3 to, float angle) {
  nw::Handle<NoMoreMoveBottle> self(this);
  After(delayTime, [self, m, to, angle] {
    NoMoreMoveBottle* b = self.Get();
    nw::GameObject* cap = b ? b->bottleCap.Get() : nullptr;
    if (!cap) return;
    nw::tween::PathLocal(cap, {LocalOf(b->topPoint), to}, m);
    nw::tween::RotateLocal(cap, angle, m / 2).Delay(m / 2);
  });
  return m;
}

float NoMoreMoveBottle::OpenCap(float delayTime) {
  return MoveCap(delayTime, OPEN_TIME, kCapOpen, kCapOpenAngle);
}

float NoMoreMoveBottle::CloseCap(float delayTime) {
  return MoveCap(delayTime, CLOSE_TIME, nw::Vec3::zero(), 0.f);
}

float NoMoreMoveBottle::ActiveSwapping(float delayTime) {
  const float m = SWAPPING_TIME;
  nw::Handle<NoMoreMoveBottle> self(this);
  After(delayTime, [self, m] {
    NoMoreMoveBottle* b = self.Get();
    nw::GameObject* base = b ? b->bottleBase.Get() : nullptr;
    if (!base) return;
    nw::Handle<nw::GameObject> h(base);
    // With m = 1: 0.2 s to -30 degrees, three swings of 0.1 s that end at +30, then 0.2 s back to
    // upright. That is 0.7 s, within the 1 s returned; a longer rocking would run into the cap's
    // opening.
    nw::tween::RotateLocal(base, -kRockAngle, m / 10 * 2).OnComplete([h, m] {
      nw::GameObject* o = h.Get();
      if (!o) return;
      nw::tween::RotateLocal(o, kRockAngle, m / 10).Loops(3, nw::LoopType::Yoyo).OnComplete([h] {
        if (nw::GameObject* p = h.Get()) nw::tween::RotateLocal(p, 0.f, 0.2f);
      });
    });
  });
  return m;
}

float NoMoreMoveBottle::PreConvertingEffect(float scaleRate, const nw::GameObject* rootTile,
                                            const nw::GameObject* targetTile, float& getRange) {
  getRange = 0.f;
  if (!rootTile || !targetTile) return 0.f;
  nw::Vec3 d = rootTile->position() - targetTile->position();
  d.z = 0;
  getRange = d.Length() * scaleRate;
  return getRange * 0.2f;
}

float NoMoreMoveBottle::PutTileInBottle(Tile* t, float delayTime) {
  nw::GameObject* obj = t ? t->gameObject() : nullptr;
  // The bare delay leaves the caller's maximum over the flights unaffected.
  if (!obj) return delayTime;
  float range = 0.f;
  // A piece 4 units from the bottom point gets 4 * 0.2 * 0.75 = 0.6 s. The bottle must already
  // stand at its show-up point when this is called, as the distance is not measured again.
  const float f = PreConvertingEffect(1.f, obj, bottomPoint.Get(), range) * 0.75f;
  nw::Handle<NoMoreMoveBottle> self(this);
  Ref<Tile> tile(t);
  After(delayTime, [self, tile, f] {
    NoMoreMoveBottle* b = self.Get();
    Tile* p = tile.Get();
    if (!b || !p || !p->gameObject()) return;
    // Away from its cell until it lands again: no touch selects it.
    p->isMoving = true;
    nw::tween::Path(p->gameObject(), {WorldOf(b->topPoint), WorldOf(b->bottomPoint)}, f);
    // Listed only once its flight starts, so a piece lost during the delay is never returned.
    b->tileList.emplace_back(p);
  });
  // The piece changes layer two thirds into the flight, at 0.4 s of 0.6 s, and from then on sorts
  // with the bottle's art.
  After(delayTime + f * 2 / 3, [self, tile] {
    if (NoMoreMoveBottle* b = self.Get()) SetLayer(tile.Get(), b->effectLayerName);
  });
  return f + delayTime;
}

float NoMoreMoveBottle::ReturnAllTilesToGrids(float delayTime) {
  const float m = RETURN_TIME;
  nw::Handle<NoMoreMoveBottle> self(this);
  After(delayTime, [self, m] {
    NoMoreMoveBottle* b = self.Get();
    if (!b) return;
    nw::GameObject* base = b->bottleBase.Get();
    GamePlayController* gp = GamePlayController::Get();
    MapController* mc = gp ? gp->mapController.Get() : nullptr;
    for (const Ref<Tile>& r : b->tileList) {
      Tile* t = r.Get();
      Grid* cell = t ? t->grid.Get() : nullptr;
      if (!cell || !t->gameObject() || !cell->gameObject()) continue;
      Ref<Tile> tile(t);
      Ref<Grid> target(cell);
      // The piece belongs to its new cell since the reshuffle; the cell is busy until the piece
      // lands there and reports.
      if (mc) mc->AddProcessingGrid(cell);
      // Out through the bottle's mouth to the world's centre; the last 0.1 s to the new cell.
      nw::tween::Path(t->gameObject(), {WorldOf(b->topPoint), nw::Vec3(0, 0, 0)}, m).OnKill([tile, target] {
        // Runs when the flight ends for whatever reason. The piece's cell is read again; if it no
        // longer holds the piece, the cell marked at the start is released, or HasProcessingGrids
        // would keep reporting a piece on its way.
        Tile* p = tile.Get();
        Grid* g = p ? p->grid.Get() : nullptr;
        if (g && g->GetTile() == p) {
          g->MoveTileToCenter(CENTER_TIME, TileMoveFinishType::NO_ACTION);
        } else if (GamePlayController* f = GamePlayController::Get()) {
          if (MapController* map = f->mapController.Get()) map->RemoveProcessingGrid(target.Get());
        }
      });
      if (base)
        nw::tween::Move(base, base->position() + WorldOf(b->topPoint) / 3, m / 10)
            .Loops(2, nw::LoopType::Yoyo);
      b->After(m, [self, tile] {
        if (NoMoreMoveBottle* c = self.Get()) SetLayer(tile.Get(), c->tileLayerName);
      });
    }
    // Emptied while the pieces still fly, since the callbacks keep their own references; the next
    // show starts with an empty list.
    b->tileList.clear();
  });
  return m;
}
