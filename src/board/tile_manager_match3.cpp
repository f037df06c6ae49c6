/*
 * Chooses the type, colour and counter of a spawned piece. InitData has to run once the level's
 * lists are loaded; GetTileData then walks the sources from the cell's own to the level's and lets
 * the first one with entries fill the record. Forced queues lose their front entry at each use, so
 * the result depends on the order in which cells ask. Random draws go through Range, and level
 * words become enum values in GetTileType and GetTileColor. Separately, the waiting lists track
 * pieces by pointer, and OnTileCleared takes a piece out of them.
 */
#include "board/tile_manager_match3.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "board/contance.h"
#include "board/game_constants.h"
#include "board/grid.h"
#include "board/grid_data.h"
#include "board/tile.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace {

using TileType = TileData::TileType;
using TileColor = TileData::TileColor;

// Words are compared exactly after trimming. Four spellings lead to muffin; a word missing here
// becomes match_object in GetTileType.
constexpr std::array<std::pair<std::string_view, TileType>, 15> kSpawnKinds{{
    {"match_object", TileType::match_object},
    {"bomb_breaker", TileType::bomb_breaker},
    {"row_breaker", TileType::row_breaker},
    {"column_breaker", TileType::column_breaker},
    {"x_breaker", TileType::x_breaker},
    {"rainbow", TileType::rainbow},
    {"magnet", TileType::magnet},
    {"muff", TileType::muffin},
    {"muffin", TileType::muffin},
    {"muffs", TileType::muffin},
    {"muffins", TileType::muffin},
    {"bee", TileType::bee},
    {"coconut_1", TileType::coconut_1},
    {"coconut_2", TileType::coconut_2},
    {"ice_cube", TileType::ice_cube},
}};

constexpr std::array<std::pair<std::string_view, TileColor>, 6> kColors{{
    {"blue", TileColor::blue},
    {"green", TileColor::green},
    {"orange", TileColor::orange},
    {"purple", TileColor::purple},
    {"red", TileColor::red},
    {"yellow", TileColor::yellow},
}};

// The kinds that GetTileType replaces by a plain piece once the game is won or lost.
bool IsSpecial(TileType t) {
  switch (t) {
    case TileType::bomb_breaker:
    case TileType::row_breaker:
    case TileType::column_breaker:
    case TileType::x_breaker:
    case TileType::rainbow:
    case TileType::magnet:
      return true;
    default:
      return false;
  }
}

// One of the six colour words (trimmed), or false.
bool ParseColor(std::string_view word, TileColor& out) {
  // On failure out keeps its old value, so callers must look at the result before using it.
  const std::string w = TrimLevelWord(word);
  for (const auto& [name, color] : kColors) {
    if (w == name) {
      out = color;
      return true;
    }
  }
  return false;
}

// The list must not be empty: front() on an empty vector is undefined, so callers test HasEntries
// first. The element is copied out before the erase, and that copy lives until the caller's full
// expression ends, which covers the .get() passed on in GetTileData.
template <class T>
T TakeFront(std::vector<T>& list) {
  T front = list.front();
  list.erase(list.begin());
  return front;
}

// Compares identity, not content: two pieces with equal data are still different entries.
template <class T>
bool Has(const std::vector<Ref<T>>& list, const T* p) {
  return std::any_of(list.begin(), list.end(), [p](const Ref<T>& r) { return r.Get() == p; });
}

template <class T>
void Remove(std::vector<Ref<T>>& list, const T* p) {
  list.erase(std::remove_if(list.begin(), list.end(), [p](const Ref<T>& r) { return r.Get() == p; }),
             list.end());
}

}  // namespace

// Results of randomRange are clamped into [min, max), because callers use them as vector indices.
// For Range(0, 3) a returned 7 becomes 2; an empty range such as Range(0, 0) gives min.
int TileManagerMatch3::Range(int min, int max) {
  if (!randomRange) return nw::Random::Range(min, max);
  const int v = randomRange(min, max);
  return max <= min ? min : std::clamp(v, min, max - 1);
}

// A level list without entries leaves the member as it was, so lists from an earlier call would
// stay in force.
void TileManagerMatch3::InitData() {
  if (HasEntries(Contance::LIST_OBJECT_18)) spawnerList = *Contance::LIST_OBJECT_18;
  if (HasEntries(Contance::LIST_SPAWNTABLE)) spawnTableList = *Contance::LIST_SPAWNTABLE;
  if (HasEntries(Contance::LIST_FORCEDSPAWNQUEUE)) forcedSpawnQueueList = *Contance::LIST_FORCEDSPAWNQUEUE;
}

