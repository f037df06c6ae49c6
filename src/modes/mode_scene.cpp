/*
 * Builds the scene objects of the score bar and of the four modes in code. Each public function
 * takes the component it serves, hangs a small object tree on that component's object or under an
 * area, and stores the pieces the component needs in its fields. Pieces meant to be copied sit
 * under a switched off parent, so they stay out of sight. Inside a sorting layer the order numbers
 * decide what covers what, so a new sprite has to be fitted between its neighbours' numbers.
 */
#include "modes/mode_scene.h"

#include <array>
#include <string>

#include "modes/boss_script.h"
#include "modes/character_script.h"
#include "modes/clear_juice_script.h"
#include "modes/coin_manager.h"
#include "modes/customer_art.h"
#include "modes/hud_layout.h"
#include "modes/load_mode_game.h"
#include "modes/popsicle_controller.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/render.h"

namespace {

constexpr float kBarWidth = HudLayout::STAR_BAR_WIDTH, kBarHeight = HudLayout::STAR_BAR_HEIGHT;
constexpr float kStarSize = HudLayout::STAR_SIZE;
// Shares of the bar's width, measured from its left end.
constexpr std::array<float, 3> kStarAt = {0.35f, 0.7f, 1.f};  // the bands' ends

// Every part of the star bar goes through here, so all share the "UI" layer and their order
// numbers compare directly: track 0, fill 1, slots 2, stars 3, burst 4.
nw::SpriteRenderer* Sprite(nw::GameObject* obj, const char* sprite, int order, nw::Vec2 size) {
  return nw::AddSprite(obj, sprite, "UI", order, size);
}

}  // namespace

