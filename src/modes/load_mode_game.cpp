/*
 * Opens a level: picks the scene, switches on the mode's objects, plays the target panel and then
 * hands control to the board, the tutorial and the player in that order. In the order mode it also
 * runs the customers. Goals move from listGoal to the waiting line under tempGoal, then to
 * listGoalCurrent, which holds the customers given a seat. A cleared piece is charged to a
 * customer at once in CheckHaveOrder, but shown and acted on a flight later in UpdateValueOrder,
 * which sends a served customer away and calls the next one in.
 */
#include "modes/load_mode_game.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "board/contance.h"
#include "board/pooling_manager.h"
#include "board/tile.h"
#include "frontend/music_controller.h"
#include "modes/character_script.h"
#include "pieces/fountain.h"
#include "pieces/honey_comb.h"
#include "platform/engine/engine.h"
#include "platform/engine/random.h"
#include "platform/services/localization.h"
#include "platform/tween/tween.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"
#include "tutorial/help_game.h"

namespace {

constexpr float kDialogIn = 0.1f;       // the dialog starts to slide in
constexpr float kDialogSlide = 0.4f;    // its slide
constexpr float kIconIn = 0.2f;         // the icon, after the dialog started
constexpr float kIconSlide = 0.65f;     // its ease
constexpr float kPanelOut = 2.5f;       // the panel leaves, after the dialog started
constexpr float kPanelSlide = 0.2f;     // its slide
constexpr float kPanelGoneY = -10.f;    // where it slides
constexpr float kIconX = -1.7f;         // the icon's place in the dialog
constexpr float kTutorialAfter = 0.1f;  // the tutorial starts this long after HelpGame::started
constexpr float kPlayAfter = 0.1f;      // and play opens this long after the tutorial

// Keeps the object's own depth, so a slide in x and y does not change its z.
nw::Vec3 AtDepth(nw::GameObject* obj, float x, float y) {
  return {x, y, obj->position().z};
}

}  // namespace

bool LoadModeGame::IsTutorialLevel(int level) {
  // The array's size has to match the list: an extra level fails to compile, while a missing one
  // is filled with 0 and would make level 0 a tutorial level.
  static constexpr std::array<int, 15> kLevels = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 16, 161, 181};
  return std::find(kLevels.begin(), kLevels.end(), level) != kLevels.end();
}

void LoadModeGame::Awake() {
  // Stays true until PanelEnded clears it.
  Contance::LOAD_TARGET = true;
  SetRandomBGAndScene();
  CheckHelp();
}

void LoadModeGame::SetRandomBGAndScene() {
  const int i = nw::Random::Range(0, static_cast<int>(bg.size()));
  // bg and scene are meant to be as long as each other; an index past scene's end takes its last.
  if (scene.empty()) return;
  const size_t pick = std::min(static_cast<size_t>(std::max(i, 0)), scene.size() - 1);
  if (nw::SpriteRenderer* r = iScene.Get()) r->sprite = scene[pick];
}

void LoadModeGame::CheckHelp() {
  Contance::CHECK_HELP = false;
  if (IsTutorialLevel(Contance::NUMBER_LEVEL)) Contance::CHECK_HELP = true;
}

void LoadModeGame::Start() {
  // Filled before LoadeMode, whose order sequence takes its customers from this list.
  listGoal = Entries(Contance::LIST_GOAL_OBJECT);
  listGoalCurrent.clear();
  if (nw::TextRenderer* t = txtgoal.Get()) t->text = std::to_string(EntryCount(Contance::LIST_GOAL_OBJECT));
  LoadeMode(Contance::MODE);
  LoadTarget(GameManager::gameMode);
  countOrderFinish = 0;
  // The order sequence has been started by now but waits FIRST_CUSTOMER before making anyone, so
  // its AddExceptColor calls come after this reset.
  Fountain::ResetData();
  HoneyComb::ResetData();
}

