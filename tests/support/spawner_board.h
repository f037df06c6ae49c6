#pragma once
// The second layer of the test boards, a board with spawners: the cells of support/board_text.h
// (real cell factory), the pieces made by the real piece factory from level records, portals, the
// scene's flow and turn controllers, the tile spawner, the piece pool, the move rules and the spawn
// decision — the objects the board builder wires up for a level, built headless, without the game
// scene around them. support/board_fixture.h adds the scene's services (sound, effects, score);
// support/play_scene.h is the third layer, the game scene itself built from a level text.
//
// Tokens, rows top first, as in board_text.h, with the cell marks ":S" (a spawner, e.g. "R:S"),
// ":in1" and ":out1" (the inlet and outlet of portal pair 1).
//
//   nw::test::Headless h(7);
//   test::SpawnerBoard board({"S S", ". R", "G B"});
//   board.spawner()->SpawnTiles(Grid::BOTTOM);
//
// Header only, so that benchmarks can use it too.
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "board/contance.h"
#include "board/grid.h"
#include "board/grid_spawner.h"
#include "board/pooling_manager.h"
#include "board/sprite_names.h"
#include "board/templates.h"
#include "board/tile.h"
#include "board/tile_manager_match3.h"
#include "board/tile_spawner.h"
#include "level/level_records.h"
#include "pieces/portal.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "support/board_text.h"
#include "turn/game_play_controller.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"

namespace nw::test {

class SpawnerBoard {
 public:
  struct Options {
    std::vector<std::string> colors{"blue", "green", "orange", "purple", "red", "yellow"};
    bool fillPool = true;  // the builder's InitPool (100 parked pieces)
  };

  explicit SpawnerBoard(const std::vector<std::string>& rowsTopFirst)
      : SpawnerBoard(rowsTopFirst, Options{}) {}
  SpawnerBoard(const std::vector<std::string>& rowsTopFirst, const Options& options) : SpawnerBoard(options) {
    Build(rowsTopFirst);
  }
  // The scene's objects without cells: Build lays them.
  explicit SpawnerBoard(const Options& options) : options_(options) {
    Contance::LIST_COLOR = std::vector<P_Color>{};
    for (const std::string& c : options.colors)
      Contance::LIST_COLOR->emplace_back(c, 1.f / options.colors.size());

    // The flow controller first, so that every cell and piece finds the scene's controllers.
    nw::GameObject* flowObj = nw::GameObject::Create("GamePlayController");
    flowRoot_ = flowObj;
    flow_ = flowObj->AddComponent<GamePlayController>();
    GamePlayController::gamePlayController = flow_.Get();

    cells_ = std::make_unique<BoardText>();
    MapController* mc = cells_->map();
    flow_->mapController = mc;
    MakeTemplates();

    auto* tileSpawner = flowObj->AddComponent<TileSpawner>();
    spawner_ = tileSpawner;
    tileSpawner->mapController = mc;
    SetUpTileSpawner(*tileSpawner, templates_.Get());
    tileSpawner->rainbowEffectPrefab = MakeRainbowOverlay(templates_.Get());
    mc->tileSpawner = tileSpawner;
    mc->gridSpawner->portalPrefab = MakePortalTemplate(templates_.Get());
    mc->gridSpawner->staticSpriteGrid = DefaultBoardSprites().staticSpriteGrid;

    nw::GameObject* poolObj = nw::GameObject::Create("PoolingManager");
    nw::GameObject* parking = nw::GameObject::Create("TilePooling", poolObj);
    parking->SetPosition(kParking);
    pool_ = poolObj->AddComponent<PoolingManager>();
    PoolingManager::poolingManager = pool_.Get();
    pool_->tilePooling = parking;
    pool_->effectPooling = nw::GameObject::Create("EffectPooling", poolObj);

    mc->mapConditionChecker = std::make_shared<MapConditionCheckerMatch3>(mc);
    mc->mapConditionCheckerMatch2x2 = std::make_shared<MapConditionCheckerMatch2x2>(mc);
    mc->tileManager = std::make_shared<TileManagerMatch3>();
  }

  // Lays the board anew: its cells, then the level's pieces, devices and spawners, as the board
  // builder does.
  void Build(const std::vector<std::string>& rowsTopFirst) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> cellRows;
    for (const std::string& r : rowsTopFirst) {
      std::vector<std::string> tokens;
      std::string cells;
      std::istringstream in(r);
      for (std::string tok; in >> tok;) {
        tokens.push_back(tok);
        if (!cells.empty()) cells += ' ';
        cells += CellPart(tok);
      }
      rows.push_back(std::move(tokens));
      cellRows.push_back(cells);
    }
    cells_->Build(cellRows);
    MapController* mc = cells_->map();

