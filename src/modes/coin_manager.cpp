/*
 * Turns cleared, neighbouring and upgraded pieces, bonuses and crackers into points, all through
 * Award. Contance::SCORE rises at once and the star bar moves by the same points, while the label
 * catches up frame by frame in CountUp. countingUp_ keeps a single count-up going; it rereads the
 * score on each pass, so points won meanwhile need no second one.
 */
#include "modes/coin_manager.h"

#include <algorithm>
#include <array>
#include <string>

#include "board/board_tween.h"
#include "board/contance.h"
#include "board/tile.h"
#include "platform/engine/engine.h"
#include "platform/engine/scheduler.h"

namespace {

using T = TileData::TileType;

}  // namespace

// Raises the label by 10 each frame while it does not pass the score, which may grow meanwhile.
nw::Sequence CoinManager::CountUp(Ref<CoinManager> self, nw::Handle<nw::TextRenderer> label) {
  // The destructor clears the flag however the sequence ends: by finishing, by an early return, or
  // by being dropped halfway. Otherwise the label could not be counted up again.
  struct Running {
    Ref<CoinManager> self;
    ~Running() {
      if (CoinManager* c = self.Get()) c->countingUp_ = false;
    }
  } running{self};
  auto* l = label.Get();
  if (!l) co_return;
  int v = 0;
  try {
    // stoi throws on text that is not a number and on values out of range; the count then starts
    // at 0.
    v = l->text.empty() ? 0 : std::stoi(l->text);
  } catch (...) {
    v = 0;
  }
  // From 30 with a score of 80 the label shows 30, 40 and so on to 80, one value a frame, and the
  // loop ends at 90. A score of 85 would also stop at 80.
  while (Contance::SCORE >= v) {
    if (auto* t = label.Get())
      t->text = std::to_string(v);
    else
      co_return;
    v += 10;
    co_await nw::WaitFrame{};
  }
}

void CoinManager::Awake() {
  coinManager = this;
}

void CoinManager::OnDestroy() {
  // A newer manager may have taken the slot in its own Awake, so it is emptied only if it still
  // points here.
  if (coinManager.Get() == this) coinManager.Reset();
}

int CoinManager::ClearPoints(const Tile* tile) {
  if (!tile) return 0;
  switch (tile->tileData.tileType) {
    case T::match_object:
    case T::bee:
    case T::yogurt:
      return 30;
    case T::sugar:
    case T::muffin:
    case T::cow:
    case T::coconut_2:
      return 50;
    case T::fountain:
      return 10;
    case T::row_breaker:
    case T::column_breaker:
      return 100;
    case T::x_breaker:
      return 200;
    case T::bomb_breaker:
    case T::rainbow:
    case T::magnet:
    case T::x_rainbow:
    case T::bomb_rainbow:
      return 500;
    default:
      return 0;
  }
}

int CoinManager::NearPoints(const Tile* tile) {
  if (!tile) return 0;
  switch (tile->tileData.tileType) {
    case T::sugar:
    case T::muffin:
    case T::cow:
      return 50;
    case T::ice_cube:
      return 10;
    default:
      return 0;
  }
}

int CoinManager::UpgradePoints(const Tile* tile) {
  if (!tile) return 0;
  // The piece type is tested before the modifier, so a coconut_1 in an ice cage earns 10, not 50
  // or the sum.
  if (tile->tileData.tileType == T::coconut_1) return 10;
  if (tile->tileData.tileModifierType == TileData::TileModifierType::ice_cage) return 50;
  return 0;
}

void CoinManager::Award(int points) {
  if (points != 0) {
    // The score has to rise first, because CountStar picks its band from the new total. An award
    // of 0 skips both but still starts the count-up, which lets a label that lagged behind catch
    // up.
    Contance::SCORE += points;
    if (auto* bar = countStarLevel.Get()) bar->CountStar(points);
  }
  StartCountUp();
}

