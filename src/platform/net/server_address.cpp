/*
 * Picks the server's base address from the run's own value or the stored setting and builds
 * request addresses on it; nothing is cached, so a changed setting counts from the next call.
 */
#include "platform/net/server_address.h"

#include "platform/net/web_request.h"
#include "platform/prefs/player_prefs.h"

namespace nw {
namespace {
std::string& RunBase() {
  static std::string base;
  return base;
}
}  // namespace

std::string ServerAddress::Base() {
  std::string base = RunBase().empty() ? Prefs::GetString(KEY, "") : RunBase();
  while (!base.empty() && base.back() == '/') base.pop_back();
  return WebRequests::IsWebAddress(base) ? base : std::string();
}

std::string ServerAddress::Url(const std::string& path) {
  std::string base = Base();
  return base.empty() ? std::string() : base + path;
}

void ServerAddress::SetForRun(std::string base) {
  RunBase() = std::move(base);
}

}  // namespace nw
