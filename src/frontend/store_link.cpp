/*
 * Opens advertisement addresses and fetches and shows their pictures. Addresses are filtered
 * first, by scheme for opening and by ending for pictures. LoadPicture and ShowPicture do not call
 * each other; the caller links them, for example through ready.
 */
#include "frontend/store_link.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/log.h"
#include "platform/services/device_services.h"
#include "services/picture_fetch.h"

namespace store_link {

bool Open(const std::string& url) {
  // Without a colon substr returns the whole text, so a bare "http" would pass as a scheme; the
  // find test below rejects it.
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
  // "a.png" has its dot at 1 and size 5, so it passes; "a.jpeg" has size 6 and fails.
  return dot != std::string::npos && dot + 4 == url.size();
}

// The url is copied because the coroutine can outlive the caller's string; out must stay valid
// until it ends.
nw::Sequence LoadPicture(std::string url, std::shared_ptr<nw::Texture2D>* out, std::function<void()> ready) {
  if (!IsPictureAddress(url)) co_return;
  std::shared_ptr<nw::Texture2D> picture;
  co_await picture_fetch::Read(picture_fetch::Request(url), &picture, true);
  if (!picture) co_return;
  *out = std::move(picture);
  if (ready) ready();
}

void ShowPicture(nw::SpriteRenderer* sprite, std::shared_ptr<nw::Texture2D> picture, nw::GameObject* loading,
                 nw::GameObject* downloadBtn) {
  if (sprite) {
    sprite->picture = std::move(picture);
    sprite->gameObject()->SetActive(true);
  }
  if (loading) loading->SetActive(false);
  if (downloadBtn) downloadBtn->SetActive(true);
}

}  // namespace store_link
