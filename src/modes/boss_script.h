#pragma once
// The boss of the boss mode: its health bar and goal icons, the hits of the goal pieces, its
// defeat, and the obstacles it throws onto the board.
//
// A goal notice takes the goal's value off Contance::bossMaxHealth at once (the remaining health;
// the hit that reaches 0 sets Contance::GAME_WIN) and flies an effect from the piece to the boss;
// one second later the bar, its label and the goal icon show the hit. The displayed health thus
// follows the remaining health one second late, with the same hits in the same order.
//
// A throw (every spawn_time_B spent moves, started by the turn end) holds the board for 1.01 s:
// quantity_B obstacles made from the boss record fly from the boss onto target cells (the level's
// layer-16 cells, or random cells of the board), each taking the place of the piece there; then
// the board is released with a cascade check.
#include <deque>
#include <string>
#include <vector>

#include "board/ref.h"
#include "board/tile_data.h"
#include "level/level_records.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"

class Tile;
class Grid;
struct Index;

// Data a goal icon may carry; nothing reads or writes it.
class GoalBoss : public nw::Component {
 public:
  GoalBoss() = default;
  GoalBoss(const GoalBoss&) = default;
  int value = 0;
  std::string type, objectType, color;
};

class BossScript : public nw::Component {
 public:
  static constexpr float HIT_DELAY = 1.f;     // a hit shows this long after its notice
  static constexpr float FLIGHT_TIME = 0.9f;  // a flyer's path
  static constexpr float SPLASH_TIME = 0.3f;  // a splash stays
  static constexpr float THROW_TIME = 1.01f;  // the board is held this long by a throw
  static constexpr float OBSTACLE_FLIGHT = 1.f;

  BossScript() = default;
  BossScript(const BossScript&) = default;
  void OnCloned(const nw::CloneMap& map) override;
  // Registers "HitBoss" and "FinishMoveBlock".
  void Awake() override;
  // Copies the level's goals, shows the bar and names one goal icon per goal; excludes the colour
  // goals from the fountains' drops.
  void Start() override;

  float maxHealth = 115;
  float currentHealth = 0;
  nw::Handle<nw::TextRenderer> textPercent;
  float currentPercent = 100;
  nw::Handle<nw::GameObject> healthBar;
  // The bar's fill: its x scale is the fill amount, 0 to 1.
  nw::Handle<nw::GameObject> forground_healthBar;
  nw::Handle<nw::GameObject> Goal_Boss;  // child i is the icon of goal i
  // Splashes blue, green, orange, purple, red, yellow, white; flyers of muffin, cow, coconut_2;
  // flyers of the six colours.
  std::vector<nw::Handle<nw::GameObject>> effectHitBossColor, effectHitBossType, effect_Move_Color;
  std::vector<P_Goal_Object> listGoal;
  nw::Handle<nw::GameObject> HealthbarBoss, goalBoss;
  std::vector<std::string> spriteColor;   // red, yellow, green, blue, orange, purple
  std::vector<std::string> spriteObject;  // honey, muffin, cow, coconut_2, yogurt
  std::vector<Ref<Grid>> listGridTemp;

  // The bar's fill amount shown, 0 to 1.
  float FillAmount() const;

  // A goal notice: the hit at once, its display one second later; run on the caller's object.
  nw::Sequence HandleEffectGoal(std::string type, Tile* tile);
  void HandleHealth(int value);
  void CreateEffectColor(Tile* tile);
  void CollectFood(nw::GameObject* obj, nw::Vec3 start, nw::Vec3 end);
  void ScaleItem(nw::GameObject* obj);
  void HitBoss() {}
  // Offered to the scene editor: visits the goal icons and changes nothing; a sequence that waits
  // 0.8 s and ends.
  void HandleEffect();
  nw::Sequence BossHit_HoaQua();
  void GetModeBossItem();
  void AddColorOfGoal();
  std::string GetSpriteColor(const std::string& colorGoal) const;
  std::string GetSpriteObject(const std::string& objectGoal) const;
  static void AnimationHitBoss(nw::GameObject* obj, const std::string& nameAnimation, bool loop);
  static void AnimationWinOrLose(nw::GameObject* obj, const std::string& nameAnimation, bool loop);

  // ---- obstacle drops ----
  void BossDropObstacle_Blocker();
  Grid* GetRandomGrid(const std::vector<Index>& list);
  void SetDataTile(Tile* tile, const std::string& objType);
  static void RandomColorTile(Tile* tile);
  static TileData::TileColor getRandomTileColor();
  void MoveObstruction(Tile* obj, nw::Vec3 start, nw::Vec3 end);
  void FinishMoveBlock(Tile* obj);

 private:
  // The flyer of a row of the effect table at a position; none for a kind without one.
  void StartFlyer(nw::GameObject* flyerTemplate, std::deque<nw::Handle<nw::GameObject>>* flyerPool,
                  nw::GameObject* splashTemplate, std::deque<nw::Handle<nw::GameObject>>* splashPool,
                  nw::Vec3 at);
  void Die();
  void EndThrow();
  bool dead_ = false;
};
