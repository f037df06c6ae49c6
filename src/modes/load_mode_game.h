#pragma once
// The modes folder (src/modes/): the game modes' set-up and scripts (orders, boss, clear juice),
// the popsicles, the coin counter and the end-of-level popups.
// Calls out of the folder: board/ and turn/ (the board and the flow controller, reached as the
// GamePlayController singleton, to count goals and drop obstacles); level/ (the level's
// records); frontend/ (music and sounds); services/ (the play log and ads); tutorial/.
//
// The mode set-up of the game scene and the order mode's receiver of goal notices.
//
// Created with the scene: the target panel counts as running (Contance::LOAD_TARGET), a scene
// background is drawn at random and Contance::CHECK_HELP is decided. On its start it copies the
// level's goals, switches on the objects of the level's mode, plays the mode's music and shows
// the target panel. From that moment (t = 0), each step scheduled by the one before it:
//
//   0.1 s      the dialog slides to the centre in 0.4 s
//   0.3 s      the mode icon eases in (0.65 s, out-back)
//   2.6 s      the panel slides down off the screen in 0.2 s
//   2.8 s      LOAD_TARGET false, backdrop off, panel destroyed, the board's entry (GoPlay)
//   2.8 s + d  HelpGame::started
//   2.9 s + d  the tutorial controller starts (it decides whether a lesson runs)
//   3.0 s + d  drops, processing and touch input on
//
// with d = 3 s in the order mode and 1 s in the others. The steps up to 2.8 s belong to the
// dialog and the panel; the later ones to this component's object, since the panel is gone.
#include <string>
#include <vector>

#include "board/game_manager.h"
#include "board/ref.h"
#include "level/level_records.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"

class CharacterScript;
class HelpGame;
class Tile;

class LoadModeGame : public nw::Component {
 public:
  // Finished orders; the start sequence resets it.
  static inline int countOrderFinish = 0;
  // The levels with a lesson.
  static bool IsTutorialLevel(int level);

  LoadModeGame() = default;
  LoadModeGame(const LoadModeGame&) = default;

  // Mode objects, switched on in their mode.
  nw::Handle<nw::GameObject> Order_Mode, Boss, clearJuice, popsicle;
  Ref<HelpGame> helpGame;

  // Scene backgrounds; bg's length bounds the random index.
  std::vector<std::string> scene, bg;
  nw::Handle<nw::SpriteRenderer> iScene;

  // The target panel.
  nw::Handle<nw::GameObject> panelPopup, panelTarget, dialogTarget;
  nw::Handle<nw::SpriteRenderer> iConTarget;
  std::vector<std::string> sTarget;  // icons by GameManager::GameMode value
  nw::Handle<nw::TextRenderer> txt_target;
  nw::Handle<nw::TextRenderer> txtgoal;
  // The order mode's sentence ("Complete 7 orders"); Contance::TARGET_MODE_ORDER keeps its term key.
  std::string targetSentence;

  std::vector<P_Goal_Object> listGoal;                // the goals still to bring in (order mode)
  std::vector<Ref<CharacterScript>> listGoalCurrent;  // the customers holding a seat

  // ---- order mode ----
  static constexpr float FIRST_CUSTOMER = 1.75f;  // after the start
  static constexpr float NEXT_CUSTOMER = 1.5f;
  static constexpr float FLIGHT_TIME = 0.9f;
  static constexpr float FLYER_BACK = 1.f;           // a flying piece goes back to its pool
  static constexpr float SEAT_WAIT = 0.7f;           // the next customer sets off after the seat frees
  std::vector<nw::Handle<nw::GameObject>> itemGoal;  // customer templates
  // Children 0, 1 and 2: the seats; child 3: where customers appear.
  nw::Handle<nw::GameObject> pos;
  // The waiting line: customers made ahead of their seat, oldest first.
  nw::Handle<nw::GameObject> tempGoal;
  // Flying pieces: blue, green, orange, purple, red, yellow, muffin, honey, milk, coconut.
  std::vector<nw::Handle<nw::GameObject>> effect_Move_Color;
  nw::Handle<nw::GameObject> modeGame;

  void Awake() override;
  void Start() override;

  void SetRandomBGAndScene();
  void CheckHelp();
  // Sets the game mode from the word and switches on that mode's objects.
  void LoadeMode(const std::string& mode);
  // Music, target panel and the opening chain.
  void LoadTarget(GameManager::GameMode gameMode);
  // The order mode's opening: a customer at 1.75 s and one every 1.5 s after, three to the seats
  // and a fourth into the waiting line; it ends early when the level has fewer goals.
  nw::Sequence GetModeOrderItem();

  // A goal piece of kind `type` was cleared at `piece` (none: a honey cell left empty, counted
  // without a flight).
  void CheckHaveOrder(const std::string& type, Tile* piece);
  // Counts a finished order and sets the win flag when every order is done.
  void CheckWinModeOrder(CharacterScript* order);
  // The flight of a piece into the customer's bubble; the count shows when it lands.
  void CollectFood(nw::GameObject* obj, nw::Vec3 start, nw::GameObject* end, CharacterScript* order);
  // A piece reached the customer: the count and the pulse; a finished customer leaves and the
  // next in line takes its seat.
  void UpdateValueOrder(CharacterScript* order);
  // The next goal as a waiting customer.
  void CreateItemGoal();
  // Seats the oldest waiting customer in order's place.
  nw::Sequence TimeWait(Ref<CharacterScript> order, float time);

  // Clips of the editor's order area.
  static void AnimationHitBoss(nw::GameObject* obj, const std::string& nameAnimation, bool loop);
  static void AnimationWinOrLose(nw::GameObject* obj, const std::string& nameAnimation, bool loop);
  void HandleEffectGoal(const std::string&) {}

  // Offered to the scene editor, called by no game code.
  // Counts a cleared piece of kind `type` on the display only: the first customer whose name holds
  // it (among the first three when more than three hold a seat) shows its count one lower, or,
  // at 0, its done mark; with more than three, a finished count also brings the next goal in.
  void CheckFinishItemGoal_Order(const std::string& type);
  // The goal count on txtgoal; obj walks to (x of posObject, 1.3) in 1 s.
  void MoveListGoal(nw::GameObject* obj, nw::GameObject* posObject);
  // obj leaves to (-5, 1.3) and is destroyed after 1 s; customer i gives up its seat.
  void DestroyGoalItemFinish(nw::GameObject* obj, int i);
  // modeGame's eater squashes its dish and eats; totalItem drops by item and shows; at 0 it cheers.
  void CountItemAte(int item, int& totalItem);
  // Sets the clip of every customer holding a seat (the level's end: "lo lang", "thua", "ngoi").
  void SetCustomersClip(const std::string& nameAnimation, bool loop);

 private:
  void PanelEnded();
  // A customer of a goal record at the entry point; none without templates.
  CharacterScript* NewCustomer(const P_Goal_Object& goal);
};
