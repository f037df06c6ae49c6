// The help pictures placed in scenes: the tip text chosen by number, and the piece that drops and
// springs back once a second.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/services/localization.h"
#include "support/headless.h"
#include "tutorial/help_match4.h"
#include "tutorial/load_help_image.h"

namespace {

// SetText fills txtHelp from the number alone; the picture and sHelp are set up so the last check
// can show that neither call touches the sprite.
TEST(LoadHelpImageTip, EachNumberShowsItsTipAndAnyOtherTheMatchThreeTip) {
  nw::test::Headless h;
  nw::GameObject* obj = nw::GameObject::Create("Tip");
  auto* text = obj->AddComponent<nw::TextRenderer>();
  auto* tip = obj->AddComponent<LoadHelpImage>();
  tip->txtHelp = text;
  tip->sHelp = {"fruit_red"};
  auto* picture = obj->AddComponent<nw::SpriteRenderer>();
  picture->sprite = "fruit_red";
  tip->iHelp = picture;
  h.Frames(1);
  struct Case {
    int random;
    const char* term;
  };
  // The numbers just outside 1 to 10 (0, -1 and 11) fall back to the match-three tip; inside, 6
  // has its own term between 5 and 7, which share one.
  const Case cases[] = {
      {0, "tips_match3"},
      {-1, "tips_match3"},
      {11, "tips_match3"},
      {1, "tips_0"},
      {4, "tips_0"},
      {5, "tips_6"},
      {6, "FTUE_animated_body_pitcher"},
      {7, "tips_6"},
      {10, "tips_6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.random);
    // Neighbouring cases expect the same text, so without clearing, a call that wrote nothing
    // would pass on the previous case's tip.
    text->text.clear();
    tip->SetText(c.random);
    const std::string want = nw::Localization::GetTermTranslation(c.term);
    EXPECT_NE(want, c.term) << "the term has an English text";
    EXPECT_EQ(text->text, want);
  }
  // Bound by name, as an interface event or an animation calls it.
  obj->SendMessage("SetText", std::any(6));
  // The loop ended on number 10 with tips_6, so this text can come only from the message.
  EXPECT_EQ(text->text, nw::Localization::GetTermTranslation("FTUE_animated_body_pitcher"));
  EXPECT_EQ(picture->sprite, "fruit_red") << "the picture is left alone";
}

TEST(HelpMatch4, ThePieceDropsOnceASecondAndEachDropEndsBackAtItsHeight) {
  nw::test::Headless h;
  nw::GameObject* obj = nw::GameObject::Create("HelpMatch4");
  nw::GameObject* piece = nw::GameObject::Create("Piece", obj);
  piece->SetPosition({1.5f, 2, 0});
  auto* image = piece->AddComponent<nw::SpriteRenderer>();
  auto* help = obj->AddComponent<Help_Match4>();
  help->iMove = {image};
  h.Frames(1);  // the scene starts: the first drop at once
  const double start = h.engine().time;
  // Runs frames until the engine clock is s seconds past the start; the 1e-6 absorbs rounding in
  // the summed frame times.
  auto at = [&](double s) { h.Until([&] { return h.engine().time >= start + s - 1e-6; }); };
  for (int cycle = 0; cycle < 4; ++cycle) {
    SCOPED_TRACE(cycle);
    at(cycle + 0.1);
    EXPECT_LT(piece->position().y, 2.f) << "on its way down";
    EXPECT_GT(piece->position().y, 1.5f);
    at(cycle + 0.5);
    // Each cycle is compared with the original height, not with the cycle before, so a small drift
    // adding up over the drops would show.
    EXPECT_FLOAT_EQ(piece->position().y, 2.f);
    EXPECT_FLOAT_EQ(piece->position().x, 1.5f);
  }
}

TEST(HelpMatch4, APieceRemovedMidDropEndsTheDropsQuietly) {
  nw::test::Headless h;
  nw::LogCapture log;
  nw::GameObject* obj = nw::GameObject::Create("HelpMatch4");
  nw::GameObject* piece = nw::GameObject::Create("Piece", obj);
  auto* help = obj->AddComponent<Help_Match4>();
  help->iMove = {piece->AddComponent<nw::SpriteRenderer>()};
  // 1.1 s lands 0.1 s into the second drop, with the piece below its height; the 2.5 s after the
  // removal then span the starts due at 2 s and 3 s.
  h.Seconds(1.1);
  nw::GameObject::Destroy(piece);
  h.Seconds(2.5);
  EXPECT_TRUE(nw::Log::Captured().empty());
}

}  // namespace
