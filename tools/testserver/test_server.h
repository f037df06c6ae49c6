#pragma once
// A stand-in for the maker's server on 127.0.0.1: answers the start-up requests, the play-log
// upload and image downloads from fixture files, and can be told to answer a path slowly, with an
// HTTP error, with garbage or with a huge body. Used by the tests and by nectarwhirl-testserver.
//
// Fixture files may hold "{BASE}", replaced by the server's own base address when served.
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace nw::testserver {

struct Reply {
  int status = 200;
  std::string body;  // served as is (garbage allowed)
  std::string contentType = "application/json";
  int delayMs = 0;            // wait before answering
  std::size_t hugeBytes = 0;  // > 0: a body of this many bytes of "[", sent in chunks
  int trickleMs = 0;          // > 0: the body one byte at a time, this many ms apart
  std::string location;       // a Location header (for redirects)

  static Reply Text(int status, std::string body) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
  }
};

struct Recorded {
  std::string method, path, body;
};

// The fixed paths the server answers.
struct Paths {
  static constexpr const char* FULL_SCREEN = "/product/index.php/global_advertise/get_android_ad";
  static constexpr const char* MORE_APP = "/product/index.php/global_advertise/get_more_app";
  static constexpr const char* FREE_COIN = "/product/index.php/coins/get_free_coins";
  static constexpr const char* RATE = "/product/index.php/global_advertise/get_vote_url";
  static constexpr const char* UPLOAD = "/zelmetrics/index.php/user_play/update_user_play";
  static constexpr const char* IMAGES = "/img/";  // + a plain file name under <fixtures>/img/
};

class TestServer {
 public:
  explicit TestServer(std::string fixtureDir);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // Listens on 127.0.0.1 at port (0: a free port). False when it cannot listen.
  bool Start(int port = 0);
  void Stop();
  int port() const { return port_; }
  std::string base() const;

  // Replaces the fixture answer of a path (exact path; for images the whole "/img/name").
  void SetReply(const std::string& path, Reply reply);
  // A list of replies for a path, served in turn; the last one repeats.
  void SetReplies(const std::string& path, std::vector<Reply> replies);
  void ClearReplies();

  std::vector<Recorded> Requests() const;
  std::vector<Recorded> RequestsTo(const std::string& path) const;
  void ClearRequests();

  const std::string& fixtureDir() const { return fixtures_; }

 private:
  void Handle(const std::string& method, const std::string& path, const std::string& body, void* res);
  bool FixtureReply(const std::string& method, const std::string& path, Reply& out) const;
  void Pause(int ms) const;

  std::string fixtures_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<Reply>> replies_;
  std::map<std::string, size_t> served_;
  std::vector<Recorded> requests_;
};

}  // namespace nw::testserver
