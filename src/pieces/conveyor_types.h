#pragma once
// The shape and direction of a conveyor segment (Conveyor::ConveyorType, Conveyor::ConveyorDirection).
enum class ConveyorType {
  NONE = 0,
  TOP_LEFT_CORNER = 1,
  TOP_RIGHT_CORNER = 2,
  BOTTOM_RIGHT_CORNER = 3,
  BOTTOM_LEFT_CORNER = 4,
  LINE = 5,
};
enum class ConveyorDirection { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };
