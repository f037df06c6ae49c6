// One engine frame with nothing in flight, and with three form posts and two picture downloads
// waiting on the local server: the frame's web-request stage must not show.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/net/web_request.h"
#include "tools/testserver/test_server.h"

namespace {

void BM_IdleFrame(benchmark::State& state) {
  nw::Engine engine;
  for (auto _ : state) engine.Step(1.0 / 60);
}
BENCHMARK(BM_IdleFrame);

void BM_FrameWithFiveRequestsInFlight(benchmark::State& state) {
  nw::testserver::TestServer server(std::string(NW_SOURCE_DIR) + "/tests/fixtures/server");
  if (!server.Start()) {
    state.SkipWithError("the local server did not start");
    return;
  }
  nw::testserver::Reply slow = nw::testserver::Reply::Text(200, "{}");
  slow.delayMs = 600'000;
  for (const char* path : {"/a", "/b", "/c", "/img/a.png", "/img/b.png"}) server.SetReply(path, slow);
  nw::Engine engine;
  std::vector<std::shared_ptr<nw::WebRequest>> requests;
  for (const char* path : {"/a", "/b", "/c"})
    requests.push_back(nw::WebRequest::Post(server.base() + path, {{"appId", "1"}, {"uuid", "2"}}));
  for (const char* path : {"/img/a.png", "/img/b.png"})
    requests.push_back(nw::WebRequest::Get(server.base() + path));
  for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60);  // connected and waiting
  for (auto _ : state) engine.Step(1.0 / 60);
  state.counters["in_flight"] = static_cast<double>(nw::WebRequests::InFlight());
  requests.clear();
  server.Stop();
}
BENCHMARK(BM_FrameWithFiveRequestsInFlight);

}  // namespace
