#pragma once
// The boss of the boss mode: its goals and health, and its obstacle drops.
#include <string>
#include <vector>

#include "level/level_records.h"
#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"

class Tile;

class BossScript : public nw::Component {
 public:
  BossScript() = default;
  BossScript(const BossScript&) = default;
  // Copies the level's goals, names one goal icon per goal by its kind word and excludes the
  // colour goals from the fountains' drops.
  void Start() override;

  nw::Handle<nw::GameObject> Goal_Boss;  // child i is the icon of goal i
  std::vector<P_Goal_Object> listGoal;
  float currentPercent = 100;  // health left, in percent

  // Takes the first matching goal's value off the boss's health; run on the caller's object.
  nw::Sequence HandleEffectGoal(std::string type, Tile* piece);
  void AnimationWinOrLose(nw::GameObject* obj, const std::string& nameAnimation, bool loop);
  void BossDropObstacle_Blocker();
  // Adds the colours of the plain-piece goals to the fountain's excluded colours.
  void AddColorOfGoal();
};