TileData TileManagerMatch3::GetTileData(Grid* grid) {
  // These defaults survive when the chosen queue or table entry is null, and the counter stays 0
  // on the paths that set just type and colour.
  TileData data(TileType::match_object, TileData::TileModifierType::none, TileColor::blue, 0);

  auto fromLevelQueue = [&] { GetTileDataByPQueue(TakeFront(*forcedSpawnQueueList).get(), &data); };
  // Two draws: first an entry with equal chances, then that entry's own probability. With two
  // entries of value 0.5, each one is applied to a quarter of the spawns, and the remaining half
  // are plain pieces coloured from colors.
  auto fromTable = [&](const std::vector<P_SpawnTableRef>& table, const LevelList<P_Color>& colors) {
    const int i = Range(0, static_cast<int>(table.size()));
    GetTileDataBySpawnTable(table[i].get(), &data, colors);
  };
  auto plain = [&](const LevelList<P_Color>& colors) {
    data.tileType = TileType::match_object;
    data.tileColor = GetTileColorFromSpawnTable(colors);
  };

  P_Object_18Ref own;
  // spawnerList serves as a quick gate here; the lookup itself searches Contance::LIST_OBJECT_18.
  if (HasEntries(spawnerList) && CheckInLayer18(grid, own) && own) {
    if (HasEntries(own->listForcedSpawn)) {
      GetTileDataByPQueue(TakeFront(*own->listForcedSpawn).get(), &data);
    } else if (HasEntries(forcedSpawnQueueList)) {
      fromLevelQueue();
    } else if (HasEntries(own->listSpawnTable)) {
      fromTable(*own->listSpawnTable, HasEntries(own->listColor) ? own->listColor : Contance::LIST_COLOR);
    } else if (HasEntries(own->listColor)) {
      // Own colours come before the level's spawn table, so a cell that has them but no table of
      // its own does not draw from the level's table.
      plain(own->listColor);
    } else if (HasEntries(spawnTableList)) {
      fromTable(*spawnTableList, Contance::LIST_COLOR);
    } else {
      plain(Contance::LIST_COLOR);
    }
    return data;
  }

  if (HasEntries(forcedSpawnQueueList)) {
    fromLevelQueue();
  } else if (HasEntries(spawnTableList)) {
    fromTable(*spawnTableList, Contance::LIST_COLOR);
  } else {
    plain(Contance::LIST_COLOR);
  }
  return data;
}

bool TileManagerMatch3::CheckInLayer18(const Grid* grid, P_Object_18Ref& pObject18) const {
  if (!grid || grid->gridData.gridType == GridData::GridType::NULL_GRID) return false;
  // The first record with the cell's row and column wins. Without a match pObject18 is left
  // untouched.
  for (const P_Object_18Ref& rec : Entries(Contance::LIST_OBJECT_18)) {
    if (rec && rec->row == grid->gridPosition.Row() && rec->column == grid->gridPosition.Column()) {
      pObject18 = rec;
      return true;
    }
  }
  return false;
}

TileData* TileManagerMatch3::GetTileDataByPQueue(const P_ForcedSpawnQueue* pQueue, TileData* tileData) {
  if (!pQueue || !tileData) return nullptr;
  // The counter is not written, so a queued piece keeps the 0 set in GetTileData.
  tileData->tileType = GetTileType(WordText(pQueue->Type_ForcedSpawnQueue()));
  tileData->tileColor = GetTileColor(WordText(pQueue->Value_ForcedSpawnQueue()));
  return tileData;
}

TileData* TileManagerMatch3::GetTileDataBySpawnTable(const P_SpawnTable* spawnTable, TileData* tileData,
                                                     const LevelList<P_Color>& colorList) {
  if (!spawnTable || !tileData) return nullptr;
  const int r = Range(0, 100);
  // r is a whole number from 0 to 99, so a value of 0.25 accepts 0 to 24, a value of 1 accepts
  // each draw and 0 accepts none. Fractions of a percent round up: 0.004 still accepts r = 0.
  if (static_cast<float>(r) < spawnTable->Value_SpawnTable() * 100.f) {
    tileData->tileType = GetTileType(WordText(spawnTable->Type_SpawnTable()));
    tileData->tileColor = GetTileColor(WordText(spawnTable->Color()));
    // A piece from the table starts with a counter of at least 1, while a missed draw resets it to
    // 0.
    tileData->data = spawnTable->Data() <= 0 ? 1 : spawnTable->Data();
  } else {
    tileData->tileType = TileType::match_object;
    tileData->tileColor = GetTileColorFromSpawnTable(colorList);
    tileData->data = 0;
  }
  return tileData;
}

