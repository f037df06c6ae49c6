#pragma once
// The level score: points for cleared, hit and upgraded pieces, counted up on the score label, and
// the star bar that fills toward the level's three thresholds.
#include "board/ref.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"

class Tile;

class CountStarLevel : public nw::Component {
 public:
  CountStarLevel() = default;
  CountStarLevel(const CountStarLevel&) = default;

  nw::Handle<nw::GameObject> star1, star2, star3;
  nw::Handle<nw::GameObject> effectstar;
  // The bar's fill: its x scale is the fill shown, so its children grow from its left edge.
  nw::Handle<nw::GameObject> ProgressStar;
  // The bar as awarded, from 0 (empty); close thresholds can take it past 1, which shows as full.
  float fillAmount = 0.f;

  // Moves the bar by an award of score points.
  void CountStar(int score);
  // The pop of a star that is not shown yet.
  void CreateEffect(nw::GameObject* obj);
  // The fill the bar shows, 0 to 1.
  float ShownFill() const;

 private:
  void Show(nw::GameObject* obj, bool pop);
};

class CoinManager : public nw::Component {
 public:
  static inline Ref<CoinManager> coinManager;

  CoinManager() = default;
  CoinManager(const CoinManager&) = default;
  void Awake() override;
  void OnDestroy() override;
  void OnCloned(const nw::CloneMap&) override { countingUp_ = false; }

  Ref<CountStarLevel> countStarLevel;
  nw::Handle<nw::TextRenderer> score;

  // Points by kind of a cleared piece, of a piece next to a clear, of an upgrade.
  static int ClearPoints(const Tile* tile);
  static int NearPoints(const Tile* tile);
  static int UpgradePoints(const Tile* tile);

  void CoinClearTile(const Tile* tile);
  void CoinNearTile(const Tile* tile);
  void CoinUpgradeTile(const Tile* tile);
  void CoinBonusStar();
  void CoinCollectCrackerAndPopsicle(int points);

 private:
  void Award(int points);
  void StartCountUp();
  static nw::Sequence CountUp(Ref<CoinManager> self, nw::Handle<nw::TextRenderer> label);

  // The label's count-up is running; awards made meanwhile only raise the score it climbs to.
  bool countingUp_ = false;
};