// The mode word picks the one object to switch on; an unknown word switches on none. The order
// object is activated before its sequence is started.
void LoadModeGame::LoadeMode(const std::string& mode) {
  GameManager::SetGameMode(mode);
  if (mode == "order_fulfillment") {
    if (nw::GameObject* o = Order_Mode.Get()) o->SetActive(true);
    nw::Engine::Current().scheduler().Start(GetModeOrderItem(), gameObject());
  } else if (mode == "boss_battle") {
    if (nw::GameObject* o = Boss.Get()) o->SetActive(true);
  } else if (mode == "clear_juice") {
    if (nw::GameObject* o = clearJuice.Get()) o->SetActive(true);
  } else if (mode == "popsicle") {
    if (nw::GameObject* o = popsicle.Get()) o->SetActive(true);
  }
}

void LoadModeGame::LoadTarget(GameManager::GameMode) {
  // The mode set by LoadeMode, as the chain below reads it too.
  const GameManager::GameMode mode = GameManager::gameMode;
  // The mode's number is passed on as an index here and for sTarget below, so both depend on the
  // order of the GameMode values.
  if (MusicController* m = MusicController::music.Get()) m->PlayOnGamePlay(static_cast<int>(mode));

  std::string text;
  switch (mode) {
    case GameManager::GameMode::order_fulfillment: {
      const auto orders = EntryCount(Contance::LIST_GOAL_OBJECT);
      targetSentence = nw::Localization::GetTermTranslation("complete") + " " + std::to_string(orders) + " " +
                       nw::Localization::GetTermTranslation("order", orders);
      text = targetSentence;
      break;
    }
    case GameManager::GameMode::boss_battle:
      text = nw::Localization::GetTermTranslation(Contance::TARGET_MODE_BOSS);
      break;
    case GameManager::GameMode::popsicle:
      text = nw::Localization::GetTermTranslation(Contance::TARGET_MODE_POPSICLE);
      break;
    case GameManager::GameMode::clear_juice:
      text = nw::Localization::GetTermTranslation(Contance::TARGET_MODE_CLEAR_JUICE);
      break;
  }
  if (nw::TextRenderer* t = txt_target.Get()) t->text = text;
  const size_t icon = static_cast<size_t>(mode);
  if (nw::SpriteRenderer* r = iConTarget.Get(); r && icon < sTarget.size()) r->sprite = sTarget[icon];

  nw::GameObject* panel = panelTarget.Get();
  if (!panel) {
    // No panel to show: the board opens when the panel would have ended.
    nw::Handle<LoadModeGame> self(this);
    nw::tween::Call(kDialogIn + kPanelOut + kPanelSlide, [self] {
      if (LoadModeGame* l = self.Get()) l->PanelEnded();
    }).Target(gameObject());
    return;
  }
  panel->SetActive(true);
  nw::Handle<LoadModeGame> self(this);
  // Each step looks its objects up again, because any of them may have been destroyed during the
  // wait. The timers are tied to the panel or the dialog rather than to this object.
  nw::tween::Call(kDialogIn, [self] {
    LoadModeGame* l = self.Get();
    nw::GameObject* dialog = l ? l->dialogTarget.Get() : nullptr;
    if (!dialog) return;
    nw::tween::Move(dialog, AtDepth(dialog, 0, 0), kDialogSlide).Ease(nw::Ease::Linear);
    nw::tween::Call(kIconIn, [self] {
      LoadModeGame* m = self.Get();
      nw::SpriteRenderer* icon = m ? m->iConTarget.Get() : nullptr;
      if (!icon) return;
      nw::GameObject* obj = icon->gameObject();
      nw::tween::Move(obj, AtDepth(obj, kIconX, 0), kIconSlide).Ease(nw::Ease::OutBack);
    }).Target(dialog);
    nw::tween::Call(kPanelOut, [self] {
      LoadModeGame* m = self.Get();
      nw::GameObject* p = m ? m->panelTarget.Get() : nullptr;
      if (!p) return;
      nw::tween::Move(p, AtDepth(p, 0, kPanelGoneY), kPanelSlide).Ease(nw::Ease::Linear);
      nw::tween::Call(kPanelSlide, [self] {
        if (LoadModeGame* n = self.Get()) n->PanelEnded();
      }).Target(p);
    }).Target(dialog);
  }).Target(panel);
}