void CoinManager::StartCountUp() {
  if (countingUp_ || !score || !gameObject() || !gameObject()->activeInHierarchy()) return;
  // Set before the start, since a sequence that ran to its end at once would clear the flag, and
  // setting it afterwards would leave it stuck. A refused start clears it here.
  countingUp_ = true;
  if (!nw::Engine::Current().scheduler().Start(CountUp(this, score), gameObject())) countingUp_ = false;
}

void CoinManager::CoinClearTile(const Tile* tile) {
  Award(ClearPoints(tile));
}
void CoinManager::CoinNearTile(const Tile* tile) {
  Award(NearPoints(tile));
}
void CoinManager::CoinUpgradeTile(const Tile* tile) {
  Award(UpgradePoints(tile));
}
void CoinManager::CoinBonusStar() {
  Award(200);
}
void CoinManager::CoinCollectCrackerAndPopsicle(int points) {
  Award(points);
}

// ---- star bar ----

void CountStarLevel::CountStar(int score) {
  const std::array<int, 3> s = Contance::SCORES.value_or(std::array<int, 3>{0, 0, 0});
  const int S = Contance::SCORE;
  const float n = static_cast<float>(score);
  // A band of no width (thresholds 0 or equal) counts as filled up to its end, instead of a
  // division by zero.
  auto add = [&](int width, float part, float bandEnd) {
    // The whole award counts in the band that holds the new total. With thresholds 100 and 300,
    // going from 90 to 110 adds 20 / 200 * 0.35 = 0.035.
    if (width <= 0)
      fillAmount = std::max(fillAmount, bandEnd);
    else
      fillAmount += n / static_cast<float>(width) * part;
  };
  if (S < s[0]) {
    add(s[0], 0.35f, 0.35f);
  } else if (S <= s[1]) {
    add(s[1] - s[0], 0.35f, 0.7f);
    Show(star1.Get(), true);
  } else if (S <= s[2]) {
    // Earlier stars are shown again without a pop, so an award that jumps over a band still leaves
    // them lit.
    add(s[2] - s[1], 0.3f, 1.f);
    Show(star1.Get(), false);
    Show(star2.Get(), true);
  } else {
    fillAmount = 1.f;
    Show(star1.Get(), false);
    Show(star2.Get(), false);
    Show(star3.Get(), true);
  }
  if (nw::GameObject* bar = ProgressStar.Get()) {
    nw::Vec3 sc = bar->localScale();
    sc.x = ShownFill();
    bar->SetLocalScale(sc);
  }
}

float CountStarLevel::ShownFill() const {
  // Added shares can push fillAmount past 1, so the bar's scale is limited here and the stored sum
  // is left alone.
  return std::clamp(fillAmount, 0.f, 1.f);
}

void CountStarLevel::Show(nw::GameObject* obj, bool pop) {
  if (!obj) return;
  // The pop must come before the activation, because CreateEffect takes an active star as one
  // already won and does nothing.
  if (pop) CreateEffect(obj);
  obj->SetActive(true);
}

void CountStarLevel::CreateEffect(nw::GameObject* obj) {
  if (!obj || obj->activeSelf()) return;
  obj->SetActive(true);  // shown right after its pop starts
  // Under an inactive parent the star is marked as shown, but no pop or effect is started.
  if (!obj->activeInHierarchy()) return;
  nw::Handle<nw::GameObject> h(obj);
  BoardTween::ScaleTo(obj, {1.3f, 1.3f, 1.3f}, 0.1f);
  BoardTween::Delay(obj, 0.1f, [h] {
    if (auto* o = h.Get()) BoardTween::ScaleTo(o, {1, 1, 1}, 0.1f);
  });
  if (auto* templ = effectstar.Get()) {
    nw::GameObject* fx = nw::GameObject::Instantiate(templ, nullptr);
    if (fx) {
      fx->SetPosition(obj->position());
      fx->SetActive(true);
      nw::Handle<nw::GameObject> hf(fx);
      // The delay is tied to no object, so the effect goes after 0.5 s even if the star is gone by
      // then; the handle covers an effect destroyed earlier.
      BoardTween::Delay(nullptr, 0.5f, [hf] {
        if (auto* f = hf.Get()) nw::GameObject::Destroy(f);
      });
    }
  }
}
