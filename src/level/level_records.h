#pragma once
// The plain records a level text is read into, and the cell address Index.
//
// A word the level left out is none (std::nullopt), which is not the empty text; a list the
// level never filled is none, which is not an empty list. Users that do not care about the
// difference read words through WordText and lists through Entries / EntryCount / HasEntries,
// which treat none like "" and like an empty list.
//
// Records marked shared live behind std::shared_ptr: every holder of a list of them (the
// game-wide state, the spawn decision, a spawner's record) sees the very same entries.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A level word: none when the level did not give it.
using Word = std::optional<std::string>;

// A level list: none until a read creates it.
template <class T>
using LevelList = std::optional<std::vector<T>>;

// The text of a word, "" for none.
inline const std::string& WordText(const Word& word) {
  static const std::string empty;
  return word ? *word : empty;
}

// The text with white space trimmed from both ends.
std::string TrimLevelWord(std::string_view word);

// The entries of a list, an empty list for none.
template <class T>
const std::vector<T>& Entries(const LevelList<T>& list) {
  static const std::vector<T> empty;
  return list ? *list : empty;
}

template <class T>
int EntryCount(const LevelList<T>& list) {
  return list ? static_cast<int>(list->size()) : 0;
}

template <class T>
bool HasEntries(const LevelList<T>& list) {
  return list && !list->empty();
}

// One entry of a spawn table (shared).
class P_SpawnTable {
 public:
  P_SpawnTable() = default;

  Word type_SpawnTable;          // piece word
  float value_SpawnTable = 0.f;  // chance as a fraction of 1
  int data = 0;                  // the spawned piece's counter
  Word color;                    // colour word

  const Word& Type_SpawnTable() const { return type_SpawnTable; }
  void Type_SpawnTable(Word value) { type_SpawnTable = std::move(value); }
  float Value_SpawnTable() const { return value_SpawnTable; }
  void Value_SpawnTable(float value) { value_SpawnTable = value; }
  int Data() const { return data; }
  void Data(int value) { data = value; }
  const Word& Color() const { return color; }
  void Color(Word value) { color = std::move(value); }
};

// One entry of a forced spawn queue (shared).
class P_ForcedSpawnQueue {
 public:
  P_ForcedSpawnQueue() = default;

  Word type_ForcedSpawnQueue;   // piece word
  Word value_ForcedSpawnQueue;  // colour word

  const Word& Type_ForcedSpawnQueue() const { return type_ForcedSpawnQueue; }
  void Type_ForcedSpawnQueue(Word value) { type_ForcedSpawnQueue = std::move(value); }
  const Word& Value_ForcedSpawnQueue() const { return value_ForcedSpawnQueue; }
  void Value_ForcedSpawnQueue(Word value) { value_ForcedSpawnQueue = std::move(value); }
};

using P_SpawnTableRef = std::shared_ptr<P_SpawnTable>;
using P_ForcedSpawnQueueRef = std::shared_ptr<P_ForcedSpawnQueue>;

// A colour weight.
struct P_Color {
  P_Color() = default;
  P_Color(Word color, float value) : color(std::move(color)), value(value) {}

  Word color;         // colour word
  float value = 0.f;  // weight in weighted colour picks
};

// A spawner cell with settings of its own (shared).
class P_Object_18 {
 public:
  P_Object_18() = default;

  int row = 0;
  int column = 0;
  Word type;  // "spawner" when the reader makes it
  LevelList<P_ForcedSpawnQueueRef> listForcedSpawn;
  LevelList<P_SpawnTableRef> listSpawnTable;
  LevelList<P_Color> listColor;
};

using P_Object_18Ref = std::shared_ptr<P_Object_18>;

// The boss's obstacle drops.
struct P_BossScripts {
  P_BossScripts() = default;
  P_BossScripts(int quantity, int data, Word objectType, int delay, Word type, int spawnTime, Word color)
      : quantity_B(quantity),
        data_B(data),
        object_type_B(std::move(objectType)),
        delay_B(delay),
        type_B(std::move(type)),
        spawn_time_B(spawnTime),
        color_B(std::move(color)) {}

  int quantity_B = 0;
  int data_B = 0;
  Word object_type_B;
  int delay_B = 0;
  Word type_B;
  int spawn_time_B = 0;
  Word color_B;
};

// A piece of the level, or an ice, cracker or honey layer of a cell.
struct P_Object {
  Word type_Object;
  Word color_Object;
  int data_Object = 0;
  Word modifierType_Object;
  int row_Object = 0;
  int col_Object = 0;
};

// One goal of the level.
struct P_Goal_Object {
  int value_Goal_Object = 0;
  Word type_Goal_Object;
  Word object_type_Goal_Object;
  Word color_Goal_Object;
};

// A conveyor cell.
struct P_Conveyor {
  int row_Conveyor = 0;
  int column_Conveyor = 0;
  Word data_Conveyor;  // direction word
  Word type_Conveyor;
};

// A link from one conveyor cell to another.
struct P_Conveyor_Belt {
  Word type_Conveyor_Belt;
  int to_column = 0;
  int from_column = 0;
  int to_row = 0;
  int from_row = 0;
};

// A popsicle; its cell is the one its key names. Column before row.
struct P_Popsicle {
  int col_Popsicle = 0;
  int row_Popsicle = 0;
  Word data_Popsicle;  // shape word such as "set_2x2"
  Word type_Popsicle;
};

// A colour changer on a cell.
struct P_Color_Changer {
  int row = 0;
  int column = 0;
  Word type;
  Word color;
};

// One end of a portal.
struct P_Portal {
  int row = 0;
  int colum = 0;  // the column (so named)
  int data = 0;   // pair number
  Word type;      // "portal_inlet" or "portal_outlet"
};

// A cell address.
struct Index {
  Index() = default;
  Index(int row, int col) : row(row), col(col) {}

  int row = 0;
  int col = 0;

  bool operator==(const Index&) const = default;
};