// Releases the board first, then after a pause the tutorial, then input. From here it takes 1.2 s
// until the player can move, or 3.2 s in the order mode; counted from LoadTarget, about 4 s and 6
// s.
void LoadModeGame::PanelEnded() {
  Contance::LOAD_TARGET = false;
  if (nw::GameObject* o = panelPopup.Get()) o->SetActive(false);
  if (nw::GameObject* o = panelTarget.Get()) nw::GameObject::Destroy(o);
  GamePlayController* gp = GamePlayController::Get();
  if (MapController* mc = gp ? gp->mapController.Get() : nullptr) mc->GoPlay();

  // The panel is gone: the rest of the chain belongs to this object.
  const float d = GameManager::gameMode == GameManager::GameMode::order_fulfillment ? 3.f : 1.f;
  nw::Handle<LoadModeGame> self(this);
  nw::tween::Call(d, [self] {
    LoadModeGame* l = self.Get();
    if (!l) return;
    HelpGame::started = true;
    nw::tween::Call(kTutorialAfter, [self] {
      LoadModeGame* m = self.Get();
      if (!m) return;
      if (HelpGame* help = m->helpGame.Get()) {
        // The grid's sorting layers are set before the help object is shown and told which level
        // to run.
        help->SortingLayerGrid();
        if (nw::GameObject* o = help->gameObject()) o->SetActive(true);
        help->HelpController(Contance::NUMBER_LEVEL);
      }
      nw::tween::Call(kPlayAfter, [] {
        GamePlayController* g = GamePlayController::Get();
        if (!g) return;
        // Input is opened last, once the drop and processing flags are set.
        g->dropFlag = true;
        if (MapController* mc = g->mapController.Get()) mc->isProcessing = true;
        g->isReceivingInput = true;
      }).Target(m->gameObject());
    }).Target(l->gameObject());
  }).Target(gameObject());
}

// ---- order mode ----

namespace {

// A goal piece's kind word, its pool of flying pieces and the template used when that is empty.
struct OrderKind {
  const char* word;
  // A pointer to a member, so the table can be constant and is applied to whichever PoolingManager
  // exists when a piece flies.
  PoolingManager::EffectList PoolingManager::*pool;
  // Index into effect_Move_Color; past that list's end there is no template to fall back on.
  size_t effect;
};
// Words are compared whole, so a coconut has to arrive as "coconut_2". Yogurt shares pool and
// template 3 with purple.
constexpr OrderKind kOrderKinds[] = {
    {"blue", &PoolingManager::List_Effect_Order_Blue, 0},
    {"green", &PoolingManager::List_Effect_Order_Green, 1},
    {"orange", &PoolingManager::List_Effect_Order_Orange, 2},
    {"purple", &PoolingManager::List_Effect_Order_Purple, 3},
    {"red", &PoolingManager::List_Effect_Order_Red, 4},
    {"yellow", &PoolingManager::List_Effect_Order_Yellow, 5},
    {"muffin", &PoolingManager::List_Effect_Order_Muffin, 6},
    {"honey", &PoolingManager::List_Effect_Order_Honey, 7},
    {"cow", &PoolingManager::List_Effect_Order_milk, 8},
    {"yogurt", &PoolingManager::List_Effect_Order_Purple, 3},
    {"coconut_2", &PoolingManager::List_Effect_Order_White, 9},
};

// The result points into the constant table and stays valid, so callers may keep it; null means
// the word is no order kind.
const OrderKind* FindOrderKind(const std::string& word) {
  for (const OrderKind& k : kOrderKinds)
    if (word == k.word) return &k;
  return nullptr;
}

// Falls back to the parent's place when the child is absent, and to the origin when the parent is
// too.
nw::Vec3 ChildPosition(const nw::Handle<nw::GameObject>& parent, size_t i) {
  nw::GameObject* p = parent.Get();
  nw::GameObject* c = p ? p->GetChild(i) : nullptr;
  return c ? c->position() : (p ? p->position() : nw::Vec3{});
}

void ShowNumber(const nw::Handle<nw::TextRenderer>& label, size_t n) {
  if (nw::TextRenderer* t = label.Get()) t->text = std::to_string(n);
}

}  // namespace

