#pragma once
// ReadJson1: the level reader, a component of the game scene. It reads one level text into the
// game-wide level state Contance. It does nothing by itself when created or started, and its
// reading operations need no scene.
#include <optional>
#include <string_view>

#include "level/cut_data_map.h"
#include "level/level_records.h"
#include "platform/engine/object.h"

class ReadJson1 : public nw::Component {
 public:
  // The scene's level text store, through which the board builder reaches the level texts.
  nw::Handle<CutDataMap> cutDataMap;

  void OnCloned(const nw::CloneMap& map) override { cutDataMap = map.Remap(cutDataMap); }

  // Contance::ResetData, then the level object `json` into Contance, part by part. Errors
  // throw LevelReadError and end the read where they happen: everything stored before stays,
  // everything after keeps the reset values and the lists as found. No text, an empty text and
  // malformed JSON end the read right after the reset.
  static void ReadDataJson(std::optional<std::string_view> json);

  // The cell of a cell key "column_row"; no text gives (0, 0). A key without an underscore or
  // with a part that is not a whole number throws LevelReadError.
  static Index ReadString(std::optional<std::string_view> s);
};
