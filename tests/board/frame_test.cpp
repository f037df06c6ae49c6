// The board frame: which frame pieces each cell gets (edges, outer corners, inner corners in
// holes), where they sit and how they draw.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "board/border.h"
#include "board/contance.h"
#include "platform/engine/log.h"
#include "support/headless.h"
#include "support/spawner_board.h"

namespace {

using B = BorderData::BorderType;

// Paints frames onto a board and reads them back from the borders object of each cell.
class BoardFrame : public ::testing::Test {
 protected:
  // A painter with the frame template on the board.
  BorderPainter* Painter(bool withTemplate = true) {
    nw::GameObject* obj = nw::GameObject::Create("BorderPainter");
    auto* painter = obj->AddComponent<BorderPainter>();
    // The sprite list is indexed by the number of the border type, so its order must follow the
    // enum.
    painter->borderSprite = BorderPainter::DefaultSprites();
    // Left out on request, to reach the path where the painter has nothing to copy.
    if (withTemplate) {
      nw::GameObject* templ = nw::GameObject::Create("BorderTemplate", obj);
      templ->SetActive(false);  // templates wait switched off; their copies are switched on
      auto* border = templ->AddComponent<Border>();
      border->render = templ->AddComponent<nw::SpriteRenderer>();
      painter->borderPrefab = templ;
    }
    return painter;
  }
  // Pieces come back in the order of the children, which the shape cases compare as well; children
  // without a Border are skipped.
  static std::vector<Border*> Pieces(const Grid* g) {
    std::vector<Border*> out;
    for (const auto& child : g->borders->children())
      if (Border* b = child->GetComponent<Border>()) out.push_back(b);
    return out;
  }
  static std::vector<B> Types(const Grid* g) {
    std::vector<B> out;
    for (Border* b : Pieces(g)) out.push_back(b->borderType);
    return out;
  }

  nw::test::Headless h{1};
};

// Rows are written top row first, but cells count from the bottom, so in HoleAtTheTopLeft the # is
// cell (0, 1). Only the listed cells are checked.
struct FrameCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<std::pair<std::pair<int, int>, std::vector<B>>> cells;  // (column, row): pieces in order
};

class BoardFrameShapes : public BoardFrame, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(BoardFrameShapes, FramePiecesFollowTheOutline) {
  test::SpawnerBoard board(GetParam().rows);
  // The board comes first, because the painter hangs its pieces on the cells' own borders objects.
  Painter()->CreateBorders(board.map()->gridList);
  for (const auto& [at, types] : GetParam().cells)
    EXPECT_EQ(Types(board.At(at.first, at.second)), types) << "cell " << at.first << "_" << at.second;
}