// Makes a customer of random looks at the entry, child 3 of pos, and fills in its order. Null
// means that no template was set or that the copy had no CharacterScript, in which case the copy
// is destroyed.
CharacterScript* LoadModeGame::NewCustomer(const P_Goal_Object& goal) {
  if (itemGoal.empty()) return nullptr;
  const int r = nw::Random::Range(0, static_cast<int>(itemGoal.size()));
  nw::GameObject* templ = itemGoal[static_cast<size_t>(r)].Get();
  nw::GameObject* obj = templ ? nw::GameObject::Instantiate(templ, nullptr) : nullptr;
  CharacterScript* c = obj ? obj->GetComponent<CharacterScript>() : nullptr;
  if (!c) {
    if (obj) nw::GameObject::Destroy(obj);
    return nullptr;
  }
  obj->SetPosition(ChildPosition(pos, 3));
  obj->SetRotation(0);
  obj->SetActive(true);
  const std::string& type = WordText(goal.object_type_Goal_Object);
  c->SetValue(goal.value_Goal_Object);
  // A "match_object" goal is a colour order and is named by its colour, so red gives "red"; any
  // other goal is named by its piece word, such as "cow". CheckHaveOrder later searches the
  // object's name for that word.
  c->SetName(type == "match_object" ? WordText(goal.color_Goal_Object) : type);
  c->SetSprite(type, WordText(goal.color_Goal_Object));
  return c;
}

// Brings in the opening customers one by one: passes 0 to 2 walk to seats 0 to 2, and pass 3 goes
// into the waiting line. A goal is used up even if its customer could not be made.
nw::Sequence LoadModeGame::GetModeOrderItem() {
  co_await nw::WaitSeconds{FIRST_CUSTOMER};
  for (size_t i = 0; i <= 3; ++i) {
    // A level with fewer goals than the four opening passes starts with the goals it has.
    if (listGoal.empty()) co_return;
    if (CharacterScript* c = NewCustomer(listGoal.front())) {
      c->SetID(static_cast<int>(i));
      if (i < 3) {
        c->InputOrder(ChildPosition(pos, i));
        listGoalCurrent.emplace_back(c);
        Fountain::AddExceptColor(c);
      } else if (nw::GameObject* line = tempGoal.Get()) {
        c->gameObject()->SetParent(line, true);
      }
    }
    // Shown before the goal is erased: five goals give 5, 4, 3, 2. The final 2 is the customer in
    // line plus the goal still in the list, the same sum TimeWait shows.
    ShowNumber(txtgoal, listGoal.size());
    listGoal.erase(listGoal.begin());
    if (i == 3) co_return;
    co_await nw::WaitSeconds{NEXT_CUSTOMER};
  }
}

