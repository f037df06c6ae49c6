// The frame-rate read-out of the developer option, over the game's own scenes as the executable
// opens them: in every scene it reads at the same size in the top-left corner of the view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "frontend/fps_display.h"
#include "frontend_fixture.h"
#include "platform/engine/render.h"

namespace {

class FpsOverlay : public nw::test::FrontEnd {};

TEST_F(FpsOverlay, ReadsAtOneSizeInTheCornerOfEveryScene) {
  nw::GameObject* overlay = FPSDisplay::CreateOverlay();
  const auto* text = overlay->GetComponent<nw::TextRenderer>();
  ASSERT_NE(text, nullptr);
  nw::Prefs::SetString("Level1", "Finish");  // the map opens
  Launch();
  for (const char* scene : {"Loading", "Home", "MapLevel", "GamePlay"}) {
    SCOPED_TRACE(scene);
    if (Active() != scene) {
      ASSERT_TRUE(nw::SceneManager::LoadScene(scene));
    }
    h.Seconds(1);
    ASSERT_EQ(Active(), scene);
    const nw::Camera* cam = nw::Camera::main();
    ASSERT_NE(cam, nullptr);
    // Pixels on the screen: the line's height, and where its left end stands.
    const float pixelsPerUnit = static_cast<float>(nw::Screen::height()) / (2 * cam->orthographicSize);
    const float line = text->fontSize * std::abs(overlay->lossyScale().y) * pixelsPerUnit;
    EXPECT_NEAR(line, 854.f * 0.45f / 17.f, 0.5f) << "the read-out's line in pixels";
    const nw::Vec2 at = cam->WorldToScreenPoint(overlay->position());
    EXPECT_NEAR(at.x, 854.f * 0.25f / 17.f, 1.f) << "from the left";
    EXPECT_NEAR(854.f - at.y, 854.f * 0.35f / 17.f, 1.f) << "from the top";
    EXPECT_FALSE(text->text.empty());
  }
}

}  // namespace
