/*
 * Plays videos from button messages for two components that share the helpers below and differ in
 * what follows a video. Awake picks the game id, starts the video service and registers the
 * messages, so it has to run before a button can work. ShowAd takes only a video that is ready
 * now, while the waiting sequences go through Run and poll once a frame. Results come back through
 * a callback that finds its component by handle.
 */
#include "services/video_ads_controller.h"

#include "frontend/music_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/prefs/player_prefs.h"
#include "services/zel_lib.h"

namespace {

constexpr const char* kViewCategory = "View Video";
constexpr const char* kViewAction = "View";

// Does nothing when no music controller exists, so videos also work without one.
void SetMusic(float volume) {
  if (MusicController* m = MusicController::music.Get()) m->SetVolumn(volume);
}

void SendViewEvent(const std::string& label) {
  if (ZelLib* lib = ZelLib::zelLib.Get()) lib->SendEvent(label, kViewCategory, kViewAction);
}

// An exception from the service's start ends here, so Awake still goes on to register the buttons.
void InitService(const std::string& gameId) {
  try {
    nw::VideoAds::Instance().Initialize(gameId, false);
  } catch (...) {
  }
}

// The three result lines of both components.
void LogResult(nw::ShowResult result) {
  switch (result) {
    case nw::ShowResult::Failed:
      nw::Log::Debug("I swear this has never happened to me before");
      break;
    case nw::ShowResult::Skipped:
      nw::Log::Debug("Ad skipped. Son, I am dissapointed in you");
      break;
    case nw::ShowResult::Finished:
      nw::Log::Debug("Ad Finished. Rewarding player...");
      break;
  }
}

// Shared by both components: the ready wait, and the time scale held at 0 during a video.
template <class C>
nw::Sequence WhenReady(nw::Handle<C> self, std::string zone, bool withHandler) {
  while (!nw::VideoAds::Instance().IsReady(zone)) co_await nw::WaitFrame{};
  nw::ShowOptions options;
  // Without a handler the result is dropped: no log line, no event, and no change to music or
  // coins.
  if (withHandler)
    options.resultCallback = [self](nw::ShowResult r) {
      // The result may arrive after the component is gone; the handle is therefore looked up at
      // that moment instead of keeping a raw pointer.
      if (C* c = self.Get()) c->AdCallbackhandler(r);
    };
  nw::VideoAds::Instance().Show(zone, std::move(options));
}

nw::Sequence HoldTime() {
  // The scale is read before it is set to 0, so a game running at 0.5 returns to 0.5 rather than
  // to 1. With no video showing, the loop ends at once and the scale is put straight back.
  const float scale = nw::Time::timeScale();
  nw::Time::SetTimeScale(0);
  while (nw::VideoAds::Instance().isShowing()) co_await nw::WaitFrame{};
  nw::Time::SetTimeScale(scale);
}

template <class C>
void RegisterButtons(C* c) {
  c->RegisterMessage("ShowAd", [c](const std::any& a) {
    // The pointer form of any_cast gives null for an argument of another type instead of throwing;
    // such a message then uses the default placement.
    const std::string* zone = std::any_cast<std::string>(&a);
    c->ShowAd(zone ? *zone : "");
  });
  c->RegisterMessage("ShowAds", [c](const std::any&) { c->ShowAds(); });
  c->RegisterMessage("ShowAdsWhenReady", [c](const std::any& a) {
    const std::string* zone = std::any_cast<std::string>(&a);
    c->Run(c->ShowAdsWhenReady(zone ? *zone : ""));
  });
  c->RegisterMessage("ShowAdWhenReady", [c](const std::any&) { c->Run(c->ShowAdWhenReady()); });
  c->RegisterMessage("WaitForAd", [c](const std::any&) { c->Run(c->WaitForAd()); });
}

}  // namespace

// ---- VideoAdsController ----

std::string VideoAdsController::ViewLabel() {
  return "Free Coins View Video " + nw::VideoAds::BrandName() + " Ads";
}