    // The builder's colour list, then the level's pieces, devices and spawners.
    ResetColorWords();
    const int h = static_cast<int>(rows.size());
    std::map<int, std::pair<Portal*, Portal*>> pairs;
    for (int r = 0; r < h; ++r) {
      const int row = h - 1 - r;
      for (int col = 0; col < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++col) {
        const std::string& tok = rows[static_cast<size_t>(r)][static_cast<size_t>(col)];
        const BoardToken t = ReadBoardToken(tok);
        Grid* g = At(col, row);
        if (!g) continue;
        if (t.spawner) g->gridData.gridStaticType = GridData::GridStaticType::SPAWNER_GRID;
        if (t.portalPair > 0) {
          P_Portal rec;
          rec.row = row;
          rec.colum = col;
          rec.data = t.portalPair;
          rec.type = t.inlet ? "portal_inlet" : "portal_outlet";
          if (Portal* p = mc->gridSpawner->CreateNewPortal(g, rec)) {
            g->gridData.gridStaticType = GridData::GridStaticType::PORTAL_GRID;
            (t.inlet ? pairs[t.portalPair].first : pairs[t.portalPair].second) = p;
          }
        }
        if (t.piece) Place(g, tok);
      }
    }
    for (auto& [n, pair] : pairs) {
      if (!pair.first || !pair.second) continue;
      pair.first->SetPortalMatched(pair.second);
      pair.second->SetPortalMatched(pair.first);
    }
    mc->tileManager->InitData();
    spawner_->InitProcessData();
    if (options_.fillPool) pool_->InitPool();
  }

  SpawnerBoard(const SpawnerBoard&) = delete;
  SpawnerBoard& operator=(const SpawnerBoard&) = delete;
  ~SpawnerBoard() {
    cells_.reset();
    for (nw::Handle<nw::GameObject>* h : {&flowRoot_, &templates_})
      if (nw::GameObject* o = h->Get()) nw::GameObject::DestroyImmediate(o);
    if (pool_ && pool_->gameObject()) nw::GameObject::DestroyImmediate(pool_->gameObject());
    if (GamePlayController::gamePlayController == flow_.Get()) GamePlayController::gamePlayController.Reset();
  }

  // The parking place of pooled pieces, far off the board.
  static constexpr nw::Vec3 kParking{-100.f, -100.f, 0.f};

  TileSpawner* spawner() const { return spawner_.Get(); }
  PoolingManager* pool() const { return pool_.Get(); }
  GamePlayController* flow() const { return flow_.Get(); }
  MapController* map() const { return cells_->map(); }
  BoardText& cells() const { return *cells_; }
  int width() const { return cells_->width(); }
  int height() const { return cells_->height(); }
  Grid* At(int column, int row) const { return cells_->At(column, row); }
  Tile* TileAt(int column, int row) const { return cells_->TileAt(column, row); }
  nw::GameObject* tileTemplate() const {
    Tile* t = spawner_->tilePrefab.Get();
    return t ? t->gameObject() : nullptr;
  }

  // A level piece through the piece factory, centred in the cell (replacing any piece).
  Tile* Place(Grid* g, const std::string& pieceToken) {
    if (!g) return nullptr;
    if (Tile* old = g->GetTile()) Take(g, old);
    P_Object rec = RecordOf(pieceToken);
    rec.row_Object = g->gridPosition.row;
    rec.col_Object = g->gridPosition.column;
    Tile* t = spawner_->CreateNewTile(g, rec, nw::Vec3::zero());
    if (t) g->SetTile(t, true);
    return t;
  }
  Tile* Place(int column, int row, const std::string& pieceToken) {
    return Place(At(column, row), pieceToken);
  }

  // A piece of any kind, colour and counter (kinds no level word names too) taken from the pool,
  // set up from its record and put into the cell's centre; a piece the cell held is left where it
  // stands.
  Tile* Put(int column, int row, TileData::TileType type,
            TileData::TileColor color = TileData::TileColor::red, int data = 0) {
    Grid* g = At(column, row);
    PoolingManager* p = pool_.Get();
    if (!g || !p) return nullptr;
    Tile* t = p->GetTile();
    t->SetTileData(TileData(type, TileData::TileModifierType::none, color, data));
    t->UpdateTileDisplay();
    g->SetTile(t, true);
    return t;
  }

  // A layer of the given strength on the cell, drawn by the cell factory.
  void Layer(int column, int row, GridData::GridDynamicType type, int strength) {
    Grid* g = At(column, row);
    if (!g) return;
    GridData d = g->gridData;
    d.gridDynamicType = type;
    d.gridDynamicData = strength;
    map()->gridSpawner->SetGridProperties(g, d);
  }

