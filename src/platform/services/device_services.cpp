/*
 * Answers reachability from the override first and the server address second, and records page and
 * quit requests on one shared object.
 */
#include "platform/services/device_services.h"

#include "platform/engine/log.h"
#include "platform/net/server_address.h"

namespace nw {

DeviceServices& DeviceServices::Instance() {
  static DeviceServices d;
  return d;
}

NetworkReachability DeviceServices::internetReachability() const {
  if (reachabilityOverride) return *reachabilityOverride;
  return ServerAddress::IsSet() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                : NetworkReachability::NotReachable;
}

void DeviceServices::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  Log::Debug("Device: open " + url);
  if (opener) opener(url);
}

void DeviceServices::Quit() {
  quitRequested = true;
  Log::Debug("Device: quit");
}

// This also drops the installed opener, so later pages are only recorded until one is installed
// again.
void DeviceServices::Reset() {
  *this = DeviceServices();
}

}  // namespace nw
