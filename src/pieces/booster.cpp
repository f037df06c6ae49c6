/*
 * Turns touches on a usable item into a selection or an immediate effect, and spends one unit when
 * a booster takes effect. A press goes through OnTouch, which either activates the item or selects
 * it to wait for a cell. On release, Booster::Update finds the cell under the finger and OnRelease
 * passes it to Activate. A successful activation holds the turn flow until a delayed call starts
 * board processing and releases it. The selection and loading state is shared with
 * ComboController, and the tutorial changes several of these steps.
 */
#include "pieces/booster.h"

#include <string>

#include "board/board_tween.h"
#include "board/cell_queries.h"
#include "board/contance.h"
#include "board/game_constants.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "frontend/inventory_manager.h"
#include "frontend/popup_manager.h"
#include "pieces/combo_controller.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "turn/game_play_controller.h"
#include "turn/i_game_input_control.h"
#include "turn/map_controller.h"
#include "turn/touch_input_handler.h"
#include "tutorial/help_game.h"

namespace {

// Null when there is no turn controller or it has no map, so callers test the result before use.
MapController* Map() {
  GamePlayController* gp = GamePlayController::Get();
  return gp ? gp->mapController.Get() : nullptr;
}

// Without a main camera the screen point is returned unconverted.
nw::Vec2 WorldOf(nw::Vec2 screen) {
  nw::Camera* cam = nw::Camera::main();
  if (!cam) return screen;
  const nw::Vec3 w = cam->ScreenToWorldPoint(screen);
  return {w.x, w.y};
}

bool PopupShown() {
  PopupManager* pm = PopupManager::poupManager.Get();
  return pm && pm->IsShowingPopup();
}

}  // namespace

// ---- UsableItem ----

void UsableItem::OnCloned(const nw::CloneMap& map) {
  // The copied handles still refer to the source item's parts and are mapped to the clone's own.
  // The chosen cell belongs to a gesture on the source, so the clone starts without one.
  itemSprite = map.Remap(itemSprite);
  skeleton = map.Remap(skeleton);
  txtNumber = map.Remap(txtNumber);
  button = map.Remap(button);
  selectedGrid.Reset();
}

// At most one press is handled per frame, the first that begins inside the button area. An open
// popup blocks presses altogether.
void UsableItem::Update() {
  nw::BoxCollider2D* area = button.Get();
  if (!area || PopupShown()) return;
  for (const nw::Touch& t : nw::Input::touches())
    if (t.phase == nw::TouchPhase::Began && area->OverlapPoint(WorldOf(t.position))) {
      OnTouch();
      return;
    }
}

void UsableItem::MoveSpriteBackToRoot() {
  nw::GameObject* icon = itemSprite.Get();
  if (!icon) return;
  // Running tweens are stopped first, otherwise an earlier move could keep pulling the icon away
  // from its origin.
  BoardTween::KillAll(icon);
  BoardTween::MoveLocal(icon, {0, 0, 0}, 0.2f);
}

void UsableItem::OnTouch() {
  if (isSelected) return;
  if (GameManager::gameState != GameManager::GameState::PLAYING || Contance::GAME_WIN || Contance::GAME_LOSE)
    return;
  GamePlayController* gp = GamePlayController::Get();
  MapController* mc = Map();
  // No item can be picked while the board is being processed or an interceptor is active, as its
  // effect would cut into an unfinished turn.
  if ((mc && mc->isProcessing) || (gp && gp->gameInterceptorCount > 0)) return;
  auto* booster = dynamic_cast<Booster*>(this);
  // While help is on, only level 6 accepts items, and among boosters only BREAKER. The next check
  // also blocks level 6 outside help until HelpGame has started.
  if (Contance::CHECK_HELP && Contance::NUMBER_LEVEL != 6) return;
  if (Contance::CHECK_HELP && booster && booster->type != Booster::BoosterType::BREAKER) return;
  if (Contance::NUMBER_LEVEL == 6 && !HelpGame::started) return;

  // Only a count of exactly zero leads to the shop. This comes before any state changes, so a
  // refused press leaves nothing selected or loading.
  if (counter == 0) {
    OnFailedToUse();
    return;
  }
  ComboController::boosterLoading = true;
  if (trigger == ItemTrigger::TARGETED || trigger == ItemTrigger::AOE) {
    // Only the tutorial marks the item selected here. Otherwise this method leaves the flag as it
    // was.
    if (Contance::CHECK_HELP) isSelected = true;
    if (mc && mc->gameInputControl) mc->gameInputControl->DisposeInput();
    ComboController::SelectBooster(booster);
    if (mc) mc->CheckHelpGame(0.3f);
  } else {
    // Items that need no cell act at once, with null as their target.
    Activate(nullptr);
    isSelected = false;
  }
}

