#pragma once
// The tutorial folder (src/tutorial/): the tutorial controller, its dim cover and its scene part.
// Calls out of the folder: board/ (the game-wide flags in Contance, the cells and their colliders,
// the tutorial cell tables), turn/ (the board's cell list), modes/ (the screen parts a lesson points
// at), frontend/ (the click sound, the booster inventory). The turn controller and the mode set-up
// ask it to go on.
//
// The tutorial controller: the first-play lessons of the tutorial levels. Each step dims the screen
// with holes over the cells or screen parts it explains, shows a text in the bubble or the dialog,
// lets the player touch only the cells the step allows, loops the pointing hand over the expected
// swap and pulses the part it explains. A step ends with Continue (or the dialog's button), or, in a
// guided step, with the swap the turn controller reports through ContinueHelp. At the lesson's end
// the level's done flag "LevelHelp<n>" is stored (for the levels that keep it), every cell is given
// back to the player, Contance::CHECK_HELP is cleared and the tutorial object is switched off.
#include <functional>
#include <string>
#include <vector>

#include "board/ref.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"
#include "tutorial/dim_cover.h"

class Grid;
class LoadModeGame;

class HelpGame : public nw::Component {
 public:
  // Set when the level's target panel has played (the mode set-up), cleared when the game scene
  // starts; the level-6 booster buttons read it.
  static inline bool started = false;
  // Whether lessons run. Off: every level ends its lesson at once, as a level without one does.
  static inline bool lessonsOn = false;
  static constexpr const char* DONE_KEY = "LevelHelp";
  static constexpr const char* DONE_VALUE = "Finished";

  // A parsed cell address "c_r".
  struct Index {
    int row = 0, col = 0;
  };

  HelpGame() = default;
  HelpGame(const HelpGame&) = default;
  void Awake() override;
  void Start() override;

  int step = 0;
  nw::Vec2 Size{1, 1};
  float Angle = 0;
  float Hardness = 1;
  // World size of a hole per unit of Size: 0.48 uncovers one cell.
  float StampUnit = 2.08f;

  nw::Handle<DimCover> spritehelp;  // the overlay the holes are cut in
  nw::Handle<DimCover> bg0;         // the board background mask, when the scene has one
  nw::Handle<nw::GameObject> popupHelp;
  nw::Handle<nw::TextRenderer> txtHeplPopup;
  nw::Handle<nw::GameObject> dialogHelp;
  nw::Handle<nw::TextRenderer> txtTitle, txtHeplDialog;
  nw::Handle<nw::GameObject> btn_continue;
  nw::Handle<nw::GameObject> hand;
  nw::Handle<nw::GameObject> tf;  // parent of a demonstration's leftover effects
  // Screen parts the lessons point at (none: that hole or pulse is left out).
  Ref<LoadModeGame> loadModeGame;
  nw::Handle<nw::GameObject> bgTop, goalBoss, healthBarBoss, booter, clear_Juice, Boss, modepopsicle,
      color_Pie;

  // Runs step `step` of the level's lesson, or ends the lesson.
  void HelpController(int level);
  // One step on (the Continue button, the dialog's button, the end of ContinueHelp).
  void Btn_Continue();
  // While a lesson runs: parks the hand, hides the tutorial for `time` seconds, shows it again and
  // goes one step on. Outside a lesson it ends at once.
  nw::Sequence ContinueHelp(float time);
  // Cuts the board background mask (bg0) at every playable cell.
  void SortingLayerGrid();

  void LoopScaleButton(nw::GameObject* obj, nw::Vec3 vScale);
  void LoopScaleItem(nw::GameObject* obj, nw::Vec3 vScale);
  // Makes the listed cells touchable and cuts a cell-sized hole over each.
  void DestroyPixelGrid(const std::vector<std::string>& index);
  std::vector<Grid*> getListGrid(const std::vector<std::string>& index) const;
  static std::vector<Index> GetListIndex(const std::vector<std::string>& sIndex);
  // "c_r" -> {r, c}; a malformed address gives (-1, -1), which names no cell.
  static Index ReadString(const std::string& s);
  // The cell an address names; none when it lies outside the board.
  Grid* ClickAble(const std::string& index) const;
  void EnableBoxGrid(const std::vector<Grid*>& listGrid, bool boxCollisder);
  void SetPosHand(const std::string& index);

  // What the current step shows and asks: the term key of its text, and the swap it guides
  // (guideTo empty when it guides a tap on guideFrom, both empty when the step ends by a button),
  // or that it waits for the breaker button of the booster bar.
  std::string shownTerm;
  std::string guideFrom, guideTo;
  bool guideBooster = false;

