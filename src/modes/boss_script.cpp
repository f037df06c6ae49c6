#include "modes/boss_script.h"

#include "board/contance.h"
#include "board/game_constants.h"
#include "board/game_manager.h"
#include "board/tile.h"
#include "pieces/fountain.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"

void BossScript::Start() {
  listGoal = Entries(Contance::LIST_GOAL_OBJECT);
  if (!Goal_Boss) Goal_Boss = nw::GameObject::Create("Goal_Boss", gameObject());
  nw::GameObject* icons = Goal_Boss.Get();
  for (size_t i = icons->childCount(); i < listGoal.size(); ++i) {
    const P_Goal_Object& g = listGoal[i];
    const std::string kind = TrimLevelWord(WordText(g.object_type_Goal_Object));
    const std::string word = kind.empty() || kind == "match_object" ? WordText(g.color_Goal_Object) : kind;
    nw::GameObject::Create("Goal " + word, icons);
  }
  AddColorOfGoal();
}

nw::Sequence BossScript::HandleEffectGoal(std::string type, Tile*) {
  nw::GameObject* icons = Goal_Boss.Get();
  if (!icons) co_return;
  for (size_t i = 0; i < icons->childCount() && i < listGoal.size(); ++i) {
    if (Contance::GAME_WIN || Contance::bossMaxHealth <= 0) co_return;
    nw::GameObject* icon = icons->GetChild(i);
    if (!icon || icon->name().find(type) == std::string::npos) continue;
    Contance::bossMaxHealth -= static_cast<float>(listGoal[i].value_Goal_Object);
    if (Contance::bossMaxHealth <= 0) Contance::GAME_WIN = true;
    co_await nw::WaitSeconds{1.f};
    co_return;
  }
}

void BossScript::AnimationWinOrLose(nw::GameObject*, const std::string&, bool) {}

void BossScript::BossDropObstacle_Blocker() {
  if (Contance::bossScripts.quantity_B <= 0 || GameManager::MOVE <= 0 || Contance::GAME_WIN) return;
  // No throw yet: the drop ends at once, and the board goes back to its turn as after a throw.
  GamePlayController* gp = GamePlayController::Get();
  if (!gp) return;
  if (MapController* mc = gp->mapController.Get()) {
    mc->HideHelp();
    mc->isProcessing = true;
  }
  gp->helpDelay = GameConstants::TIME_DELAY_BEFORE_SHOWING_HELP;
  gp->cascadeFlag = true;
  Contance::BOSS_DROP_BLOCK = false;
}

void BossScript::AddColorOfGoal() {
  for (const auto& g : listGoal) {
    if (TrimLevelWord(WordText(g.object_type_Goal_Object)) != "match_object") continue;
    TileData::TileColor c;
    if (Tile::TryParseTileColor(WordText(g.color_Goal_Object), c)) Fountain::exceptColorList.push_back(c);
  }
}
