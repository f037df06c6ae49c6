// Answers that are malformed, huge, slow or errors, sent for all three start-up requests at once
// (or for the pictures): the facade keeps its defaults, holds no answer bytes, and the frames run on.
#include <gtest/gtest.h>

#include "tests/services/services_fixture.h"

namespace {

using nw::testserver::Paths;
using nw::testserver::Reply;

// Each bad reply is played against a fresh start of the services, and the fields of ZelLib are
// then compared with what they should hold. The helpers build the replies, Cases names them, and
// the test sets them on the local server before it creates the library. Frames are pumped until no
// request is in flight, and only then are the results read. A case goes either to the
// configuration paths or to the picture paths, and that choice also picks the expected values.
struct BadCase {
  const char* name;
  Reply reply;
  bool forPictures = false;  // the configuration answer is good, the pictures get this reply
};

// The body is a good empty object, so the delay alone is under test.
Reply Slow(int ms) {
  Reply r = Reply::Text(200, "{}");
  r.delayMs = ms;
  return r;
}
// Leading spaces are legal JSON, so these 66 bytes still read as an empty object and the pace is
// the one thing wrong.
Reply Trickle() {
  Reply r = Reply::Text(200, std::string(64, ' ') + "{}");
  r.trickleMs = 300;
  return r;
}
Reply Huge(std::size_t bytes) {
  Reply r;
  r.hugeBytes = bytes;
  return r;
}
Reply Redirect(const char* to) {
  Reply r = Reply::Text(302, "");
  r.location = to;
  return r;
}
// The length 16 is given because the literal holds zero bytes, at which a plain C string would
// end.
Reply PngClaiming(unsigned w, unsigned h) {
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // Width and height go in with the high byte first: 60000 is 0xEA60 and becomes 00 00 EA 60.
  for (unsigned v : {w, h})
    for (int s = 24; s >= 0; s -= 8) png += static_cast<char>((v >> s) & 0xFF);
  // Zeros stand where the checksum and picture data would be. The header alone makes the claim,
  // and at four bytes a pixel 60000 by 60000 would need 14.4 GB.
  png += std::string("\x08\x02\0\0\0", 5) + std::string(64, '\0');
  Reply r = Reply::Text(200, png);
  r.contentType = "image/png";
  return r;
}

std::vector<BadCase> Cases() {
  return {
      {"server error", Reply::Text(500, R"({"appUrl":"x"})")},
      {"not found", Reply::Text(404, "")},
      {"service unavailable", Reply::Text(503, "busy")},
      {"binary garbage", Reply::Text(200, std::string("\x00\xff\xfe\x01garbage\x7f", 12))},
      {"an HTML page", Reply::Text(200, "<html><body>Bad gateway</body></html>")},
      {"truncated JSON", Reply::Text(200, R"({"appUrl": "http://x", "facebook_share": {"na)")},
      {"JSON null", Reply::Text(200, "null")},
      {"JSON number", Reply::Text(200, "42")},
      {"JSON string", Reply::Text(200, R"("hello")")},
      {"empty object", Reply::Text(200, "{}")},
      {"every member of the wrong kind",
       Reply::Text(200,
                   R"({"appUrl": 1, "facebook_share": [], "rating": "x", "install_apps": 5, "ad_show": 0})")},
      {"invalid UTF-8 inside a text", Reply::Text(200, "{\"appUrl\": \"\xc3\x28\"}")},
      {"nesting ten thousand deep", Reply::Text(200, std::string(10000, '[') + std::string(10000, ']'))},
      {"a number too large for any integer", Reply::Text(200, R"({"rating": {"coin": 1e999}})")},
      {"huge body", Huge(16u << 20)},
      {"body just over the cap", Huge((64u << 10) + 1)},
      {"slow answer", Slow(5000)},
      {"trickling answer", Trickle()},
      {"redirect to a file", Redirect("file:///etc/passwd")},
      {"redirect to another scheme", Redirect("ftp://127.0.0.1/x")},
      {"picture that is no picture", Reply::Text(200, "GIF89a not really"), true},
      {"picture header of 60000 by 60000", PngClaiming(60000, 60000), true},
      {"picture over the download cap", Huge(ZelLib::kMaxImageBytes + 1), true},
      {"picture not found", Reply::Text(404, ""), true},
      {"slow picture", Slow(5000), true},
  };
}

TEST(BadAnswers, LeaveTheDefaultsAndKeepTheFramesRunning) {
  std::vector<BadCase> cases = Cases();
  ASSERT_GE(cases.size(), 20u);
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Some state, such as the two static ad switches, belongs to the class and would carry over
    // from the case before.
    nw::test::ResetServices();
    nw::MemoryPrefs prefs;
    nw::PrefsScope scope(prefs);
    nw::test::Headless headless;
    nw::test::LocalServer local;
    if (c.forPictures) {
      for (const char* img : {"/img/thumb.png", "/img/share1.png", "/img/share2.jpg"})
        local.server.SetReply(img, c.reply);
    } else {
      for (const char* path : {Paths::FULL_SCREEN, Paths::MORE_APP, Paths::FREE_COIN})
        local.server.SetReply(path, c.reply);
    }
    ZelLib* lib = ZelLib::CreateInstance();
    // Taken before the first frame. Frames(1) accounts for one, so the later check for more than
    // before + 1 needs at least one further frame while the requests were pending.
    std::uint64_t before = headless.engine().frameCount;
    headless.Frames(1);
    ASSERT_TRUE(nw::test::PumpUntil(headless.engine(), [] { return nw::WebRequests::InFlight() == 0; }));
    EXPECT_GT(headless.engine().frameCount, before + 1);
    if (c.forPictures) {
      // The value 6 differs from the default 10 expected below, which shows that the good
      // configuration was read.
      EXPECT_EQ(lib->dataInfo.number_level_passed_to_rate.rate_condition, "6");
      EXPECT_FALSE(lib->FullSceenImage) << "only a picture that could be read is kept";
      ASSERT_TRUE(lib->dataInfo.twiter_share.twitterImage);
      // The share pictures got the bad reply too, yet this member must still hold an image, one
      // pixel wide, and not be null.
      EXPECT_EQ(lib->dataInfo.twiter_share.twitterImage->width(), 1);
    } else {
      EXPECT_EQ(lib->dataInfo.number_level_passed_to_rate.rate_condition, "10");
      EXPECT_EQ(lib->dataInfo.appUrl, "");
      EXPECT_EQ(lib->dataInfo.thumbnailUrl, "");
      EXPECT_TRUE(lib->smartMoreApps.empty());
      EXPECT_TRUE(lib->MoreApp.empty());
      EXPECT_TRUE(lib->InstallApp.empty());
      EXPECT_TRUE(lib->IconInstallAppList.empty());
      EXPECT_EQ(lib->rewardInfo.rate_reward.coin, 10);
      EXPECT_EQ(lib->rewardInfo.video_reward.coin, 10);
      EXPECT_FALSE(lib->FullSceenImage);
      EXPECT_TRUE(ZelLib::enabledBanner && ZelLib::enabledFullScreen);
    }
    headless.Frames(3);  // and the game goes on
  }
}

}  // namespace
