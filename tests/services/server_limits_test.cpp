// What the game keeps of the server's answers, and where it lets the server send it: a malformed
// configuration answer keeps the stored reward time, values out of bounds are refused, redirects
// stay on the same host and scheme, and a large picture is decoded off the main thread.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/server_values.h"
#include "tests/services/services_fixture.h"

namespace {

using nw::testserver::Paths;
using nw::testserver::Reply;

// Runs each answer through a whole start of the facade: a test starts a LocalServer, plants the
// stored value and the reply, calls Start and then reads the settings or the facade's records. The
// order matters, because the start-up requests use the address and the settings as they stand at
// that moment.
class ServerLimits : public nw::test::ServicesTest {
 protected:
  // The configuration answer of the fixture with its daily reward time replaced.
  static std::string ConfigWithTime(const std::string& timeJson) {
    // timeJson is pasted in as raw JSON, so it must bring its own quotes: "\"2026-12-28\"" ends
    // the text as "daily_reward":{"time":"2026-12-28"}}. The rate_condition of "6" differs from
    // the offline default of "10", which lets a test tell that the answer was used.
    return R"({"facebook_share":{},"twiter_share":{},"facebook_invite":{},)"
           R"("number_level_passed_to_rate":{"rate_condition":"6"},"daily_reward":{"time":)" +
           timeJson + "}}";
  }
  ZelLib* Start() {
    ZelLib* lib = ZelLib::CreateInstance();
    // EXPECT and not ASSERT, since gtest's fatal checks need a function that returns void. Settle
    // steps one frame before it looks at the requests in flight.
    EXPECT_TRUE(Settle());
    return lib;
  }
};

TEST_F(ServerLimits, AnAnswerThatIsNoObjectKeepsTheStoredRewardTime) {
  // The second text holds a zero byte, so its length of 10 is given; without it the string would
  // end before its first character. The third has the right field, but inside an array.
  const std::string answers[] = {"<html><body>Bad gateway</body></html>",
                                 std::string("\x00\xff garbage", 10),
                                 R"([{"daily_reward":{"time":"x"}}])",
                                 "null",
                                 "42",
                                 R"("text")"};
  for (const std::string& answer : answers) {
    SCOPED_TRACE(answer);
    nw::test::LocalServer local;
    prefs.SetString(ZelLib::TIME_REWARD_KEY, "2026-12-01 10:00:00");
    local.server.SetReply(Paths::FULL_SCREEN, Reply::Text(200, answer));
    Start();
    EXPECT_EQ(prefs.GetString(ZelLib::TIME_REWARD_KEY), "2026-12-01 10:00:00");
    // A second facade removes itself and sends no start-up requests, so each round has to end its
    // own before the next one starts.
    nw::GameObject::DestroyImmediate(ZelLib::zelLib->gameObject());
  }
  // A well-formed answer sets it, to the empty text too when it gives none.
  for (const auto& [answer, stored] :
       {std::pair<std::string, std::string>{ConfigWithTime(R"("2026-12-28")"), "2026-12-28"},
        {R"({"appUrl":"x"})", ""}}) {
    nw::test::LocalServer local;
    prefs.SetString(ZelLib::TIME_REWARD_KEY, "2026-12-01 10:00:00");
    local.server.SetReply(Paths::FULL_SCREEN, Reply::Text(200, answer));
    Start();
    EXPECT_EQ(prefs.GetString(ZelLib::TIME_REWARD_KEY), stored);
    nw::GameObject::DestroyImmediate(ZelLib::zelLib->gameObject());
  }
}

TEST_F(ServerLimits, ARewardTimeOutOfBoundsIsRefusedAndTheOldOneSentAgain) {
  const std::string times[] = {'"' + std::string(60'000, '9') + '"', R"("10:00\u0000")", R"("\u001b[2J")",
                               R"("caf\u00e9")"};
  for (const std::string& time : times) {
    SCOPED_TRACE(time.substr(0, 20));
    nw::test::LocalServer local;
    prefs.SetString(ZelLib::TIME_REWARD_KEY, "2026-12-01 10:00:00");
    local.server.SetReply(Paths::FULL_SCREEN, Reply::Text(200, ConfigWithTime(time)));
    ZelLib* lib = Start();
    EXPECT_EQ(lib->dataInfo.number_level_passed_to_rate.rate_condition, "6") << "the answer itself is used";
    EXPECT_EQ(prefs.GetString(ZelLib::TIME_REWARD_KEY), "2026-12-01 10:00:00");
    nw::GameObject::DestroyImmediate(lib->gameObject());
  }
  // A stored value out of bounds (from an older game) is not sent back.
  nw::test::LocalServer local;
  // 1000 characters are far over the 64 that IsStorableTime takes. The time field must still be in
  // the form, only without this value.
  prefs.SetString(ZelLib::TIME_REWARD_KEY, std::string(1000, 'x'));
  Start();
  const auto sent = local.server.RequestsTo(Paths::FULL_SCREEN);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].body.find("&time="), std::string::npos);
  EXPECT_EQ(sent[0].body.find("xxxx"), std::string::npos) << sent[0].body.substr(0, 200);
}

