#pragma once
// The one error the level reader, the text store and the level file loader throw.
#include <stdexcept>
#include <string>
#include <string_view>

// A level text (or the level file) that cannot be read to its end. The message names the part
// of the level where the read stopped, e.g. `objects: cell key "35" has no underscore`.
// Bytes of the text that are not UTF-8, and control characters, are written as \xHH escapes in
// the message, so it prints as it stands on any terminal.
class LevelReadError : public std::runtime_error {
 public:
  explicit LevelReadError(std::string_view message) : std::runtime_error(EscapeForMessage(message)) {}

  // The text with every byte that is not part of a UTF-8 character, and every control character,
  // written as \xHH.
  static std::string EscapeForMessage(std::string_view text);
};

// A level file over LevelFile::kMaxBytes: no level file is that large.
class LevelFileTooLarge : public LevelReadError {
 public:
  using LevelReadError::LevelReadError;
};
