#pragma once
// The first layer of the test boards: a board written as text, built headless through the real
// cell factory and templates, with pieces (copies of the piece template) set by kind and colour.
// The same tokens write the boards of support/spawner_board.h (the board with spawners) and the
// level texts of support/level_text.h (the game scene of support/play_scene.h). Rows are given
// top row first; tokens are separated by blanks:
//
//   R G B O P Y        plain pieces (red, green, blue, orange, purple, yellow)
//   ?                  a plain piece of a random colour (level texts)
//   .                  an empty cell
//   #                  a hole
//   S                  an empty spawner cell
//   kind or kind/C     a piece of that kind (a level word), coloured C when given:
//                      "row_breaker/R", "rainbow", "bee", "coconut_1"
//   ...:n or ...=n     the piece's counter (layers, charge): "sugar:3", "fountain/R:1"
//   ...+cage           the piece is in an ice cage
//   ...@ice ...@honey ...@cracker   the cell has that layer, of strength 1 or n with "@ice:n"
//   ...:S  ...:in1  ...:out1        the cell is a spawner, or holds portal pair 1's inlet or outlet
//                                   (the board with spawners)
//
//   test::BoardText board({"R G R",
//                          "G R G"});
//   board.At(0, 0)       // column 0, row 0 (bottom left)
//   board.ToText()       // the board back as text, top row first
//   board.Build({". #"}) // the cells laid anew
//
// Header only, so that benchmarks can use it too.
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "board/contance.h"
#include "board/grid.h"
#include "board/grid_spawner.h"
#include "board/templates.h"
#include "board/tile.h"
#include "board/tile_kind.h"
#include "platform/engine/engine.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "turn/map_controller.h"