  // ---- the dialog's moving pictures and the level-13 throws (help_demonstrations.cpp) ----
  // Picture pieces, children of the dialog's picture canvas (47.5 layout units to a grid step,
  // 100 to a world unit).
  nw::Handle<nw::GameObject> obj_move, obj2, obj3, obj4, obj5;
  // Pictures swapped into the pieces.
  std::string ColumBreak_Obj5, Match_Obj5, RowBreak_Obj, bee, honey, rainbow, cracker, muffin, Green,
      color_changer;
  // Effect templates, switched off; their copies go under tf.
  nw::Handle<nw::GameObject> Effect_Food, Rocket, Effect_changer, rowLeftBreak, rowRightBreak,
      columnLeftBreak, columnRightBreak;
  nw::Handle<nw::GameObject> blocker;             // template of the blocker the boss throws
  nw::Handle<nw::GameObject> blocker1, blocker2;  // the two thrown last

  // Each schedules its level's first stage 1 s later; a stage goes on only while step is 0.
  void MoveObjLevel_2();
  void MoveObjLevel_3();
  void MoveObjLevel_5(nw::GameObject* rtObj6, nw::GameObject* rtObj7);
  void MoveObjLevel_7();
  void MoveObjLevel_8();
  void MoveObjLevel_13();
  void MoveObjLevel_14();
  void MoveObjLevel_16(nw::GameObject* obj6);
  void MoveObjLevel_161();
  void MoveObjLevel_181();
  // A blocker thrown along a bent path in 1 s; it goes 0.85 s after the throw.
  void MoveObstruction(nw::GameObject* obj, nw::Vec3 start, nw::Vec3 end);
  void CreateEffectRocket(nw::GameObject* posSource, nw::GameObject* posDest, float fireTime);
  void MoveFinish(nw::GameObject* obj);
  // The pictures set up and the demonstration started, from the first step of a level's lesson;
  // the demonstration's tidy when the lesson ends.
  void StartDemonstration(int level);
  void EndDemonstration(int level);

  // Whether the lesson of a level exists, and whether it keeps its done flag.
  static bool HasLesson(int level);
  static bool TestsDoneFlag(int level);
  static bool WritesDoneFlag(int level);

 private:
  // Building blocks of the steps.
  void Bubble(const char* term);
  void Dialog(const char* title, const char* body);
  void ContinueOn(bool on);
  void BubbleBy(float dy);
  void BubbleAt(float x, float y);
  void Hole(nw::GameObject* at, float w, float h, nw::Vec2 offset = {});
  void HoleAt(nw::Vec2 at, float w, float h);
  void Cells(const std::vector<std::string>& show, const std::vector<std::string>& hide);
  void HandLoop(const std::string& cell, nw::Vec2 direction, float distance = 0.475f, float seconds = 1.f);
  void StopPulse(nw::GameObject* obj, const nw::Vec3* rest);
  // The script's pulses of screen parts are told for art that rests at `artRest`. Ours keep their
  // own size: the part grows from its own scale by the same ratio, and PartRest gives that scale
  // back.
  void PulsePart(nw::GameObject* obj, nw::Vec3 pulse, nw::Vec3 artRest);
  void PartRest(nw::GameObject* obj);
  void EndLesson(int level, bool writeFlag);
  void EndAtOnce();
  void AllCells(bool touchable);
  void Show(nw::GameObject* obj, bool on);
  // The order bubble of the first seated customer (none while no customer is seated), and the
  // point between the customer's seat and the bubble's top that a hole over both is cut at.
  nw::GameObject* FirstCustomerOrder() const;
  nw::Vec2 FirstCustomerCutOut() const;
  nw::GameObject* FirstChild(nw::GameObject* obj) const;
  float ScreenW() const;
  // Runs the level's step; false when the step is past the lesson's last.
  bool RunStep(int level);
  // Demonstration helpers.
  void RegisterDemonstrationMessages();
  void Later(float seconds, std::function<void(HelpGame&)> stage);
  void Burst(nw::GameObject* at);
  nw::GameObject* Effect(nw::GameObject* templ, nw::Vec3 at, float life);
  void Slide(nw::GameObject* obj, nw::Vec2 direction, float distance = 0.475f);

  struct PartScale {
    nw::Handle<nw::GameObject> part;
    nw::Vec3 scale;
  };
  std::vector<PartScale> partRest_;  // the own scales of the parts pulsed now
};
