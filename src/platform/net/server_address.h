#pragma once
// The base address (scheme and host) of the maker's server. A stored setting, empty by default;
// a run can set it for itself (the --server option). With no valid address the game is offline:
// no request is sent and every answer keeps its default.
#include <string>

namespace nw {

class ServerAddress {
 public:
  static constexpr const char* KEY = "SERVER_BASE_URL";

  // The address of this run: the run's own, else the stored setting; "" when offline. An address
  // that is not http or https counts as none.
  static std::string Base();
  // base + path, or "" when offline.
  static std::string Url(const std::string& path);
  static bool IsSet() { return !Base().empty(); }

  // For this run only; "" goes back to the stored setting.
  static void SetForRun(std::string base);
};

}  // namespace nw
