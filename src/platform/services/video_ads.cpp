/*
 * Imitates a video ad service that keeps one video ready. Initialize starts the first load, Show
 * uses the loaded video, and End, reached by the timer or by an early close, reports the result
 * and requests the next load. The loaded and showing flags decide what is possible at any moment.
 */
#include "platform/services/video_ads.h"

#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/prefs/player_prefs.h"

namespace nw {
namespace {

void Later(float seconds, std::function<void()> fn) {
  Engine::Current().scheduler().DelayedCall(seconds, std::move(fn), nullptr, true);
}

const char* ResultWord(ShowResult r) {
  switch (r) {
    case ShowResult::Failed:
      return "failed";
    case ShowResult::Skipped:
      return "skipped";
    case ShowResult::Finished:
      return "finished";
  }
  return "failed";
}

}  // namespace

VideoAds& VideoAds::Instance() {
  static VideoAds ads;
  return ads;
}

std::string VideoAds::BrandName() {
  return Prefs::GetString(BRAND_KEY, DEFAULT_BRAND);
}

void VideoAds::Record(const std::string& call) {
  calls.push_back(call);
  Log::Debug("Video ads: " + call);
}

void VideoAds::Initialize(const std::string& gameId, bool testMode) {
  Record("initialize " + gameId + (testMode ? " (test mode)" : ""));
  gameId_ = gameId;
  // A repeated call updates the game id but does not start a second load.
  if (initialized_) return;
  initialized_ = true;
  LoadNext();
}

void VideoAds::LoadNext() {
  Later(0, [this] {
    // Tested when the callback runs, not when it was scheduled, so a surplus load does nothing.
    if (!initialized_ || loaded_ || showing_) return;
    if (!fill) {
      // Nothing to show yet: the service asks again a second later.
      Later(kRetrySeconds, [this] { LoadNext(); });
      return;
    }
    loaded_ = true;
    Record("video loaded");
  });
}

bool VideoAds::IsReady(const std::string&) const {
  return initialized_ && loaded_ && !showing_;
}

void VideoAds::Show(const std::string& placement, ShowOptions options) {
  const std::string name = placement.empty() ? DEFAULT_PLACEMENT : placement;
  if (!IsReady(placement)) {
    Record("show " + name + ": none ready");
    // The callback runs before Show returns, and a video already on screen is left undisturbed.
    if (options.resultCallback) options.resultCallback(ShowResult::Failed);
    return;
  }
  Record("show " + name);
  loaded_ = false;
  showing_ = true;
  current_ = std::move(options);
  // Tells this showing from later ones: if video 1 is closed early and video 2 starts before the
  // first timer fires, that timer holds 1 while showId_ is 2, and video 2 plays on.
  const std::uint64_t id = ++showId_;
  Later(videoSeconds, [this, id] {
    if (showing_ && showId_ == id) End(resultAtEnd);
  });
}

void VideoAds::CloseEarly() {
  if (!showing_) return;
  Record("video closed early");
  End(ShowResult::Skipped);
}

void VideoAds::End(ShowResult result) {
  showing_ = false;
  Record(std::string("video ") + ResultWord(result));
  // The options are taken out first and the callback runs last, when the state is settled, so it
  // can call back into the service.
  ShowOptions done = std::exchange(current_, {});
  LoadNext();
  if (done.resultCallback) done.resultCallback(result);
}

// A video on screen is dropped without its callback being called.
void VideoAds::Reset() {
  *this = VideoAds();
}

}  // namespace nw
