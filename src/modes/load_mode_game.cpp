#include "modes/load_mode_game.h"

#include <algorithm>
#include <array>

#include "board/contance.h"
#include "frontend/music_controller.h"
#include "modes/character_script.h"
#include "pieces/fountain.h"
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

nw::Vec3 AtDepth(nw::GameObject* obj, float x, float y) {
  return {x, y, obj->position().z};
}

}  // namespace

bool LoadModeGame::IsTutorialLevel(int level) {
  static constexpr std::array<int, 15> kLevels = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 16, 161, 181};
  return std::find(kLevels.begin(), kLevels.end(), level) != kLevels.end();
}

void LoadModeGame::Awake() {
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
  listGoal = Entries(Contance::LIST_GOAL_OBJECT);
  listGoalCurrent.clear();
  if (nw::TextRenderer* t = txtgoal.Get()) t->text = std::to_string(EntryCount(Contance::LIST_GOAL_OBJECT));
  LoadeMode(Contance::MODE);
  LoadTarget(GameManager::gameMode);
  countOrderFinish = 0;
  Fountain::ResetData();
}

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

nw::Sequence LoadModeGame::GetModeOrderItem() {
  co_return;
}

void LoadModeGame::LoadTarget(GameManager::GameMode) {
  // The mode set by LoadeMode, as the chain below reads it too.
  const GameManager::GameMode mode = GameManager::gameMode;
  if (MusicController* m = MusicController::music.Get()) m->PlayOnGamePlay(static_cast<int>(mode));

  std::string text;
  switch (mode) {
    case GameManager::GameMode::order_fulfillment:
      targetSentence = nw::Localization::GetTermTranslation("complete") + " " +
                       std::to_string(EntryCount(Contance::LIST_GOAL_OBJECT)) + " " +
                       nw::Localization::GetTermTranslation("order");
      text = targetSentence;
      break;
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
        help->SortingLayerGrid();
        if (nw::GameObject* o = help->gameObject()) o->SetActive(true);
        help->HelpController(Contance::NUMBER_LEVEL);
      }
      nw::tween::Call(kPlayAfter, [] {
        GamePlayController* g = GamePlayController::Get();
        if (!g) return;
        g->dropFlag = true;
        if (MapController* mc = g->mapController.Get()) mc->isProcessing = true;
        g->isReceivingInput = true;
      }).Target(m->gameObject());
    }).Target(l->gameObject());
  }).Target(gameObject());
}

void CharacterScript::SetName(const std::string& type) {
  if (auto* o = gameObject()) o->SetName("Goal " + type);
}

void LoadModeGame::CheckHaveOrder(const std::string& type, Tile*) {
  static const std::array<const char*, 11> kKinds = {
      "blue", "green", "orange", "purple", "red", "yellow", "muffin", "honey", "cow", "yogurt", "coconut_2"};
  bool known = false;
  for (const char* k : kKinds) known = known || type == k;
  if (!known) return;
  for (auto& ref : listGoalCurrent) {
    CharacterScript* c = ref.Get();
    if (!c || !c->gameObject()) continue;
    if (c->gameObject()->name().find(type) == std::string::npos) continue;
    if (c->_value <= 0 || !c->actived) continue;
    --c->_value;
    CheckWinModeOrder(c);
    return;
  }
}

void LoadModeGame::CheckWinModeOrder(CharacterScript* order) {
  if (!order || order->_value > 0) return;
  ++countOrderFinish;
  if (countOrderFinish == EntryCount(Contance::LIST_GOAL_OBJECT)) Contance::GAME_WIN = true;
}
