#include "pieces/rocket.h"

#include <memory>

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/sound_controller.h"
#include "pieces/effect_controller.h"
#include "pieces/piece_common.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween.h"

namespace {

constexpr float ROCKET_TIME = 0.92f;
constexpr float LAUNCH_TIME = 0.2f;  // the flow is held this long, then the rocket sounds

}  // namespace

void Rocket::OnCreated(Tile*) {}
void Rocket::OnUpgrade(Tile*) {}
void Rocket::OnTurnEnded(Tile*) {}
void Rocket::Activate(Grid*) {}

float Rocket::TransformProcess(Tile* source, Tile* dest, TileData::TileType tileType) {
  if (!source || !dest || !source->gameObject() || !dest->gameObject()) return ROCKET_TIME;
  PieceCommon::HoldFlow();
  dest->isTransforming = true;
  const TileData::TileColor color = source->tileData.tileColor;
  const float flight = nw::Vec3::Distance(source->gameObject()->position(), dest->gameObject()->position()) *
                       GameConstants::TIME_FIRE_ROCKET_UNIT;
  if (EffectController* fx = PieceCommon::Effects()) fx->CreateEffectRocket(source, dest, flight);

  nw::Engine::Current().scheduler().DelayedCall(LAUNCH_TIME, [] {
    if (SoundController* s = PieceCommon::Sound()) s->CreateRocket();
  });
  PieceCommon::ReleaseFlowAfter(LAUNCH_TIME);

  // The landing is bound to the destination piece: whatever cancels that piece's tweens (its
  // clear, a yogurt taking it over) cancels the landing too. A cancelled landing still takes the
  // transforming mark off a piece that stays on the board.
  const TileLife life(dest);
  const float landing = flight + LAUNCH_TIME + GameConstants::TIME_TRANSFORM_PROCESS;
  auto landed = std::make_shared<bool>(false);
  nw::TweenRef call = nw::tween::Call(landing, [life, tileType, color, landed] {
    *landed = true;
    Tile* t = life.Get();
    if (!t || !t->gameObject() || t->isOnClearingProcess) return;
    t->TransformInto(TileData(tileType, TileData::TileModifierType::none, color, 0));
    nw::GameObject* obj = t->gameObject();
    const TileLife spun(t);
    nw::tween::RotateBy(obj, -360.f, GameConstants::TIME_ROTATE_TILE)
        .Ease(nw::Ease::Linear)
        .OnComplete([spun] {
          if (Tile* p = spun.Get()) p->isTransforming = false;
        });
    if (EffectController* fx = PieceCommon::Effects())
      if (nw::GameObject* swirl = fx->GetRotationEffect(obj->position(), GameConstants::TIME_ROTATE_TILE))
        swirl->SetParent(obj, true);
  });
  call.Target(dest->gameObject());
  call.OnKill([life, landed] {
    if (*landed) return;
    if (Tile* t = life.Get(); t && !t->isOnClearingProcess) t->isTransforming = false;
  });
  return ROCKET_TIME;
}

float Rocket::OnClear(Tile*) {
  return GameConstants::TIME_CLEAR_TILE;
}

void Rocket::UpdateGraphic(Tile* tile) {
  PieceCommon::Redraw(tile);
}
