#include "pieces/color_changer.h"

#include "board/board_tween.h"
#include "board/game_constants.h"
#include "board/tile.h"
#include "board/tile_spawner.h"
#include "frontend/sound_controller.h"
#include "level/level_records.h"

void ColorChanger::OnCloned(const nw::CloneMap& map) {
  render = map.Remap(render);
  changeColorAnimator = map.Remap(changeColorAnimator);
  grid.Reset();
}

void ColorChanger::SetColorChangerProperties(const P_Color_Changer& pColorChanger,
                                             const std::vector<std::string>& sprites) {
  const std::string& word = WordText(pColorChanger.color);
  if (word.empty()) return;
  Tile::TryParseTileColor(word, color);
  const int i = static_cast<int>(color);
  if (i >= 0 && i < static_cast<int>(sprites.size())) SetRender(sprites[static_cast<size_t>(i)]);
}

void ColorChanger::SetRender(const std::string& sprite) {
  if (auto* r = render.Get()) r->sprite = sprite;
}

bool ColorChanger::ChangeColorFruit(Tile* tile, float& timeWork) {
  timeWork = 0;
  if (!tile || tile->isMoving || tile->isOnClearingProcess || tile->isTransforming || !tile->isColored ||
      !tile->isHit || tile->tileData.tileColor == color)
    return false;
  const float t = GameConstants::SPEED_CHANGE_COLOR;
  timeWork = t;
  if (auto* a = changeColorAnimator.Get()) a->SetActive(true);
  Ref<Tile> tr(tile);
  const TileData::TileColor to = color;
  BoardTween::Delay(gameObject(), t * 2.f / 3.f, [tr, to] {
    Tile* p = tr.Get();
    if (!p) return;
    p->tileData.tileColor = to;
    if (TileSpawner* s = TileSpawner::Current()) s->SetTileMainRender(p);
  });
  nw::Handle<nw::GameObject> anim = changeColorAnimator;
  BoardTween::Delay(gameObject(), t, [anim] {
    if (auto* a = anim.Get()) a->SetActive(false);
  });
  if (auto* s = SoundController::sound.Get()) s->ChangeColorFruit(t);
  return true;
}
