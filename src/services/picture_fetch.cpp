/*
 * Starts size-capped downloads and turns their answers into textures. Read suspends until the
 * request is done, probes the picture's dimensions, then decodes in place or on a detached thread.
 * That thread shares only a Job with the sequence, and the caller's *out is written by the
 * sequence itself after a successful decode.
 */
#include "services/picture_fetch.h"

#include <atomic>
#include <thread>

#include "platform/engine/log.h"

namespace picture_fetch {
namespace {

struct Job {
  std::atomic<bool> done{false};
  std::shared_ptr<nw::Texture2D> picture;  // written before done, read after
};

std::shared_ptr<nw::Texture2D> Decode(std::string_view bytes) {
  auto picture = std::make_shared<nw::Texture2D>(1, 1);
  if (!picture->LoadImage(bytes)) return nullptr;
  return picture;
}

}  // namespace

std::shared_ptr<nw::WebRequest> Request(const std::string& url) {
  nw::WebLimits limits = nw::WebRequest::DefaultLimits();
  limits.maxAnswerBytes = kMaxBytes;
  return nw::WebRequest::Get(url, limits);
}

nw::Sequence Read(std::shared_ptr<nw::WebRequest> www, std::shared_ptr<nw::Texture2D>* out, bool logErrors) {
  if (!www) co_return;
  nw::WaitUntil answered{[www] { return www->isDone(); }};  // named: g++ 12 destroys a temporary twice
  co_await answered;
  if (www->isError()) {
    if (logErrors) nw::Log::Debug(www->error());
    co_return;
  }
  const std::size_t bytes = www->text().size();
  const nw::ImageSize size = nw::Texture2D::ProbeSize(www->text());
  std::shared_ptr<nw::Texture2D> picture;
  // The product is computed in long long. A 256 x 256 picture (65536 pixels) still decodes here;
  // 257 x 256 goes to the thread.
  if (static_cast<long long>(size.width) * size.height <= kInPlacePixels) {
    picture = Decode(www->text());
  } else {
    // The job outlives this sequence if its owner goes first; the thread holds its own copy.
    auto job = std::make_shared<Job>();
    std::thread([job, text = www->text()] {
      job->picture = Decode(text);
      // Release pairs with the acquire load below: once done reads true, the write to picture is
      // visible too.
      job->done.store(true, std::memory_order_release);
    }).detach();
    nw::WaitUntil decoded{[job] { return job->done.load(std::memory_order_acquire); }};  // named, as above
    co_await decoded;
    picture = std::move(job->picture);
  }
  if (!picture) {
    nw::Log::Warningf("a downloaded picture could not be read ({} bytes); it is not shown", bytes);
    co_return;
  }
  *out = std::move(picture);
}

}  // namespace picture_fetch