void VideoAdsController::Awake() {
  videoAdsController = this;
  // An id set before Awake wins over the stored setting, and the setting wins over the default.
  if (ANDROID_GAME_ID.empty()) ANDROID_GAME_ID = nw::Prefs::GetString(GAME_ID_KEY, DEFAULT_GAME_ID);
  InitService(ANDROID_GAME_ID);
  RegisterButtons(this);
}

void VideoAdsController::OnDestroy() {
  // Clears the shared reference only if it still points here, so destroying an older instance
  // leaves a newer one registered.
  if (videoAdsController.Get() == this) videoAdsController.Reset();
}

void VideoAdsController::Run(nw::Sequence seq) {
  nw::Engine::Current().scheduler().Start(std::move(seq), gameObject());
}

void VideoAdsController::ShowAd(const std::string& zone) {
  nw::VideoAds& ads = nw::VideoAds::Instance();
  if (!ads.IsReady(zone)) return;
  nw::Handle<VideoAdsController> self(this);
  nw::ShowOptions options;
  options.resultCallback = [self](nw::ShowResult r) {
    if (VideoAdsController* c = self.Get()) c->AdCallbackhandler(r);
  };
  // The music goes down before Show because the result handler sets it back to 1; in the other
  // order, a result delivered during Show would be overwritten by the 0.
  SetMusic(0);
  ads.Show(zone, std::move(options));
  SendViewEvent(ViewLabel());
}

void VideoAdsController::ShowAds() {
  Run(ShowAdsWhenReady(""));
}

// zone is taken by value because the wait can last many frames, longer than a caller's string may
// live.
nw::Sequence VideoAdsController::ShowAdsWhenReady(std::string zone) {
  return WhenReady(nw::Handle<VideoAdsController>(this), std::move(zone), true);
}

nw::Sequence VideoAdsController::ShowAdWhenReady() {
  return WhenReady(nw::Handle<VideoAdsController>(this), "", false);
}

nw::Sequence VideoAdsController::WaitForAd() {
  return HoldTime();
}

void VideoAdsController::AdCallbackhandler(nw::ShowResult result) {
  LogResult(result);
  if (result == nw::ShowResult::Finished) SendViewEvent(ViewLabel() + " OK");
  // Runs for failed and skipped videos too, so the music comes back whatever the result.
  SetMusic(1);
}

// ---- VideoAdsDemo ----

void VideoAdsDemo::Awake() {
  if (ANDROID_GAME_ID.empty()) ANDROID_GAME_ID = nw::Prefs::GetString(GAME_ID_KEY, DEFAULT_GAME_ID);
  InitService(ANDROID_GAME_ID);
  RegisterButtons(this);
}

void VideoAdsDemo::Run(nw::Sequence seq) {
  nw::Engine::Current().scheduler().Start(std::move(seq), gameObject());
}

void VideoAdsDemo::ShowAd(const std::string& zone) {
  nw::VideoAds& ads = nw::VideoAds::Instance();
  if (!ads.IsReady(zone)) return;
  nw::Handle<VideoAdsDemo> self(this);
  nw::ShowOptions options;
  options.resultCallback = [self](nw::ShowResult r) {
    if (VideoAdsDemo* c = self.Get()) c->AdCallbackhandler(r);
  };
  ads.Show(zone, std::move(options));
}

void VideoAdsDemo::ShowAds() {
  Run(ShowAdsWhenReady(""));
}

nw::Sequence VideoAdsDemo::ShowAdsWhenReady(std::string zone) {
  return WhenReady(nw::Handle<VideoAdsDemo>(this), std::move(zone), true);
}

nw::Sequence VideoAdsDemo::ShowAdWhenReady() {
  return WhenReady(nw::Handle<VideoAdsDemo>(this), "", false);
}

nw::Sequence VideoAdsDemo::WaitForAd() {
  return HoldTime();
}

void VideoAdsDemo::AdCallbackhandler(nw::ShowResult result) {
  LogResult(result);
  if (result != nw::ShowResult::Finished) return;
  // Two finished videos take coins from 0 to 5 to 10. The count grows even when no text is
  // attached to show it.
  coins += coinsBonus;
  if (nw::TextRenderer* t = coinTxt.Get()) t->text = std::to_string(coins);
}