TEST_F(ServerLimits, APlayerIdOutOfBoundsIsRefusedAndTheRecordKept) {
  // The ids break different rules: length (128 is the most), a path, a zero byte, a control
  // character, a space, and two dots in a row.
  const std::string ids[] = {'"' + std::string(60'000, 'a') + '"',
                             R"("../../prefs")",
                             R"("p\u0000q")",
                             R"("p\u001bq")",
                             R"("a b")",
                             R"("..")"};
  for (const std::string& id : ids) {
    SCOPED_TRACE(id.substr(0, 20));
    nw::test::LocalServer local;
    prefs.SetString(ZelDebug::USER_ID_KEY, "player-7");
    // One record waits in the settings and the counter says 1, so the session log has something to
    // upload and the server gets a request it can answer with the bad id.
    prefs.SetString("DATA_LOG_KEY1", R"({"app_id":"a","start_time":"1"})");
    prefs.SetInt("DATA_LOG_NUMBER_KEY", 1);
    local.server.SetReply(Paths::UPLOAD, Reply::Text(200, R"({"user_id":)" + id + "}"));
    ZelLib* lib = Start();
    nw::Handle<nw::GameObject> home = nw::GameObject::Create("HomeController");
    headless.engine().scheduler().Start(lib->zelDebug->CreateSessionLog(), home.Get());
    // Waits for dataLog itself, which shows that the coroutine got past the upload and its refused
    // answer and still set up a log.
    ASSERT_TRUE(nw::test::PumpUntil(headless.engine(), [&] { return lib->zelDebug->dataLog != nullptr; }));
    EXPECT_EQ(local.server.RequestsTo(Paths::UPLOAD).size(), 1u);
    EXPECT_EQ(prefs.GetString(ZelDebug::USER_ID_KEY), "player-7");
    EXPECT_TRUE(prefs.HasKey("DATA_LOG_KEY1"));
    lib->zelDebug->dataLog = nullptr;
    // This flag is static and outlives the facade. ResetServices clears it only between tests, so
    // each round clears it here.
    ZelDebug::isCreateSession = false;
    nw::GameObject::DestroyImmediate(home.Get());
    nw::GameObject::DestroyImmediate(lib->gameObject());
  }
}

TEST_F(ServerLimits, AnInstallOfferWhoseAddressNoKeyCanHoldEndsTheList) {
  nw::test::LocalServer local;
  // The middle address has 5000 characters, and IsStorableAddress already refuses 2049. Addresses
  // become part of a settings key (INSTALL_APP_ and the address).
  local.server.SetReply(
      Paths::FREE_COIN,
      Reply::Text(200, R"({"install_apps":[)"
                       R"({"name":"a","icon":"","url":"x/one","coin":"5","description":""},)"
                       R"({"name":"b","icon":"","url":")" +
                           std::string(5000, 'u') +
                           R"(","coin":"5","description":""},)"
                           R"({"name":"c","icon":"","url":"x/three","coin":"5","description":""}]})"));
  ZelLib* lib = Start();
  // One entry and not two: the bad offer isn't skipped, it ends the reading, so the valid third
  // offer is dropped as well.
  ASSERT_EQ(lib->InstallApp.size(), 1u);
  EXPECT_EQ(lib->InstallApp[0].installUrl, "x/one");
}

