#include "reach_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "board/cell_queries.h"
#include "board/contance.h"
#include "board/game_constants.h"
#include "board/game_manager.h"
#include "board/grid.h"
#include "board/tile.h"
#include "board/tile_kind.h"
#include "board/tile_manager_match3.h"
#include "board/tile_spawner.h"
#include "modes/popsicle_controller.h"
#include "pieces/conveyor.h"
#include "pieces/conveyor_belt_controller.h"
#include "turn/map_controller.h"

namespace level_tool {
namespace {

using TT = TileData::TileType;

std::string Key(const Grid* g) {
  return fmt::format("{}_{}", g->gridPosition.Column(), g->gridPosition.Row());
}

// A piece that never leaves its cell: it neither falls nor can be cleared (a cow, a fountain).
bool Permanent(const Tile* t) {
  const TileCaps& caps = KindOf(t->tileData.tileType).caps;
  return !caps.droppable && !caps.destroyable;
}

bool Droppable(const Tile* t) {
  return t && t->isDroppable;
}

// The goal word a cleared piece of this kind sends to the orders and the boss; none for kinds
// that send none beyond their colour.
const char* GoalWordOfKind(TT type) {
  switch (type) {
    case TT::muffin:
      return "muffin";
    case TT::cow:
      return "cow";
    case TT::coconut_1:  // falls to the bottom as coconut_2
    case TT::coconut_2:
      return "coconut_2";
    case TT::yogurt_cup:  // spreads yogurt
    case TT::yogurt:
      return "yogurt";
    case TT::honeycomb:  // spreads honey
      return "honey";
    default:
      return nullptr;
  }
}

// The words a clear can send to the orders and the boss: the six colours and the kinds above.
bool CountedGoalWord(const std::string& word) {
  static const std::set<std::string> words{"blue",   "green", "orange", "purple", "red",      "yellow",
                                           "muffin", "honey", "cow",    "yogurt", "coconut_2"};
  return words.count(word) > 0;
}

// What the level can give: the words a clear may send, and whether a piece that does not fall
// may land anywhere (a boss's throw, a spawned obstacle, spreading yogurt).
struct Gives {
  std::set<std::string> words;
  bool fixedAnywhere = false;

  void Piece(TT type, TileData::TileColor color, bool coloured) {
    if (coloured) words.insert(ToString(color));
    if (const char* w = GoalWordOfKind(type)) words.insert(w);
  }
  void Colours(const LevelList<P_Color>& colours) {
    for (const P_Color& c : Entries(colours)) {
      TileData::TileColor parsed;
      if (c.value > 0 && Tile::TryParseTileColor(TrimLevelWord(WordText(c.color)), parsed))
        words.insert(ToString(parsed));
    }
  }
  // A spawned record: its kind, and its colour word (one of the six, else a draw from the level's
  // weights).
  void Spawned(const TileManagerMatch3& tm, const Word& type, const Word& colour) {
    const TT kind = tm.GetTileType(WordText(type));
    const bool coloured = KindOf(kind).caps.colored;
    if (!KindOf(kind).caps.droppable) fixedAnywhere = true;
    TileData::TileColor parsed = TileData::TileColor::blue;
    if (coloured && !Tile::TryParseTileColor(TrimLevelWord(WordText(colour)), parsed)) {
      Colours(Contance::LIST_COLOR);
      Piece(kind, parsed, false);
      return;
    }
    Piece(kind, parsed, coloured);
  }
  void Queue(const TileManagerMatch3& tm, const LevelList<P_ForcedSpawnQueueRef>& queue) {
    for (const auto& q : Entries(queue))
      if (q) Spawned(tm, q->Type_ForcedSpawnQueue(), q->Value_ForcedSpawnQueue());
  }
  void Table(const TileManagerMatch3& tm, const LevelList<P_SpawnTableRef>& table,
             const LevelList<P_Color>& colours) {
    for (const auto& e : Entries(table))
      if (e && e->Value_SpawnTable() > 0) Spawned(tm, e->Type_SpawnTable(), e->Color());
    Colours(colours);
  }
  // Every piece the spawner cell g may give, after the priority order of the spawn decision
  // (TileManagerMatch3::GetTileData): the queues run out, the first table or weights that
  // applies stays.
  void Spawner(const TileManagerMatch3& tm, const Grid* g) {
    P_Object_18Ref own;
    Queue(tm, tm.forcedSpawnQueueList);
    if (HasEntries(tm.spawnerList) && tm.CheckInLayer18(g, own) && own) {
      Queue(tm, own->listForcedSpawn);
      if (HasEntries(own->listSpawnTable))
        Table(tm, own->listSpawnTable, HasEntries(own->listColor) ? own->listColor : Contance::LIST_COLOR);
      else if (HasEntries(own->listColor))
        Colours(own->listColor);
      else if (HasEntries(tm.spawnTableList))
        Table(tm, tm.spawnTableList, Contance::LIST_COLOR);
      else
        Colours(Contance::LIST_COLOR);
      return;
    }
    if (HasEntries(tm.spawnTableList))
      Table(tm, tm.spawnTableList, Contance::LIST_COLOR);
    else
      Colours(Contance::LIST_COLOR);
  }
};

class Reach {
 public:
  Reach(const GamePlayScene::Objects& o, const Gives& gives)
      : mc_(*o.mapController), ts_(*mc_.tileSpawner.Get()), gives_(gives), o_(o) {
    down_ = ts_.gravitationDirection;
    up_ = Grid::GetOpposedDir(down_);
  }

