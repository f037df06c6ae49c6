// Web requests against the local server: form bodies, byte downloads, and every way an answer can
// fail, each ending as an error with no bytes kept while frames keep running.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/headless.h"
#include "tests/services/server_fixture.h"

namespace {

using nw::WebRequest;
using nw::testserver::Paths;
using nw::testserver::Reply;

// Opened as binary so that no platform changes line ends or stops early; the image comparison
// needs every byte. A file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(WebRequest, PostsFormFieldsInOrderAndReadsTheAnswer) {
  nw::test::Headless h;
  nw::test::LocalServer local;
  ASSERT_TRUE(local.started);
  auto req = WebRequest::Post(local.Url(Paths::RATE), {{"appId", "nw 1"}, {"uuid", "a&b=c"}, {"empty", ""}});
  ASSERT_TRUE(nw::test::PumpUntil(h.engine(), [&] { return req->isDone(); }));
  EXPECT_FALSE(req->isError()) << req->error();
  EXPECT_EQ(req->responseCode(), 200);
  // The server puts its own address into the answer, so the expected text is built from base().
  // The final newline is part of the body and must survive.
  EXPECT_EQ(req->text(), "{\"url\": \"" + local.server.base() + "/app/vote\"}\n");
  auto seen = local.server.RequestsTo(Paths::RATE);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  // A space becomes %20, not '+', and '&' and '=' inside a value are escaped so that they cannot
  // split the fields. An empty value still sends its name.
  EXPECT_EQ(seen[0].body, "appId=nw%201&uuid=a%26b%3Dc&empty=");
}

TEST(WebRequest, GetsBytesUnchanged) {
  nw::test::Headless h;
  nw::test::LocalServer local;
  auto req = WebRequest::Get(local.Url("/img/share2.jpg"));
  ASSERT_TRUE(nw::test::PumpUntil(h.engine(), [&] { return req->isDone(); }));
  ASSERT_FALSE(req->isError()) << req->error();
  EXPECT_EQ(req->text(), FileBytes(nw::test::ServerFixtureDir() + "/img/share2.jpg"));
}

// There is no engine or server here: each request must already be finished when Get returns, with
// no frame stepped.
TEST(WebRequest, AddressesThatAreNotHttpFailAtOnceWithoutANetworkCall) {
  for (std::string url : {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "http://", "http:///path",
                          "gopher://127.0.0.1:70/", "http://bad host/", "javascript:alert(1)"}) {
    auto req = WebRequest::Get(url);
    EXPECT_TRUE(req->isDone()) << url;
    EXPECT_TRUE(req->isError()) << url;
    EXPECT_EQ(nw::WebRequests::InFlight(), 0u) << url;
  }
}

struct BadAnswer {
  const char* name;
  Reply reply;
};

TEST(WebRequest, BadAnswersEndAsErrorsWithNoBytesKept) {
  nw::test::Headless h;
  nw::test::LocalServer local;
  Reply redirectToFile;
  redirectToFile.status = 302;
  redirectToFile.location = "file:///etc/passwd";
  Reply redirectLoop;
  redirectLoop.status = 302;
  // Every case is served from /loop, so this redirect leads back to itself.
  redirectLoop.location = "/loop";
  Reply huge;
  // The fixture's limit is 64 KiB. This 8 MiB body and the 200 KiB one below both pass it, one
  // sent in chunks and the other with its length given.
  huge.hugeBytes = 8 * 1024 * 1024;
  Reply hugeOnePiece;
  hugeOnePiece.body = std::string(200 * 1024, 'x');
  Reply slow;
  // Far beyond both the 1000 ms stall limit and the 1500 ms total limit.
  slow.delayMs = 4000;
  slow.body = "{}";
  Reply trickle;
  // Pauses of 400 ms stay under the stall limit, so it is the total limit that has to end this
  // one.
  trickle.trickleMs = 400;
  trickle.body = std::string(50, 'y');
  const BadAnswer cases[] = {
      {"server error", Reply::Text(500, "{}")},
      {"not found", Reply::Text(404, "nope")},
      {"forbidden", Reply::Text(403, "{\"url\":\"x\"}")},
      {"redirect to a file", redirectToFile},
      {"redirect loop", redirectLoop},
      {"huge chunked body", huge},
      {"huge body with a length", hugeOnePiece},
      {"slow answer", slow},
      {"trickling answer", trickle},
  };
  for (const BadAnswer& c : cases) {
    SCOPED_TRACE(c.name);
    local.server.SetReply("/loop", c.reply);
    auto req = WebRequest::Post(local.Url("/loop"), {{"appId", "1"}});
    int frames = 0;
    ASSERT_TRUE(nw::test::PumpUntil(h.engine(), [&] {
      // Counts checks, the first of them before any frame. More than one therefore means that at
      // least one frame ran while the request was still open.
      ++frames;
      return req->isDone();
    }));
    EXPECT_TRUE(req->isError());
    EXPECT_TRUE(req->text().empty());
    EXPECT_GT(frames, 1);  // the frames went on while the request was out
  }
}

TEST(WebRequest, ARefusedConnectionIsAnError) {
  nw::test::Headless h;
  int port = 0;
  {
    // Started only to obtain a port that was just free. The server is gone at the end of the
    // block, so nothing listens there when the request is made.
    nw::testserver::TestServer gone(nw::test::ServerFixtureDir());
    ASSERT_TRUE(gone.Start());
    port = gone.port();
  }
  auto req = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/img/thumb.png");
  ASSERT_TRUE(nw::test::PumpUntil(h.engine(), [&] { return req->isDone(); }));
  EXPECT_TRUE(req->isError());
}

TEST(WebRequest, DroppingARequestAbortsItsTransfer) {
  nw::test::Headless h;
  nw::test::LocalServer local;
  Reply slow;
  slow.delayMs = 3000;
  local.server.SetReply("/slow", slow);
  {
    auto req = WebRequest::Get(local.Url("/slow"));
    // Lets the transfer get under way; the 3000 ms delay keeps it open until req leaves its scope.
    h.Frames(2);
    EXPECT_EQ(nw::WebRequests::InFlight(), 1u);
  }
  // Checked before another frame runs: dropping the last handle must end the transfer at once. The
  // frames after it show that stepping goes on without the request.
  EXPECT_EQ(nw::WebRequests::InFlight(), 0u);
  h.Frames(2);
}

}  // namespace