// Finds the first entry whose running sum exceeds the draw. With weights 0.5, 0.25 and 0.25 the
// total is 100; a draw of 60 passes over 50 and stops at 75, index 1. The strict comparison keeps
// an entry of weight 0 from being picked.
int TileManagerMatch3::PickWeightedIndex(const std::vector<P_Color>& colorList) {
  float total = 0.f;
  for (const P_Color& c : colorList) total += c.value * 100.f;
  const int r = Range(0, static_cast<int>(total));
  float running = 0.f;
  for (size_t i = 0; i < colorList.size(); ++i) {
    running += colorList[i].value * 100.f;
    if (running > static_cast<float>(r)) return static_cast<int>(i);
  }
  return -1;
}

TileData::TileColor TileManagerMatch3::GetTileColorFromSpawnTable(const LevelList<P_Color>& colorList) {
  if (!HasEntries(colorList)) return TileColor::blue;
  const int i = PickWeightedIndex(*colorList);
  if (i < 0) return TileColor::blue;
  // The word goes through GetTileColor, so an entry that is not one of the six colours draws again
  // from the level's weights, not from colorList.
  return GetTileColor(WordText((*colorList)[i].color));
}

TileData::TileType TileManagerMatch3::GetTileType(std::string_view type) const {
  if (type.empty()) return TileType::match_object;
  const std::string word = TrimLevelWord(type);
  TileType kind = TileType::match_object;
  for (const auto& [name, k] : kSpawnKinds) {
    if (word == name) {
      kind = k;
      break;
    }
  }
  // Muffins, bees, coconuts and ice cubes are not special here and keep spawning after the game
  // ends.
  if (IsSpecial(kind) && (Contance::GAME_WIN || Contance::GAME_LOSE)) return TileType::match_object;
  return kind;
}

TileData::TileColor TileManagerMatch3::GetTileColor(std::string_view color) {
  if (color.empty()) return TileColor::blue;
  TileColor result = TileColor::blue;
  if (ParseColor(color, result)) return result;
  // Another word ("any", "random"...): draw again from the level's weights until a draw names one
  // of the six. A list that names none would draw for ever, so the draws are bounded.
  for (int attempt = 0; attempt < GameConstants::MAX_RESET; ++attempt) {
    if (!HasEntries(Contance::LIST_COLOR)) return TileColor::blue;
    const int i = PickWeightedIndex(*Contance::LIST_COLOR);
    if (i < 0) return TileColor::blue;
    const std::string& word = WordText((*Contance::LIST_COLOR)[i].color);
    // An empty word ends the search with blue instead of costing another draw.
    if (word.empty()) return TileColor::blue;
    if (ParseColor(word, result)) return result;
  }
  nw::Log::Errorf("GetTileColor: the level's colours gave no colour for \"{}\" in {} draws; blue taken",
                  color, GameConstants::MAX_RESET);
  return TileColor::blue;
}

void TileManagerMatch3::TileSpawn(Tile*, const TileData&, bool) {}
void TileManagerMatch3::OnTileSpawned(Tile*) {}

void TileManagerMatch3::SetMaxGemColor(int num) {
  maxGemColor = num;
}
void TileManagerMatch3::AddQueuedTile(const TileData& data) {
  queuedTileList.push_back(data);
}

void TileManagerMatch3::AddProcessTile(Tile* tile) {
  // A piece waiting to be killed is not queued for processing; together with AddDelayedKillTile
  // this keeps it in at most one of the two lists.
  if (!IsOnProcessTile(tile) && !IsOnDelayedKillTile(tile)) waitingForProcessTiles.emplace_back(tile);
}

void TileManagerMatch3::AddDelayedKillTile(Tile* tile) {
  if (!IsOnDelayedKillTile(tile)) waitingForKillTiles.emplace_back(tile);
  // Done even when the piece was already on the kill list, so killing takes precedence over
  // processing.
  Remove(waitingForProcessTiles, tile);
}

bool TileManagerMatch3::IsOnProcessTile(const Tile* tile) const {
  return Has(waitingForProcessTiles, tile);
}
bool TileManagerMatch3::IsOnDelayedKillTile(const Tile* tile) const {
  return Has(waitingForKillTiles, tile);
}

// Lists that do not hold the piece stay unchanged, so a repeated call has no further effect.
void TileManagerMatch3::OnTileCleared(Tile* tile) {
  Remove(cascadingTiles, tile);
  Remove(waitingForProcessTiles, tile);
  Remove(waitingForKillTiles, tile);
}
