/*
 * ChangeColorFruit raises a flag on the animator, recolours the piece two thirds of the way
 * through and lowers the flag at the end. The watcher that Awake installs answers the flag by
 * starting or hiding the swirl, so the two halves meet only in that parameter. The colour and its
 * sprite come from the level record.
 */
#include "pieces/color_changer.h"

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "frontend/sound_controller.h"
#include "level/level_records.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

void ColorChanger::OnCloned(const nw::CloneMap& map) {
  render = map.Remap(render);
  changeColorAnimator = map.Remap(changeColorAnimator);
  changingEffect = map.Remap(changingEffect);
  // A copied reference would still point at the original's cell, so the clone starts with none.
  grid.Reset();
}

void ColorChanger::Awake() {
  nw::Animator* animator = changeColorAnimator.Get();
  if (!animator) return;
  // The watcher captures copies instead of this, so it uses the parameter name as it was at Awake.
  nw::Handle<nw::GameObject> effect = changingEffect;
  const std::string param = changeColorParamName;
  animator->Watch([effect, param](const std::string& name, bool on) {
    nw::GameObject* fx = effect.Get();
    if (name != param || !fx) return;
    // Ends the tweens of an earlier run first, so two never drive the same scale and rotation.
    BoardTween::KillAll(fx);
    fx->SetActive(on);
    if (!on) return;
    fx->SetLocalScale({0.6f, 0.6f, 1});
    fx->SetLocalRotation(0);
    BoardTween::ScaleTo(fx, {1.1f, 1.1f, 1}, GameConstants::SPEED_CHANGE_COLOR);
    nw::tween::RotateBy(fx, -240, GameConstants::SPEED_CHANGE_COLOR).Ease(nw::Ease::Linear);
  });
}

void ColorChanger::SetColorChangerProperties(const P_Color_Changer& pColorChanger,
                                             const std::vector<std::string>& sprites) {
  const std::string& word = WordText(pColorChanger.color);
  if (word.empty()) return;
  Tile::TryParseTileColor(word, color);
  const int i = static_cast<int>(color);
  // The colour's enum value is the index into sprites; one outside the list leaves the current
  // sprite.
  if (i >= 0 && i < static_cast<int>(sprites.size())) SetRender(sprites[static_cast<size_t>(i)]);
}

void ColorChanger::SetRender(const std::string& sprite) {
  if (auto* r = render.Get()) r->sprite = sprite;
}

bool ColorChanger::ChangeColorFruit(Tile* tile, float& timeWork) {
  // A refusal reports zero time, so the caller has nothing to wait for.
  timeWork = 0;
  if (!tile || tile->isMoving || tile->isOnClearingProcess || tile->isTransforming || !tile->isColored ||
      !tile->isHit || tile->tileData.tileColor == color)
    return false;
  const float t = GameConstants::SPEED_CHANGE_COLOR;
  timeWork = t;
  const std::string param = changeColorParamName;
  if (auto* a = changeColorAnimator.Get()) a->SetBool(param, true);
  // Bound to this life of the piece: cleared or parked (and perhaps reused elsewhere) before the
  // recolour, it is left alone.
  const TileLife life(tile);
  const TileData::TileColor to = color;
  BoardTween::Delay(gameObject(), t * 2.f / 3.f, [life, to] {
    Tile* p = life.Get();
    if (!p || p->isOnClearingProcess) return;
    p->tileData.tileColor = to;
    // Writing the colour changes only the record; the spawner then brings the sprite into line
    // with it.
    if (TileSpawner* s = TileSpawner::Current()) s->SetTileMainRender(p);
  });
  nw::Handle<nw::Animator> anim = changeColorAnimator;
  BoardTween::Delay(gameObject(), t, [anim, param] {
    if (auto* a = anim.Get()) a->SetBool(param, false);
  });
  if (auto* s = SoundController::sound.Get()) s->ChangeColorFruit(t);
  return true;
}
