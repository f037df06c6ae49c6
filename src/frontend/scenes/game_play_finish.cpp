#include "frontend/scenes/game_play_finish.h"

#include <memory>

#include "platform/clip/skeleton.h"
#include "platform/engine/render.h"
#include "platform/tween/tween.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"
#include "turn/no_more_move_bottle.h"

namespace {

constexpr nw::Vec3 kFinishPlace{0, -8.5f, 0};
constexpr nw::Vec3 kGirlStart{0, -3.f, 0};  // below the screen; it jumps to (0, 2)
constexpr nw::Vec2 kGirlSize{2.4f, 3.f};
constexpr nw::Vec3 kBannerStart{0, 10.f, 0};
constexpr nw::Vec2 kBannerSize{8.6f, 2.4f};
// A warm glow wider than the number, behind it: the white digits stay readable over it.
constexpr nw::Vec2 kSparkleSize{3.4f, 3.4f};
constexpr nw::Color kSparkleTint{1.f, 0.78f, 0.35f, 0.75f};
// The booster bar drops out of sight as the girl comes in, and she stands in its place.
constexpr float kBarDrop = 3.5f;
constexpr float kBarDropTime = 0.25f;

// The mascot: one part; it jumps ("nhay") and then sways with its hands up ("gio tay").
std::shared_ptr<const nw::SkeletonData> GirlSkeleton() {
  auto data = std::make_shared<nw::SkeletonData>();
  data->name = "girl";
  nw::SkeletonPart body;
  body.name = "Body";
  body.sprite = "mascot";
  body.size = kGirlSize;
  data->parts.push_back(body);
  // The track is tied to its part by the name "Body", so both must change together. Keys hold
  // time, place, turn and scale: at 0.2 s the body is 0.8 up, narrowed to 0.95 and stretched to
  // 1.08.
  nw::Clip jump{"nhay", 0.5f, {{"Body", {}}}};
  jump.tracks[0].keys = {{0.f, {0, 0, 0}, 0, {1.1f, 0.9f, 1}},
                         {0.2f, {0, 0.8f, 0}, 0, {0.95f, 1.08f, 1}},
                         {0.4f, {0, 0, 0}, 0, {1.1f, 0.9f, 1}},
                         {0.5f, {0, 0, 0}, 0, {1, 1, 1}}};
  nw::Clip cheer{"gio tay", 0.8f, {{"Body", {}}}};
  // The first and last keys are equal, so the sway can repeat without a jerk.
  cheer.tracks[0].keys = {{0.f, {0, 0, 0}, -6.f, {1, 1, 1}},
                          {0.4f, {0, 0.15f, 0}, 6.f, {1, 1.04f, 1}},
                          {0.8f, {0, 0, 0}, -6.f, {1, 1, 1}}};
  data->clips = {jump, cheer};
  return data;
}

// On the girl: when she is switched on the booster bar (no longer of use) slides away below.
class BarMakesWay : public nw::Component {
 public:
  BarMakesWay() = default;
  BarMakesWay(const BarMakesWay&) = default;
  nw::Handle<nw::GameObject> bar;
  void OnEnable() override {
    nw::GameObject* b = bar.Get();
    if (!b || gone_) return;
    gone_ = true;
    nw::tween::MoveY(b, b->position().y - kBarDrop, kBarDropTime);
  }

 private:
  bool gone_ = false;
};

}  // namespace

namespace GamePlayFinish {

void SetUp(GamePlayController& flow, MapController& map, nw::GameObject* scorePanel,
           nw::GameObject* boosterBar) {
  map.noMoreMoveBottle = NoMoreMoveBottle::Make();

  nw::GameObject* place = nw::GameObject::Create("FinishPlace");
  place->SetLocalPosition(kFinishPlace);
  nw::GameObject* girl = nw::GameObject::Create("Girl", place);
  girl->SetLocalPosition(kGirlStart);
  auto* clips = girl->AddComponent<nw::SkeletonAnimation>();
  clips->SetSkeleton(GirlSkeleton());
  clips->SetSortingLayer("UI");
  clips->SetSortingOrder(1);
  girl->SetActive(false);
  girl->AddComponent<BarMakesWay>()->bar = boosterBar;
  flow.girl = girl;

  nw::GameObject* banner = nw::GameObject::Create("PopupFinish");
  banner->SetLocalPosition(kBannerStart);
  nw::AddSprite(banner, "finish_banner", "Popup", 10, kBannerSize);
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
  // Behind the score's number and its star bar.
  nw::AddSprite(sparkles, "effect_star_burst", "UI", -1, kSparkleSize)->color = kSparkleTint;
  sparkles->SetActive(false);
  flow.particleScore = sparkles;
}

}  // namespace GamePlayFinish
