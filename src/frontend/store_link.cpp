#include "frontend/store_link.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/log.h"
#include "platform/net/web_request.h"
#include "platform/services/device_services.h"
#include "services/zel_lib.h"

namespace store_link {

bool Open(const std::string& url) {
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  const bool web =
      url.find(':') != std::string::npos && (scheme == "http" || scheme == "https" || scheme == "market");
  if (!web) {
    nw::Log::Debugf("not opened (not a web or store address): {}", url);
    return false;
  }
  nw::DeviceServices::Instance().OpenURL(url);
  return true;
}

bool IsPictureAddress(const std::string& url) {
  const size_t dot = url.rfind('.');
  return dot != std::string::npos && dot + 4 == url.size();
}

nw::Sequence FetchPicture(std::string url, std::shared_ptr<nw::Texture2D>* out, bool logErrors) {
  nw::WebLimits limits = nw::WebRequest::DefaultLimits();
  limits.maxAnswerBytes = ZelLib::kMaxImageBytes;
  auto www = nw::WebRequest::Get(url, limits);
  nw::WaitUntil answered{[www] { return www->isDone(); }};  // named: g++ 12 destroys a temporary twice
  co_await answered;
  if (www->isError()) {
    if (logErrors) nw::Log::Debug(www->error());
    co_return;
  }
  auto picture = std::make_shared<nw::Texture2D>(1, 1);
  if (!picture->LoadImage(www->text())) {
    if (logErrors) nw::Log::Debug("the picture could not be read: " + url);
    co_return;
  }
  *out = picture;
}

}  // namespace store_link
