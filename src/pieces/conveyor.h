#pragma once
// A conveyor segment on one cell. Its turn step is the belt controller's.
#include <string>

#include "board/ref.h"
#include "pieces/conveyor_types.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"

class Grid;

class Conveyor : public nw::Component {
 public:
  using ConveyorType = ::ConveyorType;
  using ConveyorDirection = ::ConveyorDirection;

  // Local rotations (x, y, z degrees) of the belt sprite; x = 180 shows it mirrored.
  static constexpr nw::Vec3 TOP_LEFT_CORNER_DOWN_ROTATION{0, 0, 0};
  static constexpr nw::Vec3 TOP_RIGHT_CORNER_LEFT_ROTATION{0, 0, 270};
  static constexpr nw::Vec3 BOTTOM_RIGHT_CORNER_UP_ROTATION{0, 0, 180};
  static constexpr nw::Vec3 BOTTOM_LEFT_CORNER_RIGHT_ROTATION{0, 0, 90};
  static constexpr nw::Vec3 TOP_LEFT_CORNER_RIGHT_ROTATION{180, 0, 90};
  static constexpr nw::Vec3 TOP_RIGHT_CORNER_DOWN_ROTATION{180, 0, 180};
  static constexpr nw::Vec3 BOTTOM_RIGHT_CORNER_LEFT_ROTATION{180, 0, 270};
  static constexpr nw::Vec3 BOTTOM_LEFT_CORNER_UP_ROTATION{180, 0, 0};
  static constexpr nw::Vec3 LEFT_ROTATION{0, 0, 180};
  static constexpr nw::Vec3 RIGHT_ROTATION{0, 0, 0};
  static constexpr nw::Vec3 UP_ROTATION{0, 0, 90};
  static constexpr nw::Vec3 DOWN_ROTATION{0, 0, 270};

  Conveyor() = default;
  Conveyor(const Conveyor&) = default;
  void OnCloned(const nw::CloneMap& map) override;

  Ref<Grid> grid;
  ConveyorType conveyorType = ConveyorType::NONE;
  ConveyorDirection conveyorDirection = ConveyorDirection::RIGHT;
  nw::Handle<nw::SpriteRenderer> render;

  void SetProperties(ConveyorType type, ConveyorDirection direction, const std::string& sprite);
  void SetConveyorDirection(ConveyorDirection direction) { conveyorDirection = direction; }
  void SetConveyorType(ConveyorType type) { conveyorType = type; }
  // Kept for the scene editor; they do nothing (the belt controller does the step).
  void Convey() {}
  void ConveyTo(Conveyor*) {}
  void SetRender(const std::string& sprite, bool enable);
  void SetRotation(nw::Vec3 rotation);

  // The neighbour in the conveyor's direction; none at the board's edge.
  Grid* GetDestGrid() const;
  // (column, row, 0) one cell ahead of / behind the conveyor's cell.
  nw::Vec3 GetDestPosition() const;
  nw::Vec3 GetSourcePosition() const;

  // The rotation the sprite gets for a shape and direction (NONE: the current one is kept).
  static bool RotationFor(ConveyorType type, ConveyorDirection direction, nw::Vec3& out);
  // The mirror flag and z rotation last given to the sprite.
  nw::Vec3 spriteRotation{0, 0, 0};
};
