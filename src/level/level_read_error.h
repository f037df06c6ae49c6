#pragma once
// The one error the level reader, the text store and the level file loader throw.
#include <stdexcept>
#include <string>

// A level text (or the level file) that cannot be read to its end. The message names the part
// of the level where the read stopped, e.g. `objects: cell key "35" has no underscore`.
class LevelReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
