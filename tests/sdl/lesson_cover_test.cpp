// The lesson's dim cover drawn in the window: cut at cells one unit apart, as a lesson cuts its
// cells, it stays dark everywhere outside its holes; no light line runs between its pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/object.h"
#include "platform/net/image.h"
#include "sdl_fixture.h"
#include "tutorial/dim_cover.h"

using namespace nw;

namespace {

class LessonCover : public test::SdlApp {
 protected:
  void SetUp() override { assets.Write("sprites/fade.svg", test::SquareSvg("#ffffff")); }
};

// The game's view (a camera 17 units high in a 480 x 854 window) over a white background; the
// cover is cut with the cell holes of lesson steps on a board of 9 x 8 cells centred in the view.
TEST_F(LessonCover, CutAtCellsItIsDarkEverywhereOutsideItsHoles) {
  using Cells = std::vector<std::pair<int, int>>;  // column, row
  const std::vector<Cells> steps = {
      {{5, 1}, {6, 1}, {7, 1}, {8, 1}, {7, 2}, {7, 3}},  // an L of cells, then a column
      {{7, 1}, {7, 2}, {7, 3}, {7, 4}},
      {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {1, 5}, {1, 3}},
      {{1, 0}, {1, 1}, {1, 2}, {1, 3}},
      {{4, 0}, {5, 0}, {5, 1}, {4, 1}, {4, 2}},
  };
  auto centre = [](std::pair<int, int> cell) {
    return Vec2{static_cast<float>(cell.first) - 4.f, static_cast<float>(cell.second) - 3.5f};
  };
  Handle<DimCover> cover;
  Start(
      [&cover] {
        auto* obj = GameObject::Create("Overlay");
        cover = obj->AddComponent<DimCover>();
      },
      480, 854, {{0, 0, -10}, 8.5f, Color::white()});
  for (const Cells& cells : steps) {
    cover->Restore();
    // A lesson's cell hole: 0.48 of a stamp of 2.08 units, a little under one cell.
    for (const auto& cell : cells) cover->Stamp(centre(cell), {0.48f * 2.08f, 0.48f * 2.08f});
    const sdl::Image img = [this] {
      app.StepFrame();
      return app.ReadPixels();
    }();
    int light = 0;
    std::string first;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; x += 3) {
        const Camera* cam = Camera::main();
        const Vec3 w = cam->ScreenToWorldPoint({x + 0.5f, static_cast<float>(img.height - y) - 0.5f});
        bool inHole = false;
        for (const auto& cell : cells) {
          const Vec2 c = centre(cell);
          inHole = inHole || (std::abs(w.x - c.x) < 0.52f && std::abs(w.y - c.y) < 0.52f);
        }
        if (inHole || test::RgbOf(img.At(x, y)).r < 128) continue;
        if (light++ == 0) first = std::to_string(x) + "," + std::to_string(y);
      }
    EXPECT_EQ(light, 0) << "light pixels outside the holes, the first at " << first;
    // Neighbouring cells' holes meet: the point between two of them is not dimmed.
    const Vec2 a = centre(cells[0]), b = centre(cells[1]);
    EXPECT_FALSE(cover->Covers({(a.x + b.x) / 2, (a.y + b.y) / 2}));
  }
}

}  // namespace