  // The cells no piece ever moves into, in board order.
  std::vector<const Grid*> DeadCells() {
    SpawnGroups();
    Straight();
    Diagonal();
    Belts();
    std::set<const Grid*> source(fed_.begin(), fed_.end());
    for (const auto& r : mc_.gridList)
      if (const Grid* g = r.Get(); IsReal(g) && Droppable(g->GetTile())) source.insert(g);
    // A piece that stands in or comes to a cell moves on along the ways out of it.
    for (bool grew = true; grew;) {
      grew = false;
      for (const auto& [from, to] : ways_) {
        const bool carried = from.belt && IsReal(from.cell) && from.cell->GetTile();
        if ((source.count(from.cell) || carried) && !fed_.count(to)) {
          fed_.insert(to);
          source.insert(to);
          grew = true;
        }
      }
    }
    std::vector<const Grid*> dead;
    for (const auto& r : mc_.gridList) {
      const Grid* g = r.Get();
      if (!IsReal(g) || fed_.count(g)) continue;
      if (const Tile* t = g->GetTile(); t && Permanent(t)) continue;  // it never needs a piece
      dead.push_back(g);
    }
    return dead;
  }

 private:
  struct From {
    const Grid* cell;
    bool belt;
    bool operator<(const From& o) const { return cell != o.cell ? cell < o.cell : belt < o.belt; }
  };

  Grid* At(int id) const {
    return id >= 0 && static_cast<size_t>(id) < mc_.gridList.size()
               ? mc_.gridList[static_cast<size_t>(id)].Get()
               : nullptr;
  }

  // A cell may come to hold a piece that does not fall, so that the cell above a diagonal
  // target stays without a falling piece.
  bool MayHoldFixed(const Grid* g) const {
    if (gives_.fixedAnywhere || g->hasConveyor) return true;
    const Tile* t = g->GetTile();
    return t && !t->isDroppable;
  }

  // The spawner streams (TileSpawner::SpawnTileAtGridPatch): each column bottom's group up to its
  // spawner; a spawner puts pieces into the empty top run, so into every cell above the last
  // piece that never leaves.
  void SpawnGroups() {
    for (int id : ts_.startedIndexList) {
      Grid* root = At(id);
      if (!root || IsHole(root)) continue;
      std::vector<Grid*> group{root};
      if (!IsSpawner(root)) {
        Grid* current = root->GetGridInDir(up_);
        while (current && current != root && !current->isBottom) {
          if (static_cast<int>(group.size()) >= GameConstants::MAX_SIZE_ON_PORTAL) break;
          group.push_back(current);
          Grid* next = nullptr;
          if (Grid* inlet = InletOfOutletCell(current))
            next = inlet;
          else if (IsSpawner(current))
            break;
          else
            next = current->GetGridInDir(up_);
          if (next && next->isBottom)
            for (Grid* hole = next->GetGridInDir(down_); hole && IsHole(hole);
                 hole = hole->GetGridInDir(down_))
              group.erase(std::remove(group.begin(), group.end(), hole), group.end());
          current = next;
        }
      }
      if (!IsSpawner(group.back())) continue;
      size_t first = 0;
      for (size_t i = 0; i < group.size(); ++i)
        if (const Tile* t = group[i]->GetTile(); t && Permanent(t)) first = i + 1;
      bool fixedAbove = false;
      for (size_t i = group.size(); i-- > first;) {
        Grid* g = group[i];
        if (IsHole(g)) continue;
        fed_.insert(g);
        fixedAbove = fixedAbove || MayHoldFixed(g);
        if (!fixedAbove) alwaysFull_.insert(g);
      }
    }
  }