TEST(ServerValues, Bounds) {
  using namespace server_values;
  // The empty time has to pass, because a well-formed answer without a time stores the empty text.
  EXPECT_TRUE(IsStorableTime(""));
  EXPECT_TRUE(IsStorableTime("2026-12-27 10:00:00"));
  EXPECT_TRUE(IsStorableTime(std::string(64, '1')));
  EXPECT_FALSE(IsStorableTime(std::string(65, '1')));
  EXPECT_FALSE(IsStorableTime("a\tb"));
  EXPECT_TRUE(IsStorableUserId("player-42_a.b"));
  EXPECT_TRUE(IsStorableUserId(std::string(128, 'a')));
  EXPECT_FALSE(IsStorableUserId(std::string(129, 'a')));
  // Single dots inside an id are fine, as in "player-42_a.b"; two in a row are refused even in the
  // middle, as in "a..b".
  for (const char* bad : {"../x", "a/b", "..", ".", "a..b", "a b", "a\x1b"})
    EXPECT_FALSE(IsStorableUserId(bad)) << bad;
  // The length of 3 keeps the zero byte and the "b" in the string; a plain literal would arrive as
  // just "a".
  EXPECT_FALSE(IsStorableUserId(std::string("a\0b", 3)));
  EXPECT_TRUE(IsStorableAddress("https://example.org/app?id=1"));
  EXPECT_FALSE(IsStorableAddress(std::string(2049, 'u')));
  EXPECT_FALSE(IsStorableAddress("https://example.org/a b"));
}

// ---- redirects ----