// Expected pieces run clockwise, corners from the top left and then edges from the top; a lone
// cell has all eight. A hole has an inner corner wherever both sides next to that corner are real
// cells, so one in the middle has four. Edges face holes as well as the outside: below the middle
// hole, cell (1, 0) has both a top and a bottom edge.
INSTANTIATE_TEST_SUITE_P(
    BoardOutlines, BoardFrameShapes,
    ::testing::Values(
        FrameCase{"SingleCell",
                  {"R"},
                  {{{0, 0},
                    {B::BORDER_CORNER_TOP_LEFT, B::BORDER_CORNER_TOP_RIGHT, B::BORDER_CORNER_BOTTOM_RIGHT,
                     B::BORDER_CORNER_BOTTOM_LEFT, B::BORDER_TOP, B::BORDER_RIGHT, B::BORDER_BOTTOM,
                     B::BORDER_LEFT}}}},
        // No corner where the two cells join along the top edge.
        FrameCase{"StraightTopEdge",
                  {"R G"},
                  {{{0, 0},
                    {B::BORDER_CORNER_TOP_LEFT, B::BORDER_CORNER_BOTTOM_LEFT, B::BORDER_TOP, B::BORDER_BOTTOM,
                     B::BORDER_LEFT}},
                   {{1, 0},
                    {B::BORDER_CORNER_TOP_RIGHT, B::BORDER_CORNER_BOTTOM_RIGHT, B::BORDER_TOP,
                     B::BORDER_RIGHT, B::BORDER_BOTTOM}}}},
        // Left and top real, top-left a hole: no outer corner there; the hole gets the inner one.
        FrameCase{"HoleAtTheTopLeft",
                  {"# R", "R R"},
                  {{{1, 0}, {B::BORDER_CORNER_BOTTOM_RIGHT, B::BORDER_RIGHT, B::BORDER_BOTTOM}},
                   {{0, 1}, {B::INNER_CORNER_BOTTOM_RIGHT}}}},
        FrameCase{"HoleInTheMiddle",
                  {"R R R", "R # R", "R R R"},
                  {{{1, 1},
                    {B::INNER_CORNER_TOP_LEFT, B::INNER_CORNER_TOP_RIGHT, B::INNER_CORNER_BOTTOM_RIGHT,
                     B::INNER_CORNER_BOTTOM_LEFT}},
                   {{1, 0}, {B::BORDER_TOP, B::BORDER_BOTTOM}}}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST_F(BoardFrame, EachPieceSitsDrawsAndLayersByItsType) {
  // A small board that yields all twelve types. Hole (0, 1) gives the bottom right inner corner,
  // hole (2, 1) the bottom left one and hole (1, 0) both top ones; the three real cells supply the
  // outer corners and the edges.
  test::SpawnerBoard board({"# R #", "R # R"});
  Painter()->CreateBorders(board.map()->gridList);
  struct Place {
    nw::Vec3 position, scale;
    int order;
  };
  // Looked up by position, not by the type written in each row, so the rows must stay in enum
  // order. Corners have sorting order 20, one above the edges, and edges are stretched to 1.73
  // along their length only.
  const std::vector<std::pair<B, Place>> table{
      {B::BORDER_CORNER_TOP_LEFT, {{-0.335f, 0.335f, 0}, {1, 1, 1}, 20}},
      {B::BORDER_CORNER_TOP_RIGHT, {{0.335f, 0.335f, 0}, {1, 1, 1}, 20}},
      {B::BORDER_CORNER_BOTTOM_RIGHT, {{0.335f, -0.335f, 0}, {1, 1, 1}, 20}},
      {B::BORDER_CORNER_BOTTOM_LEFT, {{-0.335f, -0.335f, 0}, {1, 1, 1}, 20}},
      {B::INNER_CORNER_TOP_LEFT, {{-0.253f, 0.253f, 0}, {1, 1, 1}, 20}},
      {B::INNER_CORNER_TOP_RIGHT, {{0.253f, 0.253f, 0}, {1, 1, 1}, 20}},
      {B::INNER_CORNER_BOTTOM_RIGHT, {{0.253f, -0.253f, 0}, {1, 1, 1}, 20}},
      {B::INNER_CORNER_BOTTOM_LEFT, {{-0.253f, -0.253f, 0}, {1, 1, 1}, 20}},
      {B::BORDER_TOP, {{0, 0.56f, 0}, {1.73f, 1, 1}, 19}},
      {B::BORDER_RIGHT, {{0.56f, 0, 0}, {1, 1.73f, 1}, 19}},
      {B::BORDER_BOTTOM, {{0, -0.56f, 0}, {1.73f, 1, 1}, 19}},
      {B::BORDER_LEFT, {{-0.56f, 0, 0}, {1, 1.73f, 1}, 19}}};
  // Remembers which types turned up, since the loop below checks only the pieces it meets.
  std::vector<bool> seen(12, false);
  const std::vector<std::string> sprites = BorderPainter::DefaultSprites();
  for (const Ref<Grid>& g : board.map()->gridList) {
    for (Border* b : Pieces(g.Get())) {
      const int type = static_cast<int>(b->borderType);
      const Place& p = table[static_cast<size_t>(type)].second;
      seen[static_cast<size_t>(type)] = true;
      EXPECT_TRUE(nw::NearlyEqual(b->gameObject()->localPosition(), p.position)) << type;
      EXPECT_TRUE(nw::NearlyEqual(b->gameObject()->localScale(), p.scale)) << type;
      // The piece also keeps its position in a field of its own, which must agree with the
      // object's.
      EXPECT_TRUE(nw::NearlyEqual(b->localPosition, p.position)) << type;
      EXPECT_EQ(b->render->sortingOrder, p.order) << type;
      EXPECT_EQ(b->render->sortingLayerName, "bg0");
      EXPECT_EQ(b->render->sprite, sprites[static_cast<size_t>(type)]);
      EXPECT_TRUE(b->render->enabled());
      EXPECT_EQ(b->gameObject()->parent(), g->borders.Get());
      // The template is switched off, so a copy that was not switched on would fail here.
      EXPECT_TRUE(b->gameObject()->activeInHierarchy());
    }
  }
  // Without this a type that is no longer drawn would pass unchecked.
  for (int type = 0; type < 12; ++type) EXPECT_TRUE(seen[static_cast<size_t>(type)]) << "type " << type;
}

TEST_F(BoardFrame, ATypeOutsideTheTableIsOnlyStored) {
  test::SpawnerBoard board({"R"});
  BorderPainter* painter = Painter();
  Border* b = painter->CreateNewBorder();
  ASSERT_NE(b, nullptr);
  // The types run from 0 to 11, so 12 is the first number past the table. The sprite name is a
  // real one, which shows that the type is stored but neither the name nor a scale is applied.
  b->SetProperties(static_cast<B>(12), "border_top");
  EXPECT_EQ(static_cast<int>(b->borderType), 12);
  EXPECT_EQ(b->render->sprite, "");
  EXPECT_TRUE(nw::NearlyEqual(b->localScale, {}));
}

TEST_F(BoardFrame, WithoutTheTemplateNothingIsPlacedAndTheErrorIsLogged) {
  nw::LogCapture log;
  test::SpawnerBoard board({"R G"});
  // Painting without a template must return normally and leave the cells bare. The heading and the
  // message are separate log lines, so each is looked for.
  Painter(false)->CreateBorders(board.map()->gridList);
  EXPECT_TRUE(Pieces(board.At(0, 0)).empty());
  EXPECT_TRUE(log.Contains("Got Errors..."));
  EXPECT_TRUE(log.Contains("frame template"));
}

TEST_F(BoardFrame, SpriteNamesMatchTheArtIndex) {
  // Read from the source tree, so the names in the code are held against the index itself.
  std::ifstream in(std::string(NW_SOURCE_DIR) + "/assets/sprites/index.json");
  ASSERT_TRUE(in);
  const nlohmann::json index = nlohmann::json::parse(in);
  const std::vector<std::string> sprites = BorderPainter::DefaultSprites();
  int listed = 0;
  for (const auto& [name, e] : index.items()) {
    // The index also lists sprites of other fields; an entry with no field reads as empty and is
    // passed over too.
    if (e.value("field", "") != "BorderPainter.borderSprite") continue;
    ++listed;
    const int i = e.value("index", -1);
    // A missing index reads as -1 and stops the test here, before it is used as a position in the
    // list.
    ASSERT_TRUE(i >= 0 && i < 12) << name;
    EXPECT_EQ(sprites[static_cast<size_t>(i)], name);
  }
  // Names in a JSON object are distinct, so two entries cannot both match one position. Twelve
  // matching entries therefore cover the whole list, and a lower count means a sprite has no
  // entry.
  EXPECT_EQ(listed, 12);
}

}  // namespace