  // The straight pull (TileSpawner::ShrinkTileAtGrid): an empty cell of the processing order
  // takes the nearest piece above it, across empty cells and holes and from an outlet on at its
  // inlet; a piece that never leaves ends the walk.
  void Straight() {
    for (int id : ts_.indexList) {
      Grid* root = At(id);
      if (!IsReal(root)) continue;
      Grid* current = InletOfOutletCell(root);
      if (!current) current = root->GetGridInDir(up_);
      for (int steps = 1; current && current != root && !current->isBottom; ++steps) {
        const Tile* t = current->GetTile();
        if (t && Permanent(t)) break;
        if (!IsHole(current)) ways_.insert({{current, false}, root});
        if (steps >= GameConstants::MAX_SIZE_ON_PORTAL) break;
        Grid* jump = InletOfOutlet(current);
        current = jump ? jump : current->GetGridInDir(up_);
      }
    }
  }

  // The diagonal slide (TileSpawner::ShrinkTileAtGridDiagonal): a falling piece slides down
  // aside into an empty cell unless the cell above that one holds a falling piece; one that the
  // spawner refills with falling pieces after every drop always does.
  void Diagonal() {
    for (int id : ts_.indexList) {
      Grid* root = At(id);
      if (!IsReal(root)) continue;
      for (Grid::Direction d : Grid::GetDroppableDiagonalDirections(down_)) {
        Grid* target = root->GetGridInDir(d);
        if (!IsReal(target)) continue;
        const Grid* above = target->GetGridInDir(up_);
        if (IsReal(above) && alwaysFull_.count(above)) continue;
        ways_.insert({{root, false}, target});
      }
    }
  }

  // A conveyor hands its cell's contents on to the next conveyor cell of its belt.
  void Belts() {
    const ConveyorBeltController* belts = o_.conveyorBeltController;
    if (!belts) return;
    for (const auto& ref : belts->conveyorList) {
      const Conveyor* c = ref.Get();
      const Grid* g = c ? c->grid.Get() : nullptr;
      if (!IsReal(g)) continue;
      Conveyor* to = nullptr;
      const Grid* dest =
          belts->CheckConveyorInBelt(c, to) ? (to ? to->grid.Get() : nullptr) : c->GetDestGrid();
      if (IsReal(dest) && dest->conveyor) ways_.insert({{g, true}, dest});
    }
  }

