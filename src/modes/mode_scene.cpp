#include "modes/mode_scene.h"

#include <array>
#include <string>

#include "modes/coin_manager.h"
#include "platform/engine/render.h"

namespace {

constexpr nw::Vec3 kStarBarPlace{0, -0.8f, 0};  // under the score label
constexpr float kBarWidth = 3.f, kBarHeight = 0.4f;
constexpr float kStarSize = 0.6f;
constexpr std::array<float, 3> kStarAt = {0.35f, 0.7f, 1.f};  // the bands' ends

nw::SpriteRenderer* Sprite(nw::GameObject* obj, const char* sprite, int order, nw::Vec2 size) {
  auto* r = obj->AddComponent<nw::SpriteRenderer>();
  r->sprite = sprite;
  r->sortingLayerName = "UI";
  r->sortingOrder = order;
  r->size = size;
  return r;
}

}  // namespace

namespace ModeScene {

void MakeStarBar(CoinManager& coins) {
  nw::GameObject* scoreObj = coins.gameObject();
  auto* bar = scoreObj->AddComponent<CountStarLevel>();
  coins.countStarLevel = bar;

  nw::GameObject* root = nw::GameObject::Create("StarBar", scoreObj);
  root->SetLocalPosition(kStarBarPlace);
  Sprite(root, "star_bar_back", 0, {kBarWidth, kBarHeight});

  // Pivot at the bar's left end; the sprite hangs to its right, so the x scale grows it rightwards.
  nw::GameObject* fill = nw::GameObject::Create("ProgressStar", root);
  fill->SetLocalPosition({-kBarWidth / 2, 0, 0});
  fill->SetLocalScale({0, 1, 1});
  nw::GameObject* fillSprite = nw::GameObject::Create("Fill", fill);
  fillSprite->SetLocalPosition({kBarWidth / 2, 0, 0});
  Sprite(fillSprite, "star_bar_fill", 1, {kBarWidth, kBarHeight});
  bar->ProgressStar = fill;

  std::array<nw::Handle<nw::GameObject>*, 3> stars = {&bar->star1, &bar->star2, &bar->star3};
  for (size_t i = 0; i < stars.size(); ++i) {
    const float x = -kBarWidth / 2 + kBarWidth * kStarAt[i];
    nw::GameObject* slot = nw::GameObject::Create("Slot" + std::to_string(i + 1), root);
    slot->SetLocalPosition({x, 0, 0});
    Sprite(slot, "star_bar_slot", 2, {kStarSize, kStarSize});
    nw::GameObject* star = nw::GameObject::Create("star" + std::to_string(i + 1), root);
    star->SetLocalPosition({x, 0, 0});
    Sprite(star, "star_bar_star", 3, {kStarSize, kStarSize});
    star->SetActive(false);
    *stars[i] = star;
  }

  // The burst where a star lights up, copied and destroyed by each pop.
  nw::GameObject* burst = nw::GameObject::Create("EffectStar", root);
  Sprite(burst, "effect_star_burst", 4, {1.2f, 1.2f});
  burst->SetActive(false);
  bar->effectstar = burst;
}

}  // namespace ModeScene
