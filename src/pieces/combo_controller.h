#pragma once
// The booster bar: its buttons and their counters, its place under the board, and (static) the
// one selected booster, its grow and shrink, and the firing of the three kinds on a cell.
#include <string>
#include <vector>

#include "board/ref.h"
#include "pieces/booster.h"
#include "platform/engine/object.h"

namespace nw {
class SkeletonAnimation;
}
class Grid;

class ComboController : public nw::Component {
 public:
  static constexpr const char* animationName = "animation";
  // The clip time T of each kind (seconds).
  static constexpr float breakerAniamationTime = 0.5f;
  static constexpr float columnBreakerAniamationTime = 0.7f;
  static constexpr float rowBreakerlAniamationTime = 0.34f;
  // After the fire, the clip plays on this long past T before the booster's turn ends.
  static constexpr float AFTER_CLIP = 0.25f;

  ComboController() = default;
  ComboController(const ComboController&) = default;
  void OnCloned(const nw::CloneMap& map) override;
  // Nothing selected; the counters from the inventory.
  void Start() override;

  std::vector<Ref<UsableItem>> boosterList;
  nw::Handle<nw::GameObject> hasAds;
  nw::Handle<nw::GameObject> noAds;
  static inline Ref<Booster> boosterSelected;
  static inline bool boosterLoading = false;
  static constexpr float scaleWhenSelect = 1.25f;
  static constexpr float timeToScale = 0.15f;
  static constexpr float timeMoveBooster = 0.36f;

  // Every booster button's counter = the stored count of its type, redrawn.
  void LoadItemCounter();
  // The bar at its with-banner marker when banners are allowed, else at its without-banner one.
  void SetPositionOfBottom();

  // Selects a booster (swaps off): the one selected before shrinks back first, then the new icon
  // grows to 1.25 in 0.15 s and is selected when the grow ends.
  static void SelectBooster(Booster* booster);
  // Puts the selected booster down (its icon shrinks back in 0.15 s); swaps on in every case.
  static void DeSelectBooster();
  // Fires the selected booster's kind on the cell; false when none is selected or the cell is
  // refused. time: the seconds until the booster's turn ends.
  static bool ActiveCombo(Booster::BoosterType boosterType, Grid* grid, nw::SkeletonAnimation* skeleton,
                          float& time);
  static bool ActiveBreakerCombo(Grid* grid, nw::SkeletonAnimation* skeleton, float& time);
  static bool ActiveColumnBreakerCombo(Grid* grid, nw::SkeletonAnimation* skeleton, float& time);
  static bool ActiveRowBreakerCombo(Grid* grid, nw::SkeletonAnimation* skeleton, float& time);
};