  const MapController& mc_;
  const TileSpawner& ts_;
  const Gives& gives_;
  const GamePlayScene::Objects& o_;
  Grid::Direction down_ = Grid::BOTTOM, up_ = Grid::TOP;
  std::set<const Grid*> fed_;         // cells a piece can come to
  std::set<const Grid*> alwaysFull_;  // cells that hold a falling piece after every drop
  std::set<std::pair<From, const Grid*>> ways_;
};

std::string LayerOf(const Grid* g) {
  const int n = g->gridData.gridDynamicData;
  switch (g->gridData.gridDynamicType) {
    case GridData::GridDynamicType::ICE_GRID:
      return fmt::format("ice ({} {})", n, n == 1 ? "layer" : "layers");
    case GridData::GridDynamicType::CRACKER_GRID:
      return fmt::format("a cracker ({} {})", n, n == 1 ? "layer" : "layers");
    case GridData::GridDynamicType::HONEY_GRID:
      return "honey";
    case GridData::GridDynamicType::NORMAL_GRID:
      break;
  }
  return {};
}

Gives WhatTheLevelGives(const GamePlayScene::Objects& o) {
  Gives gives;
  const MapController& mc = *o.mapController;
  for (const auto& r : mc.gridList) {
    const Grid* g = r.Get();
    if (!IsReal(g)) continue;
    if (const Tile* t = g->GetTile()) gives.Piece(t->tileData.tileType, t->tileData.tileColor, t->isColored);
    if (g->gridData.gridDynamicType == GridData::GridDynamicType::HONEY_GRID) gives.words.insert("honey");
    if (mc.tileManager && IsSpawner(g)) gives.Spawner(*mc.tileManager, g);
  }
  // Pieces of random colour draw from the level's weights; a colour changer paints its colour.
  gives.Colours(Contance::LIST_COLOR);
  for (const auto& c : Entries(Contance::LIST_OBJECT_COLOR_CHANGER)) {
    TileData::TileColor parsed;
    if (Tile::TryParseTileColor(TrimLevelWord(WordText(c.color)), parsed))
      gives.words.insert(ToString(parsed));
  }
  // Yogurt spreads onto its neighbours; a boss throws its obstacles at any cell.
  for (const auto& r : mc.gridList)
    if (const Grid* g = r.Get(); IsReal(g) && g->GetTile()) {
      const TT kind = g->GetTile()->tileData.tileType;
      if (kind == TT::yogurt_cup || kind == TT::yogurt) gives.fixedAnywhere = true;
    }
  if (GameManager::gameMode == GameManager::GameMode::boss_battle &&
      !WordText(Contance::bossScripts.object_type_B).empty())
    gives.fixedAnywhere = true;
  return gives;
}

std::string GoalWord(const P_Goal_Object& goal) {
  const std::string type = TrimLevelWord(WordText(goal.object_type_Goal_Object));
  return type == "match_object" ? TrimLevelWord(WordText(goal.color_Goal_Object)) : type;
}

void GoalFaults(const Gives& gives, std::vector<std::string>& out) {
  const auto& goals = Entries(Contance::LIST_GOAL_OBJECT);
  if (GameManager::gameMode == GameManager::GameMode::order_fulfillment) {
    for (const P_Goal_Object& goal : goals) {
      const std::string word = GoalWord(goal);
      if (!CountedGoalWord(word))
        out.push_back(fmt::format("the order of {} {} can never be met: no clear counts \"{}\"",
                                  word.empty() ? "?" : word, goal.value_Goal_Object, word));
      else if (!gives.words.count(word))
        out.push_back(
            fmt::format("the order of {} {} can never be met: no spawner or starting piece gives {}", word,
                        goal.value_Goal_Object, word));
    }
  } else if (GameManager::gameMode == GameManager::GameMode::boss_battle) {
    std::string names;
    bool any = false;
    for (const P_Goal_Object& goal : goals) {
      const std::string word = GoalWord(goal);
      names += (names.empty() ? "" : ", ") + (word.empty() ? std::string("?") : word);
      any = any || (CountedGoalWord(word) && gives.words.count(word));
    }
    if (!any)
      out.push_back(fmt::format(
          "the boss can never be beaten: no spawner or starting piece gives any of its goals ({})",
          names.empty() ? "none" : names));
  }
}

}  // namespace

std::vector<std::string> ReachFaults(const GamePlayScene::Objects& o) {
  std::vector<std::string> out;
  if (!o.mapController || !o.mapController->tileSpawner) return out;
  const Gives gives = WhatTheLevelGives(o);
  std::set<const Grid*> covered;
  if (o.popsicleController)
    for (const auto& ref : o.popsicleController->popsicleList)
      if (const Popsicle* p = ref.Get())
        for (const auto& g : p->gridList) covered.insert(g.Get());

  for (const Grid* g : Reach(o, gives).DeadCells()) {
    const std::string cell = Key(g);
    out.push_back(
        fmt::format("dead cell {}: no piece falls, slides, passes a portal or rides a belt into it", cell));
    std::vector<std::string> held;
    if (const std::string layer = LayerOf(g); !layer.empty()) held.push_back(layer);
    if (const Tile* t = g->GetTile(); t && t->tileData.tileType != TT::match_object)
      held.push_back(fmt::format("a {}", KindOf(t->tileData.tileType).word));
    if (covered.count(g)) held.push_back("a popsicle");
    for (const std::string& h : held) out.push_back(fmt::format("dead cell {} holds {}", cell, h));
  }
  GoalFaults(gives, out);
  return out;
}

}  // namespace level_tool
