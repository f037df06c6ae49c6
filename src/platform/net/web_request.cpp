#include "platform/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace nw {
namespace {

struct Multi {
  CURLM* handle = nullptr;
  std::vector<WebRequest*> active;
  Multi() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    handle = curl_multi_init();
  }
  ~Multi() {
    // Requests still alive at exit keep their easy handles; the multi handle goes with the process.
  }
};

Multi* g_multi = nullptr;  // made by the first request: libcurl and its TLS start only then

Multi& TheMulti() {
  if (!g_multi) g_multi = new Multi();  // never destroyed: requests may outlive static destruction order
  return *g_multi;
}

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

WebLimits& WebRequest::DefaultLimits() {
  static WebLimits limits;
  return limits;
}

bool WebRequests::IsWebAddress(const std::string& url) {
  size_t start = 0;
  if (StartsWithNoCase(url, "http://"))
    start = 7;
  else if (StartsWithNoCase(url, "https://"))
    start = 8;
  else
    return false;
  if (url.size() <= start) return false;
  char c = url[start];
  if (c == '/' || c == '?' || c == '#') return false;
  return std::none_of(url.begin(), url.end(),
                      [](char ch) { return static_cast<unsigned char>(ch) <= 32 || ch == 127; });
}

std::string WebRequests::EncodeForm(const WebForm& form) {
  std::string out;
  auto escape = [&out](const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char ch : s) {
      if (std::isalnum(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
        out += static_cast<char>(ch);
      } else {
        out += '%';
        out += hex[ch >> 4];
        out += hex[ch & 15];
      }
    }
  };
  for (size_t i = 0; i < form.size(); ++i) {
    if (i) out += '&';
    escape(form[i].first);
    out += '=';
    escape(form[i].second);
  }
  return out;
}

std::shared_ptr<WebRequest> WebRequest::Failed(std::string error) {
  std::shared_ptr<WebRequest> req(new WebRequest());
  req->Finish(error.empty() ? "failed" : std::move(error));
  return req;
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, const WebForm& form,
                                             const WebLimits& limits) {
  std::string body = WebRequests::EncodeForm(form);
  return Start(url, &body, limits);
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const WebLimits& limits) {
  return Start(url, nullptr, limits);
}

std::shared_ptr<WebRequest> WebRequest::Start(const std::string& url, const std::string* postBody,
                                              const WebLimits& limits) {
  if (!WebRequests::IsWebAddress(url)) return Failed("not an http or https address");
  Multi& m = TheMulti();
  CURL* easy = m.handle ? curl_easy_init() : nullptr;
  if (!easy) return Failed("cannot start a request");

  std::shared_ptr<WebRequest> req(new WebRequest());
  req->easy_ = easy;
  req->cap_ = limits.maxAnswerBytes;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, limits.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, limits.totalTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, limits.stallTimeoutMs / 1000));
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxAnswerBytes));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, nullptr);  // no compressed answers: the cap counts bytes
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnWrite);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, req.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, req.get());
  if (postBody) {
    req->postBody_ = *postBody;
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, req->postBody_.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req->postBody_.size()));
  }
  if (curl_multi_add_handle(m.handle, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    req->easy_ = nullptr;
    req->Finish("cannot start a request");
    return req;
  }
  m.active.push_back(req.get());
  return req;
}

std::size_t WebRequest::OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
  auto* req = static_cast<WebRequest*>(self);
  std::size_t n = size * count;
  if (req->body_.size() + n > req->cap_) {
    req->oversize_ = true;
    return 0;  // libcurl stops the transfer with a write error
  }
  req->body_.append(data, n);
  return n;
}

void WebRequest::Finish(std::string error) {
  if (easy_) {
    Multi& m = TheMulti();
    curl_multi_remove_handle(m.handle, easy_);
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
    m.active.erase(std::remove(m.active.begin(), m.active.end(), this), m.active.end());
  }
  error_ = std::move(error);
  if (!error_.empty()) body_.clear();
  body_.shrink_to_fit();
  postBody_.clear();
  done_ = true;
}

void WebRequest::Abort() {
  if (!done_) Finish("aborted");
}

WebRequest::~WebRequest() {
  Abort();
}

void WebRequests::Poll() {
  if (!g_multi) return;
  Multi& m = *g_multi;
  if (m.active.empty() || !m.handle) return;
  int running = 0;
  curl_multi_perform(m.handle, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m.handle, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebRequest* req = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&req));
    if (!req) continue;
    CURLcode code = msg->data.result;
    long status = 0;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
    req->status_ = status;
    std::string error;
    if (req->oversize_ || code == CURLE_FILESIZE_EXCEEDED)
      error = "answer too large";
    else if (code != CURLE_OK)
      error = curl_easy_strerror(code);
    else if (status < 200 || status > 299)
      error = "HTTP " + std::to_string(status);
    req->Finish(std::move(error));
  }
}

std::size_t WebRequests::InFlight() {
  return g_multi ? g_multi->active.size() : 0;
}

void WebRequests::AbortAll() {
  if (!g_multi) return;
  std::vector<WebRequest*> all = g_multi->active;
  for (WebRequest* r : all) r->Abort();
}

}  // namespace nw
