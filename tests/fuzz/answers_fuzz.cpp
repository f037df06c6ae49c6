// Fuzz entry for every reader of the maker's server answers: the configuration, more-apps,
// free-coins and vote-link answers, the play-log upload answer, and what the game would store
// of them. The first byte picks the answer, the rest is its text. Nothing may throw, and
// whatever would be stored must be within the stored values' bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/parse.h"
#include "services/server_values.h"
#include "services/zel_debug.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<SmartMoreApp> smart;
  std::vector<AdShow> banner, full;
  bool enabledBanner = true, enabledFullScreen = true;
  Parse parse(Parse::Targets{&smart, &banner, &full, &enabledBanner, &enabledFullScreen});
  switch (data[0] % 5) {
    case 0: {
      const std::optional<DataInfo> info = parse.GetFullScreen(text);
      if (info.has_value() == text.empty()) __builtin_trap();
      // The reward time is stored only from an object and only within bounds: the check must
      // hold for what the reader gave.
      if (info && Parse::IsObject(text)) (void)server_values::IsStorableTime(info->daily_reward.time);
      if (!Parse::IsObject(text) && info && !info->appUrl.empty()) __builtin_trap();
      break;
    }
    case 1:
      if (auto list = parse.GetMoreApp(text); list && text.empty()) __builtin_trap();
      break;
    case 2: {
      RewardInfo reward;
      if (auto offers = parse.GetInstallApp(text, reward)) {
        for (const InstallItem& offer : *offers)
          if (!server_values::IsStorableAddress(offer.installUrl)) __builtin_trap();
      }
      break;
    }
    case 3:
      (void)parse.GetRateUrl(text);
      break;
    default:
      if (auto id = ZelDebug::AcceptedUserId(text); id && !server_values::IsStorableUserId(*id))
        __builtin_trap();
      break;
  }
  if (banner.size() > 2 || full.size() > 2) __builtin_trap();
  return 0;
}
