/*
 * Runs an HTTP server on a background thread and answers each GET or POST from a scripted reply if
 * the path has one, otherwise from a fixture file, otherwise with 404. Requests are logged before
 * an answer is chosen. The log, the scripted replies and their counters are shared between callers
 * and handler threads under one mutex, while an atomic stop flag cuts waits and streamed bodies
 * short so that shutdown is quick.
 */
#include "tools/testserver/test_server.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>

namespace nw::testserver {
namespace {

std::string ReadFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Keeps image requests inside the img directory: a slash is not an accepted character, and the
// leading dot test refuses "..".
bool PlainFileName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
  return true;
}

// The search resumes after the inserted text, so a replacement containing the searched text is not
// expanded again. The searched text must not be empty, or the loop would never end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

TestServer::TestServer(std::string fixtureDir) : fixtures_(std::move(fixtureDir)) {}

TestServer::~TestServer() {
  Stop();
}

std::string TestServer::base() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

bool TestServer::Start(int port) {
  // Allows a restart: the old thread must be joined before server_ and thread_ are assigned again.
  Stop();
  stopping_ = false;
  server_ = std::make_unique<httplib::Server>();
  server_->set_keep_alive_max_count(1);  // one request per connection: Stop never waits for an idle one
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    Handle(req.method, req.path, req.body, &res);
  };
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  if (port == 0) {
    port_ = server_->bind_to_any_port("127.0.0.1");
  } else {
    // Maps a failed bind to -1, so one test below covers both ways of binding.
    port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
  }
  if (port_ <= 0) {
    server_.reset();
    port_ = 0;
    return false;
  }
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Waits at most about a second (500 times 2 ms) for the listening thread to report that it is
  // running.
  for (int i = 0; i < 500 && !server_->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return true;
}

void TestServer::Stop() {
  if (!server_) return;
  // Set before stopping, so handlers in a pause or a streamed body give up early and the join is
  // short. The server object goes last because the thread is still using it until joined.
  stopping_ = true;
  server_->stop();
  if (thread_.joinable()) thread_.join();
  server_.reset();
}

void TestServer::SetReply(const std::string& path, Reply reply) {
  SetReplies(path, {std::move(reply)});
}

void TestServer::SetReplies(const std::string& path, std::vector<Reply> replies) {
  std::lock_guard lock(mutex_);
  replies_[path] = std::move(replies);
  // Restarts the count, so a new list begins with its first reply.
  served_[path] = 0;
}

void TestServer::ClearReplies() {
  std::lock_guard lock(mutex_);
  replies_.clear();
  served_.clear();
}

std::vector<Recorded> TestServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<Recorded> TestServer::RequestsTo(const std::string& path) const {
  std::lock_guard lock(mutex_);
  std::vector<Recorded> out;
  for (const Recorded& r : requests_)
    if (r.path == path) out.push_back(r);
  return out;
}

void TestServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

// Sleeps in 5 ms slices so a long delay notices Stop soon after it is called.
void TestServer::Pause(int ms) const {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!stopping_ && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool TestServer::FixtureReply(const std::string& method, const std::string& path, Reply& out) const {
  std::string file;
  if (method == "POST") {
    if (path == Paths::FULL_SCREEN) file = "config.json";
    if (path == Paths::MORE_APP) file = "more_apps.json";
    if (path == Paths::FREE_COIN) file = "free_coins.json";
    if (path == Paths::RATE) file = "vote_url.json";
    if (path == Paths::UPLOAD) file = "upload.json";
  } else if (method == "GET" && path.rfind(Paths::IMAGES, 0) == 0) {
    std::string name = path.substr(std::string(Paths::IMAGES).size());
    if (!PlainFileName(name)) return false;
    file = "img/" + name;
    bool png = name.size() > 4 && name.substr(name.size() - 4) == ".png";
    out.contentType = png ? "image/png" : "image/jpeg";
  }
  if (file.empty()) return false;
  bool ok = false;
  out.body = ReadFile(fixtures_ + "/" + file, ok);
  if (!ok) return false;
  // Only POST answers are expanded; image bytes go out unchanged.
  if (method == "POST") out.body = ReplaceAll(out.body, "{BASE}", base());
  return true;
}

void TestServer::Handle(const std::string& method, const std::string& path, const std::string& body,
                        void* resPtr) {
  auto& res = *static_cast<httplib::Response*>(resPtr);
  Reply reply;
  bool have = false;
  {
    // The lock covers just the logging and the choice of reply, so a slow answer does not hold up
    // other requests.
    std::lock_guard lock(mutex_);
    requests_.push_back({method, path, body});
    auto it = replies_.find(path);
    if (it != replies_.end() && !it->second.empty()) {
      size_t& n = served_[path];
      // With two replies, successive requests take index 0, 1, 1 and so on.
      reply = it->second[std::min(n, it->second.size() - 1)];
      ++n;
      have = true;
    }
  }
  if (!have && !FixtureReply(method, path, reply)) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  if (reply.delayMs > 0) Pause(reply.delayMs);
  res.status = reply.status;
  if (!reply.location.empty()) res.set_header("Location", reply.location);
  // A huge body takes precedence over trickling, and the reply's own body is then ignored.
  if (reply.hugeBytes > 0) {
    size_t total = reply.hugeBytes;
    res.set_chunked_content_provider(reply.contentType,
                                     [this, total](size_t offset, httplib::DataSink& sink) {
                                       if (stopping_) return false;
                                       if (offset >= total) {
                                         sink.done();
                                         return true;
                                       }
                                       // Each chunk is built on demand, so the full body is never
                                       // held in memory: 150000 bytes go out as 65536, 65536 and
                                       // 18928.
                                       std::string chunk(std::min<size_t>(64 * 1024, total - offset), '[');
                                       return sink.write(chunk.data(), chunk.size());
                                     });
  } else if (reply.trickleMs > 0) {
    // Copied into the lambda because the provider runs after Handle has returned and reply is
    // gone.
    std::string text = reply.body;
    int ms = reply.trickleMs;
    res.set_chunked_content_provider(reply.contentType,
                                     [this, text, ms](size_t offset, httplib::DataSink& sink) {
                                       if (stopping_) return false;
                                       if (offset >= text.size()) {
                                         sink.done();
                                         return true;
                                       }
                                       Pause(ms);
                                       return sink.write(text.data() + offset, 1);
                                     });
  } else {
    res.set_content(reply.body, reply.contentType);
  }
}

}  // namespace nw::testserver
