#pragma once
// Device services: network reachability, opening a web page and quitting.
//
// On the desktop the network counts as reachable (by local network) while a server address is
// set, since the game's only network peer is that server. Opening a page is recorded and logged
// ("Device: open ..."), and handed to the opener the window back-end installs (none headless).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nw {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class DeviceServices {
 public:
  static DeviceServices& Instance();

  NetworkReachability internetReachability() const;
  void OpenURL(const std::string& url);
  // Asks the application to end after this frame (the window back-end watches it).
  void Quit();

  // Scripting: a fixed reachability instead of the server-address rule.
  std::optional<NetworkReachability> reachabilityOverride;
  std::vector<std::string> openedUrls;
  // The system's opener; it refuses what it may not open.
  std::function<bool(const std::string&)> opener;
  bool quitRequested = false;

  void Reset();
};

}  // namespace nw
