#include "modes/mode_scene.h"

#include <array>
#include <string>

#include "modes/character_script.h"
#include "modes/coin_manager.h"
#include "modes/customer_art.h"
#include "modes/load_mode_game.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/render.h"

namespace {

constexpr nw::Vec3 kStarBarPlace{0, 7.75f, 0};  // top centre, between the moves and the score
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
  root->SetPosition(kStarBarPlace);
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

// ---- order area ----

namespace {

constexpr float kSeatY = 4.15f;
constexpr std::array<float, 3> kSeatX = {-1.5f, 0.f, 1.5f};
constexpr nw::Vec3 kEntry{6.f, kSeatY, 0};
constexpr float kCustomerScale = 0.85f;
constexpr nw::Vec3 kBubblePlace{0, 1.5f, 0};

nw::SpriteRenderer* LayerSprite(nw::GameObject* obj, const char* sprite, const char* layer, int order,
                                nw::Vec2 size) {
  auto* r = obj->AddComponent<nw::SpriteRenderer>();
  r->sprite = sprite;
  r->sortingLayerName = layer;
  r->sortingOrder = order;
  r->size = size;
  return r;
}

// One customer template: the character, its bubble with the picture, the count and the done mark.
nw::GameObject* MakeCustomer(const std::string& name, nw::GameObject* parent) {
  nw::GameObject* obj = nw::GameObject::Create("Customer " + name, parent);
  obj->SetLocalScale({kCustomerScale, kCustomerScale, 1});
  auto* skeleton = obj->AddComponent<nw::SkeletonAnimation>();
  skeleton->SetSkeleton(CustomerArt::Skeleton(name));
  skeleton->SetSortingLayer("Effect");
  auto* c = obj->AddComponent<CharacterScript>();
  c->skeAnimation = skeleton;
  c->tileData.tileType = TileData::TileType::bee;  // a honey order lights up the bees
  c->spriteColor = {"fruit_blue", "fruit_green", "fruit_orange", "fruit_purple", "fruit_red", "fruit_yellow"};
  c->spriteObject = {"honey", "muffin_1", "cow", "coconut_2", "yogurt"};

  nw::GameObject* bubble = nw::GameObject::Create("Bg_item", obj);
  bubble->SetLocalPosition(kBubblePlace);
  LayerSprite(bubble, "order_bubble", "Effect", 60, {1.2f, 1.f});
  nw::GameObject* target = nw::GameObject::Create("Target", bubble);  // where flights end
  target->SetLocalPosition({-0.22f, 0.1f, 0});
  nw::GameObject* picture = nw::GameObject::Create("Picture", bubble);
  picture->SetLocalPosition({-0.22f, 0.1f, 0});
  c->_sprite = LayerSprite(picture, "", "Effect", 61, {0.55f, 0.55f});
  nw::GameObject* number = nw::GameObject::Create("TextNumber", bubble);
  number->SetLocalPosition({0.3f, 0.1f, 0});
  auto* count = number->AddComponent<nw::TextRenderer>();
  count->fontSize = 0.42f;
  count->bold = true;
  count->color = nw::Color{0.23f, 0.16f, 0.2f, 1};
  count->sortingLayerName = "Effect";
  count->sortingOrder = 62;
  c->txtvalue = count;
  c->textnumber = number;
  nw::GameObject* done = nw::GameObject::Create("ItemFinish", bubble);
  done->SetLocalPosition({0.3f, 0.1f, 0});
  LayerSprite(done, "order_done", "Effect", 63, {0.4f, 0.4f});
  done->SetActive(false);
  c->itemFinish = done;
  bubble->SetActive(false);
  c->Bg_item = bubble;
  return obj;
}

nw::GameObject* MakeFlyer(const char* sprite, nw::GameObject* parent) {
  nw::GameObject* obj = nw::GameObject::Create(std::string("Flyer ") + sprite, parent);
  LayerSprite(obj, sprite, "UI", 10, {0.6f, 0.6f});
  return obj;
}

}  // namespace

namespace ModeScene {

void MakeOrderArea(LoadModeGame& loadMode, nw::GameObject* area) {
  nw::GameObject* seats = nw::GameObject::Create("Seats", area);
  for (size_t i = 0; i < kSeatX.size(); ++i) {
    nw::GameObject* seat = nw::GameObject::Create("Seat" + std::to_string(i), seats);
    seat->SetPosition({kSeatX[i], kSeatY, 0});
    nw::GameObject* stool = nw::GameObject::Create("Stool", seat);
    stool->SetLocalPosition({0, -0.05f, 0});
    LayerSprite(stool, "order_stool", "Effect", 0, {0.9f, 0.72f});
  }
  nw::GameObject* entry = nw::GameObject::Create("Entry", seats);
  entry->SetPosition(kEntry);
  loadMode.pos = seats;

  nw::GameObject* line = nw::GameObject::Create("WaitingLine", area);
  line->SetPosition(kEntry);
  loadMode.tempGoal = line;

  nw::GameObject* templates = nw::GameObject::Create("OrderTemplates", area);
  templates->SetActive(false);
  loadMode.itemGoal.clear();
  for (const std::string& name : CustomerArt::Names())
    loadMode.itemGoal.emplace_back(MakeCustomer(name, templates));
  loadMode.effect_Move_Color.clear();
  for (const char* sprite : {"fruit_blue", "fruit_green", "fruit_orange", "fruit_purple", "fruit_red",
                             "fruit_yellow", "muffin_1", "honey", "order_milk", "coconut_2"})
    loadMode.effect_Move_Color.emplace_back(MakeFlyer(sprite, templates));
}

}  // namespace ModeScene
