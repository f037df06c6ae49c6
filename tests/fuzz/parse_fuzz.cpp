// Fuzz entry for the server-answer reader: the first byte picks the answer kind, the rest is the
// answer's text. Built as a libFuzzer target with clang (NW_FUZZ), otherwise run over the corpus.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<SmartMoreApp> smart;
  std::vector<AdShow> banner, full;
  bool enabledBanner = true, enabledFullScreen = true;
  Parse parse(Parse::Targets{&smart, &banner, &full, &enabledBanner, &enabledFullScreen});
  RewardInfo reward;
  switch (data[0] % 4) {
    case 0:
      parse.GetFullScreen(text);
      break;
    case 1:
      parse.GetMoreApp(text);
      break;
    case 2:
      parse.GetInstallApp(text, reward);
      break;
    default:
      parse.GetRateUrl(text);
      break;
  }
  // Ad settings only ever switch a kind off, and each list is sorted when it holds two networks.
  if (banner.size() == 2 && banner[0].index > banner[1].index) __builtin_trap();
  if (full.size() == 2 && full[0].index > full[1].index) __builtin_trap();
  return 0;
}
