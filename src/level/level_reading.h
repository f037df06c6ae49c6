#pragma once
// The reading steps shared by the level reader ReadJson1 and its authoring twin ReadJson.
#include <optional>
#include <string_view>

#include "level/level_records.h"
#include "platform/json/json_node.h"

class LevelReading {
 public:
  LevelReading() = delete;

  // Parses a level text. No text, an empty text or one without any object or array throws
  // LevelReadError, and so does malformed JSON.
  static nw::JsonNode ParseText(std::optional<std::string_view> json, std::string_view what);

  // Reads every part of a level object into Contance, from the size on, in the reader's order.
  // Contance::ResetData must have run. An error ends the read where it happens and throws
  // LevelReadError naming the part; what was stored before stays.
  static void ReadLevelObject(const nw::JsonNode& level);

  // The cell of a cell key "column_row": split at every underscore, the first part is the
  // column and the second the row, each a whole number (blanks and a sign accepted); later
  // parts are ignored. No underscore or a part that is not a number throws LevelReadError.
  static Index ParseCellKey(std::string_view key);

  // The board size of a level text: "width" and "height" whole numbers (quoted or not, as the
  // reader takes them) from 1 to GameConstants::MAP_WIDTH and MAP_HEIGHT. Throws LevelReadError
  // naming the part and its value otherwise: the reader would read 0 for 2^40 or "abc", and
  // the board would be built at the largest size instead of the level's. A text that is no
  // JSON object is left to the reader.
  static void CheckBoardSize(std::string_view levelText);
};
