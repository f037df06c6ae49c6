#pragma once
// Full-screen video advertisements. No video network runs here: the local service records every
// call and writes it to the debug log ("Video ads: ..."). A video is ready for any placement one
// frame after the service is initialised and one frame after each video ends (without fill it
// asks again every second). A shown video stays on screen for videoSeconds of real time, then
// reports the scripted result. Tests script the result, the fill and an early close.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nw {

// The service's show results, in its values.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class VideoAds {
 public:
  // The placement shown for the empty placement.
  static constexpr const char* DEFAULT_PLACEMENT = "video";
  // The service's brand name, as the analytics labels carry it: a stored setting.
  static constexpr const char* BRAND_KEY = "VIDEO_ADS_BRAND";
  static constexpr const char* DEFAULT_BRAND = "Nectar";

  static VideoAds& Instance();

  void Initialize(const std::string& gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  // Whether a video of the placement ("" is the default placement) can be shown now.
  bool IsReady(const std::string& placement = "") const;
  // Shows a video of the placement when one is ready; otherwise the callback hears Failed at once.
  void Show(const std::string& placement = "", ShowOptions options = {});
  // Whether a video is on screen.
  bool isShowing() const { return showing_; }
  // The player closes the video on screen before its end: it reports Skipped.
  void CloseEarly();
  static std::string BrandName();

  // Scripting: whether videos load, the result of a video watched to its end, how long it plays.
  bool fill = true;
  ShowResult resultAtEnd = ShowResult::Finished;
  float videoSeconds = 3.0f;
  // Every call, in order ("initialize 12345", "show video", "video finished", ...).
  std::vector<std::string> calls;

  // Back to a fresh service (tests).
  void Reset();

 private:
  static constexpr float kRetrySeconds = 1.f;
  void Record(const std::string& call);
  void LoadNext();
  void End(ShowResult result);

  bool initialized_ = false;
  bool loaded_ = false;
  bool showing_ = false;
  std::string gameId_;
  std::uint64_t showId_ = 0;  // the video on screen, so a late end of an earlier one is ignored
  ShowOptions current_;
};

}  // namespace nw
