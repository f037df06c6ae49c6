#pragma once
// An order customer of the order mode.
#include <string>

#include "board/tile_data.h"
#include "platform/engine/object.h"

class CharacterScript : public nw::Component {
 public:
  CharacterScript() = default;
  CharacterScript(const CharacterScript&) = default;

  int _id = 0;
  int _value = 0;            // pieces still wanted
  std::string _type_object;  // wanted piece word; empty for a colour order
  std::string _color;        // wanted colour word
  bool finish = false;
  TileData tileData;
  bool actived = false;  // seated
  bool collected = false;

  void SetID(int id) { _id = id; }
  void SetName(const std::string& type);
  void SetValue(int value) { _value = value; }
};
