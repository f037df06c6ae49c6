/*
 * Runs web transfers on one shared libcurl multi handle. Start sets up an easy handle and adds it
 * there; Poll moves the transfers on and sorts the finished ones into success, redirect or error;
 * Finish detaches the handle and marks the request done. OnWrite gathers the answer while Poll
 * drives libcurl. The active list and libcurl both hold bare WebRequest pointers, so a request has
 * to pass through Finish before its memory goes, which the destructor ensures by aborting.
 */
#include "platform/net/web_request.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/engine/log.h"

namespace nw {
namespace {

// libcurl is opened at the first request, not linked: it and its TLS, Kerberos and LDAP libraries
// would otherwise be mapped and relocated at every start, a game run that never goes online included.
struct Curl {
  // The types come from the curl header through decltype, which is not evaluated, so calls are
  // checked by the compiler while no symbol has to be linked.
  decltype(&::curl_global_init) global_init = nullptr;
  decltype(&::curl_multi_init) multi_init = nullptr;
  decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&::curl_multi_perform) multi_perform = nullptr;
  decltype(&::curl_multi_info_read) multi_info_read = nullptr;
  decltype(&::curl_easy_init) easy_init = nullptr;
  // Variadic, so nothing converts the value: number options need a long (0L, 1L) and the _LARGE
  // ones a curl_off_t, or libcurl reads the wrong width.
  decltype(&::curl_easy_setopt) easy_setopt = nullptr;
  decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&::curl_easy_strerror) easy_strerror = nullptr;

  // False (with one warning) when the library or one of its functions is missing.
  bool Open() {
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      Log::Warning(std::string("web requests are off: ") + (why ? why : "libcurl.so.4 not found"));
      return false;
    }
    bool ok = true;
    // Looks up one function and stores it in the matching pointer. After a miss, ok stays false
    // through the later lookups, so a single warning covers them all.
    auto get = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      ok = ok && fn;
    };
    get(global_init, "curl_global_init");
    get(multi_init, "curl_multi_init");
    get(multi_add_handle, "curl_multi_add_handle");
    get(multi_remove_handle, "curl_multi_remove_handle");
    get(multi_perform, "curl_multi_perform");
    get(multi_info_read, "curl_multi_info_read");
    get(easy_init, "curl_easy_init");
    get(easy_setopt, "curl_easy_setopt");
    get(easy_getinfo, "curl_easy_getinfo");
    get(easy_cleanup, "curl_easy_cleanup");
    get(easy_strerror, "curl_easy_strerror");
    if (!ok) Log::Warning("web requests are off: libcurl.so.4 lacks a function the game needs");
    return ok;  // the library stays open for the rest of the run
  }
};

