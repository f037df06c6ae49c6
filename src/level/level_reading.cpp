/*
 * Reads a parsed level object into the static fields of Contance, one part after another.
 * ReadLevelObject runs ReadSteps, which notes in a Place the part and cell it is about to read, so
 * that an error from deep inside can be reported with the spot where it arose. The list helpers
 * each fill one kind of list; those for spawn tables, forced queues and colours serve both the
 * level and its spawner cells. Most lists are touched only when their part has entries, so values
 * of an earlier level must be cleared before the read. CheckBoardSize parses its text by itself
 * and stores nothing.
 */
#include "level/level_reading.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "board/contance.h"
#include "board/game_constants.h"
#include "level/level_read_error.h"

namespace {

// The steps walk views: the level node given to ReadLevelObject keeps the tree alive.
using nw::JsonView;

// Where the read stands, for the message of an error.
struct Place {
  const char* part = "level";
  // A null data pointer, not a length of zero, means that no cell is being read; both Describe and
  // ReadLevelObject test for that. With part layers "10" and cell 3_5, Describe gives: layers "10"
  // cell "3_5".
  std::string_view cell;  // the cell key being read, if any

  std::string Describe() const {
    if (cell.data() == nullptr) return part;
    return fmt::format("{} cell \"{}\"", part, cell);
  }
};

// Calls f(key, value) for each member of an object in text order; nothing for anything else.
template <class F>
void ForEachMember(const JsonView& object, F&& f) {
  if (!object.IsObject()) return;
  const int count = object.Count();
  for (int i = 0; i < count; ++i) f(object.KeyAt(i), object[i]);
}

// A spawn table into a new list (the level's or a spawner's own).
void ReadSpawnTable(const JsonView& table, LevelList<P_SpawnTableRef>& list) {
  const int count = table.Count();
  // Returning before emplace leaves the list as it was, so after a reset a missing or empty table
  // stays none. With at least one entry, emplace drops whatever the list held.
  if (count < 1) return;
  list.emplace();
  list->reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const JsonView entry = table[i];
    auto record = std::make_shared<P_SpawnTable>();
    // The type is passed as a std::string, so this word is never none. Counter and colour are set
    // below only if their key is present; otherwise they keep 0 and none.
    record->Type_SpawnTable(std::string(entry["type"].Text()));
    record->Value_SpawnTable(entry["percent"].AsFloat());
    ForEachMember(entry, [&](std::string_view key, const JsonView& value) {
      if (key == "data") {
        record->Data(value.AsInt());
      } else if (key == "color") {
        record->Color(std::string(value.Text()));
      }
    });
    list->push_back(std::move(record));
  }
}

// A forced spawn queue into a new list.
void ReadForcedQueue(const JsonView& queue, LevelList<P_ForcedSpawnQueueRef>& list) {
  const int count = queue.Count();
  if (count < 1) return;
  list.emplace();
  list->reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const JsonView entry = queue[i];
    auto record = std::make_shared<P_ForcedSpawnQueue>();
    record->Type_ForcedSpawnQueue(std::string(entry["type"].Text()));
    // The entry's "color" goes into the record's value field, which is where this record keeps its
    // colour word.
    record->Value_ForcedSpawnQueue(std::string(entry["color"].Text()));
    list->push_back(std::move(record));
  }
}

// Colour weights into a new list.
void ReadColors(const JsonView& colors, LevelList<P_Color>& list) {
  // The keys are the colour words and the values their weights: {"red": 2} gives one P_Color of
  // "red" and 2. Something with entries that is not an object gives an empty list, because
  // ForEachMember skips it.
  if (colors.Count() < 1) return;
  list.emplace();
  ForEachMember(colors, [&](std::string_view key, const JsonView& value) {
    list->emplace_back(std::string(key), value.AsFloat());
  });
}

