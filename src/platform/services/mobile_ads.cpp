/*
 * Imitates an ad service: requests are recorded at once, and their outcomes arrive later through
 * the engine's scheduler as state changes followed by events. A banner carries its own flags and
 * events, while the interstitial's live on the service. An interstitial goes from loaded to open
 * to closed and must be loaded again for another showing.
 */
#include "platform/services/mobile_ads.h"

#include <stdexcept>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/prefs/player_prefs.h"

namespace nw {
namespace {

void Later(float seconds, std::function<void()> fn) {
  Engine::Current().scheduler().DelayedCall(seconds, std::move(fn), nullptr, true);
}

}  // namespace

void BannerView::Show() {
  MobileAds::Instance().Record("show banner");
  // A call before loading is recorded but not remembered; showOnLoad is what puts a banner up once
  // it loads.
  if (isLoaded) isOnScreen = true;
}

void BannerView::Hide() {
  MobileAds::Instance().Record("hide banner");
  isOnScreen = false;
}

MobileAds& MobileAds::Instance() {
  static MobileAds ads;
  return ads;
}

void MobileAds::Record(const std::string& call) {
  calls.push_back(call);
  Log::Debug("Ads: " + call);
}

void MobileAds::Initialize() {
  Record("initialize");
  initialized_ = true;
}

void MobileAds::SetGender(const std::string& gender) {
  Record("gender " + gender);
}

void MobileAds::AddKeyword(const std::string& keyword) {
  Record("keyword " + keyword);
}

void MobileAds::SetBirthday(int year, int month, int day) {
  Record("birthday " + std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day));
}

void MobileAds::TagForChildDirectedTreatment(bool on) {
  Record(std::string("child-directed ") + (on ? "on" : "off"));
}

std::shared_ptr<BannerView> MobileAds::CreateBanner(AdPosition position, AdSize size) {
  if (failBannerCreations > 0) {
    // Counted down before throwing: with 2, the next two calls throw and the third succeeds.
    --failBannerCreations;
    Record("create banner failed");
    throw std::runtime_error("the banner could not be created");
  }
  Record("create banner");
  auto banner = std::make_shared<BannerView>();
  banner->position = position;
  banner->size = size;
  banner->adUnitId = Prefs::GetString(BANNER_ID_KEY, DEFAULT_BANNER_ID);
  banners_.push_back(banner);
  // The pending load holds only a weak pointer, so it does not keep alive a banner the caller has
  // dropped; such a load ends silently.
  std::weak_ptr<BannerView> weak = banner;
  // The outcome is fixed at the request; changing fill afterwards affects later loads only.
  bool filled = fill;
  Later(0, [this, weak, filled] {
    std::shared_ptr<BannerView> b = weak.lock();
    if (!b) return;
    if (!filled) {
      Record("banner failed to load");
      b->onFailedLoading.Raise(b.get());
      return;
    }
    // Flags are set before the event is raised, so a handler that calls Show finds the banner
    // loaded.
    b->isLoaded = true;
    Record("banner loaded");
    if (b->showOnLoad) b->isOnScreen = true;
    b->onLoaded.Raise(b.get());
  });
  return banner;
}

void MobileAds::LoadInterstitial() {
  Record("load interstitial " + Prefs::GetString(INTERSTITIAL_ID_KEY, DEFAULT_INTERSTITIAL_ID));
  bool filled = fill;
  Later(0, [this, filled] {
    if (!filled) {
      Record("interstitial failed to load");
      onInterstitialFailedLoading.Raise();
      return;
    }
    interstitialLoaded_ = true;
    Record("interstitial loaded");
    onInterstitialLoaded.Raise();
  });
}

void MobileAds::ShowInterstitial() {
  // A refused show raises no event, so callers waiting for the closed event must check
  // interstitialLoaded first.
  if (!interstitialLoaded_ || interstitialOpen_) {
    Record("show interstitial: none loaded");
    return;
  }
  Record("show interstitial");
  // Showing uses up the loaded ad.
  interstitialLoaded_ = false;
  interstitialOpen_ = true;
  onInterstitialOpened.Raise();
  Later(interstitialSeconds, [this] {
    // Cleared before the event, so a handler may show another ad if one has loaded meanwhile.
    interstitialOpen_ = false;
    Record("interstitial closed");
    onInterstitialClosed.Raise();
  });
}

void MobileAds::Reset() {
  *this = MobileAds();
}

}  // namespace nw
