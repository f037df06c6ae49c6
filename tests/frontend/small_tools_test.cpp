// The frame-rate read-out, the text sorter and the grid list builder, in a scene of their own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frontend/fps_display.h"
#include "frontend/scrollable_list.h"
#include "frontend/sort_text.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render.h"
#include "support/headless.h"

namespace {

// Pins the rounding of the read-out: frame time to one decimal, rate to a whole number, halves
// going up in size whatever the platform's own formatting does.
TEST(FPSDisplayText, RoundsHalvesAwayFromZero) {
  struct Case {
    // Both numbers are handed in separately and the text does not derive one from the other, so a
    // pair such as 0.04 ms and 0.4 fps is a valid input.
    float msec, fps;
    const char* text;
  };
  const Case cases[] = {
      {16.6667f, 60.f, "FPS: 60 fps (16.7 ms)"},
      {16.65f, 60.06f, "FPS: 60 fps (16.7 ms)"},  // a decimal half goes up
      {16.64f, 60.1f, "FPS: 60 fps (16.6 ms)"},
      {20.f, 59.5f, "FPS: 60 fps (20.0 ms)"},  // a whole half goes up
      {40.f, 24.5f, "FPS: 25 fps (40.0 ms)"},  // not to the even neighbour
      {33.35f, 29.98f, "FPS: 30 fps (33.4 ms)"},
      {0.05f, 20000.f, "FPS: 20000 fps (0.1 ms)"},
      {0.04f, 0.4f, "FPS: 0 fps (0.0 ms)"},
      {999.95f, 1.0000501f, "FPS: 1 fps (1000.0 ms)"},  // the carry reaches a new digit
      {0.f, 0.f, "FPS: 0 fps (0.0 ms)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FPSDisplay::Text(c.msec, c.fps), c.text);
  }
  // Away from zero also below zero: -2.5 becomes -3, not -2. A small negative that rounds to zero
  // loses its sign, so -0.04 reads "0.0" and not "-0.0".
  EXPECT_EQ(FPSDisplay::Round(-2.5f, 0), "-3");
  EXPECT_EQ(FPSDisplay::Round(-0.04f, 1), "0.0");
}

// Gives each test a headless engine of its own; components run when the test steps frames.
class ToolScene : public ::testing::Test {
 protected:
  nw::test::Headless h;
};

TEST_F(ToolScene, ASteady60FramesASecondReadsAs60AndTheTextChangesTwiceASecond) {
  nw::GameObject* obj = nw::GameObject::Create("FPS");
  auto* text = obj->AddComponent<nw::TextRenderer>();
  obj->AddComponent<FPSDisplay>()->textui = text;
  std::vector<std::string> seen;
  int changes = 0;
  // 600 frames at 60 a second make the ten seconds counted below.
  for (int frame = 0; frame < 600; ++frame) {
    h.Frames(1);
    // Records a text when it differs from the one before. Once the reading settles, refreshes with
    // the same text go uncounted, which is why 21 (1 + 10 / 0.5) is an upper limit and not an
    // exact number.
    if (seen.empty() || seen.back() != text->text) {
      seen.push_back(text->text);
      ++changes;
    }
  }
  EXPECT_EQ(seen.back(), "FPS: 60 fps (16.7 ms)");
  // Ten seconds: the first text at the start, then one every half second.
  EXPECT_LE(changes, 21);
  // The smoothed frame time starts from 0, so the first read-outs are fast ones.
  EXPECT_EQ(seen.front(), "FPS: 600 fps (1.7 ms)");
}

TEST_F(ToolScene, AFrameRateReadOutKeepsReadingWhileTheGameIsPaused) {
  nw::GameObject* obj = nw::GameObject::Create("FPS");
  auto* text = obj->AddComponent<nw::TextRenderer>();
  obj->AddComponent<FPSDisplay>()->textui = text;
  // Stops the scaled game time, so the read-out has to work from unscaled frame time.
  h.engine().timeScale = 0;
  // 150 frames of 1/30 s, long enough for the smoothed value to climb from 0 to a steady 33.3 ms.
  h.Seconds(5, 1.0 / 30);
  EXPECT_EQ(text->text, "FPS: 30 fps (33.3 ms)");
}

TEST_F(ToolScene, SortTextPutsTheTextOnItsLayerWhenTheSceneStarts) {
  nw::GameObject* obj = nw::GameObject::Create("Label");
  auto* text = obj->AddComponent<nw::TextRenderer>();
  auto* sort = obj->AddComponent<SortText>();
  sort->sortingLayerName = "Popup";
  sort->sortingOrder = 7;
  // Adding the component and setting its fields changes nothing yet; the values are applied on the
  // first frame, so they can be set until then.
  EXPECT_EQ(text->sortingLayerName, "UI");
  h.Frames(1);
  EXPECT_EQ(text->sortingLayerName, "Popup");
  EXPECT_EQ(text->sortingOrder, 7);

  // Capturing starts before the frame in which the component finds no renderer and reports it by
  // the object's name.
  nw::LogCapture log;
  nw::GameObject::Create("Bare")->AddComponent<SortText>();
  h.Frames(1);
  EXPECT_TRUE(nw::Log::CapturedContains("Bare has no renderer"));
}

// The content is 300 wide; the template 100 x 50, so a cell is half as high as it is wide.
struct GridCase {
  int items, columns;
  // Items divided by columns, rounded up: 7 items in 3 columns need 3 rows, the last with one
  // item.
  int rows;
  std::vector<std::string> names;  // the first items' names
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case; it
// must stay in the namespace of GridCase, or the bytes of the struct are printed instead.
void PrintTo(const GridCase& c, std::ostream* os) {
  *os << c.items << " items in " << c.columns << " columns";
}

class ScrollGrid : public ToolScene, public ::testing::WithParamInterface<GridCase> {};

TEST_P(ScrollGrid, FillsRowsFromTheTopWithCellsOfTheTemplatesShape) {
  const GridCase& c = GetParam();
  nw::GameObject* templ = nw::GameObject::Create("Item");
  templ->AddComponent<nw::RectTransform>()->SetSize({100, 50});
  nw::GameObject* content = nw::GameObject::Create("Content");
  auto* rect = content->AddComponent<nw::RectTransform>();
  // The width is kept and sets the cell size; the height of 40 is a placeholder that the list
  // replaces with the height of its rows.
  rect->SetSize({300, 40});
  auto* list = content->AddComponent<ScrollableList>();
  list->itemTemplate = templ;
  list->itemCount = c.items;
  list->columnCount = c.columns;
  // The grid is built on this first frame, so the template and both counts have to be set before
  // it.
  h.Frames(1);

  // Three columns give cells of 100 x 50, a single column gives 300 x 150.
  const float w = 300.f / static_cast<float>(c.columns), hh = w / 2;
  EXPECT_FLOAT_EQ(rect->width(), 300.f);
  EXPECT_FLOAT_EQ(rect->height(), hh * static_cast<float>(c.rows));
  // The content lies centred on its anchor, so its lower edge is half its height below: three rows
  // of 50 make 150 and an edge at -75.
  EXPECT_FLOAT_EQ(rect->offsetMin().y, -hh * static_cast<float>(c.rows) / 2);
  ASSERT_EQ(content->childCount(), static_cast<size_t>(c.items));
  for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(content->GetChild(i)->name(), c.names[i]);
  int lastRow = 0;
  for (int i = 0; i < c.items; ++i) {
    SCOPED_TRACE(i);
    // Columns count from 0 and rows from 1, so that row times cell height reaches a cell's lower
    // edge. Item 3 of three columns is in column 0, row 2.
    const int column = i % c.columns, row = i / c.columns + 1;
    auto* item = content->GetChild(static_cast<size_t>(i))->GetComponent<nw::RectTransform>();
    ASSERT_NE(item, nullptr);
    // -150 is the left edge of the 300 wide content; column 2 of three starts at 200 - 150 = 50.
    EXPECT_FLOAT_EQ(item->offsetMin().x, w * static_cast<float>(column) - 150.f);
    // Measured down from the top edge: with three rows of 50, row 1 has its lower edge at 75 - 50
    // = 25 and row 3 at 75 - 150 = -75.
    EXPECT_FLOAT_EQ(item->offsetMin().y, rect->height() / 2 - hh * static_cast<float>(row));
    EXPECT_FLOAT_EQ(item->width(), w);
    EXPECT_FLOAT_EQ(item->height(), hh);
    lastRow = row;
  }
  EXPECT_EQ(lastRow, c.rows);
  // The lowest row ends on the content's lower edge.
  auto* last = content->GetChild(static_cast<size_t>(c.items - 1))->GetComponent<nw::RectTransform>();
  EXPECT_FLOAT_EQ(last->offsetMin().y, rect->offsetMin().y);
}

// The first number in an item's name is its running index, not its column, and the second is its
// row from 1. The shapes cover a single column, a last row with gaps and fewer items than columns.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ScrollGrid,
    ::testing::Values(
        GridCase{10, 1, 10, {"Content item at (0,1)", "Content item at (1,2)", "Content item at (2,3)"}},
        GridCase{7,
                 3,
                 3,
                 {"Content item at (0,1)", "Content item at (1,1)", "Content item at (2,1)",
                  "Content item at (3,2)", "Content item at (4,2)", "Content item at (5,2)",
                  "Content item at (6,3)"}},
        GridCase{2, 3, 1, {"Content item at (0,1)", "Content item at (1,1)"}},
        GridCase{3, 2, 2, {"Content item at (0,1)", "Content item at (1,1)", "Content item at (2,2)"}}));

TEST_F(ToolScene, AGridWithoutColumnsOrATemplateRectangleBuildsNothing) {
  struct Case {
    const char* what;
    int columns;
    bool templateRect;
  };
  // Either lack must stop the build before a cell size is worked out: no columns would mean
  // dividing by zero, and no rectangle leaves the cell without a shape.
  for (const Case c : {Case{"no columns", 0, true}, Case{"no template rectangle", 2, false}}) {
    SCOPED_TRACE(c.what);
    nw::GameObject* templ = nw::GameObject::Create("Item");
    if (c.templateRect) templ->AddComponent<nw::RectTransform>()->SetSize({100, 50});
    nw::GameObject* content = nw::GameObject::Create("Content");
    content->AddComponent<nw::RectTransform>()->SetSize({300, 40});
    auto* list = content->AddComponent<ScrollableList>();
    list->itemTemplate = templ;
    list->columnCount = c.columns;
    // A fresh capture in each round, so the message of the first case cannot satisfy the second.
    nw::LogCapture log;
    h.Frames(1);
    EXPECT_EQ(content->childCount(), 0u);
    EXPECT_TRUE(nw::Log::CapturedContains("ScrollableList: Content"));
  }
}

}  // namespace
