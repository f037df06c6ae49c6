#pragma once
// The local stand-in for the maker's server, started and stopped by each test, and a frame pump
// that waits in real time for the network (the engine's own clock runs as fast as the test asks).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/net/server_address.h"
#include "platform/net/web_request.h"
#include "tools/testserver/test_server.h"

namespace nw::test {

inline std::string ServerFixtureDir() {
  return std::string(NW_SOURCE_DIR) + "/tests/fixtures/server";
}

// Short time-outs so a slow answer fails within a test.
inline WebLimits ShortLimits() {
  WebLimits l;
  l.connectTimeoutMs = 2000;
  l.totalTimeoutMs = 1500;
  l.stallTimeoutMs = 1000;
  l.maxAnswerBytes = 64 * 1024;
  return l;
}

class LocalServer {
 public:
  LocalServer() : server(ServerFixtureDir()), saved_(WebRequest::DefaultLimits()) {
    WebRequest::DefaultLimits() = ShortLimits();
    started = server.Start();
    ServerAddress::SetForRun(server.base());
  }
  ~LocalServer() {
    WebRequests::AbortAll();
    ServerAddress::SetForRun("");
    WebRequest::DefaultLimits() = saved_;
    server.Stop();
  }
  std::string Url(const std::string& path) const { return server.base() + path; }

  testserver::TestServer server;
  bool started = false;

 private:
  WebLimits saved_;
};

// Steps frames of 1/60 s, sleeping 1 ms of real time between them, until pred holds or
// realSeconds pass. Returns whether it held.
template <class P>
bool PumpUntil(Engine& engine, P pred, double realSeconds = 10) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
  while (!pred()) {
    if (std::chrono::steady_clock::now() > until) return false;
    engine.Step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace nw::test