// An ice, cracker or honey layer into a new list; a cracker layer adds each cell's data to
// CRACK as it goes.
void ReadStrengthLayer(const JsonView& layer, LevelList<P_Object>& list, Place& place, bool addToCrack) {
  if (layer.Count() < 1) return;
  list.emplace();
  for (const auto& [key, cell] : layer.Members()) {
    // Set before the key is parsed, so that a bad key or a bad field is reported with this cell.
    place.cell = key;
    const Index index = LevelReading::ParseCellKey(key);
    P_Object record;
    record.type_Object = cell["type"].Text();
    record.color_Object = cell["color"].Text();
    record.data_Object = cell["data"].AsInt();
    record.row_Object = index.row;
    record.col_Object = index.col;
    list->push_back(std::move(record));
    // The record has been moved from, so the sum reads the stored entry. CRACK is added to and not
    // set here: cells with data 1, 2 and 3 raise it by 6, which is the level's own total only if
    // it started at 0.
    if (addToCrack) Contance::CRACK += list->back().data_Object;
  }
  // Without this, an error in a later part would be blamed on the last cell of this layer. When a
  // cell throws, this line is skipped, and the handler still finds the key.
  place.cell = {};
}

// Each part name is set before the first lookup of that part. A new step has to do the same, or
// its errors will carry the name of the step before it.
void ReadSteps(const JsonView& level, Place& place) {
  // Size and title.
  place.part = "width";
  Contance::width = level["width"].AsInt();
  place.part = "height";
  Contance::height = level["height"].AsInt();
  place.part = "title";
  Contance::TITLE = level["title"].Text();

  place.part = "spawn_table";
  ReadSpawnTable(level["spawn_table"], Contance::LIST_SPAWNTABLE);

  place.part = "forced_spawn_queue";
  ReadForcedQueue(level["forced_spawn_queue"], Contance::LIST_FORCEDSPAWNQUEUE);

  // Each entry replaces the whole boss record, so the last one counts.
  place.part = "bossScripts";
  {
    const JsonView scripts = level["bossScripts"];
    const int count = scripts.Count();
    for (int i = 0; i < count; ++i) {
      const JsonView entry = scripts[i];
      // Reading into locals fixes the order of the reads. The order in which call arguments are
      // evaluated is unspecified, so with two bad fields the one reported could otherwise vary.
      const int quantity = entry["quantity"].AsInt();
      const int data = entry["data"].AsInt();
      std::string objectType(entry["object_type"].Text());
      const int delay = entry["delay"].AsInt();
      std::string type(entry["type"].Text());
      const int spawnTime = entry["spawn_time"].AsInt();
      std::string color(entry["color"].Text());
      Contance::bossScripts = P_BossScripts(quantity, data, std::move(objectType), delay, std::move(type),
                                            spawnTime, std::move(color));
    }
  }

  // Pieces: a new list in every case; a field is set only when its key is present.
  place.part = "objects";
  {
    Contance::LIST_OBJECT.emplace();
    const JsonView objects = level["objects"];
    auto& list = *Contance::LIST_OBJECT;
    list.reserve(static_cast<std::size_t>(objects.Count()));
    for (const auto& [key, cell] : objects.Members()) {
      place.cell = key;
      const Index index = LevelReading::ParseCellKey(key);
      P_Object record;
      record.row_Object = index.row;
      record.col_Object = index.col;
      // A cell that is not an object calls nothing here, yet its record is still added, with the
      // address from the key, no words and data 0.
      ForEachMember(cell, [&](std::string_view field, const JsonView& value) {
        if (field == "type") {
          record.type_Object = value.Text();
        } else if (field == "data") {
          record.data_Object = value.AsInt();
        } else if (field == "color") {
          record.color_Object = value.Text();
        } else if (field == "modifierType") {
          record.modifierType_Object = value.Text();
        }
      });
      list.push_back(std::move(record));
    }
    place.cell = {};
  }

  place.part = "scores";
  {
    const JsonView scores = level["scores"];
    const int count = scores.Count();
    // Existing thresholds are kept and overwritten from the front, so a level with two scores
    // changes entries 0 and 1 and leaves entry 2 as it was.
    if (!Contance::SCORES) Contance::SCORES.emplace();
    auto& thresholds = *Contance::SCORES;
    for (int i = 0; i < count; ++i) {
      // The bound is tested entry by entry, so with four scores the first three are already stored
      // when the fourth throws.
      if (i >= static_cast<int>(thresholds.size()))
        throw LevelReadError(fmt::format("scores: {} entries, but a level has three thresholds", count));
      thresholds[static_cast<std::size_t>(i)] = scores[i].AsInt();
    }
  }

  place.part = "colors";
  ReadColors(level["colors"], Contance::LIST_COLOR);

  place.part = "limit";
  // Only the first entry of "limit" is read; later ones have no effect.
  Contance::LIMIT = level["limit"][0]["value"].AsInt();

  // Goals: a new list in every case; a field is set only when its key is present.
  place.part = "goals";
  {
    Contance::LIST_GOAL_OBJECT.emplace();
    const JsonView goals = level["goals"];
    const int count = goals.Count();
    for (int i = 0; i < count; ++i) {
      const JsonView entry = goals[i];
      P_Goal_Object record;
      // As with the pieces, a goal entry that is not an object still adds a record with its
      // default values.
      ForEachMember(entry, [&](std::string_view field, const JsonView& value) {
        if (field == "type") {
          record.type_Goal_Object = value.Text();
        } else if (field == "object_type") {
          record.object_type_Goal_Object = value.Text();
        } else if (field == "color") {
          record.color_Goal_Object = value.Text();
        } else if (field == "value") {
          record.value_Goal_Object = value.AsInt();
        }
      });
      Contance::LIST_GOAL_OBJECT->push_back(std::move(record));
    }
  }

  place.part = "bossMaxHealth";
  // Read as a whole number and only then widened to the float the field holds.
  Contance::bossMaxHealth = static_cast<float>(level["bossMaxHealth"].AsInt());
  place.part = "mode";
  Contance::MODE = level["mode"].Text();
  place.part = "episode";
  Contance::EPISODE = level["episode"].AsInt();

  place.part = "data";
  {
    // The top-level "data" array holds the links between conveyor cells; the cells themselves come
    // from layer "2" below.
    const JsonView links = level["data"];
    const int count = links.Count();
    if (count >= 1) {
      Contance::LIST_CONVEYOR_BELT.emplace();
      for (int i = 0; i < count; ++i) {
        const JsonView entry = links[i];
        P_Conveyor_Belt record;
        record.type_Conveyor_Belt = entry["type"].Text();
        record.to_column = entry["to_column"].AsInt();
        record.from_column = entry["from_column"].AsInt();
        record.to_row = entry["to_row"].AsInt();
        record.from_row = entry["from_row"].AsInt();
        Contance::LIST_CONVEYOR_BELT->push_back(std::move(record));
      }
    }
  }

  // Every layer is looked up from the level object again.
  place.part = "layers \"2\"";
  {
    const JsonView layer = level["layers"]["2"];
    if (layer.Count() >= 1) {
      Contance::LIST_OBJECT_CONVEYOR.emplace();
      for (const auto& [key, cell] : layer.Members()) {
        place.cell = key;
        const Index index = LevelReading::ParseCellKey(key);
        P_Conveyor record;
        // The key names the column first, but ParseCellKey has already sorted that out, so the
        // fields are taken by name.
        record.row_Conveyor = index.row;
        record.column_Conveyor = index.col;
        record.data_Conveyor = cell["data"].Text();
        record.type_Conveyor = cell["type"].Text();
        Contance::LIST_OBJECT_CONVEYOR->push_back(std::move(record));
      }
      place.cell = {};
    }
  }

  place.part = "layers \"4\"";
  {
    const JsonView layer = level["layers"]["4"];
    if (layer.Count() >= 1) {
      Contance::LIST_POPSICLE.emplace();
      for (const auto& [key, cell] : layer.Members()) {
        place.cell = key;
        const Index index = LevelReading::ParseCellKey(key);
        P_Popsicle record;
        record.col_Popsicle = index.col;
        record.row_Popsicle = index.row;
        record.data_Popsicle = cell["data"].Text();
        record.type_Popsicle = cell["type"].Text();
        Contance::LIST_POPSICLE->push_back(std::move(record));
      }
      place.cell = {};
      // One popsicle per key, whatever its shape: a "set_2x2" counts once. The number is set only
      // when the layer has entries.
      Contance::popsiclesToCollect = static_cast<int>(Contance::LIST_POPSICLE->size());
    }
  }

  place.part = "layers \"8\"";
  ReadStrengthLayer(level["layers"]["8"], Contance::LIST_OBJECT_ICE, place, false);

  place.part = "layers \"10\"";
  // This is the one layer that passes true, so only its cells count towards CRACK.
  ReadStrengthLayer(level["layers"]["10"], Contance::LIST_OBJECT_CRACKER, place, true);

  place.part = "layers \"11\"";
  {
    const JsonView layer = level["layers"]["11"];
    if (layer.Count() >= 1) {
      Contance::LIST_OBJECT_COLOR_CHANGER.emplace();
      for (const auto& [key, cell] : layer.Members()) {
        place.cell = key;
        const Index index = LevelReading::ParseCellKey(key);
        P_Color_Changer record;
        record.row = index.row;
        record.column = index.col;
        record.type = cell["type"].Text();
        record.color = cell["color"].Text();
        Contance::LIST_OBJECT_COLOR_CHANGER->push_back(std::move(record));
      }
      place.cell = {};
    }
  }

  place.part = "layers \"12\"";
  ReadStrengthLayer(level["layers"]["12"], Contance::LIST_OBJECT_HONEY, place, false);

  place.part = "layers \"16\"";
  {
    const JsonView layer = level["layers"]["16"];
    if (layer.Count() >= 1) {
      Contance::LIST_INDEX_BLOCKER.emplace();
      // Only the key matters for a blocker; the value stored under it is not looked at.
      for (const auto& member : layer.Members()) {
        place.cell = member.key;
        Contance::LIST_INDEX_BLOCKER->push_back(LevelReading::ParseCellKey(member.key));
      }
      place.cell = {};
    }
  }

  place.part = "layers \"18\"";
  {
    const JsonView layer = level["layers"]["18"];
    if (layer.Count() >= 1) {
      // Both lists are created together, so a layer with nothing but portals leaves the spawner
      // list empty and not none.
      Contance::LIST_OBJECT_18.emplace();
      Contance::LIST_PORTAL_INFO_18.emplace();
      for (const auto& [key, cell] : layer.Members()) {
        place.cell = key;
        const Index index = LevelReading::ParseCellKey(key);
        const std::string_view type = cell["type"].Text();
        // The type word alone decides which list a cell goes to: "spawner" makes a spawner record,
        // and any other word is stored as a portal end.
        if (type == "spawner") {
          auto record = std::make_shared<P_Object_18>();
          record->row = index.row;
          record->column = index.col;
          record->type = type;
          const JsonView data = cell["data"];
          // A spawner named "empty" is still added, but its three lists stay none even if its data
          // holds some. For other names, each list that is missing or has no entries stays none as
          // well.
          if (data["name"].Text() != "empty") {
            ReadForcedQueue(data["forced_spawn_queue"], record->listForcedSpawn);
            ReadSpawnTable(data["spawn_table"], record->listSpawnTable);
            ReadColors(data["colors"], record->listColor);
          }
          Contance::LIST_OBJECT_18->push_back(std::move(record));
        } else {
          P_Portal record;
          record.row = index.row;
          record.colum = index.col;
          record.data = cell["data"].AsInt();
          record.type = type;
          Contance::LIST_PORTAL_INFO_18->push_back(std::move(record));
        }
      }
      place.cell = {};
    }
  }
}

}  // namespace

