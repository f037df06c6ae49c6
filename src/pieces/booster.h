#pragma once
#include <cstdint>
// The player's boosters: the buttons of the booster bar under the board. A press selects a button
// (its icon grows, swaps are switched off); releasing the pointer over a cell then fires the
// booster there: the icon flies to the cell and plays its clip, the cell's piece is executed
// halfway through it (with a row or column beam for the line boosters), one booster is spent from
// the inventory, and when the clip is over the board settles without the once-per-turn steps.
//
// The timeline from the release (seconds): the icon arrives at 0.36; the booster fires at
// 0.36 + T/2 and its turn ends at 0.36 + T + 0.25, with T = 0.5 (breaker), 0.7 (column), 0.34
// (row). It is the same whether or not the booster has a clip to play.
#include <string>

#include "board/ref.h"
#include "platform/clip/skeleton.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/physics2d.h"
#include "platform/engine/render.h"

class Grid;

// A button of the bar: its counter, selection and trigger kind, and the touch and release rules.
class UsableItem : public nw::Component {
 public:
  enum class ItemTrigger { AUTO = 0, TARGETED = 1, RANDOM_TARGETED = 2, AOE = 3 };
  enum class ItemFillerType { INSTANT = 0, COOLDOWN = 1, KILL = 2 };

  UsableItem() = default;
  UsableItem(const UsableItem&) = default;
  void OnCloned(const nw::CloneMap& map) override;
  // A touch that begins on the button's collider is a press (not while a popup is shown).
  void Update() override;

  // ---- fields, in order ----
  ItemTrigger trigger = ItemTrigger::TARGETED;
  ItemFillerType fillerType = ItemFillerType::INSTANT;
  float fillerRate = 1;
  float filler = 1;
  std::uint32_t touchInputMask = 0xFFFFFFFFu;  // object layers the release ray may hit
  nw::RaycastHit2D hit;
  nw::Handle<nw::GameObject> itemSprite;
  nw::Handle<nw::SkeletonAnimation> skeleton;
  nw::Handle<nw::TextRenderer> txtNumber;
  bool isSelected = false;
  Ref<Grid> selectedGrid;
  nw::Vec3 lastPosition{};
  int counter = 0;
  nw::Handle<nw::BoxCollider2D> button;  // the press area

  // ---- virtual operations ----
  virtual void OnFailedToUse() {}
  virtual void ShowTutorialCombo(Grid* grid) { (void)grid; }
  virtual bool Activate(Grid* grid) {
    (void)grid;
    return false;
  }
  // Cancels the icon's animations and slides it home (local zero) in 0.2 s.
  virtual void MoveSpriteBackToRoot();

  // A press on the button: ignored while the board is busy, the level is over, or a tutorial
  // allows no booster; a count of 0 asks for the shop; otherwise the button is selected.
  void OnTouch();
  // The release of a selected button's pointer, over selectedGrid (none: no cell there).
  void OnRelease();
  void UpdateDisplay();
  void Deselect();
  void SetFiller(float value) { filler = value; }
  bool IsUsable() const { return counter != 0; }
};

class Booster : public UsableItem {
 public:
  enum class BoosterType { BREAKER = 0, COLUMN_BREAKER = 1, ROW_BREAKER = 2 };
  // The coin price of each kind in the shop.
  enum class BoosterPrice { BREAKER = 10, COLUMN_BREAKER = 30, ROW_BREAKER = 40 };

  // The stored-setting key of a booster's count: the name of its type.
  static const char* KeyOf(BoosterType type) {
    switch (type) {
      case BoosterType::BREAKER:
        return "BREAKER";
      case BoosterType::COLUMN_BREAKER:
        return "COLUMN_BREAKER";
      case BoosterType::ROW_BREAKER:
        return "ROW_BREAKER";
    }
    return "BREAKER";
  }
  static BoosterPrice PriceOf(BoosterType type) {
    switch (type) {
      case BoosterType::BREAKER:
        return BoosterPrice::BREAKER;
      case BoosterType::COLUMN_BREAKER:
        return BoosterPrice::COLUMN_BREAKER;
      case BoosterType::ROW_BREAKER:
        return BoosterPrice::ROW_BREAKER;
    }
    return BoosterPrice::BREAKER;
  }

  // The lesson's demonstration timing (seconds) and depths.
  static constexpr float timeMoveHand = 8;
  static constexpr float zGemBasePos = -0.2f;
  static constexpr float zGemPos = -1;
  static constexpr float zMoveItemPos = -3;
  static constexpr float zHandPos = -4;

  Booster() = default;
  Booster(const Booster&) = default;
  void OnCloned(const nw::CloneMap& map) override;
  void Awake() override;
  // The press (UsableItem) and the release watch over the board.
  void Update() override;

  BoosterType type = BoosterType::BREAKER;
  nw::Handle<nw::GameObject> hand;
  static inline bool instructing = false;
  nw::Vec3 scale{1, 1, 1};

  // The cell under the pointer; none over no cell or a hole.
  Grid* GetCurrentGrid();
  // Fires the booster on the cell: false, with nothing spent, when the cell is refused.
  bool Activate(Grid* grid) override;
  // Asks for the shop.
  void OnFailedToUse() override;
  // Cancels the icon's animations and slides it home in 0.3 s.
  void MoveSpriteBackToRoot() override;
  // Shows a copy of the icon and the hand over the cell, blinking while `instructing` holds.
  void ShowTutorialCombo(Grid* grid) override;
};