// The library's functions, the multi handle and the requests now attached to it. A null handle
// means libcurl could not be used; as the object is made once, later requests then fail in Start
// without trying to open the library again.
struct Multi {
  Curl curl;
  CURLM* handle = nullptr;
  std::vector<WebRequest*> active;
  Multi() {
    if (!curl.Open()) return;
    curl.global_init(CURL_GLOBAL_DEFAULT);
    handle = curl.multi_init();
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

// The prefix must be given in lower case, since only the characters of s are lowered.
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
  // Spaces and control characters are refused anywhere in the address. The unsigned cast lets
  // bytes above 127 pass; as a signed char they would be negative and count as <= 32.
  return std::none_of(url.begin(), url.end(),
                      [](char ch) { return static_cast<unsigned char>(ch) <= 32 || ch == 127; });
}

namespace {

struct Origin {
  bool secure = false;
  std::string host;
};

// The scheme and the host name (lower case, without user, port or brackets) of a web address.
std::optional<Origin> OriginOf(const std::string& url) {
  if (!WebRequests::IsWebAddress(url)) return std::nullopt;
  Origin o;
  o.secure = StartsWithNoCase(url, "https://");
  const std::size_t start = o.secure ? 8 : 7;
  // Without a path, query or fragment find_first_of gives npos; npos - start is still larger than
  // what is left, so substr takes the rest of the address.
  std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
  // The authority "u@HOST:81" loses "u@" here, then ":81", and ends as "host". The last "@"
  // counts, as the user part may hold one itself.
  if (std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  // A bracketed IPv6 host has colons of its own, so it is cut at the bracket and not at the first
  // colon.
  if (!authority.empty() && authority[0] == '[') {
    const std::size_t close = authority.find(']');
    if (close == std::string::npos) return std::nullopt;
    o.host = authority.substr(0, close + 1);
  } else {
    o.host = authority.substr(0, authority.find(':'));
  }
  if (o.host.empty()) return std::nullopt;
  for (char& c : o.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return o;
}

}  // namespace

bool WebRequests::MayRedirect(const std::string& from, const std::string& to) {
  const std::optional<Origin> a = OriginOf(from), b = OriginOf(to);
  // An address that does not parse on either side refuses the redirect. From http both schemes are
  // allowed; from https only https is.
  return a && b && a->host == b->host && (b->secure || !a->secure);
}

std::string WebRequests::EncodeForm(const WebForm& form) {
  std::string out;
  auto escape = [&out](const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    // The unsigned type keeps the shift and the table index in range for bytes above 127: 0xE9
    // gives hex[14] and hex[9], "%E9". A space becomes "%20", not "+".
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
  // The text must not be empty, because isError() tells failure from success by it. With no easy
  // handle set, Finish leaves libcurl alone.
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
  // Checked before TheMulti(), so a bad address does not cause libcurl to be loaded.
  if (!WebRequests::IsWebAddress(url)) return Failed("not an http or https address");
  Multi& m = TheMulti();
  CURL* easy = m.handle ? m.curl.easy_init() : nullptr;
  if (!easy) return Failed("cannot start a request");

  std::shared_ptr<WebRequest> req(new WebRequest());
  req->easy_ = easy;
  req->url_ = url;
  req->cap_ = limits.maxAnswerBytes;
  m.curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
  m.curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  m.curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Redirects are followed by Poll, which checks each target first.
  m.curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for its time-outs, which would act on the whole process.
  m.curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Zero would mean libcurl's own default here and no limit at all for the total time, so both are
  // at least 1 ms.
  m.curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, limits.connectTimeoutMs));
  m.curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, limits.totalTimeoutMs));
  m.curl.easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // This option takes whole seconds: 15000 ms gives 15, while 400 ms would give 0, which switches
  // the check off, hence the minimum of 1.
  m.curl.easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, limits.stallTimeoutMs / 1000));
  // Stops an answer whose announced length is over the cap; OnWrite counts the bytes that really
  // arrive, for answers that announce none.
  m.curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxAnswerBytes));
  m.curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, nullptr);  // no compressed answers: the cap counts bytes
  m.curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnWrite);
  m.curl.easy_setopt(easy, CURLOPT_WRITEDATA, req.get());
  // Lets Poll find the request again from the easy handle in a finished message.
  m.curl.easy_setopt(easy, CURLOPT_PRIVATE, req.get());
  if (postBody) {
    // libcurl does not copy the data given to CURLOPT_POSTFIELDS, so the body is kept in the
    // request, where it lives as long as the transfer.
    req->postBody_ = *postBody;
    m.curl.easy_setopt(easy, CURLOPT_POST, 1L);
    m.curl.easy_setopt(easy, CURLOPT_POSTFIELDS, req->postBody_.c_str());
    m.curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req->postBody_.size()));
  }
  if (m.curl.multi_add_handle(m.handle, easy) != CURLM_OK) {
    m.curl.easy_cleanup(easy);
    // Cleared so that Finish does not remove and clean up the handle a second time.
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
    // Tells Poll that the write error it is about to see means an oversize answer.
    req->oversize_ = true;
    return 0;  // libcurl stops the transfer with a write error
  }
  req->body_.append(data, n);
  return n;
}