  // Takes the cell's piece off the board and back to the pool, as a finished clear does.
  void Remove(int column, int row) {
    Grid* g = At(column, row);
    if (Tile* t = g ? g->GetTile() : nullptr) Take(g, t);
  }
  // Every piece of the board back to the pool.
  void RemoveAll() {
    for (int row = 0; row < height(); ++row)
      for (int col = 0; col < width(); ++col) Remove(col, row);
  }

  // The board as text, top row first (board_text.h tokens; empty spawners read "S").
  std::string ToText() const { return cells_->ToText(); }
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    std::istringstream in(ToText());
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  // The board builder's InitTileColorList.
  void ResetColorWords() {
    spawner_->randomTileColorList.clear();
    spawner_->randomTileColorDict.clear();
    for (const P_Color& c : Entries(Contance::LIST_COLOR))
      spawner_->randomTileColorList.push_back(WordText(c.color));
  }

  // The level record a piece token stands for.
  static P_Object RecordOf(const std::string& token) {
    const BoardToken t = ReadBoardToken(token);
    P_Object rec;
    rec.type_Object = t.kind;
    rec.color_Object = t.colorWord;
    rec.data_Object = t.counter;
    if (t.cage) rec.modifierType_Object = "ice_cage";
    return rec;
  }

 private:
  // What board_text.h lays of a token: the cell, its spawner mark and its layer.
  static std::string CellPart(const std::string& tok) {
    const BoardToken t = ReadBoardToken(tok);
    std::string cell = t.hole ? "#" : t.spawner && !t.piece ? "S" : ".";
    if (t.layer == GridData::GridDynamicType::ICE_GRID) cell += "@ice";
    if (t.layer == GridData::GridDynamicType::HONEY_GRID) cell += "@honey";
    if (t.layer == GridData::GridDynamicType::CRACKER_GRID) cell += "@cracker";
    if (t.layer != GridData::GridDynamicType::NORMAL_GRID) cell += ":" + std::to_string(t.layerStrength);
    return cell;
  }

  // The game's templates (board/templates.h), kept inactive.
  void MakeTemplates() {
    nw::GameObject* parent = nw::GameObject::Create("Templates");
    parent->SetActive(false);
    templates_ = parent;
  }
  // The game has no rainbow overlay of its own: one of the shape the piece factory looks for, a
  // root whose first child is the animation.
  static nw::GameObject* MakeRainbowOverlay(nw::GameObject* parent) {
    nw::GameObject* overlay = nw::GameObject::Create("RainbowOverlay", parent);
    nw::GameObject* anim = nw::GameObject::Create("Animation", overlay);
    anim->AddComponent<nw::SpriteRenderer>();
    return overlay;
  }

  Options options_;
  std::unique_ptr<BoardText> cells_;
  nw::Handle<nw::GameObject> flowRoot_, templates_;
  Ref<GamePlayController> flow_;
  Ref<TileSpawner> spawner_;
  Ref<PoolingManager> pool_;

  void Take(Grid* g, Tile* t) {
    g->SetTile(nullptr, false);
    t->grid.Reset();
    if (PoolingManager* p = pool_.Get()) {
      p->AddTileToPool(t);
    } else if (t->gameObject()) {
      nw::GameObject::DestroyImmediate(t->gameObject());
    }
  }
};

// Steps the engine in dt steps until every watched piece has moved and landed (at most
// maxSeconds) and returns, per piece, the time since the call at which it landed: the first frame
// at which it no longer moves and stands at its cell's centre (-1: it never moved, or did not
// land). A move that starts after a wait is driven from the frame its wait ends, so it may arrive
// up to one frame after its nominal time.
struct Landing {
  double time = -1;
  bool centred = false;
};
template <class Harness>
std::vector<Landing> RunUntilLanded(Harness& h, const std::vector<Tile*>& pieces, double maxSeconds = 3,
                                    double dt = 1.0 / 240) {
  std::vector<Ref<Tile>> refs(pieces.begin(), pieces.end());
  std::vector<Landing> out(pieces.size());
  std::vector<bool> moved(pieces.size(), false);
  const double start = h.engine().time;
  for (double t = 0; t <= maxSeconds; t += dt) {
    bool all = true;
    for (size_t i = 0; i < refs.size(); ++i) {
      if (out[i].time >= 0) continue;
      Tile* p = refs[i].Get();
      if (p && p->isMoving) moved[i] = true;
      if (p && moved[i] && !p->isMoving && p->gameObject() &&
          nw::NearlyEqual(p->gameObject()->localPosition(), nw::Vec3::zero())) {
        out[i].time = h.engine().time - start;
        out[i].centred = true;
      } else {
        all = false;
      }
    }
    if (all) break;
    h.engine().Step(dt);
  }
  return out;
}

}  // namespace nw::test
