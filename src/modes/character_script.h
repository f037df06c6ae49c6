#pragma once
// An order customer of the order mode: walks to its seat, steps up, sits, lights up the pieces it
// wants, pulses its bubble when a piece arrives, and at the end celebrates, steps down, walks off
// to the left and destroys itself. The walk's steps end by calling the next one by name:
//
//   InputOrder   "di" looped, to the seat at 2 units/s          -> "UpInput"
//   UpInput      up 0.6 at 5 units/s, "ngoi" once then looped  -> "FinishInput"
//   FinishInput  seated: bubble shown, matching pieces pulsed
//   OutPutOrder  "thang", 0.9 s later "di" looped, down 0.7 at 5 units/s -> "DownOutput"
//   DownOutput   bubble hidden, 5 units to the left at 2 units/s        -> "DestroyOrder"
#include <string>
#include <vector>

#include "board/tile_data.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"

class CharacterScript : public nw::Component {
 public:
  static constexpr float WALK_SPEED = 2.f;
  static constexpr float STEP_SPEED = 5.f;
  static constexpr float STEP_UP = 0.6f;
  static constexpr float STEP_DOWN = 0.7f;
  static constexpr float WALK_OFF = 5.f;
  static constexpr float PULSE_LEG = 0.2655f;
  static constexpr float CELEBRATE_TIME = 0.9f;

  CharacterScript() = default;
  CharacterScript(const CharacterScript&) = default;
  void OnCloned(const nw::CloneMap& map) override;
  // Registers "UpInput", "FinishInput", "DownOutput" and "DestroyOrder".
  void Awake() override;
  void Start() override;

  int _id = 0;               // seat 0, 1 or 2
  int _value = 0;            // pieces still wanted
  std::string _type_object;  // wanted piece word; empty for a colour order
  std::string _color;        // wanted colour word; empty for a piece order
  bool finish = false;
  TileData tileData;       // the wanted kind as a piece record
  bool actived = false;    // seated: pieces of its kind are assigned to it
  bool collected = false;  // a bubble pulse runs

  nw::Handle<nw::TextRenderer> txtvalue;
  nw::Handle<nw::SpriteRenderer> _sprite;
  nw::Handle<nw::GameObject> Bg_item;  // the bubble; flights end at its child 0
  nw::Handle<nw::GameObject> itemFinish;
  nw::Handle<nw::GameObject> textnumber;
  nw::Handle<nw::SkeletonAnimation> skeAnimation;
  std::vector<std::string> spriteColor;   // blue, green, orange, purple, red, yellow
  std::vector<std::string> spriteObject;  // honey, muffin, cow, coconut, yogurt

  void SetID(int id) { _id = id; }
  void SetName(const std::string& type);
  void SetValue(int value);
  // The shown count less one.
  void UpdateValue();
  void SetSprite(const std::string& type, const std::string& color);
  // The picture of a colour or piece order; "" for a word outside the tables.
  std::string GetSpriteColor(const std::string& colorGoal);
  std::string GetSpriteObject(const std::string& objectGoal);

  void InputOrder(nw::Vec3 pos);
  void UpInput();
  void FinishInput();
  void ScaleItem();
  void OutPutOrder();
  nw::Sequence FinishOrder();
  void DownOutput();
  void DestroyOrder();

  // The skeleton of a character object: on it or on one of its children.
  static nw::SkeletonAnimation* SkeletonOf(nw::GameObject* obj);
  // Unless obj's skeleton plays the clip already: sets it on track 0, then `next` looped after it.
  static void AnimationThen(nw::GameObject* obj, const std::string& nameAnimation, const std::string& next,
                            bool loop);
  // Unless obj's skeleton plays the clip already: sets it on track 0, then "ngoi" looped after it.
  static void AnimationHit(nw::GameObject* obj, const std::string& nameAnimation, bool loop);
  // Unless obj's skeleton plays the clip already: sets it on track 0.
  static void AnimationWinOrLose(nw::GameObject* obj, const std::string& nameAnimation, bool loop);

 private:
  void SetSkeletonOrder(int order);
  void HighlightWantedPieces();
};
