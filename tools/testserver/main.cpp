// nectarwhirl-testserver: the tests' stand-in for the maker's server, as a program, so the game
// can be run against it by hand:  nectarwhirl-testserver --port 8080  then
// nectarwhirl --server http://127.0.0.1:8080
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tools/testserver/test_server.h"

#ifndef NW_TESTSERVER_FIXTURES
#define NW_TESTSERVER_FIXTURES "tests/fixtures/server"
#endif

namespace {
// The handler only sets this flag, because little else may be done portably inside a signal
// handler; the loop in main polls it and does the actual shutdown.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
  g_stop = 1;
}
}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  std::string fixtures = NW_TESTSERVER_FIXTURES;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // A flag given as the last argument has no value, so it falls through to the usage text and
    // exit code 2.
    if ((a == "--port" || a == "--fixtures") && i + 1 < argc) {
      std::string v = argv[++i];
      if (a == "--fixtures") {
        fixtures = v;
        continue;
      }
      char* end = nullptr;
      long p = std::strtol(v.c_str(), &end, 10);
      // A nonzero *end means text was left after the number, so "80x" is refused rather than read
      // as 80.
      if (*end || p < 0 || p > 65535) {
        std::fprintf(stderr, "nectarwhirl-testserver: --port needs 0 to 65535\n");
        return 2;
      }
      port = static_cast<int>(p);
    } else {
      std::fputs(
          "Usage: nectarwhirl-testserver [--port N] [--fixtures DIR]\n"
          "  Answers the game's server requests on 127.0.0.1 from fixture files (port 0: a free one).\n",
          a == "--help" ? stdout : stderr);
      return a == "--help" ? 0 : 2;
    }
  }
  nw::testserver::TestServer server(fixtures);
  if (!server.Start(port)) {
    std::fprintf(stderr, "nectarwhirl-testserver: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // Printed only after Start has bound the port, so with port 0 this shows the port really chosen.
  // The flush gets it out at once even when stdout is a pipe.
  std::printf("%s\n", server.base().c_str());
  std::fflush(stdout);
  size_t seen = 0;
  while (!g_stop) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Requests returns the whole log each time, so seen marks how far printing has got: with seen
    // at 3 and 5 entries, entries 3 and 4 are printed.
    auto all = server.Requests();
    for (; seen < all.size(); ++seen)
      std::printf("%s %s\n", all[seen].method.c_str(), all[seen].path.c_str());
    std::fflush(stdout);
  }
  server.Stop();
  return 0;
}
