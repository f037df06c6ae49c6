/*
 * Shows the advertisement described by ZelLib's levelAds record. Start decides whether the button
 * appears, PopupLevelAds opens the popup and fetches the picture on first use, and both the back
 * key and the download button end in CloseLevelAds. The static isPopupLevelAds tells other code
 * that the popup is open.
 */
#include "frontend/level_ads_controller.h"

#include "frontend/sound_controller.h"
#include "frontend/store_link.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/engine/render.h"
#include "services/zel_lib.h"

namespace {

const LevelAds* Ads() {
  ZelLib* lib = ZelLib::zelLib.Get();
  return lib ? &lib->dataInfo.levelAds : nullptr;
}

}  // namespace

void LevelAdsController::Awake() {
  // Gives the delayed Invoke in Update a message of this name to reach.
  RegisterMessage("CloseLevelAds", [this](const std::any&) { CloseLevelAds(); });
}

void LevelAdsController::Start() {
  ZelLib* lib = ZelLib::zelLib.Get();
  // Without a library or a connection the button keeps the state the scene gave it.
  if (!lib || !lib->IsInternetConnection()) return;
  const LevelAds& ads = lib->dataInfo.levelAds;
  SetEnableLevelAdsBtn(!ads.url.empty() && !ads.image.empty());
}

void LevelAdsController::OnDestroy() {
  isPopupLevelAds = false;
}

void LevelAdsController::Update() {
  // The flag stays true for the 0.1 seconds until the close runs, so the same key press still
  // finds the popup open.
  if (nw::Input::backKeyDown() && isPopupLevelAds) Invoke("CloseLevelAds", 0.1f);
}

void LevelAdsController::SetEnableLevelAdsBtn(bool enable) {
  if (nw::GameObject* button = levelAdsBtn.Get()) button->SetActive(enable);
}

void LevelAdsController::PopupLevelAds() {
  // Tested before anything changes: with no renderer for the picture, neither the flag nor the
  // popup is touched.
  if (!imageAds) return;
  if (SoundController* sound = SoundController::sound.Get()) sound->Click();
  isPopupLevelAds = true;
  if (nw::GameObject* popup = levelAds.Get()) popup->SetActive(true);
  if (nw::GameObject* spinner = loading.Get()) spinner->SetActive(true);
  // The picture is kept after closing, so opening the popup again draws it without a second
  // download.
  if (!icon) {
    const LevelAds* ads = Ads();
    nw::Engine::Current().scheduler().Start(LoadIcon(ads ? ads->image : std::string()), gameObject());
  } else {
    SetSprite();
  }
  SetEnableLevelAdsBtn(false);
  if (ZelLib* lib = ZelLib::zelLib.Get()) lib->SendLogScreen("Level Ad Screen");
}

nw::Sequence LevelAdsController::LoadIcon(std::string URL) {
  // SetSprite is handed over as the callback for the picture stored in icon.
  return store_link::LoadPicture(std::move(URL), &icon, [this] { SetSprite(); });
}

void LevelAdsController::SetSprite() {
  store_link::ShowPicture(imageAds.Get(), icon, loading.Get(), downloadBtn.Get());
}

void LevelAdsController::CloseLevelAds() {
  if (SoundController* sound = SoundController::sound.Get()) sound->Click();
  if (nw::GameObject* popup = levelAds.Get()) popup->SetActive(false);
  SetEnableLevelAdsBtn(true);
  isPopupLevelAds = false;
}

void LevelAdsController::HandleDownloadBtn() {
  const LevelAds* ads = Ads();
  if (ads) store_link::Open(ads->url);
  CloseLevelAds();
  SetEnableLevelAdsBtn(true);
  if (ZelLib* lib = ZelLib::zelLib.Get()) lib->SendEvent("Click Level Ad", "Advertisment", "Download");
}