// Outside the tutorial the selection ends with the release, whatever the outcome. In the tutorial
// it stays, so a release that misses the cells can be tried again. Only TARGETED items go on to
// activate.
void UsableItem::OnRelease() {
  if (!isSelected) return;
  if (!Contance::CHECK_HELP) isSelected = false;
  if (trigger != ItemTrigger::TARGETED) return;
  Grid* grid = selectedGrid.Get();
  if (grid && Activate(grid)) return;
  if (!grid && Contance::CHECK_HELP) return;
  // Reached when no cell was hit or the activation was refused. The booster is deselected only if
  // it is no longer marked as loading.
  if (!ComboController::boosterLoading) ComboController::DeSelectBooster();
}

void UsableItem::UpdateDisplay() {
  if (nw::TextRenderer* t = txtNumber.Get()) t->text = std::to_string(counter);
}

void UsableItem::Deselect() {
  isSelected = false;
  if (trigger == ItemTrigger::TARGETED || trigger == ItemTrigger::AOE) MoveSpriteBackToRoot();
}

// ---- Booster ----

void Booster::OnCloned(const nw::CloneMap& map) {
  UsableItem::OnCloned(map);
  hand = map.Remap(hand);
}

void Booster::Awake() {
  // The flag is shared by all boosters, so waking any of them ends a demonstration still looping,
  // including a value left from an earlier scene.
  instructing = false;
  UpdateDisplay();
}

void Booster::Update() {
  // The press is handled first, so the selection test below already sees a change made in this
  // frame.
  UsableItem::Update();
  if (!isSelected) return;
  for (const nw::Touch& t : nw::Input::touches())
    if (t.fingerId == 0 && t.phase == nw::TouchPhase::Ended) {
      // Only finger 0 chooses the target. The cell is stored before OnRelease, which reads it from
      // selectedGrid.
      hit = TouchInputHandler::Cast(WorldOf(t.position), touchInputMask);
      selectedGrid = GetCurrentGrid();
      OnRelease();
      return;
    }
}

// Null covers a miss, a collider without an object and an object without a real cell. OnRelease
// treats them all as no target.
Grid* Booster::GetCurrentGrid() {
  nw::BoxCollider2D* c = hit.collider;
  if (!c || !c->gameObject()) return nullptr;
  Grid* g = c->gameObject()->GetComponent<Grid>();
  return IsReal(g) ? g : nullptr;
}

bool Booster::Activate(Grid* grid) {
  float time = 0;
  // A refusal returns before anything is spent or held. On success, time receives the delay before
  // the turn goes on.
  if (!ComboController::ActiveCombo(type, grid, skeleton.Get(), time)) return false;
  GamePlayController* gp = GamePlayController::Get();
  MapController* mc = Map();
  // Paired with ReleaseFlow in the delayed call below. Without that release the turn flow would
  // stay held.
  if (gp) gp->HoldFlow();
  if (mc) mc->CheckHelpGame(1.5f);
  // The guard keeps the count from falling below zero: 1 becomes 0, and 0 stays 0. The inventory
  // is reduced separately, so both counts must be updated together.
  if (counter >= 1) --counter;
  if (fillerType != ItemFillerType::INSTANT) filler = 0;
  UpdateDisplay();
  if (InventoryManager* inv = InventoryManager::Instance.Get()) inv->SubItem(type, 1);
  if (mc) mc->HideHelp();
  if (gp) gp->helpDelay = GameConstants::TIME_DELAY_BEFORE_SHOWING_HELP;

  nw::Handle<Booster> self(this);
  // The call is tied to the turn controller's object and reaches the booster only through a
  // handle, so the turn still resumes if the booster is destroyed meanwhile. The flow is released
  // last, after the flags are set and processing has started.
  nw::Engine::Current().scheduler().DelayedCall(
      time,
      [self] {
        if (Booster* b = self.Get()) b->MoveSpriteBackToRoot();
        GamePlayController* g = GamePlayController::Get();
        if (!g) return;
        g->isSwapFlag = true;
        if (MapController* m = g->mapController.Get()) m->StartProcessingPhase(false);
        g->executeFlag = true;
        g->ReleaseFlow();
      },
      gp ? gp->gameObject() : nullptr);
  return true;
}