// Gives one cleared piece to the first seated customer that wants its kind. A null piece is
// allowed: nothing flies, but the order is still charged.
void LoadModeGame::CheckHaveOrder(const std::string& type, Tile* piece) {
  const OrderKind* kind = FindOrderKind(type);
  if (!kind) return;
  CharacterScript* order = nullptr;
  for (auto& ref : listGoalCurrent) {
    CharacterScript* c = ref.Get();
    if (!c || !c->gameObject()) continue;
    if (c->gameObject()->name().find(type) == std::string::npos) continue;
    // A customer whose wants are all assigned is passed over, so a second red piece goes to
    // another red order if there is one. One still walking in is not active yet.
    if (c->_value <= 0 || !c->actived) continue;
    order = c;
    break;
  }
  if (!order) return;
  // Charged now, not at the landing; otherwise several pieces cleared together could all be given
  // to a customer wanting one.
  --order->_value;
  CheckWinModeOrder(order);

  Ref<CharacterScript> who(order);
  Ref<LoadModeGame> self(this);
  nw::GameObject* flyer = nullptr;
  PoolingManager* pool = PoolingManager::poolingManager.Get();
  if (piece && piece->gameObject()) {
    // A pooled sprite is preferred; the template is copied when the pool has none.
    if (pool && !(pool->*(kind->pool)).empty()) {
      flyer = pool->GetEffectCollectedColorFromPool(pool->*(kind->pool), piece);
    } else if (kind->effect < effect_Move_Color.size()) {
      if (nw::GameObject* templ = effect_Move_Color[kind->effect].Get()) {
        flyer = nw::GameObject::Instantiate(templ, nullptr);
        if (flyer) {
          flyer->SetPosition(piece->gameObject()->position());
          flyer->SetRotation(0);
          flyer->SetActive(true);
        }
      }
    }
  }
  if (!flyer) {
    // Nothing to fly (a honey cell with no piece, or no flying piece at all): the count still
    // shows when a flight would have landed.
    nw::tween::Call(FLIGHT_TIME, [self, who] {
      if (LoadModeGame* l = self.Get()) l->UpdateValueOrder(who.Get());
    }).Target(gameObject());
    return;
  }
  // CollectFood sets the landing timer itself, so each assigned piece reaches UpdateValueOrder by
  // one route: this one or the timer above.
  CollectFood(flyer, flyer->position(), order->Bg_item.Get(), order);
  nw::Handle<nw::GameObject> f(flyer);
  auto member = kind->pool;
  // Tied to no object, so the sprite is still returned or destroyed if the customer or this object
  // goes first.
  nw::tween::Call(FLYER_BACK, [f, member] {
    nw::GameObject* o = f.Get();
    if (!o) return;
    if (PoolingManager* p = PoolingManager::poolingManager.Get())
      p->AddCollectedColorToPool(o, p->*member);
    else
      nw::GameObject::Destroy(o);
  });
}

// Must follow the lowering of _value. CheckHaveOrder skips customers at 0, so through it an order
// is counted once. The win needs as many finished orders as the level has goals, not just those
// seated.
void LoadModeGame::CheckWinModeOrder(CharacterScript* order) {
  if (!order || order->_value > 0) return;
  ++countOrderFinish;
  if (countOrderFinish == EntryCount(Contance::LIST_GOAL_OBJECT)) Contance::GAME_WIN = true;
}

void LoadModeGame::CollectFood(nw::GameObject* obj, nw::Vec3 start, nw::GameObject* end,
                               CharacterScript* order) {
  Ref<CharacterScript> who(order);
  Ref<LoadModeGame> self(this);
  if (obj) {
    nw::GameObject* target = end ? (end->GetChild(0) ? end->GetChild(0) : end) : nullptr;
    const nw::Vec3 to = target ? target->position() : start;
    const float endY = end ? end->position().y : to.y;
    // The bend is at most 1.5 units from the middle of the screen and half a unit inside both ends
    // in height: from y -2 to a bubble at y 6 it falls in -1.5 to 5.5.
    const nw::Vec3 middle(nw::Random::Range(-1.5f, 1.5f), nw::Random::Range(start.y + 0.5f, endY - 0.5f), 0);
    nw::tween::Path(obj, {middle, to}, FLIGHT_TIME).Ease(nw::Ease::Linear);
  }
  // Tied to this object and not to the flyer, so shelving the sprite does not cancel the count.
  nw::tween::Call(FLIGHT_TIME, [self, who] {
    if (LoadModeGame* l = self.Get()) l->UpdateValueOrder(who.Get());
  }).Target(gameObject());
}

