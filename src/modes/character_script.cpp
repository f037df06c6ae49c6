/*
 * Walks an order customer through its visit as a chain of tweens, where the end of one step sends
 * a message whose handler starts the next. Awake has to run before InputOrder, since the chain
 * finds its methods through the names registered there. SetSprite prepares both the picture and
 * tileData, and tileData is what the seated customer later compares with the board's pieces.
 * OutPutOrder begins the way out, which ends with the object destroying itself.
 */
#include "modes/character_script.h"

#include <charconv>

#include "board/game_constants.h"
#include "board/grid.h"
#include "board/tile.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

namespace {

constexpr const char* kWalk = "di";
constexpr const char* kSit = "ngoi";
constexpr const char* kWin = "thang";
constexpr float kHighlightScale = 1.3f;
constexpr float kBubblePulse = 0.78f;

// A whole number shown by a label; 0 when it shows none.
int ShownNumber(const nw::TextRenderer* t) {
  // from_chars leaves v untouched when the text does not start with a number or the number does
  // not fit, so the 0 set here is the result for such labels. "12" gives 12.
  int v = 0;
  if (!t) return v;
  const char* b = t->text.data();
  std::from_chars(b, b + t->text.size(), v);
  return v;
}

// A linear move at `speed` units a second that calls `next` on the object by name when it ends.
void MoveThen(nw::GameObject* obj, nw::Vec3 to, float speed, const char* next) {
  // The tween holds a handle because the object may be destroyed before it arrives. next is kept
  // as a bare pointer, so pass a string literal or other text that outlives the move.
  nw::Handle<nw::GameObject> h(obj);
  nw::tween::Move(obj, to, speed).SpeedBased().Ease(nw::Ease::Linear).OnComplete([h, next] {
    if (nw::GameObject* o = h.Get()) o->SendMessage(next);
  });
}

}  // namespace

// The default copy constructor copies the handles as they are; without remapping, a clone would go
// on driving the label, bubble and skeleton of its source. The sprite lists hold plain names and
// need nothing.
void CharacterScript::OnCloned(const nw::CloneMap& map) {
  txtvalue = map.Remap(txtvalue);
  _sprite = map.Remap(_sprite);
  Bg_item = map.Remap(Bg_item);
  itemFinish = map.Remap(itemFinish);
  textnumber = map.Remap(textnumber);
  skeAnimation = map.Remap(skeAnimation);
}

void CharacterScript::Awake() {
  // These names must match the strings given to MoveThen below; renaming one side alone stops the
  // visit at that step.
  RegisterMessage("UpInput", [this](const std::any&) { UpInput(); });
  RegisterMessage("FinishInput", [this](const std::any&) { FinishInput(); });
  RegisterMessage("DownOutput", [this](const std::any&) { DownOutput(); });
  RegisterMessage("DestroyOrder", [this](const std::any&) { DestroyOrder(); });
}

void CharacterScript::Start() {
  // A copy taken during a bubble pulse inherits a set flag but not the callback that clears it,
  // and would then refuse further pulses.
  collected = false;
}

void CharacterScript::SetName(const std::string& type) {
  if (nw::GameObject* o = gameObject()) o->SetName("Goal " + type);
}

void CharacterScript::SetValue(int value) {
  _value = value;
  if (nw::TextRenderer* t = txtvalue.Get()) t->text = std::to_string(value);
}

void CharacterScript::UpdateValue() {
  // Counts down from the text on the label, not from _value, which stays as SetValue left it:
  // after SetValue(12) one call shows 11 while _value is still 12.
  if (nw::TextRenderer* t = txtvalue.Get()) t->text = std::to_string(ShownNumber(t) - 1);
}

void CharacterScript::SetSprite(const std::string& type, const std::string& color) {
  std::string picture;
  // "match_object" marks a colour order, and any other type is a piece word. Both lookups also
  // fill tileData, so this call is needed even where the picture does not matter.
  if (type == "match_object") {
    _color = color;
    picture = GetSpriteColor(color);
  } else {
    _type_object = type;
    picture = GetSpriteObject(type);
  }
  if (nw::SpriteRenderer* r = _sprite.Get()) r->sprite = picture;
}

