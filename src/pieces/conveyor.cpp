#include "pieces/conveyor.h"

void Conveyor::OnCloned(const nw::CloneMap& map) {
  render = map.Remap(render);
  grid.Reset();
}

bool Conveyor::RotationFor(ConveyorType type, ConveyorDirection direction, nw::Vec3& out) {
  using D = ConveyorDirection;
  switch (type) {
    case ConveyorType::TOP_LEFT_CORNER:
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
  if (!RotationFor(type, direction, rot)) return;
  spriteRotation = rot;
  if (auto* r = render.Get()) {
    r->flipY = rot.x == 180.f;  // a turn of 180 degrees about x mirrors the sprite top to bottom
    if (r->gameObject()) r->gameObject()->SetLocalRotation(rot.z);
  }
}