nw::JsonNode LevelReading::ParseText(std::optional<std::string_view> json, std::string_view what) {
  // No text at all is told apart from an empty text, which is refused further down with another
  // message.
  if (!json) throw LevelReadError(fmt::format("{}: no text", what));
  nw::JsonNode root;
  try {
    root = nw::JsonNode::Parse(*json);
  } catch (const nw::JsonError& e) {
    throw LevelReadError(fmt::format("{}: {}", what, e.what()));
  }
  if (root.IsNone()) throw LevelReadError(fmt::format("{}: empty, or holds no JSON object", what));
  return root;
}

void LevelReading::ReadLevelObject(const nw::JsonNode& level) {
  // Declared outside the try so that the handlers can still see where the read stopped.
  Place place;
  try {
    ReadSteps(level.View(), place);
  } catch (const nw::JsonError& e) {
    throw LevelReadError(fmt::format("{}: {}", place.Describe(), e.what()));
  } catch (const LevelReadError& e) {
    // Cell key errors name their key already.
    if (place.cell.data() == nullptr) throw;
    throw LevelReadError(fmt::format("{}: {}", place.part, e.what()));
  }
}

void LevelReading::CheckBoardSize(std::string_view levelText) {
  nw::JsonNode root;
  try {
    root = nw::JsonNode::Parse(levelText);
  } catch (const nw::JsonError&) {
    // Malformed text is no question of size, so it passes here, and ParseText reports it with the
    // parser's message.
    return;
  }
  if (!root.IsObject()) return;
  const std::pair<const char*, int> sides[] = {{"width", GameConstants::MAP_WIDTH},
                                               {"height", GameConstants::MAP_HEIGHT}};
  for (const auto& [part, most] : sides) {
    const JsonView value = root.View()[part];
    // Absent and non-plain values are refused first, each with its own message, so that the text
    // taken below is that of a plain value.
    if (value.IsAbsent())
      throw LevelReadError(fmt::format("{}: none given; a board has 1 to {}", part, most));
    if (!value.IsPlain())
      throw LevelReadError(fmt::format("{}: not a number; a board has 1 to {}", part, most));
    const std::string_view text = value.Text();
    const std::optional<int> n = nw::JsonNode::ParseWholeNumber(text);
    // The test for none must come first, since the two after it dereference n.
    if (!n || *n < 1 || *n > most) {
      // Cuts a long value short: one of 50 bytes shows its first 40 and "...". If the cut falls
      // inside a UTF-8 character, the bytes left over are printed as \xHH by the exception's own
      // escaping.
      constexpr std::size_t kShown = 40;
      throw LevelReadError(fmt::format("{}: {}{} is not a board {} from 1 to {}", part,
                                       text.substr(0, kShown), text.size() > kShown ? "..." : "", part,
                                       most));
    }
  }
}

Index LevelReading::ParseCellKey(std::string_view key) {
  const auto first = key.find('_');
  if (first == std::string_view::npos)
    throw LevelReadError(fmt::format("cell key \"{}\" has no underscore", key));
  const std::string_view columnPart = key.substr(0, first);
  std::string_view rowPart = key.substr(first + 1);
  // Drops any later parts: for "3_5_9" the row part goes from "5_9" to "5". Without a second
  // underscore, find gives npos and substr keeps the whole part.
  rowPart = rowPart.substr(0, rowPart.find('_'));
  const auto column = nw::JsonNode::ParseWholeNumber(columnPart);
  if (!column)
    throw LevelReadError(
        fmt::format("cell key \"{}\": column \"{}\" is not a whole number", key, columnPart));
  const auto row = nw::JsonNode::ParseWholeNumber(rowPart);
  if (!row)
    throw LevelReadError(fmt::format("cell key \"{}\": row \"{}\" is not a whole number", key, rowPart));
  // The order turns round here, as the key has the column first and Index takes the row first:
  // "3_5" gives row 5 and column 3.
  return Index(*row, *column);
}
