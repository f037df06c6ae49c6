#include "frontend/scenes/game_play_finish.h"

#include "platform/engine/render.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"
#include "turn/no_more_move_bottle.h"

namespace {

constexpr nw::Vec3 kFinishPlace{0, -8.5f, 0};
constexpr nw::Vec3 kGirlStart{0, -3.f, 0};  // below the screen; it jumps to (0, 2)
constexpr nw::Vec2 kGirlSize{2.4f, 3.f};
constexpr nw::Vec3 kBannerStart{0, 10.f, 0};
constexpr nw::Vec2 kBannerSize{8.6f, 2.4f};
constexpr nw::Vec2 kSparkleSize{2.2f, 2.2f};

nw::SpriteRenderer* Sprite(nw::GameObject* obj, const char* sprite, const char* layer, int order,
                           nw::Vec2 size) {
  auto* r = obj->AddComponent<nw::SpriteRenderer>();
  r->sprite = sprite;
  r->sortingLayerName = layer;
  r->sortingOrder = order;
  r->size = size;
  return r;
}

}  // namespace

namespace GamePlayFinish {

void SetUp(GamePlayController& flow, MapController& map, nw::GameObject* scorePanel) {
  map.noMoreMoveBottle = NoMoreMoveBottle::Make();

  nw::GameObject* place = nw::GameObject::Create("FinishPlace");
  place->SetLocalPosition(kFinishPlace);
  nw::GameObject* girl = nw::GameObject::Create("Girl", place);
  girl->SetLocalPosition(kGirlStart);
  Sprite(girl, "mascot", "UI", 5, kGirlSize);
  girl->SetActive(false);
  flow.girl = girl;

  nw::GameObject* banner = nw::GameObject::Create("PopupFinish");
  banner->SetLocalPosition(kBannerStart);
  Sprite(banner, "finish_banner", "Popup", 10, kBannerSize);
  nw::GameObject* text = nw::GameObject::Create("TextFinish", banner);
  auto* label = text->AddComponent<nw::TextRenderer>();
  label->fontSize = 0.7f;
  label->bold = true;
  label->sortingLayerName = "Popup";
  label->sortingOrder = 11;
  banner->SetActive(false);
  flow.popupFinish = banner;
  flow.txt_finish = label;

  flow.BG_Score = scorePanel;
  nw::GameObject* sparkles = nw::GameObject::Create("ScoreParticles", scorePanel);
  Sprite(sparkles, "effect_star_burst", "UI", 4, kSparkleSize);
  sparkles->SetActive(false);
  flow.particleScore = sparkles;
}

}  // namespace GamePlayFinish
