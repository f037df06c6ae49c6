/*
 * Gives a belt segment its look and tells which cells lie ahead of it and behind it. SetProperties
 * stores the shape and direction, then takes the matching rotation from RotationFor and hands it
 * to SetRotation. The cell ahead is asked of the grid, while the two positions are plain
 * arithmetic and so also exist beyond the board's edge.
 */
#include "pieces/conveyor.h"

#include "board/grid.h"

void Conveyor::OnCloned(const nw::CloneMap& map) {
  render = map.Remap(render);
  // Dropped rather than remapped: a clone lies on no cell until one is assigned.
  grid.Reset();
}

bool Conveyor::RotationFor(ConveyorType type, ConveyorDirection direction, nw::Vec3& out) {
  using D = ConveyorDirection;
  switch (type) {
    case ConveyorType::TOP_LEFT_CORNER:
      // A corner knows two directions; any other than the one tested falls to the second, so UP
      // here gets the DOWN rotation.
      out = direction == D::RIGHT ? TOP_LEFT_CORNER_RIGHT_ROTATION : TOP_LEFT_CORNER_DOWN_ROTATION;
      return true;
    case ConveyorType::TOP_RIGHT_CORNER:
      out = direction == D::DOWN ? TOP_RIGHT_CORNER_DOWN_ROTATION : TOP_RIGHT_CORNER_LEFT_ROTATION;
      return true;
    case ConveyorType::BOTTOM_RIGHT_CORNER:
      out = direction == D::LEFT ? BOTTOM_RIGHT_CORNER_LEFT_ROTATION : BOTTOM_RIGHT_CORNER_UP_ROTATION;
      return true;
    case ConveyorType::BOTTOM_LEFT_CORNER:
      out = direction == D::UP ? BOTTOM_LEFT_CORNER_UP_ROTATION : BOTTOM_LEFT_CORNER_RIGHT_ROTATION;
      return true;
    case ConveyorType::LINE:
      switch (direction) {
        case D::LEFT:
          out = LEFT_ROTATION;
          break;
        case D::RIGHT:
          out = RIGHT_ROTATION;
          break;
        case D::UP:
          out = UP_ROTATION;
          break;
        case D::DOWN:
          out = DOWN_ROTATION;
          break;
      }
      return true;
    case ConveyorType::NONE:
      // out is left unwritten, which is why SetProperties tests the result before rotating.
      return false;
  }
  return false;
}

void Conveyor::SetRender(const std::string& sprite, bool enable) {
  if (auto* r = render.Get()) {
    r->SetEnabled(enable);
    r->sprite = sprite;
  }
}

void Conveyor::SetProperties(ConveyorType type, ConveyorDirection direction, const std::string& sprite) {
  conveyorType = type;
  conveyorDirection = direction;
  SetRender(sprite, true);
  nw::Vec3 rot;
  if (RotationFor(type, direction, rot)) SetRotation(rot);
}

void Conveyor::SetRotation(nw::Vec3 rotation) {
  spriteRotation = rotation;
  if (auto* r = render.Get()) {
    // Only z is applied as a turn; x serves just as the mirror flag and y is not used. {180, 0,
    // 90} gives a flipped sprite turned by 90 degrees.
    r->flipY = rotation.x == 180.f;  // a turn of 180 degrees about x mirrors the sprite top to bottom
    if (r->gameObject()) r->gameObject()->SetLocalRotation(rotation.z);
  }
}

namespace {
// (column step, row step) of a direction; UP is toward row + 1.
nw::Vec3 StepOf(ConveyorDirection d) {
  switch (d) {
    case ConveyorDirection::LEFT:
      return {-1, 0, 0};
    case ConveyorDirection::RIGHT:
      return {1, 0, 0};
    case ConveyorDirection::UP:
      return {0, 1, 0};
    case ConveyorDirection::DOWN:
      return {0, -1, 0};
  }
  return {0, 0, 0};
}

nw::Vec3 CellOf(const Grid* g) {
  // A conveyor without a cell counts from (0, 0).
  if (!g) return {0, 0, 0};
  return {static_cast<float>(g->gridPosition.Column()), static_cast<float>(g->gridPosition.Row()), 0};
}
}  // namespace

Grid* Conveyor::GetDestGrid() const {
  const Grid* g = grid.Get();
  if (!g) return nullptr;
  switch (conveyorDirection) {
    case ConveyorDirection::LEFT:
      return g->GetGridInDir(Grid::LEFT);
    case ConveyorDirection::RIGHT:
      return g->GetGridInDir(Grid::RIGHT);
    case ConveyorDirection::UP:
      return g->GetGridInDir(Grid::TOP);
    case ConveyorDirection::DOWN:
      return g->GetGridInDir(Grid::BOTTOM);
  }
  return nullptr;
}

nw::Vec3 Conveyor::GetDestPosition() const {
  // On column 3, row 5 facing UP this gives (3, 6, 0), and GetSourcePosition gives (3, 4, 0).
  return CellOf(grid.Get()) + StepOf(conveyorDirection);
}

nw::Vec3 Conveyor::GetSourcePosition() const {
  return CellOf(grid.Get()) - StepOf(conveyorDirection);
}