namespace nw::test {

// The letters of the piece colours, in the enum's order, and their level words.
inline constexpr const char* kColorLetters = "BGOPRY";
inline constexpr const char* kColorWords[] = {"blue", "green", "orange", "purple", "red", "yellow"};

inline char LetterOf(TileData::TileColor c) {
  const int i = static_cast<int>(c);
  return i >= 0 && i < TileData::TILE_COLOR_COUNT ? kColorLetters[i] : '?';
}
inline bool ColorOfLetter(char c, TileData::TileColor& out) {
  for (int i = 0; i < TileData::TILE_COLOR_COUNT; ++i)
    if (kColorLetters[i] == c) {
      out = static_cast<TileData::TileColor>(i);
      return true;
    }
  return false;
}
// The level word of a colour letter; "" for any other character.
inline const char* ColorWordOfLetter(char c) {
  TileData::TileColor color;
  return ColorOfLetter(c, color) ? kColorWords[static_cast<int>(color)] : "";
}

// One token of a board text, read.
struct BoardToken {
  bool hole = false;      // "#"
  bool spawner = false;   // "S" alone, or the mark ":S"
  bool piece = false;     // a piece stands in the cell
  std::string kind;       // its level word ("match_object" for a colour letter or "?")
  char color = 0;         // its colour letter, '?' for a random one, 0 for none
  std::string colorWord;  // its colour's level word ("" for none or random): from the letter, or
                          // written out ("match_object/random2")
  int counter = 0;        // its counter
  bool cage = false;      // in an ice cage
  GridData::GridDynamicType layer = GridData::GridDynamicType::NORMAL_GRID;
  int layerStrength = 0;  // 1 unless written ("@ice:3")
  int portalPair = 0;     // the mark ":inN" or ":outN"
  bool inlet = false;
};

inline BoardToken ReadBoardToken(std::string_view token) {
  BoardToken t;
  std::string s(token);
  if (auto at = s.find('@'); at != std::string::npos) {
    std::string layer = s.substr(at + 1);
    s.resize(at);
    t.layerStrength = 1;
    if (auto colon = layer.find(':'); colon != std::string::npos) {
      t.layerStrength = std::stoi(layer.substr(colon + 1));
      layer.resize(colon);
    }
    if (layer == "ice") t.layer = GridData::GridDynamicType::ICE_GRID;
    if (layer == "honey") t.layer = GridData::GridDynamicType::HONEY_GRID;
    if (layer == "cracker") t.layer = GridData::GridDynamicType::CRACKER_GRID;
  }
  if (auto plus = s.find("+cage"); plus != std::string::npos) {
    t.cage = true;
    s.erase(plus, 5);
  }
  const auto digits = [](const std::string& x) {
    return !x.empty() && std::all_of(x.begin(), x.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  // Marks and counters after colons, a counter after "=".
  while (true) {
    const auto colon = s.rfind(':');
    if (colon == std::string::npos) break;
    const std::string mark = s.substr(colon + 1);
    s.resize(colon);
    if (digits(mark)) {
      t.counter = std::stoi(mark);
    } else if (mark == "S") {
      t.spawner = true;
    } else if (mark.rfind("in", 0) == 0 && digits(mark.substr(2))) {
      t.inlet = true;
      t.portalPair = std::stoi(mark.substr(2));
    } else if (mark.rfind("out", 0) == 0 && digits(mark.substr(3))) {
      t.portalPair = std::stoi(mark.substr(3));
    }
  }
  if (auto slash = s.find('/'); slash != std::string::npos) {
    std::string rest = s.substr(slash + 1);
    s.resize(slash);
    if (auto eq = rest.find('='); eq != std::string::npos) {
      t.counter = std::stoi(rest.substr(eq + 1));
      rest.resize(eq);
    }
    if (rest.size() == 1) {
      t.color = rest[0];
      t.colorWord = ColorWordOfLetter(rest[0]);
    } else {
      t.colorWord = rest;
    }
  }
  if (auto eq = s.find('='); eq != std::string::npos) {
    t.counter = std::stoi(s.substr(eq + 1));
    s.resize(eq);
  }
  if (s == "#") {
    t.hole = true;
  } else if (s == "S") {
    t.spawner = true;
  } else if (s == "." || s.empty()) {
  } else if (s.size() == 1 && (s[0] == '?' || *ColorWordOfLetter(s[0]))) {
    t.piece = true;
    t.kind = "match_object";
    t.color = s[0];
    t.colorWord = ColorWordOfLetter(s[0]);
  } else {
    t.piece = true;
    t.kind = s;
  }
  return t;
}

class BoardText {
 public:
  // The engine must exist (nw::test::Headless or an nw::Engine) while the board lives.
  // Without rows the board has no cells until Build.
  BoardText() {
    nw::GameObject* templ = nw::GameObject::Create("Templates");
    template_ = templ;
    tileTemplate_ = MakeTileTemplate(templ);
    nw::GameObject* board = nw::GameObject::Create("Board");
    board_ = board;
    map_ = board->AddComponent<MapController>();
    GridSpawner* spawner = board->AddComponent<GridSpawner>();
    gridSpawner_ = spawner;
    SetUpGridSpawner(*spawner, templ);
    map_->gridSpawner = spawner;
  }
  explicit BoardText(const std::vector<std::string>& rowsTopFirst) : BoardText() { Build(rowsTopFirst); }
  BoardText(const BoardText&) = delete;
  BoardText& operator=(const BoardText&) = delete;
  ~BoardText() {
    if (nw::GameObject* b = board_.Get()) nw::GameObject::DestroyImmediate(b);
    if (nw::GameObject* t = template_.Get()) nw::GameObject::DestroyImmediate(t);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  MapController* map() const { return map_.Get(); }
  GridSpawner* gridSpawner() const { return gridSpawner_.Get(); }
  const std::vector<Ref<Grid>>& gridList() const { return map_->gridList; }

  // Column, row from the bottom left; none off the board.
  Grid* At(int column, int row) const {
    if (column < 0 || row < 0 || column >= width_ || row >= height_) return nullptr;
    return map_->gridList[column + row * width_].Get();
  }
  Tile* TileAt(int column, int row) const {
    Grid* g = At(column, row);
    return g ? g->GetTile() : nullptr;
  }

  // Puts a new piece of the token's kind and colour into the cell (replacing any piece).
  Tile* Put(int column, int row, std::string_view token) {
    Grid* g = At(column, row);
    if (!g) return nullptr;
    if (Tile* old = g->GetTile()) {
      g->SetTile(nullptr, false);
      nw::GameObject::DestroyImmediate(old->gameObject());
    }
    return MakePiece(g, token);
  }

  // Lays the cells of the rows (top row first), taking away any cells laid before.
  void Build(const std::vector<std::string>& rowsTopFirst) {
    for (const Ref<Grid>& r : map_->gridList)
      if (Grid* g = r.Get()) nw::GameObject::DestroyImmediate(g->gameObject());
    map_->gridList.clear();
    std::vector<std::vector<std::string>> rows;
    for (const std::string& r : rowsTopFirst) rows.push_back(Split(r));
    height_ = static_cast<int>(rows.size());
    width_ = 0;
    for (const auto& r : rows) width_ = std::max(width_, static_cast<int>(r.size()));
    Contance::width = width_;
    Contance::height = height_;

    nw::GameObject* board = board_.Get();
    GridSpawner* spawner = gridSpawner_.Get();
    GridArray array(static_cast<size_t>(width_), std::vector<Ref<Grid>>(static_cast<size_t>(height_)));
    for (int row = 0; row < height_; ++row) {
      // Rows of the text run top first.
      const std::vector<std::string>& tokens = rows[static_cast<size_t>(height_ - 1 - row)];
      for (int col = 0; col < width_; ++col) {
        const std::string token = col < static_cast<int>(tokens.size()) ? tokens[col] : "#";
        Grid* g = spawner->CreateNewGrid(board, nw::Vec3{float(col), float(row), 0.f}, (col + row) % 2);
        if (!g) continue;
        g->SetGridPosition(GridPosition(row, col));
        spawner->CreateGridConnectedList(g, array, width_, height_, col, row);
        map_->gridList.emplace_back(g);

        const BoardToken t = ReadBoardToken(token);
        auto type = GridData::GridType::NORMAL_GRID;
        auto staticType = GridData::GridStaticType::NORMAL_GRID;
        if (t.hole) type = GridData::GridType::NULL_GRID;
        if (t.spawner) staticType = GridData::GridStaticType::SPAWNER_GRID;
        g->gridData = GridData(type, staticType, t.layer, t.layerStrength);
        if (t.piece) MakePiece(g, token);
      }
    }
  }

  // The board as text, top row first, one token per cell (kinds other than plain written long).
  std::string ToText() const {
    std::ostringstream out;
    for (int row = height_ - 1; row >= 0; --row) {
      for (int col = 0; col < width_; ++col) {
        if (col) out << ' ';
        out << TokenOf(At(col, row));
      }
      out << '\n';
    }
    return out.str();
  }

  static std::string TokenOf(const Grid* g) {
    if (!g) return "?";
    if (g->gridData.gridType == GridData::GridType::NULL_GRID) return "#";
    const Tile* t = g->GetTile();
    if (!t) return g->gridData.gridStaticType == GridData::GridStaticType::SPAWNER_GRID ? "S" : ".";
    const char letter = LetterOf(t->tileData.tileColor);
    if (t->tileData.tileType == TileData::TileType::match_object) return std::string(1, letter);
    std::string s = KindWord(t->tileData.tileType);
    if (t->isColored) s += std::string("/") + letter;
    return s;
  }

 private:
  static std::vector<std::string> Split(const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row);
    for (std::string tok; in >> tok;) out.push_back(tok);
    return out;
  }

  static const char* KindWord(TileData::TileType t) { return KindOf(t).word; }

  static bool KindOfWord(std::string_view w, TileData::TileType& out) {
    for (int i = 0; i < TileData::TILE_TYPE_COUNT; ++i) {
      if (w == KindWord(static_cast<TileData::TileType>(i))) {
        out = static_cast<TileData::TileType>(i);
        return true;
      }
    }
    return false;
  }

  Tile* MakePiece(Grid* g, std::string_view token) {
    const BoardToken p = ReadBoardToken(token);
    TileData::TileType kind = TileData::TileType::match_object;
    TileData::TileColor color = TileData::TileColor::blue;
    if (p.color) ColorOfLetter(p.color, color);
    if (!p.piece || !KindOfWord(p.kind, kind)) return nullptr;
    nw::GameObject* obj = nw::GameObject::Instantiate(tileTemplate_->gameObject(), board_.Get());
    obj->SetActive(true);
    Tile* t = obj->GetComponent<Tile>();
    t->SetTileType(kind);
    t->tileData.tileColor = color;
    t->tileData.data = p.counter;
    if (p.cage) t->SetTileModifierType("ice_cage");
    g->SetTile(t, true);
    return t;
  }

  int width_ = 0, height_ = 0;
  nw::Handle<nw::GameObject> template_;
  nw::Handle<nw::GameObject> board_;
  Ref<MapController> map_;
  Ref<GridSpawner> gridSpawner_;
  Ref<Tile> tileTemplate_;
};

}  // namespace nw::test

// The board builders read as test::BoardText and test::SpawnerBoard in and out of namespace nw.
namespace test = nw::test;