std::string CharacterScript::GetSpriteColor(const std::string& colorGoal) {
  tileData.tileType = TileData::TileType::match_object;
  static const char* const kColors[] = {"blue", "green", "orange", "purple", "red", "yellow"};
  for (size_t i = 0; i < std::size(kColors); ++i) {
    if (colorGoal != kColors[i]) continue;
    // The index serves three tables at once: "orange" is 2, giving TileColor 2 and spriteColor[2].
    // The words here, the enum and the sprite list must therefore keep the same order.
    tileData.tileColor = static_cast<TileData::TileColor>(i);
    return i < spriteColor.size() ? spriteColor[i] : std::string();
  }
  return {};
}

std::string CharacterScript::GetSpriteObject(const std::string& objectGoal) {
  using T = TileData::TileType;
  // A row's position is also its index in spriteObject, so "cow" takes spriteObject[2]. A row with
  // setsType false yields a picture but leaves tileData.tileType as it was.
  struct Row {
    const char* word;
    bool setsType;
    T type;
  };
  static const Row kRows[] = {{"honey", false, T::empty},
                              {"muffin", true, T::muffin},
                              {"cow", true, T::cow},
                              {"coconut_2", true, T::coconut_2},
                              {"yogurt", true, T::yogurt}};
  for (size_t i = 0; i < std::size(kRows); ++i) {
    if (objectGoal != kRows[i].word) continue;
    if (kRows[i].setsType) tileData.tileType = kRows[i].type;
    return i < spriteObject.size() ? spriteObject[i] : std::string();
  }
  return {};
}

void CharacterScript::SetSkeletonOrder(int order) {
  if (nw::SkeletonAnimation* s = skeAnimation.Get()) s->SetSortingOrder(order);
}

void CharacterScript::InputOrder(nw::Vec3 pos) {
  SetSkeletonOrder(0);
  AnimationWinOrLose(gameObject(), kWalk, true);
  MoveThen(gameObject(), pos, WALK_SPEED, "UpInput");
}

void CharacterScript::UpInput() {
  nw::GameObject* obj = gameObject();
  // The step takes 0.6 / 5 = 0.12 s, and FinishInput follows then, whether or not the sitting clip
  // has played out.
  MoveThen(obj, obj->position() + nw::Vec3(0, STEP_UP, 0), STEP_SPEED, "FinishInput");
  AnimationHit(obj, kSit, false);
}

void CharacterScript::FinishInput() {
  // From here on the customer counts as seated. The bubble is activated before ScaleItem pulses
  // it.
  actived = true;
  SetSkeletonOrder(1);
  if (nw::GameObject* b = Bg_item.Get()) b->SetActive(true);
  GamePlayController* gp = GamePlayController::Get();
  if (gp) gp->helpDelay = GameConstants::TIME_DELAY_BEFORE_SHOWING_HELP;
  HighlightWantedPieces();
  ScaleItem();
}

void CharacterScript::HighlightWantedPieces() {
  GamePlayController* gp = GamePlayController::Get();
  MapController* mc = gp ? gp->mapController.Get() : nullptr;
  if (!mc) return;
  for (const Ref<Grid>& ref : mc->gridList) {
    Grid* g = ref.Get();
    if (!g || g->gridData.gridType == GridData::GridType::NULL_GRID) continue;
    Tile* t = g->GetTile();
    if (!t || !t->isHit || !t->isSwappable || !t->isDroppable) continue;
    // A piece on its way somewhere keeps its movement: the pulse would cancel it mid-way.
    if (t->isMoving || t->isOnClearingProcess || t->isTransforming) continue;
    // A colour order compares colours alone, so a piece of another type with that colour lights up
    // too; a piece order ignores colour.
    const bool wanted = tileData.tileType == TileData::TileType::match_object
                            ? t->tileData.tileColor == tileData.tileColor
                            : t->tileData.tileType == tileData.tileType;
    nw::GameObject* obj = t->gameObject();
    if (!wanted || !obj) continue;
    // A killed tween can leave the piece at an in-between scale, and the yoyo returns to the scale
    // it started from, so the scale is reset to 1 first. Four legs of 0.2655 s end back at 1 after
    // about 1.06 s.
    nw::tween::KillAll(obj);
    obj->SetLocalScale({1, 1, 1});
    nw::tween::Scale(obj, kHighlightScale, PULSE_LEG).Loops(4, nw::LoopType::Yoyo);
  }
}

