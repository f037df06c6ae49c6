#include "services/zel_lib.h"

#include "platform/engine/log.h"
#include "services/zel_debug.h"

void ZelLib::Awake() {
  if (zelLib && zelLib.Get() != this) {
    nw::GameObject::Destroy(gameObject());
    return;
  }
  zelLib = this;
  gameObject()->DontDestroyOnLoad();
}

void ZelLib::OnDestroy() {
  if (zelLib.Get() == this) zelLib.Reset();
}

void ZelLib::SendLogScreen(const std::string& name) {
  try {
    screensSent.push_back(name);
  } catch (...) {
  }
}

bool ZelLib::IsInternetConnection() const {
  return online;
}

void ZelLib::CheckShowAds() {
  if (IsInternetConnection()) return;
  SetEnabledBanner(false);
  SetEnabledFullScreen(false);
  HideBanner();
}

void ZelLib::ShowBanner() {
  if (enabledBanner) bannerShown = true;
}

void ZelLib::HideBanner() {
  bannerShown = false;
}

void ZelLib::RequestInterstitial() {
  if (enabledFullScreen && !_isInterstitialshow) ++interstitialRequests;
}
