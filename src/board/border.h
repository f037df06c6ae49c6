#pragma once
// The board frame: one frame piece (Border) per exposed side or corner of a cell, made by
// BorderPainter once the cells are built and linked. BorderData holds the piece types and the
// fixed placement table (local to the cell's frame container, in cell units).
#include <string>
#include <vector>

#include "board/ref.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

class Grid;

class BorderData {
 public:
  BorderData() = delete;

  enum class BorderType {
    BORDER_CORNER_TOP_LEFT = 0,
    BORDER_CORNER_TOP_RIGHT = 1,
    BORDER_CORNER_BOTTOM_RIGHT = 2,
    BORDER_CORNER_BOTTOM_LEFT = 3,
    INNER_CORNER_TOP_LEFT = 4,
    INNER_CORNER_TOP_RIGHT = 5,
    INNER_CORNER_BOTTOM_RIGHT = 6,
    INNER_CORNER_BOTTOM_LEFT = 7,
    BORDER_TOP = 8,
    BORDER_RIGHT = 9,
    BORDER_BOTTOM = 10,
    BORDER_LEFT = 11,
  };
  static constexpr int BORDER_TYPE_COUNT = 12;

  // Sorting orders: corners draw over edges.
  static constexpr int BORDER_LINE_LAYER = 19;
  static constexpr int CORNER_LAYER = 20;
  static constexpr const char* SORTING_LAYER = "bg0";

  static constexpr nw::Vec3 BORDER_CORNER_TOP_LEFT_POSITION{-0.335f, 0.335f, 0.f};
  static constexpr nw::Vec3 BORDER_CORNER_TOP_RIGHT_POSITION{0.335f, 0.335f, 0.f};
  static constexpr nw::Vec3 BORDER_CORNER_BOTTOM_RIGHT_POSITION{0.335f, -0.335f, 0.f};
  static constexpr nw::Vec3 BORDER_CORNER_BOTTOM_LEFT_POSITION{-0.335f, -0.335f, 0.f};
  static constexpr nw::Vec3 INNER_CORNER_TOP_LEFT_POSITION{-0.253f, 0.253f, 0.f};
  static constexpr nw::Vec3 INNER_CORNER_TOP_RIGHT_POSITION{0.253f, 0.253f, 0.f};
  static constexpr nw::Vec3 INNER_CORNER_BOTTOM_RIGHT_POSITION{0.253f, -0.253f, 0.f};
  static constexpr nw::Vec3 INNER_CORNER_BOTTOM_LEFT_POSITION{-0.253f, -0.253f, 0.f};
  static constexpr nw::Vec3 BORDER_TOP_POSITION{0.f, 0.56f, 0.f};
  static constexpr nw::Vec3 BORDER_RIGHT_POSITION{0.56f, 0.f, 0.f};
  static constexpr nw::Vec3 BORDER_BOTTOM_POSITION{0.f, -0.56f, 0.f};
  static constexpr nw::Vec3 BORDER_LEFT_POSITION{-0.56f, 0.f, 0.f};
  static constexpr nw::Vec3 BORDER_LINE_X_SCALE{1.73f, 1.f, 1.f};
  static constexpr nw::Vec3 BORDER_LINE_Y_SCALE{1.f, 1.73f, 1.f};
  static constexpr nw::Vec3 BORDER_CORNER_SCALE{1.f, 1.f, 1.f};
  static constexpr nw::Vec3 INNER_CORNER_SCALE{1.f, 1.f, 1.f};
};

// One frame piece, a component of a copy of the frame template.
class Border : public nw::Component {
 public:
  Border() = default;
  Border(const Border&) = default;
  void OnCloned(const nw::CloneMap& map) override;

  BorderData::BorderType borderType = BorderData::BorderType::BORDER_CORNER_TOP_LEFT;
  nw::Handle<nw::SpriteRenderer> render;  // set on the template
  nw::Vec3 localPosition{};
  nw::Vec3 localScale{};

  // Stores the type and sets render, position and scale for it; a type outside 0..11 only
  // stores the type.
  void SetProperties(BorderData::BorderType type, const std::string& sprite);
  // Enables or disables the renderer, sets the sprite, the sorting order and the layer "bg0".
  void SetRender(const std::string& sprite, bool enable, int layer);
  void SetLocalPosition(nw::Vec3 position);
  void SetLocalScale(nw::Vec3 scale);
  void SetBorderType(BorderData::BorderType type) { borderType = type; }
};

// Makes the frame pieces of the board, once, after the cells are created and linked.
class BorderPainter : public nw::Component {
 public:
  BorderPainter() = default;
  BorderPainter(const BorderPainter&) = default;

  nw::Handle<nw::GameObject> borderPrefab;  // carries a Border
  std::vector<std::string> borderSprite;    // by BorderType value (12)

  void CreateBorders(const std::vector<Ref<Grid>>& gridList);
  void CreateBorder(Grid* grid);
  // A copy of the template at the world origin; none (logged) when it cannot be made.
  Border* CreateNewBorder();

  // The sprite names of the game's frame art, by BorderType value.
  static std::vector<std::string> DefaultSprites();

 private:
  void AddBorder(Grid* grid, BorderData::BorderType type);
};