// Runs once per landing and, when nothing more is wanted, swaps the served customer for the next
// in line.
void LoadModeGame::UpdateValueOrder(CharacterScript* order) {
  if (!order) return;
  order->UpdateValue();
  order->ScaleItem();
  // _value reaches 0 at assignment, so several flights can land after that; finish lets just the
  // first of them start the exit.
  if (order->_value > 0 || order->finish) return;
  order->finish = true;
  // The line is refilled before its head is taken, so even an empty line can supply the next
  // customer while goals remain.
  CreateItemGoal();
  order->OutPutOrder();
  nw::GameObject* line = tempGoal.Get();
  if (line && line->childCount() > 0 && gameObject()->activeInHierarchy())
    nw::Engine::Current().scheduler().Start(TimeWait(Ref<CharacterScript>(order), SEAT_WAIT), gameObject());
  Fountain::RemoveExceptColor(order);
  // Removed by identity, so it does not matter whether the successor has already been added to the
  // list.
  std::erase_if(listGoalCurrent, [order](const Ref<CharacterScript>& r) { return r.Get() == order; });
}

// Moves the front goal into the waiting line. The goal is erased even if no customer could be
// made, so a broken template cannot block the queue.
void LoadModeGame::CreateItemGoal() {
  if (listGoal.empty()) return;
  CharacterScript* c = NewCustomer(listGoal.front());
  listGoal.erase(listGoal.begin());
  if (!c) return;
  if (nw::SkeletonAnimation* s = c->skeAnimation.Get()) s->SetSortingOrder(0);
  if (nw::GameObject* line = tempGoal.Get()) c->gameObject()->SetParent(line, true);
}

nw::Sequence LoadModeGame::TimeWait(Ref<CharacterScript> order, float time) {
  nw::GameObject* line = tempGoal.Get();
  nw::GameObject* first = line ? line->GetChild(0) : nullptr;
  CharacterScript* next = first ? first->GetComponent<CharacterScript>() : nullptr;
  CharacterScript* old = order.Get();
  if (!next || !old) co_return;
  // The seat is read before the wait, since the old customer walks off and destroys itself
  // meanwhile.
  const int seat = old->_id;
  next->SetID(seat);
  // Taken out of the line before the wait, so that a second order finishing meanwhile gets the
  // next customer and not this one.
  first->SetParent(nullptr, true);
  listGoalCurrent.emplace_back(next);
  Fountain::AddExceptColor(next);
  Ref<CharacterScript> who(next);
  // The newcomer is already listed during this wait, but stays inactive until seated, so
  // CheckHaveOrder gives it nothing yet.
  co_await nw::WaitSeconds{time};
  if (CharacterScript* c = who.Get()) c->InputOrder(ChildPosition(pos, static_cast<size_t>(seat)));
  nw::GameObject* l = tempGoal.Get();
  // Orders not yet called to a seat. With five goals, the first one served moves the last goal
  // into line and takes the line's head, leaving 0 + 1, so the label goes from 2 to 1.
  ShowNumber(txtgoal, listGoal.size() + (l ? l->childCount() : 0));
}

void LoadModeGame::AnimationHitBoss(nw::GameObject* obj, const std::string& nameAnimation, bool loop) {
  CharacterScript::AnimationHit(obj, nameAnimation, loop);
}

void LoadModeGame::AnimationWinOrLose(nw::GameObject* obj, const std::string& nameAnimation, bool loop) {
  CharacterScript::AnimationWinOrLose(obj, nameAnimation, loop);
}

// Works from the number on the label instead of _value, and looks at the first three listed
// customers at most.
void LoadModeGame::CheckFinishItemGoal_Order(const std::string& type) {
  const size_t seated = listGoalCurrent.size();
  if (seated == 0) return;
  const size_t among = seated > 3 ? 3 : seated;
  CharacterScript* found = nullptr;
  for (size_t i = 0; i < among && !found; ++i) {
    CharacterScript* c = listGoalCurrent[i].Get();
    if (c && c->gameObject()->name().find(type) != std::string::npos) found = c;
  }
  if (!found) return;
  nw::TextRenderer* count = found->txtvalue.Get();
  if (!count) return;
  int shown = 0;
  // Text that is no number leaves shown at 0 and so takes the finished branch.
  std::from_chars(count->text.data(), count->text.data() + count->text.size(), shown);
  // The label is tested before it is lowered: "1" becomes "0" on one call, and the next call shows
  // the done mark.
  if (shown <= 0) {
    if (nw::GameObject* n = found->textnumber.Get()) n->SetActive(false);
    if (nw::GameObject* d = found->itemFinish.Get()) d->SetActive(true);
    if (seated > 3) CreateItemGoal();
  } else {
    count->text = std::to_string(shown - 1);
  }
}

