/*
 * Starts a size-capped picture download and, in a coroutine, waits for its answer and decodes it
 * into a texture. The coroutine shares ownership of the request, but out is a plain pointer, so
 * the caller's slot must outlive the sequence.
 */
#include "services/picture_fetch.h"

#include "platform/engine/log.h"

namespace picture_fetch {

std::shared_ptr<nw::WebRequest> Request(const std::string& url) {
  nw::WebLimits limits = nw::WebRequest::DefaultLimits();
  limits.maxAnswerBytes = kMaxBytes;
  return nw::WebRequest::Get(url, limits);
}

nw::Sequence Read(std::shared_ptr<nw::WebRequest> www, std::shared_ptr<nw::Texture2D>* out, bool logErrors) {
  // A null request ends the sequence at once, with *out untouched.
  if (!www) co_return;
  nw::WaitUntil answered{[www] { return www->isDone(); }};  // named: g++ 12 destroys a temporary twice
  co_await answered;
  if (www->isError()) {
    if (logErrors) nw::Log::Debug(www->error());
    co_return;
  }
  auto picture = std::make_shared<nw::Texture2D>(1, 1);
  if (!picture->LoadImage(www->text())) {
    nw::Log::Warningf("a downloaded picture could not be read ({} bytes); it is not shown",
                      www->text().size());
    co_return;
  }
  *out = std::move(picture);
}

}  // namespace picture_fetch