// Offers the shop when the count is zero. A scene without a popup manager or shop only logs the
// fact.
void Booster::OnFailedToUse() {
  PopupManager* pm = PopupManager::poupManager.Get();
  IPopupController* shop = pm ? pm->popupShop.Get() : nullptr;
  if (!shop) {
    nw::Log::Debug("Booster: no shop in this scene");
    return;
  }
  pm->ShowPopup(shop, true, true);
}

void Booster::MoveSpriteBackToRoot() {
  nw::GameObject* icon = itemSprite.Get();
  if (!icon) return;
  BoardTween::KillAll(icon);
  BoardTween::MoveLocal(icon, {0, 0, 0}, 0.3f);
}

namespace {

// Blinks the copy and the hand over the cell's piece until instructing is cleared. Objects are
// looked up through handles after each wait because they may be destroyed in between. The
// arguments are taken by value, since the coroutine outlives its caller.
nw::Sequence Demonstrate(nw::Handle<nw::GameObject> copy, nw::Handle<nw::GameObject> handObj, Ref<Grid> cell,
                         nw::Vec3 start, nw::Vec3 handStart) {
  const auto piece = [cell]() -> nw::GameObject* {
    Grid* g = cell.Get();
    Tile* t = g ? g->GetTile() : nullptr;
    return t ? t->gameObject() : nullptr;
  };
  const auto setDepth = [](nw::GameObject* o, float z) {
    if (!o) return;
    nw::Vec3 p = o->localPosition();
    p.z = z;
    o->SetLocalPosition(p);
  };
  // The flag is read once per cycle, so a stop can take up to 1/15 + 1/5 = 4/15 of timeMoveHand to
  // show. The hidden part lasts three times as long as the visible one.
  while (Booster::instructing) {
    if (auto* c = copy.Get()) c->SetActive(true);
    if (auto* h = handObj.Get()) h->SetActive(true);
    // Repeated each cycle because the cell may hold a different tile by now.
    setDepth(piece(), Booster::zGemPos);
    co_await nw::WaitSeconds{Booster::timeMoveHand / 15};
    if (auto* c = copy.Get()) {
      c->SetActive(false);
      c->SetPosition(start);
    }
    if (auto* h = handObj.Get()) {
      h->SetActive(false);
      h->SetPosition(handStart);
    }
    co_await nw::WaitSeconds{Booster::timeMoveHand / 5};
  }
  // The copy was made for this demonstration and is destroyed. The hand belongs to the booster and
  // is only hidden, ready for another run.
  if (auto* c = copy.Get()) nw::GameObject::Destroy(c);
  if (auto* h = handObj.Get()) h->SetActive(false);
  setDepth(piece(), Booster::zGemBasePos);
  co_await nw::WaitFrame{};
}

}  // namespace

void Booster::ShowTutorialCombo(Grid* grid) {
  nw::GameObject* icon = itemSprite.Get();
  if (!icon || !grid) return;
  nw::GameObject* copy = nw::GameObject::Instantiate(icon, icon->parent());
  nw::Vec3 start = icon->position();
  start.z = zMoveItemPos;
  copy->SetPosition(start);
  // The copy has the same parent as the icon, so equal local scales give equal sizes on screen.
  copy->SetLocalScale(icon->localScale());
  nw::Vec3 handStart = icon->position();
  handStart.z = zHandPos;
  if (nw::GameObject* h = hand.Get()) {
    h->SetPosition(handStart);
    h->SetActive(true);
  }
  // Must be set before the coroutine starts, or its loop would end without showing anything.
  instructing = true;
  nw::Engine::Current().scheduler().Start(Demonstrate(copy, hand, grid, start, handStart), gameObject());
}
