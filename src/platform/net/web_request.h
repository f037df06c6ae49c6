#pragma once
// Web requests on libcurl's multi interface, driven once per frame by the engine (WebRequests::Poll)
// on the main thread. Nothing here blocks: a request is started, the frames go on, and the caller
// waits for isDone(), e.g. in a timed sequence:
//
//   auto req = nw::WebRequest::Post(url, {{"appId", id}});
//   co_await nw::WaitUntil{[req] { return req->isDone(); }};
//   if (req->isError()) ...; else Use(req->text());
//
// Only http and https are spoken. A redirect is followed (up to five) only to the same host and
// never from https to http; any other is an error. A 307 or 308 posts the form again (to the same
// host only), a 301, 302 or 303 goes on as a GET. Every request has a
// connect time-out, a total time-out, a stall time-out and a cap on the answer's size; an answer
// over the cap is an error and its bytes are dropped. A request to an address that is not http or
// https fails at once, without touching the network.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace nw {

struct WebLimits {
  long connectTimeoutMs = 10'000;
  long totalTimeoutMs = 30'000;
  long stallTimeoutMs = 15'000;  // less than one byte a second for this long fails
  std::size_t maxAnswerBytes = 1u << 20;
};

using WebForm = std::vector<std::pair<std::string, std::string>>;

class WebRequest {
 public:
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // A form-encoded POST of text fields in the given order; the answer is read as text.
  static std::shared_ptr<WebRequest> Post(const std::string& url, const WebForm& form,
                                          const WebLimits& limits = DefaultLimits());
  // A GET of bytes.
  static std::shared_ptr<WebRequest> Get(const std::string& url, const WebLimits& limits = DefaultLimits());
  // A request that has already failed with this error text (offline, bad address).
  static std::shared_ptr<WebRequest> Failed(std::string error);

  bool isDone() const { return done_; }
  // Done with a transport failure, a time-out, an oversize answer or an HTTP status outside 2xx.
  bool isError() const { return done_ && !error_.empty(); }
  // Empty unless isError().
  const std::string& error() const { return error_; }
  long responseCode() const { return status_; }
  // The answer's bytes (empty on error).
  const std::string& text() const { return body_; }
  // Stops the transfer; the request becomes done with the error "aborted".
  void Abort();

  // Limits used when a call gives none. Tests shorten the time-outs.
  static WebLimits& DefaultLimits();

 private:
  WebRequest() = default;
  friend class WebRequests;
  static std::shared_ptr<WebRequest> Start(const std::string& url, const std::string* postBody,
                                           const WebLimits& limits);
  void Finish(std::string error);
  static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);

  // Follows a redirect of this finished transfer; false when it may not be followed.
  bool Redirect(long status, const char* target, std::string& error);

  void* easy_ = nullptr;  // CURL*
  std::string url_;       // of the transfer in progress
  int redirects_ = 0;
  std::string postBody_;
  std::string body_;
  std::string error_;
  std::size_t cap_ = 0;
  bool oversize_ = false;
  bool done_ = false;
  long status_ = 0;
};

// The requests in flight, polled once per frame.
class WebRequests {
 public:
  // Moves every transfer on without waiting and completes the finished ones. Main thread only.
  static void Poll();
  static std::size_t InFlight();
  // Aborts every transfer (at shutdown, or between tests).
  static void AbortAll();

  // Text of a form body: key=value pairs percent-encoded and joined by "&", in order.
  static std::string EncodeForm(const WebForm& form);
  // True for an absolute http:// or https:// address with a host.
  static bool IsWebAddress(const std::string& url);
  // True when a request to `from` may follow a redirect to `to`: a web address of the same host
  // (letter case aside, any port), and not from https to http.
  static bool MayRedirect(const std::string& from, const std::string& to);
  static constexpr int kMaxRedirects = 5;
};

}  // namespace nw
