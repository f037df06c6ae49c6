/*
 * Checks what the grid spawner makes from level records: cells, layers, conveyors, portals and
 * colour changers, each tied to its cell and given its sprite. Records carry words and numbers as
 * text data, so the tests also feed it padded, unknown and empty words to fix which of them are
 * refused and which fall back to a default. Conveyors need two passes, first creating them all and
 * then shaping them. The last test compares the board's sprite table with the art index on disk.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "board/sprite_names.h"
#include "pieces/color_changer.h"
#include "pieces/conveyor.h"
#include "pieces/portal.h"
#include "platform/engine/log.h"
#include "platform/json/json_node.h"
#include "support/board_fixture.h"

using namespace nw;
using Dyn = GridData::GridDynamicType;

namespace {

class BoardFactory : public ::testing::Test {
 protected:
  test::BoardFixture b;
};

TEST_F(BoardFactory, CellsComeFromTheTemplateWithTheirBackground) {
  b.Build({". .", ". ."});
  Grid* g = b.At(1, 0);
  EXPECT_TRUE(g->gameObject()->activeSelf());
  EXPECT_EQ(g->gameObject()->parent(), b.mc->gameObject());
  // Cells stand one unit apart under the board object, so column 1, row 0 is at x = 1, y = 0.
  EXPECT_TRUE(NearlyEqual(g->gameObject()->localPosition(), Vec3(1, 0, 0)));
  // The background differs between neighbours: cell 1_0 gets number 1 and cell 0_0 number 0.
  EXPECT_EQ(g->mainRender->sprite, "cell_bg_1");
  EXPECT_EQ(b.At(0, 0)->mainRender->sprite, "cell_bg_0");
  EXPECT_EQ(g->mainRender->sortingLayerName, "Grid");
  // The clone's parts are its own, not the template's.
  EXPECT_EQ(g->dynamicRender->gameObject()->parent(), g->dynamicComponents.Get());
  EXPECT_TRUE(g->dynamicComponents->IsChildOf(g->gameObject()));
  EXPECT_NE(g->mainRender.Get(), b.gs->gridPrefab->mainRender.Get());
  // A hole switches its background off.
  b.At(0, 1)->SetGridData(GridData::GridType::NULL_GRID, GridData::GridStaticType::NORMAL_GRID,
                          Dyn::NORMAL_GRID);
  EXPECT_FALSE(b.At(0, 1)->mainRender->enabled());
  // The form of SetGridData without a strength stores -1.
  EXPECT_EQ(b.At(0, 1)->gridData.gridDynamicData, -1);
}

TEST_F(BoardFactory, FailuresLeaveAGapAndLogAnError) {
  LogCapture logs;
  // Without its template the spawner cannot clone a cell; it must log and return null instead of
  // crashing.
  b.gs->gridPrefab.Reset();
  EXPECT_EQ(b.gs->CreateNewGrid(b.mc->gameObject(), {0, 0, 0}, 0), nullptr);
  EXPECT_TRUE(logs.Contains("Got Errors..."));
  // Puts the template back, so the next null comes from the background number 7 alone.
  SetUpGridSpawner(*b.gs, b.templates);
  EXPECT_EQ(b.gs->CreateNewGrid(b.mc->gameObject(), {0, 0, 0}, 7), nullptr);  // no such background
  GridArray array(2, std::vector<Ref<Grid>>(2));
  // Column 5 does not exist in a 2x2 array, so the call must stop before it touches an entry.
  b.gs->CreateGridConnectedList(nullptr, array, 2, 2, 5, 0);  // outside the array: refused, logged
  EXPECT_TRUE(logs.Contains("outside the board"));
}

TEST_F(BoardFactory, LayerSpritesByStrength) {
  b.Build({"."});
  Grid* g = b.At(0, 0);
  struct Case {
    Dyn type;
    int strength;
    const char* sprite;
  };
  // The order of the cases matters, because they all use one cell. Honey at strength 9 sets
  // "honey", and the cases after it have no sprite of their own, so they must leave that one in
  // place while the strength is still stored.
  const Case cases[] = {{Dyn::ICE_GRID, 2, "ice_2"},         {Dyn::ICE_GRID, 3, "ice_3"},
                        {Dyn::CRACKER_GRID, 1, "cracker_1"}, {Dyn::HONEY_GRID, 9, "honey"},
                        {Dyn::CRACKER_GRID, 0, "honey"},     {Dyn::CRACKER_GRID, 4, "honey"},
                        {Dyn::NORMAL_GRID, 1, "honey"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.type) << "/" << c.strength);
    b.Layer(0, 0, c.type, c.strength);
    EXPECT_EQ(g->dynamicRender->sprite, c.sprite);  // outside the table the sprite stays
    EXPECT_EQ(g->gridData.gridDynamicData, c.strength);
  }
}

TEST_F(BoardFactory, ConveyorsAreShapedAfterAllExist) {
  b.Build({". . .", ". . .", ". . ."});
  // A loop around the middle column pair: (1,0) right, (2,0) up, (2,1) left, (1,1) down.
  const std::pair<std::pair<int, int>, const char*> belts[] = {
      {{1, 0}, "right"}, {{2, 0}, "up"}, {{2, 1}, " left "}, {{1, 1}, "down"}};
  std::vector<Ref<Conveyor>> list;
  for (const auto& [cell, word] : belts) {
    P_Conveyor rec;
    rec.type_Conveyor = "conveyor_belt";
    rec.data_Conveyor = word;
    Grid* g = b.At(cell.first, cell.second);
    Conveyor* c = b.gs->CreateNewConveyor(g, rec);
    ASSERT_NE(c, nullptr);
    // Set by hand, as the neighbours' shapes depend on which cells have a belt.
    g->hasConveyor = true;
    EXPECT_EQ(c->grid.Get(), g);
    EXPECT_EQ(c->gameObject()->parent(), g->staticComponents.Get());
    list.emplace_back(c);
  }
  EXPECT_EQ(list[2]->conveyorDirection, ConveyorDirection::LEFT);
  // Shaping has to wait until here. The first belt, at 1_0, goes right and is fed from above by
  // the belt at 1_1, which was made last; that makes it a bottom left corner. Shaped on creation,
  // it would have found no neighbours.
  b.gs->SetConveyorsProperties(&list);
  EXPECT_EQ(list[0]->conveyorType, ConveyorType::BOTTOM_LEFT_CORNER);
  EXPECT_EQ(list[0]->render->sprite, "conveyor_corner");
  b.gs->SetConveyorsProperties(nullptr);  // nothing to do

  // A word with a capital keeps the template's direction; an empty word makes nothing.
  P_Conveyor up;
  up.type_Conveyor = "conveyor_belt";
  up.data_Conveyor = "Up";
  Conveyor* c = b.gs->CreateNewConveyor(b.At(0, 2), up);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->conveyorDirection, ConveyorDirection::RIGHT);
  // An empty word and a missing cell both give null, while a word that is merely unknown still
  // makes a belt.
  up.data_Conveyor = "";
  EXPECT_EQ(b.gs->CreateNewConveyor(b.At(0, 2), up), nullptr);
  EXPECT_EQ(b.gs->CreateNewConveyor(nullptr, up), nullptr);
}

TEST_F(BoardFactory, PortalsTakeTheirTypePairAndSprite) {
  b.Build({".", "."});
  P_Portal in;
  // The leading space must not keep the type from being recognised.
  in.type = " portal_inlet";
  in.data = 4;
  Portal* p = b.gs->CreateNewPortal(b.At(0, 1), in);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->portalType, Portal::PortalType::INTLET);
  EXPECT_EQ(p->data, 4);
  EXPECT_EQ(p->render->sprite, "portal_inlet");
  EXPECT_TRUE(NearlyEqual(p->render->gameObject()->localPosition(), Portal::INLET_POSITION));
  EXPECT_EQ(p->grid.Get(), b.At(0, 1));
  EXPECT_EQ(b.At(0, 1)->portal.Get(), p);

  P_Portal out;
  out.type = "portal_outlet";
  out.data = 4;
  Portal* q = b.gs->CreateNewPortal(b.At(0, 0), out);
  EXPECT_TRUE(NearlyEqual(q->render->gameObject()->localPosition(), Portal::OUTLET_POSITION));
  P_Portal other = out;
  other.data = 5;
  Portal* r = b.gs->CreateNewPortal(b.At(0, 0), other);
  // Two portals pair up when one is an inlet, the other an outlet, and their numbers are equal.
  // Inlet 4 refuses outlet 5 and itself, then takes outlet 4. A refused partner leaves the link
  // empty.
  p->SetPortalMatched(r);  // another pair number
  EXPECT_FALSE(p->portalMatched);
  p->SetPortalMatched(p);  // the same type
  EXPECT_FALSE(p->portalMatched);
  p->SetPortalMatched(q);
  EXPECT_EQ(p->portalMatched.Get(), q);

  // An unknown type still gives an object, but its record is not read: the number stays 0 although
  // 9 was given.
  P_Portal plain;
  plain.type = "portal";
  plain.data = 9;
  Portal* s = b.gs->CreateNewPortal(b.At(0, 0), plain);
  ASSERT_NE(s, nullptr);  // placed, with nothing set
  EXPECT_EQ(s->data, 0);
  EXPECT_EQ(s->render->sprite, "");
}

TEST_F(BoardFactory, ColourChangerNeedsItsWords) {
  b.Build({"."});
  P_Color_Changer rec;
  rec.type = "color_changer";
  // A missing colour makes no changer at all, while an unknown colour makes one with the default.
  b.gs->CreateNewColorChanger(b.At(0, 0), rec);  // no colour word
  EXPECT_FALSE(b.At(0, 0)->colorChanger);
  rec.color = "pink";
  b.gs->CreateNewColorChanger(b.At(0, 0), rec);
  ASSERT_TRUE(b.At(0, 0)->colorChanger);
  EXPECT_EQ(b.At(0, 0)->colorChanger->color, TileData::TileColor::blue);  // an unknown colour stays blue
  EXPECT_EQ(b.At(0, 0)->colorChanger->grid.Get(), b.At(0, 0));
}

TEST(BoardSprites, EveryNameOfTheBoardTableIsInTheArtIndex) {
  // The path starts from the source directory given at build time, so the test does not depend on
  // where it is run.
  std::ifstream in(std::string(NW_SOURCE_DIR) + "/assets/sprites/index.json");
  ASSERT_TRUE(in) << "no sprite index";
  std::stringstream text;
  text << in.rdbuf();
  JsonNode index = JsonNode::Parse(text.str());
  const BoardSpriteTable& t = DefaultBoardSprites();
  std::vector<std::string> names;
  // The lists are taken by pointer, so the table is read in place. A sprite field added to the
  // table is checked only if it is also added here or to the single names below.
  for (const auto* list :
       {&t.mainSpriteGrid, &t.staticSpriteGrid, &t.dynamicSpriteGrid, &t.colorChangerSprite,
        &t.matchObjectSprite, &t.rowBreakerSprite, &t.columnBreakerSprite, &t.bombBreakerSprite,
        &t.xBreakerSprite, &t.sugarSprite, &t.muffinSprite, &t.honeyCombSprite, &t.browniePlate,
        &t.fountainSprite, &t.coconutSprite, &t.cowSprite})
    names.insert(names.end(), list->begin(), list->end());
  for (const std::string* s : {&t.beeSprite, &t.iceCubeSprite, &t.yogurtCupSprite, &t.yogurtSprite,
                               &t.rainbowSprite, &t.magnetSprite, &t.xRainbowSprite, &t.bombRainbowSprite,
                               &t.colorPie5Sprite, &t.colorPieSprite, &t.iceCageSprite})
    names.push_back(*s);
  // A non-fatal check with the name attached, so one run reports each missing sprite.
  for (const auto& n : names) EXPECT_FALSE(index[n].IsAbsent()) << n;
}

}  // namespace
