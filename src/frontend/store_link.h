#pragma once
// What the map and home advertisements share: opening an app's page and fetching its picture.
#include <memory>
#include <string>

#include "platform/engine/scheduler.h"
#include "platform/net/image.h"

namespace store_link {

// Opens an http, https or market address; any other (a file, a script, an app scheme) is
// refused and logged. Returns whether it was opened.
bool Open(const std::string& url);
// A picture address: exactly three characters after its last ".".
bool IsPictureAddress(const std::string& url);
// Downloads and decodes a picture into *out (untouched on failure); an error text goes to the
// debug log when logErrors is set.
nw::Sequence FetchPicture(std::string url, std::shared_ptr<nw::Texture2D>* out, bool logErrors);

}  // namespace store_link
