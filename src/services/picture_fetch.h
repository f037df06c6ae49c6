#pragma once
// Downloads of the maker's pictures (promotion thumbnails, app icons, advertisement pictures):
// one request within the picture byte cap, and one reading of its answer.
#include <memory>
#include <string>

#include "platform/engine/scheduler.h"
#include "platform/net/image.h"
#include "platform/net/web_request.h"

namespace picture_fetch {

// The size cap of a picture download.
inline constexpr std::size_t kMaxBytes = 4u << 20;

// A picture of more pixels than this is decoded on a worker thread, so that no frame waits for
// it; a smaller one (an icon, a thumbnail) decodes in far less than a frame, in place.
inline constexpr long long kInPlacePixels = 256LL * 256LL;

// A GET of the picture at url, its answer capped at kMaxBytes.
std::shared_ptr<nw::WebRequest> Request(const std::string& url);

// Waits for the request and reads its answer into a new picture in *out (a large one off the
// main thread, see kInPlacePixels). *out is set only when the bytes are a picture within the
// pixel limits; a request error goes to the debug log when logErrors is set, and bytes that are
// no picture log one warning.
nw::Sequence Read(std::shared_ptr<nw::WebRequest> www, std::shared_ptr<nw::Texture2D>* out, bool logErrors);

}  // namespace picture_fetch
