/*
 * Builds the booster bar in code: a panel with three buttons under one root, plus two marker roots
 * that only carry positions. MakeBoosterBar creates the roots and the shared hand, then has
 * MakeButton turn each row of the button table into an object with a press collider, an icon, a
 * hidden clip and a counter. ClipOf makes the clip data for a button from the same row. The
 * returned ComboController holds both markers and the list of finished buttons, left to right.
 */
#include "pieces/booster_bar.h"

#include <memory>
#include <string>

#include "board/game_constants.h"
#include "pieces/booster.h"
#include "pieces/combo_controller.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/object.h"
#include "platform/engine/physics2d.h"
#include "platform/engine/render.h"

namespace {

using Type = Booster::BoosterType;

// Under the board; higher when the banner takes the bottom of the screen.
constexpr nw::Vec3 kWithoutBanner{0, -7.3f, 0};
constexpr nw::Vec3 kWithBanner{0, -6.7f, 0};
constexpr float kButtonGap = 2.1f;
// World size of the icon and also of the clip's part, so the two match when one replaces the
// other.
constexpr float kIconSize = 1.2f;
// The panel leaves a margin round the icons and their counts, clear of its rim and round corners.
constexpr nw::Vec2 kPanelSize{3 * kButtonGap + 0.3f, 2.f};
constexpr float kButtonY = 0.05f;
// Each count on a pill at its icon's lower right.
constexpr nw::Vec3 kCountPlace{0.55f, -0.55f, 0};
// Centred on kCountPlace the pill reaches x = 0.55 + 0.31 = 0.86, past the icon's edge at 0.6. On
// the rightmost button that is 2.1 + 0.86 = 2.96, still inside the panel's half width of 3.3.
constexpr nw::Vec2 kCountPill{0.62f, 0.43f};
constexpr float kCountSize = 0.4f;

// One row per button; clipTime is the clip's whole length in seconds.
struct ButtonLook {
  Type type;
  const char* name;
  const char* sprite;
  float clipTime;
};

// Row order is the order on screen and in boosterList. The times come from ComboController so that
// the clips keep to the booster's turn timing.
const ButtonLook kButtons[] = {
    {Type::BREAKER, "Breaker", "booster_breaker", ComboController::breakerAniamationTime},
    {Type::COLUMN_BREAKER, "ColumnBreaker", "booster_column", ComboController::columnBreakerAniamationTime},
    {Type::ROW_BREAKER, "RowBreaker", "booster_row", ComboController::rowBreakerlAniamationTime},
};

// The clip played on the cell: the mallet swings down and back; a beam stretches along its line.
std::shared_ptr<nw::SkeletonData> ClipOf(const ButtonLook& look) {
  auto data = std::make_shared<nw::SkeletonData>();
  data->name = look.name;
  nw::SkeletonPart part;
  part.name = "body";
  part.sprite = look.sprite;
  part.size = {kIconSize, kIconSize};
  data->parts.push_back(part);
  nw::Clip clip;
  clip.name = ComboController::animationName;
  clip.duration = look.clipTime;
  nw::ClipTrack track;
  // Has to equal the part's name above, since the track refers to its part by name.
  track.part = "body";
  // The middle key of each clip sits at half its length, the moment the booster fires. For the
  // breaker that is 0.25 s, when the mallet has swung from 30 to -40 degrees.
  const float t = look.clipTime;
  switch (look.type) {
    case Type::BREAKER:
      track.keys = {{0, {0, 0.4f, 0}, 30, {1, 1, 1}},
                    {t * 0.5f, {0, 0, 0}, -40, {1.2f, 1.2f, 1}},
                    {t, {0, 0.4f, 0}, 30, {1, 1, 1}}};
      break;
    case Type::COLUMN_BREAKER:
      // Stretches along y only: a part 1.2 high reaches 3.6 at 0.35 s, then shrinks back while
      // thinning to half its width. The row clip does the same along x.
      track.keys = {{0, {}, 0, {1, 1, 1}}, {t * 0.5f, {}, 0, {0.8f, 3, 1}}, {t, {}, 0, {0.5f, 1, 1}}};
      break;
    case Type::ROW_BREAKER:
      track.keys = {{0, {}, 0, {1, 1, 1}}, {t * 0.5f, {}, 0, {3, 0.8f, 1}}, {t, {}, 0, {1, 0.5f, 1}}};
      break;
  }
  clip.tracks.push_back(track);
  data->clips.push_back(clip);
  return data;
}

// Builds one button as a child of the bar, at x in the bar's own space, and returns it already
// active.
Booster* MakeButton(nw::GameObject* bar, const ButtonLook& look, float x) {
  nw::GameObject* obj = nw::GameObject::Create(look.name, bar);
  obj->SetLocalPosition({x, kButtonY, 0});
  auto* collider = obj->AddComponent<nw::BoxCollider2D>();
  // The press area is 1.5 wide, a little more than the icon; with buttons 2.1 apart, 0.6 stays
  // free between neighbours.
  collider->size = {kIconSize + 0.3f, kIconSize + 0.3f};
  nw::GameObject* icon = nw::GameObject::Create("Icon", obj);
  auto* sprite = icon->AddComponent<nw::SpriteRenderer>();
  sprite->sprite = look.sprite;
  sprite->size = {kIconSize, kIconSize};
  sprite->sortingLayerName = "UI";
  sprite->sortingOrder = 2;
  // A child of the icon, so the clip travels with it when the icon flies to a cell.
  nw::GameObject* clipObj = nw::GameObject::Create("Clip", icon);
  auto* skeleton = clipObj->AddComponent<nw::SkeletonAnimation>();
  skeleton->SetSortingLayer("UI");
  skeleton->SetSortingOrder(1);
  skeleton->SetSkeleton(ClipOf(look));
  // Hidden until it is needed; at rest the button shows just the icon sprite.
  clipObj->SetActive(false);
  nw::GameObject* count = nw::GameObject::Create("Count", obj);
  count->SetLocalPosition(kCountPlace);
  nw::AddSprite(count, "booster_count", "UI", 3, kCountPill);
  auto* text = count->AddComponent<nw::TextRenderer>();
  text->fontSize = kCountSize;
  text->bold = true;
  text->sortingOrder = 4;
  text->color = nw::Color{1.f, 0.95f, 0.8f, 1.f};

  // The button's fields, set before it wakes.
  obj->SetActive(false);
  auto* b = obj->AddComponent<Booster>();
  b->type = look.type;
  b->trigger = UsableItem::ItemTrigger::TARGETED;
  // The mask holds one bit per layer, so the layer index is shifted into place; the release ray
  // then hits cells and nothing on other layers.
  b->touchInputMask = 1u << GameConstants::GRID_LAYER;
  b->itemSprite = icon;
  b->skeleton = skeleton;
  b->txtNumber = text;
  b->button = collider;
  obj->SetActive(true);
  return b;
}

}  // namespace