// Ends the request in every case: success with an empty error, failure otherwise. The easy handle
// is removed from the multi handle before its cleanup, as libcurl requires, and the form body is
// cleared only once no transfer can read it.
void WebRequest::Finish(std::string error) {
  if (easy_) {
    Multi& m = TheMulti();
    m.curl.multi_remove_handle(m.handle, easy_);
    m.curl.easy_cleanup(easy_);
    easy_ = nullptr;
    m.active.erase(std::remove(m.active.begin(), m.active.end(), this), m.active.end());
  }
  error_ = std::move(error);
  if (!error_.empty()) body_.clear();
  body_.shrink_to_fit();
  postBody_.clear();
  done_ = true;
}

// On true the same easy handle is back in the multi handle and the request stays in the active
// list, not done. On false, error is filled and the caller has to finish the request.
bool WebRequest::Redirect(long status, const char* target, std::string& error) {
  const bool keepsMethod = status == 307 || status == 308;
  if (!target || !(keepsMethod || status == 301 || status == 302 || status == 303)) {
    error = "HTTP " + std::to_string(status);
    return false;
  }
  // The target's text belongs to the easy handle, so it is copied before that handle is changed.
  const std::string to = target;
  // redirects_ counts those already followed: with a limit of 5, the sixth is refused.
  if (redirects_ >= WebRequests::kMaxRedirects) {
    error = "too many redirects";
    return false;
  }
  if (!WebRequests::MayRedirect(url_, to)) {
    error = "redirect refused: HTTP " + std::to_string(status) + " to another host or a weaker scheme";
    return false;
  }
  Multi& m = TheMulti();
  // A finished transfer has to leave the multi handle and be added again before it can run anew.
  m.curl.multi_remove_handle(m.handle, easy_);
  ++redirects_;
  url_ = to;
  // Drops the redirect answer's own text, which would otherwise precede the final answer and count
  // towards the cap.
  body_.clear();
  m.curl.easy_setopt(easy_, CURLOPT_URL, url_.c_str());
  if (!keepsMethod && !postBody_.empty()) {
    postBody_.clear();
    m.curl.easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
  }
  if (m.curl.multi_add_handle(m.handle, easy_) != CURLM_OK) {
    error = "cannot follow a redirect";
    return false;
  }
  return true;
}

void WebRequest::Abort() {
  if (!done_) Finish("aborted");
}

WebRequest::~WebRequest() {
  Abort();
}

// Does nothing, and does not load libcurl, until a first request has been started.
void WebRequests::Poll() {
  if (!g_multi) return;
  Multi& m = *g_multi;
  if (m.active.empty() || !m.handle) return;
  int running = 0;
  m.curl.multi_perform(m.handle, &running);
  int left = 0;
  while (CURLMsg* msg = m.curl.multi_info_read(m.handle, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    WebRequest* req = nullptr;
    m.curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&req));
    if (!req) continue;
    // Read before Redirect or Finish, since msg is no longer valid once its handle leaves the
    // multi handle.
    CURLcode code = msg->data.result;
    long status = 0;
    m.curl.easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
    req->status_ = status;
    std::string error;
    // Tested first, because an answer stopped by OnWrite also arrives as a plain write error.
    if (req->oversize_ || code == CURLE_FILESIZE_EXCEEDED) {
      error = "answer too large";
    } else if (code != CURLE_OK) {
      error = m.curl.easy_strerror(code);
    } else if (status >= 300 && status <= 399) {
      char* target = nullptr;
      m.curl.easy_getinfo(msg->easy_handle, CURLINFO_REDIRECT_URL, &target);
      // A followed redirect goes on in later polls, so it skips Finish.
      if (req->Redirect(status, target, error)) continue;
    } else if (status < 200 || status > 299) {
      error = "HTTP " + std::to_string(status);
    }
    req->Finish(std::move(error));
  }
}

std::size_t WebRequests::InFlight() {
  return g_multi ? g_multi->active.size() : 0;
}

void WebRequests::AbortAll() {
  if (!g_multi) return;
  // A copy, because each Abort erases its request from the active list.
  std::vector<WebRequest*> all = g_multi->active;
  for (WebRequest* r : all) r->Abort();
}

}  // namespace nw
