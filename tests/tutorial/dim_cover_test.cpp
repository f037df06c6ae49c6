// The dim cover cut at many cells at once, as a level's start cuts the board mask at its playable
// cells: the same pieces, in the same places, as cut one cell at a time.
#include "tutorial/dim_cover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/render.h"
#include "support/headless.h"

namespace {

struct Piece {
  nw::Vec3 at, scale;
  bool operator==(const Piece&) const = default;
};

// The cover's pieces that are showing.
std::vector<Piece> Pieces(const nw::GameObject* cover) {
  std::vector<Piece> out;
  for (const auto& child : cover->children())
    if (child->activeSelf() && child->GetComponent<nw::SpriteRenderer>())
      out.push_back({child->localPosition(), child->localScale()});
  return out;
}

TEST(DimCoverCuts, ManyCellsAtOnceLayTheSamePiecesAsOneByOne) {
  nw::test::Headless h(3);
  // A board of 9 x 8 cells one unit apart with a few cells missing, under a cover with a scale
  // and a place of its own; holes of a little under one cell, whose edges meet their neighbours'.
  std::vector<nw::Vec2> cells;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 9; ++col)
      if ((row * 9 + col) % 7 != 3) cells.push_back({float(col) - 4.f + 0.3f, float(row) - 3.5f - 0.2f});
  const nw::Vec2 hole{0.48f * 2.08f, 0.48f * 2.08f};
  auto make = [](const char* name) {
    nw::GameObject* obj = nw::GameObject::Create(name);
    obj->SetLocalPosition({0.3f, -0.2f, 0});
    obj->SetLocalScale({1.25f, 1.25f, 1});
    auto* cover = obj->AddComponent<DimCover>();
    cover->size = {9.6f / 1.25f, 8.6f / 1.25f};
    return cover;
  };
  DimCover* oneByOne = make("OneByOne");
  DimCover* atOnce = make("AtOnce");
  for (nw::Vec2 c : cells) oneByOne->Stamp(c, hole);
  atOnce->StampMany(cells, hole);
  const std::vector<Piece> expected = Pieces(oneByOne->gameObject());
  EXPECT_GT(expected.size(), 10u);
  EXPECT_EQ(Pieces(atOnce->gameObject()), expected);
  EXPECT_EQ(atOnce->holeCount(), cells.size());
  for (nw::Vec2 c : cells) EXPECT_FALSE(atOnce->Covers(c));
  EXPECT_TRUE(atOnce->Covers({4.2f, 3.9f})) << "the corner, outside every hole";

  // An indestructible cover keeps whole.
  DimCover* kept = make("Kept");
  kept->indestructible = true;
  kept->StampMany(cells, hole);
  EXPECT_EQ(kept->holeCount(), 0u);
  EXPECT_EQ(Pieces(kept->gameObject()).size(), 1u);
}

}  // namespace