ComboController* MakeBoosterBar() {
  // The markers are roots, not children of the bar: the bar is moved to them, and children would
  // move along with it.
  nw::GameObject* withBanner = nw::GameObject::Create("BoosterBarWithBanner");
  withBanner->SetLocalPosition(kWithBanner);
  nw::GameObject* withoutBanner = nw::GameObject::Create("BoosterBarWithoutBanner");
  withoutBanner->SetLocalPosition(kWithoutBanner);

  nw::GameObject* bar = nw::GameObject::Create("BoosterBar");
  bar->SetLocalPosition(kWithoutBanner);
  auto* panel = nw::GameObject::Create("Panel", bar)->AddComponent<nw::SpriteRenderer>();
  panel->sprite = "booster_bar";
  panel->size = kPanelSize;
  panel->sortingLayerName = "UI";
  auto* combo = bar->AddComponent<ComboController>();
  combo->hasAds = withBanner;
  combo->noAds = withoutBanner;
  nw::GameObject* hand = nw::GameObject::Create("Hand", bar);
  auto* handSprite = hand->AddComponent<nw::SpriteRenderer>();
  handSprite->sprite = "booster_hand";
  handSprite->sortingLayerName = "UI";
  handSprite->sortingOrder = 5;
  // One hand serves all three buttons and starts hidden. Its order of 5 draws it above the icons
  // (2), pills (3) and numbers (4).
  hand->SetActive(false);
  // Buttons land at x = -2.1, 0 and 2.1, centred on the panel.
  float x = -kButtonGap;
  for (const ButtonLook& look : kButtons) {
    Booster* b = MakeButton(bar, look, x);
    // Set after MakeButton has activated the button, so the hand is not yet available while the
    // button wakes.
    b->hand = hand;
    combo->boosterList.emplace_back(b);
    x += kButtonGap;
  }
  return combo;
}
