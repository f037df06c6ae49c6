// Portals in the game scene: where their sprites sit, and which portals a pairing accepts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pieces/device_scene.h"
#include "pieces/portal.h"

namespace {

using namespace device_test;

// Every test starts from a loaded and settled board whose portals are already linked. Keys are
// column_row with row 0 at the bottom, so "0_2" is the first token of the second string.
class Portals : public piece_test::PieceScene {
 protected:
  // Two inlets and one outlet below them, all of pair 1.
  void SetUp() override {
    Load(DeviceLevel(
        {"G O P G", "O P G O", "P G O P", "G O P G"},
        {.portals = {{"0_2", "portal_inlet"}, {"1_2", "portal_inlet"}, {"2_0", "portal_outlet"}}}));
    ASSERT_TRUE(Settle());
  }
  // Gives null for a cell without a portal, but the cell itself must exist.
  Portal* At(int c, int r) const { return Cell(c, r)->portal.Get(); }
};

TEST_F(Portals, AnInletShowsAtItsCellsLowerEdgeAndAnOutletAtItsUpperEdge) {
  EXPECT_EQ(At(0, 2)->render->gameObject()->localPosition(), (nw::Vec3{0, -0.36f, 0}));
  EXPECT_EQ(At(2, 0)->render->gameObject()->localPosition(), (nw::Vec3{0, 0.36f, 0}));
  EXPECT_EQ(At(0, 2)->render->sprite, "portal_inlet");
  EXPECT_EQ(At(2, 0)->render->sprite, "portal_outlet");
}

// A portal holds a single link. Both inlets can point at the outlet, but the outlet's own link
// ends up on 1_2, the later of the two in the level's portal list.
TEST_F(Portals, TwoInletsLeadToOneOutletWhichLinksTheLastInlet) {
  EXPECT_EQ(At(0, 2)->portalMatched.Get(), At(2, 0));
  EXPECT_EQ(At(1, 2)->portalMatched.Get(), At(2, 0));
  EXPECT_EQ(At(2, 0)->portalMatched.Get(), At(1, 2));
}

struct MatchCase {
  const char* name;
  Portal::PortalType type;
  int pair;
  bool links;
};

// Combining the board fixture with the parameter interface gives each case a fresh board, so a
// link replaced in one case can't affect the next.
class PortalMatch : public Portals, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(PortalMatch, LinksOnlyTheOtherTypeOfTheSamePair) {
  Portal* inlet = At(0, 2);
  // The inlet is already linked to the outlet at 2_0. A refused portal must therefore leave that
  // old link in place, not null.
  Portal* before = inlet->portalMatched.Get();
  auto* other = nw::GameObject::Create("Other")->AddComponent<Portal>();
  // Type and pair number are set before the call because they decide whether the link is accepted.
  // The fixture's portals carry pair 1.
  other->portalType = GetParam().type;
  other->data = GetParam().pair;
  inlet->SetPortalMatched(other);
  EXPECT_EQ(inlet->portalMatched.Get(), GetParam().links ? other : before);
}

INSTANTIATE_TEST_SUITE_P(
    Portals, PortalMatch,
    ::testing::Values(MatchCase{"AnOutletOfThePair", Portal::PortalType::OUTLET, 1, true},
                      MatchCase{"AnotherInlet", Portal::PortalType::INTLET, 1, false},
                      MatchCase{"AnOutletOfAnotherPair", Portal::PortalType::OUTLET, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Portals, NoPortalLeavesTheLinkAsItIs) {
  Portal* before = At(0, 2)->portalMatched.Get();
  At(0, 2)->SetPortalMatched(nullptr);
  EXPECT_EQ(At(0, 2)->portalMatched.Get(), before);
}

}  // namespace
