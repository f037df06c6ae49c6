#pragma once
// The clear-juice character: counts the cracker layers still to break. Each broken layer lowers
// the count at once (the last one wins the level) and sends a spinning cracker from its cell into
// the character, which eats it (20 points) and shows the count; the first cracker to land after
// the win sends the character off, cheering, to the left.
#include <string>

#include "board/ref.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"

class Grid;

class Clear_JuiceScript : public nw::Component {
 public:
  static constexpr int CRACKER_POINTS = 20;
  static constexpr float FLIGHT_TIME = 1.f;

  Clear_JuiceScript() = default;
  Clear_JuiceScript(const Clear_JuiceScript&) = default;
  void OnCloned(const nw::CloneMap& map) override;
  // Registers "ScaleItem".
  void Awake() override;
  void Start() override;

  int crackToCollect = 0;
  bool collected = false;
  nw::Handle<nw::TextRenderer> countCrack;
  nw::Handle<nw::GameObject> Bg_item;
  nw::Handle<nw::GameObject> item;  // where the crackers fly
  nw::Handle<nw::GameObject> crackerSpaw;
  nw::Handle<nw::GameObject> finish;

  // A cracker layer broke on grid (before its strength is lowered).
  void MoveCrackFinish(Grid* grid);
  // Parks 50 cracker sprites in the cracker pool.
  void CreateCracker();
  void CollectCracker(nw::GameObject* obj, nw::Vec3 start, nw::Vec3 end);
  // A cracker landed: eaten, scored, counted.
  void ScaleItem(nw::GameObject* obj);
  void Clear_Juice_Lose();
  void UpdateGraphic(Grid* grid);
  static void AnimationWinOrLose(nw::GameObject* obj, const std::string& nameAnimation, bool loop);
  static void AnimationStatePopsicle(nw::GameObject* obj, const std::string& nameAnimation,
                                     const std::string& nameAnimation2, bool loop);

 private:
  // The done mark, a second's wait, then the walk off with "di"; a character already walking
  // only takes up its walking clip again.
  nw::Sequence Leave(bool walking);
  bool leaving_ = false;
};