TEST(Redirects, OnlyToTheSameHostAndNeverToAWeakerScheme) {
  struct Case {
    const char *from, *to;
    bool allowed;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b", true},
      {"http://Example.org/a", "https://example.ORG:8443/b", true},
      {"https://example.org/a", "https://example.org/b?x", true},
      {"https://example.org/a", "http://example.org/b", false},
      {"http://127.0.0.1/a", "http://localhost/a", false},
      {"http://example.org/a", "http://example.org.evil.test/a", false},
      {"http://example.org/a", "http://example.org@evil.test/a", false},
      {"http://example.org/a", "file:///etc/passwd", false},
      {"http://example.org/a", "ftp://example.org/a", false},
      {"http://[::1]:80/a", "http://[::1]:81/b", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nw::WebRequests::MayRedirect(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

class RedirectServers : public ::testing::Test {
 protected:
  // The other server under another name of the same machine: another host to the game.
  std::string OtherHost(const std::string& path) const {
    // Another port alone would not do, since a redirect may change the port; the differing name
    // makes this another host.
    return "http://localhost:" + std::to_string(other.port()) + path;
  }
  Reply RedirectTo(int status, const std::string& to) const {
    Reply r = Reply::Text(status, "");
    r.location = to;
    return r;
  }
  std::shared_ptr<nw::WebRequest> PostAndWait(const std::string& path) {
    // The uuid is a marker: the tests search the recorded bodies for it to see where the form
    // went. The request's own limit of 1.5 s ends a stuck one well before PumpUntil gives up after
    // 10 s.
    auto req = nw::WebRequest::Post(local.Url(path), {{"appId", "a"}, {"uuid", "secret-uuid"}});
    EXPECT_TRUE(nw::test::PumpUntil(headless.engine(), [&] { return req->isDone(); }));
    return req;
  }

  nw::test::Headless headless;
  nw::test::LocalServer local;
  nw::testserver::TestServer other{nw::test::ServerFixtureDir()};
  // Members are initialised in the order they are declared, so this must stay below other, which
  // it starts.
  bool otherStarted = other.Start();
};

TEST_F(RedirectServers, AreFollowedOnTheSameHostOnly) {
  ASSERT_TRUE(local.started && otherStarted);
  local.server.SetReply("/moved", RedirectTo(302, "/here"));
  local.server.SetReply("/here", Reply::Text(200, "arrived"));
  auto same = PostAndWait("/moved");
  EXPECT_FALSE(same->isError()) << same->error();
  EXPECT_EQ(same->text(), "arrived");

  // 307 keeps the method: the form goes again, to the same host only.
  local.server.SetReply("/again", RedirectTo(307, "/here"));
  auto again = PostAndWait("/again");
  EXPECT_EQ(again->text(), "arrived");
  // The list also holds the request that followed /moved, so the last entry is the one to look at.
  const auto reposted = local.server.RequestsTo("/here");
  ASSERT_FALSE(reposted.empty());
  EXPECT_EQ(reposted.back().method, "POST");
  EXPECT_NE(reposted.back().body.find("secret-uuid"), std::string::npos);

  // 307 and 308 matter most here, because following them would send the form itself to the other
  // host.
  for (int status : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(status);
    local.server.SetReply("/away", RedirectTo(status, OtherHost("/img/thumb.png")));
    auto away = PostAndWait("/away");
    EXPECT_TRUE(away->isError());
    EXPECT_NE(away->error().find("redirect refused"), std::string::npos) << away->error();
    EXPECT_EQ(away->text(), "");
  }
  EXPECT_TRUE(other.Requests().empty()) << "nothing, and no form, reached the other host";
  other.Stop();
}

TEST_F(RedirectServers, ALoopEndsAfterFiveRedirects) {
  ASSERT_TRUE(local.started);
  local.server.SetReply("/loop", RedirectTo(302, "/loop"));
  auto loop = PostAndWait("/loop");
  EXPECT_TRUE(loop->isError());
  // The first request plus one for each redirect followed: with five redirects the server sees 6.
  EXPECT_EQ(local.server.RequestsTo("/loop").size(), 1u + nw::WebRequests::kMaxRedirects);
  other.Stop();
}

// ---- pictures ----

std::string PngClaiming(unsigned w, unsigned h) {
  // 16 bytes: the 8-byte PNG signature, the chunk length of 13 in 4 bytes, and the name IHDR. The
  // length is given because of the zero bytes.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // Width and height go in with the high byte first: 1024 becomes 00 00 04 00.
  for (unsigned v : {w, h})
    for (int s = 24; s >= 0; s -= 8) png += static_cast<char>((v >> s) & 0xFF);
  return png + std::string("\x08\x02\0\0\0", 5) + std::string(64, '\0');
}

TEST_F(ServerLimits, ALargePictureIsDecodedOffTheMainThreadASmallOneInPlace) {
  std::mutex guard;
  std::vector<std::thread::id> decodedOn;  // of the thumbnail
  nw::Texture2D::SetDecoder([&](std::string_view bytes, int& w, int& h, std::vector<std::uint8_t>& rgba) {
    // 16 + 8 + 5 + 64 bytes from PngClaiming make 93, whatever size it claims. The check leaves
    // out the shared picture, which passes through the same decoder.
    if (bytes.size() == 93) {  // the thumbnail's stand-in
      std::lock_guard lock(guard);
      decodedOn.push_back(std::this_thread::get_id());
    }
    const nw::ImageSize s = nw::Texture2D::ProbeSize(bytes);
    w = s.width;
    h = s.height;
    rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    return true;
  });
  for (const auto& [side, offThread] : {std::pair{1024u, true}, std::pair{32u, false}}) {
    SCOPED_TRACE(side);
    decodedOn.clear();
    nw::test::LocalServer local;
    Reply picture = Reply::Text(200, PngClaiming(side, side));
    picture.contentType = "image/png";
    local.server.SetReply("/img/thumb.png", picture);
    ZelLib* lib = Start();
    // Start waits only for the requests; a decode on another thread can finish later, so the
    // picture is waited for separately.
    ASSERT_TRUE(nw::test::PumpUntil(headless.engine(), [&] { return lib->FullSceenImage != nullptr; }));
    EXPECT_EQ(lib->FullSceenImage->width(), static_cast<int>(side));
    std::lock_guard lock(guard);
    ASSERT_EQ(decodedOn.size(), 1u);
    // The side of 1024 must give another thread's id and the side of 32 this thread's own.
    EXPECT_EQ(decodedOn.front() != std::this_thread::get_id(), offThread);
    nw::GameObject::DestroyImmediate(lib->gameObject());
  }
}

}  // namespace
