#pragma once
// What the map and home advertisements share: opening an app's page and showing its picture.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"
#include "platform/net/image.h"

namespace store_link {

// Opens an http, https or market address; any other (a file, a script, an app scheme) is
// refused and logged. Returns whether it was opened.
bool Open(const std::string& url);
// A picture address: exactly three characters after its last ".".
bool IsPictureAddress(const std::string& url);
// An advertisement's picture: fetched into *out when url is a picture address, then ready() is
// called. A refused address, a failed download (its error text in the debug log) or bytes that
// are no picture leave *out as it was and call nothing.
nw::Sequence LoadPicture(std::string url, std::shared_ptr<nw::Texture2D>* out, std::function<void()> ready);
// The picture is in: shown in its sprite (shown too), the loading indicator hidden and the
// download button shown. Each part may be missing.
void ShowPicture(nw::SpriteRenderer* sprite, std::shared_ptr<nw::Texture2D> picture, nw::GameObject* loading,
                 nw::GameObject* downloadBtn);

}  // namespace store_link