void LoadModeGame::MoveListGoal(nw::GameObject* obj, nw::GameObject* posObject) {
  ShowNumber(txtgoal, static_cast<size_t>(EntryCount(Contance::LIST_GOAL_OBJECT)));
  if (!obj) return;
  if (nw::SkeletonAnimation* s = CharacterScript::SkeletonOf(obj)) s->SetSortingOrder(0);
  // Without a place to go to, the customer keeps its x and moves in height alone.
  const float x = posObject ? posObject->position().x : obj->position().x;
  // The walk's end names "MoveUpGoal", which no component answers: nothing follows it.
  nw::tween::Move(obj, {x, 1.3f, 0}, 1.f).Ease(nw::Ease::Linear);
}

// The object and the index are handled apart: a null obj still frees the list entry, and an index
// out of range still sends the object away.
void LoadModeGame::DestroyGoalItemFinish(nw::GameObject* obj, int i) {
  if (obj) {
    if (nw::SkeletonAnimation* s = CharacterScript::SkeletonOf(obj)) s->SetSortingOrder(0);
    if (CharacterScript* c = obj->GetComponent<CharacterScript>(); c && c->Bg_item)
      c->Bg_item->SetActive(false);
    nw::tween::Move(obj, {obj->position().x, 1.3f, 0}, 0.1f).Ease(nw::Ease::Linear);
    // Delayed by the 0.1 s of the move before it, so the two run one after the other.
    nw::tween::Move(obj, {-5.f, 1.3f, 0}, 1.f).Delay(0.1f).Ease(nw::Ease::Linear);
    nw::Handle<nw::GameObject> h(obj);
    nw::tween::Call(1.f, [h] {
      if (nw::GameObject* o = h.Get()) nw::GameObject::Destroy(o);
    });
  }
  if (i < 0 || static_cast<size_t>(i) >= listGoalCurrent.size()) return;
  // Done before the erase, while the entry can still be read. Erasing shifts later entries down,
  // so the old index 1 becomes 0.
  Fountain::RemoveExceptColor(listGoalCurrent[static_cast<size_t>(i)].Get());
  listGoalCurrent.erase(listGoalCurrent.begin() + i);
}

// Lowers the caller's own total through the reference. It depends on the object tree: eater is
// child 0 of modeGame, dish is child 0 of eater, and the label is child 0 of the dish's child 1.
void LoadModeGame::CountItemAte(int item, int& totalItem) {
  nw::GameObject* eater = modeGame ? modeGame->GetChild(0) : nullptr;
  nw::GameObject* dish = eater ? eater->GetChild(0) : nullptr;
  if (dish) {
    nw::tween::Scale(dish, 0.6f, 0.1f);
    nw::tween::Scale(dish, 0.4f, 0.1f).Delay(0.1f);
  }
  AnimationHitBoss(eater, "an banh", false);
  totalItem -= item;
  nw::GameObject* count = dish ? dish->GetChild(1) : nullptr;
  nw::GameObject* label = count ? count->GetChild(0) : nullptr;
  if (nw::TextRenderer* t = label ? label->GetComponent<nw::TextRenderer>() : nullptr)
    t->text = std::to_string(totalItem);
  // Comes after the eating clip so that the cheer replaces it on track 0; a total of 5 less 5
  // starts it.
  if (totalItem == 0) AnimationWinOrLose(eater, "thang", true);
}

// Reaches the customers given a seat, including one still walking to it; those waiting under
// tempGoal are not in this list.
void LoadModeGame::SetCustomersClip(const std::string& nameAnimation, bool loop) {
  for (const Ref<CharacterScript>& ref : listGoalCurrent)
    if (CharacterScript* c = ref.Get())
      CharacterScript::AnimationWinOrLose(c->gameObject(), nameAnimation, loop);
}