namespace ModeScene {

// Each call adds another CountStarLevel and another tree to the score's object, so one call per
// CoinManager is the rule.
void MakeStarBar(CoinManager& coins) {
  nw::GameObject* scoreObj = coins.gameObject();
  auto* bar = scoreObj->AddComponent<CountStarLevel>();
  coins.countStarLevel = bar;

  // Under the score's number: it slides with the score panel at the win.
  nw::GameObject* root = nw::GameObject::Create("StarBar", scoreObj);
  root->SetLocalPosition({0, -HudLayout::STAR_BAR_BELOW, 0});
  Sprite(root, "star_bar_back", 0, {kBarWidth, kBarHeight});

  // Pivot at the bar's left end; the sprite hangs to its right, so the x scale grows it rightwards.
  nw::GameObject* fill = nw::GameObject::Create("ProgressStar", root);
  fill->SetLocalPosition({-kBarWidth / 2, 0, 0});
  // Starts empty. An x scale of 0.35 makes the fill end at 0.35 of the width, exactly where the
  // first star stands.
  fill->SetLocalScale({0, 1, 1});
  nw::GameObject* fillSprite = nw::GameObject::Create("Fill", fill);
  // Half a width to the right puts the sprite's left edge on the pivot; left at the centre, the
  // fill would grow both ways.
  fillSprite->SetLocalPosition({kBarWidth / 2, 0, 0});
  Sprite(fillSprite, "star_bar_fill", 1, {kBarWidth, kBarHeight});
  bar->ProgressStar = fill;

  // Pointers to the three fields, so that the loop can link each star by its index.
  std::array<nw::Handle<nw::GameObject>*, 3> stars = {&bar->star1, &bar->star2, &bar->star3};
  for (size_t i = 0; i < stars.size(); ++i) {
    // From the bar's centre: with a width W the stars stand at -0.15 W, 0.2 W and 0.5 W, the last
    // one on the bar's right end.
    const float x = -kBarWidth / 2 + kBarWidth * kStarAt[i];
    nw::GameObject* slot = nw::GameObject::Create("Slot" + std::to_string(i + 1), root);
    slot->SetLocalPosition({x, 0, 0});
    Sprite(slot, "star_bar_slot", 2, {kStarSize, kStarSize});
    nw::GameObject* star = nw::GameObject::Create("star" + std::to_string(i + 1), root);
    star->SetLocalPosition({x, 0, 0});
    Sprite(star, "star_bar_star", 3, {kStarSize, kStarSize});
    // Only the star starts switched off; its slot stays visible at the same place and marks what
    // can still be earned.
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

constexpr float kSeatY = HudLayout::SEAT_FLOOR;
// Used for both the entry point and the waiting line, so a parked customer already stands where it
// will set off.
constexpr nw::Vec3 kEntry{6.f, kSeatY, 0};
constexpr float kCustomerScale = HudLayout::CUSTOMER_SCALE;
constexpr nw::Vec3 kBubblePlace{0, 1.45f, 0};
// The stool under a seated customer, at its size.
constexpr nw::Vec2 kStoolSize{0.75f, 0.6f};

// One customer template: the character, its bubble with the picture, the count and the done mark.
nw::GameObject* MakeCustomer(const std::string& name, nw::GameObject* parent) {
  nw::GameObject* obj = nw::GameObject::Create("Customer " + name, parent);
  // The scale sits on the root, so the bubble and everything in it shrink or grow with the
  // character. The places and sizes below are in the customer's own units.
  obj->SetLocalScale({kCustomerScale, kCustomerScale, 1});
  auto* skeleton = obj->AddComponent<nw::SkeletonAnimation>();
  skeleton->SetSkeleton(CustomerArt::Skeleton(name));
  skeleton->SetSortingLayer("Effect");
  auto* c = obj->AddComponent<CharacterScript>();
  c->skeAnimation = skeleton;
  c->tileData.tileType = TileData::TileType::bee;  // a honey order lights up the bees
  // Blue comes first here, while the boss's list starts with red: an index into one list is not
  // valid in the other.
  c->spriteColor = {"fruit_blue", "fruit_green", "fruit_orange", "fruit_purple", "fruit_red", "fruit_yellow"};
  c->spriteObject = {"honey", "muffin_1", "cow", "coconut_2", "yogurt"};

  nw::GameObject* bubble = nw::GameObject::Create("Bg_item", obj);
  bubble->SetLocalPosition(kBubblePlace);
  nw::AddSprite(bubble, "order_bubble", "Effect", 60, {1.2f, 1.f});
  // An object without a sprite, at the same place as the picture, so a flying piece ends on the
  // picture.
  nw::GameObject* target = nw::GameObject::Create("Target", bubble);  // where flights end
  target->SetLocalPosition({-0.22f, 0.1f, 0});
  nw::GameObject* picture = nw::GameObject::Create("Picture", bubble);
  picture->SetLocalPosition({-0.22f, 0.1f, 0});
  c->_sprite = nw::AddSprite(picture, "", "Effect", 61, {0.55f, 0.55f});
  nw::GameObject* number = nw::GameObject::Create("TextNumber", bubble);
  number->SetLocalPosition({0.3f, 0.1f, 0});
  auto* count = number->AddComponent<nw::TextRenderer>();
  count->fontSize = 0.42f;
  count->bold = true;
  count->color = nw::Color{0.23f, 0.16f, 0.2f, 1};
  count->sortingLayerName = "Effect";
  count->sortingOrder = 62;
  c->txtvalue = count;
  // The text and its object are both kept: one to write the count, the other to hide it when the
  // done mark takes its place.
  c->textnumber = number;
  nw::GameObject* done = nw::GameObject::Create("ItemFinish", bubble);
  done->SetLocalPosition({0.3f, 0.1f, 0});
  nw::AddSprite(done, "order_done", "Effect", 63, {0.4f, 0.4f});
  // Off at first, because the mark lies on the very spot of the count.
  done->SetActive(false);
  c->itemFinish = done;
  // Switching off the bubble hides picture, count and mark together, whatever their own switches
  // say.
  bubble->SetActive(false);
  c->Bg_item = bubble;
  return obj;
}

// Order 10 puts a flying piece above the goal chips and labels of the "UI" layer, which use 1 to
// 5. The flyer's own switch is left on; the parent it is given keeps it hidden.
nw::GameObject* MakeFlyer(const char* sprite, nw::GameObject* parent) {
  nw::GameObject* obj = nw::GameObject::Create(std::string("Flyer ") + sprite, parent);
  nw::AddSprite(obj, sprite, "UI", 10, {0.6f, 0.6f});
  return obj;
}

}  // namespace

namespace ModeScene {

// The component finds seats and pieces by position, so the order in which children and list
// entries are made here is part of the contract.
void MakeOrderArea(LoadModeGame& loadMode, nw::GameObject* area) {
  nw::GameObject* seats = nw::GameObject::Create("Seats", area);
  for (size_t i = 0; i < std::size(HudLayout::SEAT_X); ++i) {
    nw::GameObject* seat = nw::GameObject::Create("Seat" + std::to_string(i), seats);
    // World position: the seat lands on its screen place wherever the area stands.
    seat->SetPosition({HudLayout::SEAT_X[i], kSeatY, 0});
    nw::GameObject* stool = nw::GameObject::Create("Stool", seat);
    stool->SetLocalPosition({0, 0.1f, 0});
    nw::AddSprite(stool, "order_stool", "Effect", 0, kStoolSize);
  }
  // Made after the loop so that it becomes child 3. Created earlier, it would take a seat's index
  // and shift the seats by one.
  nw::GameObject* entry = nw::GameObject::Create("Entry", seats);
  entry->SetPosition(kEntry);
  loadMode.pos = seats;

  // The customers waiting in line are parked switched off: a wide window shows past the right
  // edge of the screen, where they stand.
  nw::GameObject* line = nw::GameObject::Create("WaitingLine", area);
  line->SetPosition(kEntry);
  line->SetActive(false);
  loadMode.tempGoal = line;

  nw::GameObject* templates = nw::GameObject::Create("OrderTemplates", area);
  templates->SetActive(false);
  // Cleared before filling, so a second call replaces the templates instead of appending to them;
  // the same goes for the flyers below.
  loadMode.itemGoal.clear();
  for (const std::string& name : CustomerArt::Names())
    loadMode.itemGoal.emplace_back(MakeCustomer(name, templates));
  loadMode.effect_Move_Color.clear();
  // The order is fixed by the field's meaning: blue is 0, yellow 5, muffin 6, honey 7, milk 8 and
  // coconut 9. A new piece belongs at the end.
  for (const char* sprite : {"fruit_blue", "fruit_green", "fruit_orange", "fruit_purple", "fruit_red",
                             "fruit_yellow", "muffin_1", "honey", "order_milk", "coconut_2"})
    loadMode.effect_Move_Color.emplace_back(MakeFlyer(sprite, templates));
}

}  // namespace ModeScene

// ---- the boss, the cracker eater and the popsicle mascot ----

namespace {

// One place for the boss, the cracker eater and the mascot, which belong to different modes.
constexpr nw::Vec3 kCharacterPlace = HudLayout::CHARACTER;
constexpr float kCharacterScale = HudLayout::CHARACTER_SCALE;
constexpr nw::Vec2 kChipSize{1.05f, 0.72f};
// The first six tints follow the boss's flyers (blue, green, orange, purple, red, yellow), so one
// index fits both lists; the seventh is white.
const std::array<nw::Color, 7> kSplashColors = {nw::Color{0.35f, 0.55f, 1.f}, nw::Color{0.4f, 0.85f, 0.35f},
                                                nw::Color{1.f, 0.6f, 0.2f},   nw::Color{0.7f, 0.4f, 0.9f},
                                                nw::Color{1.f, 0.3f, 0.35f},  nw::Color{1.f, 0.9f, 0.3f},
                                                nw::Color{1.f, 1.f, 1.f}};

// The character's skeleton on a child of obj, sitting.
nw::SkeletonAnimation* AddCharacter(nw::GameObject* obj, const char* name) {
  // The skeleton gets its own child, so its scale does not reach the bars, plates and labels hung
  // on obj.
  nw::GameObject* body = nw::GameObject::Create(std::string("Skeleton ") + name, obj);
  body->SetLocalScale({kCharacterScale, kCharacterScale, 1});
  auto* skeleton = body->AddComponent<nw::SkeletonAnimation>();
  skeleton->SetSkeleton(CustomerArt::Skeleton(name));
  skeleton->SetSortingLayer("Effect");
  skeleton->SetSortingOrder(1);
  skeleton->SetAnimation(0, "ngoi", true);
  return skeleton;
}

// Leaves the text's colour at its default; callers that need another set it on the returned
// renderer.
nw::TextRenderer* Label(nw::GameObject* obj, float size, int order) {
  auto* t = obj->AddComponent<nw::TextRenderer>();
  t->fontSize = size;
  t->bold = true;
  t->sortingLayerName = "UI";
  t->sortingOrder = order;
  return t;
}

}  // namespace

namespace ModeScene {

void MakeBoss(BossScript& boss) {
  nw::GameObject* obj = boss.gameObject();
  // Has to come before the bar and the panel are made: they are children set by world position,
  // and moving the boss afterwards would drag them along.
  obj->SetPosition(kCharacterPlace);
  AddCharacter(obj, "boss");

  nw::GameObject* bar = nw::GameObject::Create("HealthbarBoss", obj);
  bar->SetPosition(HudLayout::HEALTH_BAR);
  nw::AddSprite(bar, "star_bar_back", "UI", 0, {2.4f, 0.36f});
  nw::GameObject* fill = nw::GameObject::Create("Forground", bar);
  // The same left pivot as in the star bar: the bar is 2.4 wide, so the pivot sits at -1.2. At an
  // x scale of 0.5 the fill ends at -1.2 + 1.2 = 0, the middle. The scale is left alone here, so
  // the bar starts full, in line with the "100%" text.
  fill->SetLocalPosition({-1.2f, 0, 0});
  nw::GameObject* fillSprite = nw::GameObject::Create("Fill", fill);
  fillSprite->SetLocalPosition({1.2f, 0, 0});
  nw::AddSprite(fillSprite, "boss_bar_fill", "UI", 1, {2.4f, 0.36f});
  nw::GameObject* percent = nw::GameObject::Create("Percent", bar);
  percent->SetLocalPosition({0, -0.02f, 0});
  boss.textPercent = Label(percent, 0.3f, 5);
  boss.textPercent->text = "100%";
  bar->SetActive(false);
  boss.healthBar = bar;
  // Both fields hold the same object, so switching one off switches off the other.
  boss.HealthbarBoss = bar;
  boss.forground_healthBar = fill;

  // The goal chips: the fruit on a plate, and the damage one piece of it deals.
  nw::GameObject* panel = nw::GameObject::Create("GoalPanel", obj);
  panel->SetPosition(HudLayout::BOSS_GOALS);
  nw::GameObject* icons = nw::GameObject::Create("Goal_Boss", panel);
  for (int i = 0; i < 6; ++i) {
    nw::GameObject* icon = nw::GameObject::Create("Icon" + std::to_string(i), icons);
    // Four icons to a row, rows going down. Icon 5 gives 5 % 4 = 1 and 5 / 4 = 1, the second
    // column of the second row.
    icon->SetLocalPosition({HudLayout::BOSS_GOAL_STEP_X * static_cast<float>(i % 4),
                            -HudLayout::BOSS_GOAL_STEP_Y * static_cast<float>(i / 4), 0});
    nw::AddSprite(icon, "", "UI", 2, {0.55f, 0.55f});
    icon->AddComponent<GoalBoss>();
    nw::GameObject* plate = nw::GameObject::Create("Plate", icon);
    plate->SetLocalPosition({0.22f, 0, 0});
    nw::AddSprite(plate, "goal_chip", "UI", 1, kChipSize);
    nw::GameObject* count = nw::GameObject::Create("Count", icon);
    count->SetLocalPosition({0.5f, -0.01f, 0});
    auto* damage = Label(count, 0.36f, 3);
    damage->color = nw::Color{0.75f, 0.12f, 0.1f, 1};
    // The icon and its parent Goal_Boss are both off; an icon shows only once both are on.
    icon->SetActive(false);
  }
  icons->SetActive(false);
  boss.Goal_Boss = icons;
  boss.goalBoss = panel;
  boss.spriteColor = {"fruit_red",  "fruit_yellow", "fruit_green",
                      "fruit_blue", "fruit_orange", "fruit_purple"};
  boss.spriteObject = {"honey", "muffin_1", "cow", "coconut_2", "yogurt"};

  nw::GameObject* templates = nw::GameObject::Create("BossTemplates", obj);
  templates->SetActive(false);
  boss.effect_Move_Color.clear();
  for (const char* sprite :
       {"fruit_blue", "fruit_green", "fruit_orange", "fruit_purple", "fruit_red", "fruit_yellow"})
    boss.effect_Move_Color.emplace_back(MakeFlyer(sprite, templates));
  boss.effectHitBossType.clear();
  for (const char* sprite : {"muffin_1", "order_milk", "coconut_2"})
    boss.effectHitBossType.emplace_back(MakeFlyer(sprite, templates));
  boss.effectHitBossColor.clear();
  for (const nw::Color& c : kSplashColors) {
    nw::GameObject* splash = nw::GameObject::Create("Splash", templates);
    // A white-based tint is set on the renderer that AddSprite returns; order 11 draws the splash
    // over the flyers at 10.
    nw::AddSprite(splash, "effect_splash", "UI", 11, {1.2f, 1.2f})->color = c;
    boss.effectHitBossColor.emplace_back(splash);
  }
}

void MakeClearJuice(Clear_JuiceScript& juice) {
  nw::GameObject* obj = juice.gameObject();
  obj->SetPosition(kCharacterPlace);
  AddCharacter(obj, "juicer");
  // A bare point above the character's base that serves as the crackers' goal; it has no picture
  // of its own.
  nw::GameObject* mouth = nw::GameObject::Create("Mouth", obj);
  mouth->SetLocalPosition({0, 0.85f, 0});
  juice.item = mouth;

  // The plate repeats the customer bubble's layout: picture at the left, count at the right, and
  // the done mark on the count's spot.
  nw::GameObject* plate = nw::GameObject::Create("Bg_item", obj);
  plate->SetLocalPosition({1.75f, 0.45f, 0});
  nw::AddSprite(plate, "order_bubble", "Effect", 60, {1.2f, 1.f});
  nw::GameObject* icon = nw::GameObject::Create("Cracker", plate);
  icon->SetLocalPosition({-0.22f, 0.1f, 0});
  nw::AddSprite(icon, "cracker_1", "Effect", 61, {0.5f, 0.5f});
  nw::GameObject* count = nw::GameObject::Create("Count", plate);
  count->SetLocalPosition({0.3f, 0.1f, 0});
  juice.countCrack = Label(count, 0.42f, 62);
  juice.countCrack->color = nw::Color{0.23f, 0.16f, 0.2f, 1};
  nw::GameObject* done = nw::GameObject::Create("Finish", plate);
  done->SetLocalPosition({0.3f, 0.1f, 0});
  nw::AddSprite(done, "order_done", "Effect", 63, {0.4f, 0.4f});
  done->SetActive(false);
  juice.Bg_item = plate;
  juice.finish = done;

  nw::GameObject* templates = nw::GameObject::Create("CrackerTemplates", obj);
  templates->SetActive(false);
  nw::GameObject* cracker = nw::GameObject::Create("Cracker", templates);
  nw::AddSprite(cracker, "cracker_1", "Effect", 12, {0.9f, 0.9f});
  juice.crackerSpaw = cracker;
}

void MakePopsicleMode(PopsicleController& popsicles, nw::GameObject* area) {
  // Without an area nothing is made and the controller's handles stay as they were.
  if (!area) return;
  // The mascot is an object of its own beside the bowl and the count. PopsicleController::Leave
  // destroys it at the end, which must not take the controller or the other pieces along.
  nw::GameObject* mascot = nw::GameObject::Create("Mascot", area);
  mascot->SetPosition(kCharacterPlace);
  AddCharacter(mascot, "mascot");
  popsicles.ObjectPopsicle = mascot;

  // The bowl at the mascot's right hand, its count above it.
  const nw::Vec3 bowlAt = kCharacterPlace + nw::Vec3(1.75f, -0.4f, 0);
  nw::GameObject* bowl = nw::GameObject::Create("Bowl", area);
  bowl->SetPosition(bowlAt);
  nw::AddSprite(bowl, "popsicle_bowl", "Effect", 40, {1.f, 0.8f});
  popsicles.item = bowl;
  nw::GameObject* count = nw::GameObject::Create("Count", area);
  // The count ends up at 1.75 and -0.4 + 0.85 = 0.45 from the character, the same offset as the
  // cracker eater's plate.
  count->SetPosition(bowlAt + nw::Vec3(0, 0.85f, 0));
  popsicles.countPopsicle = Label(count, 0.55f, 5);
  nw::GameObject* done = nw::GameObject::Create("Finish", area);
  done->SetPosition(bowlAt + nw::Vec3(0, 0.85f, 0));
  nw::AddSprite(done, "order_done", "UI", 6, {0.5f, 0.5f});
  // Shares the count's place; PopsicleController::ScaleItem hides the one and shows the other when
  // the count reaches 0.
  done->SetActive(false);
  popsicles.finish = done;

  nw::GameObject* templates = nw::GameObject::Create("PopsicleTemplates", area);
  templates->SetActive(false);
  nw::GameObject* burst = nw::GameObject::Create("StarBurst", templates);
  nw::AddSprite(burst, "effect_star_burst", "UI", 12, {1.4f, 1.4f});
  // CreateEffectStar copies this template when the pool has no burst to give.
  popsicles.Ef_Star_Popsicle = burst;
}

}  // namespace ModeScene
