#pragma once
// The board's short visual effects and the one place that tells the running game mode what was
// collected (the goal notices).
//
// Every effect is fire-and-forget: an object taken from its pool (or made from its template) at a
// piece or a cell, animated by tweens, then given back or destroyed by a delayed call bound to the
// effect object. Nothing here scores, damages, plays a sound or touches the interceptor counter;
// the piece kinds do that and call these operations for the look.
//
// Goal notices, by GameManager::gameMode at the moment of sending:
//   order_fulfillment  loadModeGame->CheckHaveOrder(word, piece) at once
//   boss_battle        bossScript->HandleEffectGoal(word, piece), a timed sequence run by this
//                      component's object
//   popsicle, clear_juice  nothing
// A cleared cracker layer calls clear_Juice->MoveCrackFinish(cell) in every mode.
#include <array>
#include <string>
#include <vector>

#include "board/ref.h"
#include "board/tile_data.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

class Tile;
class Grid;
class LoadModeGame;
class BossScript;
class Clear_JuiceScript;

class EffectController : public nw::Component {
 public:
  using Template = nw::Handle<nw::GameObject>;
  using ByColor = std::array<Template, TileData::TILE_COLOR_COUNT>;

  EffectController() = default;
  EffectController(const EffectController&) = default;
  ~EffectController() override = default;
  // Registers "CreateEff" and "MoveFinish".
  void Awake() override;

  // ---- templates (set when the scene is built) ----
  std::vector<Template> effect_Sugar;  // 0: the white shock; n: a sugar piece with n layers left
  ByColor effect_Color1;               // colour shock
  Template effect_ice_cube, effect_ice, effect_coconut2, effect_fourtain, effect_bee, effectYogurt;
  ByColor effectBreakerLeft, effectBreakerRight;  // beams (left or top / right or bottom)
  ByColor effectBombBreak;
  Template xRainbow;
  Ref<LoadModeGame> loadModeGame;
  Ref<BossScript> bossScript;
  Ref<Clear_JuiceScript> clear_Juice;
  Template star, starno;
  Template posStartStar;
  Template rotationPrefab;
  ByColor breakPieEffectPrefab;
  Template colorPieEffectPrefab, breakBrowniePlatePrefab, explodeBrowniePlatePrefab;
  ByColor rocket;

  // ---- clear effects ----
  // Colour shock of a cleared coloured, hittable piece, and its colour goal notice.
  void CreateEffectTileColor(Tile* tile);
  // The effect of a piece kind (sugar, ice cube, muffin, cow, coconut) and its notice.
  void CreateEffectTileType(Tile* tile);
  // The effect of a cell's layer when its piece is cleared (cracker, ice, honey).
  void CreateEffectDynamic(Grid* posGrid);
  void CreateEffectBee(Grid* posGrid);
  void CreateEffectFourtain(Tile* tile);
  void CreateEffectYogurt(Tile* posTile);
  // End-of-level bonus: a star flies from posStartStar to the piece, which then turns into the
  // mode's bonus special.
  void CreateEffectStarEnd(Tile* tile);
  void CollectFood(nw::GameObject* obj, nw::Vec3 start, nw::Vec3 end, Tile* tile);
  // Called by name when a bonus star lands.
  void CreateEff(Tile* posTile);

  // ---- special piece effects: pure looks, no board change ----
  // A beam grows from the cell over Xcell steps of 0.0828 s, Ycell cells thick, then goes.
  void CreateEffectRowBreaker(Grid* posGrid, int Xcell, int Ycell, bool left);
  void CreateEffectColumnBreaker(Grid* posGrid, int Xcell, int Ycell, bool top, float angle);
  void CreateEffectBombBreaker(Grid* posGrid, float time);
  void CreateXRainBow(Grid* posGrid, float time);
  void CreateBombRainBow(Grid* posGrid, float time, float angle);
  // A rocket starts 0.2 s after the call at the source and flies fireTime to the destination.
  void CreateEffectRocket(Tile* posSource, Tile* posDest, float fireTime);
  nw::GameObject* SetColorRocket(nw::Vec3 position, TileData::TileColor colorTile, float scaleTime);
  // Called by name when a rocket arrives: it shrinks away in 0.21 s.
  void MoveFinish(nw::GameObject* obj);
  // One swirl turn over `time`, back to the rotation pool at its end; none when none could be had.
  nw::GameObject* GetRotationEffect(nw::Vec3 position, float time);
  nw::GameObject* CreateNewRotationEffect();
  void BreakPieEffect(TileData::TileColor color, nw::Vec3 position);
  void ExplodeColorPieEffect(nw::Vec3 position);
  void BreakBrowniePlateEffect(nw::Vec3 position);
  void ExplodeBrowniePlateEffect(nw::Vec3 position);

  // ---- goal notices ----
  // Sends (word, piece) to the receiver of the running mode; the piece is where the receiver's
  // collect animation starts. The honey notice of a cell left empty carries none.
  virtual void SendGoalNotice(const std::string& word, Tile* piece);

 protected:
  // Each effect shown, as "kind" or "kind:detail" ("color:red", "sugar", "beam", ...). Nothing
  // here; a recorder in the tests overrides it.
  virtual void EffectShown(const std::string& what) { (void)what; }

 private:
  // A copy of the template at pos, active, with no rotation; none without a template.
  nw::GameObject* Spawn(const Template& templ, nw::Vec3 pos);
  // Destroys the effect object after `time` (bound to the object).
  static void DestroyAfter(nw::GameObject* obj, float time);
  // The white shock of sugar and muffin, at the piece's position as it is then.
  void WhiteShock(nw::Vec3 pos);
  // Grows to (1.1, 1.1, 1) and fades out over 0.3 s.
  static void GrowAndFade(nw::GameObject* obj);
  // Puts a beam under the holder whose clip is the board's rectangle: a beam is seen only along
  // the cells it clears, never past the board's edge.
  void KeepOnBoard(nw::GameObject* beam);
  nw::Handle<nw::GameObject> beamClip_;
};