void CharacterScript::ScaleItem() {
  nw::GameObject* b = Bg_item.Get();
  // A second pulse begun halfway would take the shrunken bubble as its resting size. Arrivals
  // during the 0.53 s pulse are therefore not animated, and the flag clears when the bubble is
  // back at its starting scale.
  if (collected || !b) return;
  collected = true;
  nw::Handle<CharacterScript> self(this);
  nw::tween::Scale(b, kBubblePulse, PULSE_LEG).Loops(2, nw::LoopType::Yoyo).OnComplete([self] {
    if (CharacterScript* c = self.Get()) c->collected = false;
  });
}

void CharacterScript::OutPutOrder() {
  // finish only chooses between the finish mark and the number; an unfinished customer leaves by
  // the same route. An inactive one does not start leaving.
  if (finish) {
    if (nw::GameObject* o = itemFinish.Get()) o->SetActive(true);
    if (nw::GameObject* o = textnumber.Get()) o->SetActive(false);
  }
  if (gameObject() && gameObject()->activeInHierarchy())
    nw::Engine::Current().scheduler().Start(FinishOrder(), gameObject());
}

nw::Sequence CharacterScript::FinishOrder() {
  AnimationWinOrLose(gameObject(), kWin, false);
  co_await nw::WaitSeconds{CELEBRATE_TIME};
  if (nw::SkeletonAnimation* s = skeAnimation.Get()) s->SetAnimation(0, kWalk, true);
  nw::GameObject* obj = gameObject();
  // The step down takes 0.14 s and is 0.1 longer than the step up, so the customer walks off
  // slightly below the line it came in on.
  MoveThen(obj, obj->position() - nw::Vec3(0, STEP_DOWN, 0), STEP_SPEED, "DownOutput");
}

void CharacterScript::DownOutput() {
  if (nw::GameObject* b = Bg_item.Get()) b->SetActive(false);
  SetSkeletonOrder(0);
  nw::GameObject* obj = gameObject();
  // Five units at 2 units a second take 2.5 s, after which the object is destroyed.
  MoveThen(obj, obj->position() - nw::Vec3(WALK_OFF, 0, 0), WALK_SPEED, "DestroyOrder");
}

void CharacterScript::DestroyOrder() {
  if (nw::GameObject* o = gameObject()) nw::GameObject::Destroy(o);
}

nw::SkeletonAnimation* CharacterScript::SkeletonOf(nw::GameObject* obj) {
  return obj ? obj->GetComponentInChildren<nw::SkeletonAnimation>(true) : nullptr;
}

void CharacterScript::AnimationThen(nw::GameObject* obj, const std::string& nameAnimation,
                                    const std::string& next, bool loop) {
  nw::SkeletonAnimation* s = SkeletonOf(obj);
  // Returning here keeps a playing clip from restarting and keeps further copies of next from
  // piling up in the queue. next is queued only if the first clip could be set.
  if (!s || s->CurrentName(0) == nameAnimation) return;
  if (s->SetAnimation(0, nameAnimation, loop)) s->AddAnimation(0, next, true, 0);
}

void CharacterScript::AnimationHit(nw::GameObject* obj, const std::string& nameAnimation, bool loop) {
  AnimationThen(obj, nameAnimation, kSit, loop);
}

void CharacterScript::AnimationWinOrLose(nw::GameObject* obj, const std::string& nameAnimation, bool loop) {
  nw::SkeletonAnimation* s = SkeletonOf(obj);
  if (!s || s->CurrentName(0) == nameAnimation) return;
  s->SetAnimation(0, nameAnimation, loop);
}
