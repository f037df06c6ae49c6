#pragma once
// The phases of a touch report and the kinds of board processing.

class GameEnum {
 public:
  GameEnum() = delete;

  // The phase of one touch report to the input control.
  enum class InputState { BEGIN = 0, MOVE = 1, END = 2, CANCEL = 3 };

  // What the match processor is asked to check: the two swapped cells, or the whole board.
  enum class ProcessType { NONE = 0, SWAP = 1, CASCADE = 2, CHAIN = 3 };
};
