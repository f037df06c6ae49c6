// The maker's pictures on the home screen: each tile, card and the full-screen promotion shows
// the picture the server sent once it is in, and keeps our own picture while none is in or when
// the download fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "tests/frontend/home_fixture.h"
#include "tests/support/png_bytes.h"

namespace {

using nw::testserver::Reply;

// Paints one colour over the whole picture, since the tests tell pictures apart by size alone:
// 6x4, 9x5 and 7x3.
Reply Png(int w, int h) {
  Reply r = Reply::Text(200, nw::test::PngOf(w, h, 0xff00ff));
  r.contentType = "image/png";
  return r;
}

class AdPictures : public nw::test::HomeFixture {
 protected:
  // What a sprite shows: its picture, or none (our own picture stands in).
  static std::shared_ptr<nw::Texture2D> Shown(nw::GameObject* obj) {
    // This check records a failure but does not leave the function, so the next line still has to
    // guard against null.
    EXPECT_NE(obj, nullptr);
    auto* sprite = obj ? obj->GetComponent<nw::SpriteRenderer>() : nullptr;
    return sprite ? sprite->picture : nullptr;
  }
  // Looks the object up on each call, because a tap on the picture removes the whole promotion and
  // a kept pointer would dangle.
  static nw::GameObject* FullPicture() { return FindPath("ZelAds/FullScreen/Picture"); }
  static std::string SizeOf(const std::shared_ptr<nw::Texture2D>& p) {
    return p ? std::to_string(p->width()) + "x" + std::to_string(p->height()) : "stand-in";
  }
  // Counts the warnings that mention a picture over the whole test so far, so a warning repeated
  // on a later frame raises the result above one.
  int PictureWarnings() const {
    int n = 0;
    for (const nw::LogLine& line : log.Lines())
      n += line.level == nw::LogLevel::Warning && line.text.find("picture") != std::string::npos;
    return n;
  }
  // Each test gets its own server and log capture, so neither replies nor warnings carry over from
  // one test to the next.
  nw::test::LocalServer server;
  nw::LogCapture log;
};

TEST_F(AdPictures, EachTileShowsItsPictureAndAFailedOneKeepsItsIndicator) {
  ASSERT_TRUE(server.started);
  server.server.SetReply("/img/thumb.png", Png(6, 4));              // the big tile
  server.server.SetReply("/img/share1.png", Reply::Text(404, ""));  // not there
  // Begins like a JPEG and arrives with status 200, so this failure comes from decoding, while the
  // 404 above fails as a download.
  server.server.SetReply("/img/share2.jpg", Reply::Text(200, "\xff\xd8 not really a picture"));
  OpenHome(true);
  // Requests settle twice: first those of the opening home screen, then those that follow once the
  // promotion is shown and a frame has run.
  ASSERT_TRUE(SettleRequests());
  Ads()->ShowSmartMoreApps();
  h.Frames(1);
  ASSERT_TRUE(SettleRequests());
  h.Frames(1);
  nw::GameObject* tile1 = FindDeep("ZelAds", "Tile1");
  EXPECT_EQ(SizeOf(Shown(tile1->FindChild("Picture"))), "6x4");
  EXPECT_TRUE(tile1->FindChild("Picture")->activeSelf());
  EXPECT_FALSE(tile1->FindChild("Loading")->activeSelf());
  // A failed tile keeps its picture object hidden and its loading indicator on, and its download
  // button does not appear either.
  for (const char* name : {"Tile2", "Tile3"}) {
    nw::GameObject* tile = FindDeep("ZelAds", name);
    EXPECT_EQ(SizeOf(Shown(tile->FindChild("Picture"))), "stand-in") << name;
    EXPECT_FALSE(tile->FindChild("Picture")->activeSelf()) << name;
    EXPECT_TRUE(tile->FindChild("Loading")->activeSelf()) << name;
    EXPECT_FALSE(tile->FindChild("Download")->activeSelf()) << name;
  }
}

TEST_F(AdPictures, TheFullScreenPromotionShowsTheThumbnailOnceItIsIn) {
  ASSERT_TRUE(server.started);
  Reply slow = Png(9, 5);
  slow.delayMs = 400;
  server.server.SetReply("/img/thumb.png", slow);
  OpenHome(true);
  // Opened as the scene's own binding would open it, before the thumbnail is in.
  FindPath("ZelAds/FullScreen")->SetActive(true);
  h.Frames(1);
  EXPECT_EQ(SizeOf(Shown(FullPicture())), "stand-in");
  ASSERT_TRUE(SettleRequests());
  h.Frames(1);
  ASSERT_TRUE(lib->FullSceenImage);
  // Compares pointers, not contents: the sprite has to share the library's texture, which the
  // release check at the end of the test relies on.
  EXPECT_EQ(Shown(FullPicture()), lib->FullSceenImage);
  EXPECT_EQ(SizeOf(lib->FullSceenImage), "9x5");
  // A tap on it opens the app's page and closes it, freeing the picture.
  std::weak_ptr<nw::Texture2D> picture = lib->FullSceenImage;
  TapObject(FullPicture());
  h.Frames(1);
  EXPECT_EQ(nw::DeviceServices::Instance().openedUrls,
            std::vector<std::string>{server.Url("/app/nectarwhirl")});
  EXPECT_EQ(nw::Analytics::Instance().events.back().label, "Click FullScreen");
  // The path was found earlier while the promotion was still to be activated, so null here means
  // the object is gone and not just hidden.
  EXPECT_EQ(FindPath("ZelAds/FullScreen"), nullptr);
  EXPECT_TRUE(picture.expired());
}

TEST_F(AdPictures, ABrokenThumbnailKeepsTheStandInAndWarnsOnce) {
  ASSERT_TRUE(server.started);
  // Carries a valid PNG signature and status 200, so the download succeeds and the failure shows
  // up only when the picture is decoded.
  server.server.SetReply("/img/thumb.png", Reply::Text(200, "\x89PNG\r\n\x1a\n and then nothing"));
  OpenHome(true);
  FindPath("ZelAds/FullScreen")->SetActive(true);
  ASSERT_TRUE(SettleRequests());
  // The second frame gives a warning raised on each frame the chance to appear twice and break the
  // count below.
  h.Frames(2);
  EXPECT_FALSE(lib->FullSceenImage);
  EXPECT_EQ(SizeOf(Shown(FullPicture())), "stand-in");
  EXPECT_EQ(PictureWarnings(), 1);
}

TEST_F(AdPictures, ACardShowsItsThumbnailHalfASecondAfterItIsIn) {
  ASSERT_TRUE(server.started);
  server.server.SetReply("/img/card.png", Png(7, 3));
  OpenHome(true);
  ASSERT_TRUE(SettleRequests());
  // The first card's picture has a reply; no reply was set for the second card's path, so that one
  // fails.
  lib->MoreApp = {MoreVo{"https://example.org/a", "d", "3", server.Url("/img/card.png"), "t"},
                  MoreVo{"https://example.org/b", "d", "3", server.Url("/img/gone.png"), "t"}};
  Ads()->MoreAppShow();
  h.Frames(3);
  ASSERT_TRUE(SettleRequests());
  auto* list = FindPath("ZelAds/MoreAppList")->GetComponent<MoreApp>();
  ASSERT_EQ(list->MoreAppItem.size(), 2u);
  nw::GameObject* shown = list->MoreAppItem[0].Get();
  nw::GameObject* failed = list->MoreAppItem[1].Get();
  auto thumbnail = [](nw::GameObject* card) { return Shown(card->FindChild("Thumbnail")); };
  EXPECT_EQ(SizeOf(thumbnail(shown)), "stand-in") << "not before half a second";
  // Slightly more than the half second, so the result does not hang on the exact frame the delay
  // ends.
  h.Seconds(0.6);
  EXPECT_EQ(SizeOf(thumbnail(shown)), "7x3");
  // A card that got its picture loses its placeholder object altogether, while the failed card
  // keeps it.
  EXPECT_EQ(shown->FindChild("Placeholder"), nullptr);
  EXPECT_EQ(SizeOf(thumbnail(failed)), "stand-in");
  EXPECT_NE(failed->FindChild("Placeholder"), nullptr);
}

}  // namespace
