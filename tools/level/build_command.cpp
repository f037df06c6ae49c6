// nectarwhirl-level build FILE [N] [--seed S]
#include "build_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/contance.h"
#include "board/grid.h"
#include "board/tile.h"
#include "command.h"
#include "frontend/scenes/game_play_scene.h"
#include "game_wide_state.h"
#include "level/cut_data_map.h"
#include "level/level_file.h"
#include "level/level_read_error.h"
#include "level/map_building.h"
#include "level_choice.h"
#include "modes/popsicle_controller.h"
#include "pieces/color_changer.h"
#include "pieces/conveyor.h"
#include "pieces/conveyor_belt_controller.h"
#include "pieces/portal.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/json/json_node.h"
#include "reach_check.h"
#include "turn/map_condition_checker.h"
#include "turn/map_controller.h"

namespace level_tool {

// Builds one level's starting board in a headless engine and turns it into text, captured errors
// and a few findings about playability. RunBuild, for the command line, and CheckBuild, for a
// caller that checks level texts, both go through Build, which copies what they need into a
// BuildRun before the engine is gone. Inside it, BoardText first collects the cells under
// popsicles, then Rows lays out one Token per cell, and lines for portals, belts and popsicles
// follow. Build works through global state (the level number, the random seed, the level source),
// so that state must be set before the scene is loaded.
const char* const kBuildUsage =
    "usage: nectarwhirl-level build FILE [N] [--seed S]\n"
    "\n"
    "Builds the starting board of one level headless, as the game scene does, and prints it,\n"
    "top row first, one cell per column (row numbers on the left, column numbers on top).\n"
    "FILE holds one level object, or, with N, a whole level file {\"data\":{\"level\":[...]}}\n"
    "of which level N (counted from 1) is built. S seeds the random colours (default 1).\n"
    "\n"
    "A cell reads PIECE[+][@LAYER][DEVICES]; the legend under the board explains the codes.\n"
    "A read or build error prints the board as far as it was built, then the errors on stderr.\n"
    "\n"
    "exit status: 0 built without error, 1 the read or the build logged an error,\n"
    "             2 bad arguments or a file that cannot be opened\n";

namespace {

using TT = TileData::TileType;

// Explains the codes that ColorLetter, KindCode and Token emit, so a code changed there has to
// change here too. It is printed with fputs, which is why the percent sign stands unescaped.
const char* const kLegend =
    "legend:\n"
    "  R G B O P Y  plain piece: red, green, blue, orange, purple, yellow\n"
    "  CODE[C][n]   other piece: kind code, colour letter when coloured, counter when it counts:\n"
    "               row col bomb x (line, bomb and x breakers), rbw mag xrbw brbw (rainbows,\n"
    "               magnet), sug muf comb plate (sugar, muffin, honeycomb, brownie plate),\n"
    "               fnt (fountain), bee cube cow coc1 coc2 cup yog pie pie5 brick\n"
    "  .            cell without a piece       #  hole\n"
    "  +            the piece is in an ice cage\n"
    "  @i2 @c1 @h   layer: ice, cracker (with strength), honey\n"
    "  *            spawner\n"
    "  > < ^ v      conveyor and its direction\n"
    "  [1 ]1        portal inlet, outlet of pair 1\n"
    "  %R           colour changer of that colour\n"
    "  &            covered by a popsicle\n";

// The letters are indexed by the numeric value of the colour, so their order must follow the enum:
// value 4 gives 'R'. Anything outside 0 to 5 gives '?' instead of reading past the string.
char ColorLetter(TileData::TileColor c) {
  static constexpr const char* kLetters = "BGOPRY";
  const int i = static_cast<int>(c);
  return i >= 0 && i < 6 ? kLetters[i] : '?';
}

// A plain piece has an empty code because its colour letter alone stands for it. The switch has no
// default, so a compiler that warns about unhandled enumerators can point at a kind added later.
std::string KindCode(TT t) {
  switch (t) {
    case TT::empty:
      return "empty";
    case TT::invisible_brick:
      return "brick";
    case TT::match_object:
      return "";
    case TT::sugar:
      return "sug";
    case TT::bee:
      return "bee";
    case TT::ice_cube:
      return "cube";
    case TT::muffin:
      return "muf";
    case TT::cow:
      return "cow";
    case TT::fountain:
      return "fnt";
    case TT::coconut_1:
      return "coc1";
    case TT::coconut_2:
      return "coc2";
    case TT::yogurt_cup:
      return "cup";
    case TT::yogurt:
      return "yog";
    case TT::row_breaker:
      return "row";
    case TT::column_breaker:
      return "col";
    case TT::bomb_breaker:
      return "bomb";
    case TT::rainbow:
      return "rbw";
    case TT::x_breaker:
      return "x";
    case TT::magnet:
      return "mag";
    case TT::x_rainbow:
      return "xrbw";
    case TT::bomb_rainbow:
      return "brbw";
    case TT::honeycomb:
      return "comb";
    case TT::brownie_plate:
      return "plate";
    case TT::color_pie_5:
      return "pie5";
    case TT::color_pie:
      return "pie";
  }
  // Reached only by a value that no case names; the board still prints, with a visible mark in
  // that cell.
  return "?";
}

// Tells for which kinds tileData.data is printed as a counter. For other kinds Token leaves the
// number out.
bool Counts(TT t) {
  return t == TT::sugar || t == TT::muffin || t == TT::fountain || t == TT::honeycomb ||
         t == TT::brownie_plate;
}

std::string CellKey(const Grid* g) {
  return fmt::format("{}_{}", g->gridPosition.Column(), g->gridPosition.Row());
}

// Appends the parts in a fixed order: piece, cage, layer, spawner, conveyor, portal, colour
// changer, popsicle. A red piece in an ice cage on cracker of strength 2 in a spawner cell reads
// "R+@c2*". A missing cell gives "?", and a hole returns at once, so nothing else about it is
// shown.
std::string Token(const Grid* g, const std::set<const Grid*>& covered) {
  if (!g) return "?";
  if (g->gridData.gridType == GridData::GridType::NULL_GRID) return "#";
  std::string s;
  if (const Tile* t = g->GetTile()) {
    const TT kind = t->tileData.tileType;
    if (kind == TT::match_object) {
      s += ColorLetter(t->tileData.tileColor);
    } else {
      s += KindCode(kind);
      if (t->isColored) s += ColorLetter(t->tileData.tileColor);
      // The counter comes last, after any colour letter: an uncoloured sugar with data 3 reads
      // "sug3".
      if (Counts(kind)) s += std::to_string(t->tileData.data);
    }
    if (t->tileData.tileModifierType == TileData::TileModifierType::ice_cage) s += '+';
  } else {
    s += '.';
  }
  // A cell has one dynamic type, so at most one layer is printed. Honey is shown without its
  // number.
  switch (g->gridData.gridDynamicType) {
    case GridData::GridDynamicType::ICE_GRID:
      s += fmt::format("@i{}", g->gridData.gridDynamicData);
      break;
    case GridData::GridDynamicType::CRACKER_GRID:
      s += fmt::format("@c{}", g->gridData.gridDynamicData);
      break;
    case GridData::GridDynamicType::HONEY_GRID:
      s += "@h";
      break;
    case GridData::GridDynamicType::NORMAL_GRID:
      break;
  }
  if (g->gridData.gridStaticType == GridData::GridStaticType::SPAWNER_GRID) s += '*';
  if (const Conveyor* c = g->conveyor.Get()) {
    switch (c->conveyorDirection) {
      case ConveyorDirection::RIGHT:
        s += '>';
        break;
      case ConveyorDirection::LEFT:
        s += '<';
        break;
      case ConveyorDirection::UP:
        s += '^';
        break;
      case ConveyorDirection::DOWN:
        s += 'v';
        break;
    }
  }
  if (const Portal* p = g->portal.Get())
    s += fmt::format("{}{}", p->portalType == Portal::PortalType::INTLET ? '[' : ']', p->data);
  if (const ColorChanger* cc = g->colorChanger.Get()) s += fmt::format("%{}", ColorLetter(cc->color));
  if (covered.count(g)) s += '&';
  return s;
}

// The cells of popsicles, and a line per popsicle.
std::set<const Grid*> PopsicleCells(const GamePlayScene::Objects& o, std::vector<std::string>* lines) {
  // Stays empty when the scene has no popsicle controller, and then no cell gets the '&' mark.
  std::set<const Grid*> covered;
  if (!o.popsicleController) return covered;
  for (const auto& ref : o.popsicleController->popsicleList)
    if (const Popsicle* p = ref.Get()) {
      for (const auto& g : p->gridList)
        if (g) covered.insert(g.Get());
      // The anchor is the cell whose game object is the popsicle's parent; a popsicle without such
      // a parent is reported as on "no cell".
      const Grid* anchor = p->gameObject() && p->gameObject()->parent()
                               ? p->gameObject()->parent()->GetComponent<Grid>()
                               : nullptr;
      // BoardRows passes null here because it wants the covered cells only.
      if (lines)
        lines->push_back(
            fmt::format("{} cells on {}", p->gridList.size(), anchor ? CellKey(anchor) : "no cell"));
    }
  return covered;
}

// Works in two passes: all tokens are made first, since the column width depends on the longest
// one, and then every row is padded to that width.
std::string Rows(const MapController* mc, const std::set<const Grid*>& covered) {
  const int w = Contance::width, h = Contance::height;
  // The list is row by row from row 0, so on a board 6 wide cell 3_1 is at index 3 + 1 * 6 = 9. An
  // index past the end gives null, which Token prints as "?".
  auto at = [&](int c, int r) -> const Grid* {
    const size_t i = static_cast<size_t>(c + r * w);
    return i < mc->gridList.size() ? mc->gridList[i].Get() : nullptr;
  };
  std::vector<std::vector<std::string>> rows;
  // One more than the longest token, so neighbours never touch: a longest token of 7 characters
  // makes columns of 8. The minimum of 2 suits boards of single letters.
  size_t width = 2;
  // Runs downwards because row 0 is the bottom of the board and the text starts at the top.
  for (int r = h - 1; r >= 0; --r) {
    std::vector<std::string> row;
    for (int c = 0; c < w; ++c) {
      row.push_back(Token(at(c, r), covered));
      width = std::max(width, row.back().size() + 1);
    }
    rows.push_back(std::move(row));
  }
  // Four blanks match the row label below, two digits and two spaces, so that the column numbers
  // stand over their cells.
  std::string out = "    ";
  for (int c = 0; c < w; ++c) out += fmt::format("{:<{}}", c, width);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out += '\n';
  for (size_t i = 0; i < rows.size(); ++i) {
    // rows[0] holds the top row, so the label counts back: with h = 9 the first line is labelled 8
    // and the last 0.
    std::string line = fmt::format("{:>2}  ", h - 1 - static_cast<int>(i));
    for (const std::string& token : rows[i]) line += fmt::format("{:<{}}", token, width);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + '\n';
  }
  return out;
}

// The built board as text.
std::string BoardText(const GamePlayScene::Objects& o, int number, std::uint32_t seed) {
  std::string out;
  MapController* mc = o.mapController;
  if (!mc) return "no board\n";
  out += fmt::format("level {} \"{}\": {}x{} {}, seed {}\n", number, Contance::TITLE, Contance::width,
                     Contance::height, Contance::MODE.empty() ? "(no mode)" : Contance::MODE, seed);
  std::vector<std::string> popsicles;
  const std::set<const Grid*> covered = PopsicleCells(o, &popsicles);
  out += Rows(mc, covered);
  if (o.portalController && !o.portalController->portalList.empty()) {
    std::string line = "portals:";
    for (const auto& ref : o.portalController->portalList) {
      const Portal* p = ref.Get();
      // A portal without a cell has no place to print and is skipped; one with a cell but no
      // partner on a cell is still listed, with "none" as its target.
      if (!p || !p->grid) continue;
      const Portal* m = p->portalMatched.Get();
      // An inlet of pair 1 on 2_3 that leads to 5_0 prints as "2_3[1->5_0".
      line += fmt::format(" {}{}{}->{}", CellKey(p->grid.Get()),
                          p->portalType == Portal::PortalType::INTLET ? '[' : ']', p->data,
                          m && m->grid ? CellKey(m->grid.Get()) : "none");
    }
    out += line + '\n';
  }
  if (o.conveyorBeltController && !o.conveyorBeltController->conveyorBeltList.empty()) {
    std::string line = "belt links:";
    for (const ConveyorBelt& b : o.conveyorBeltController->conveyorBeltList) {
      const Conveyor* from = b.fromConveyor.Get();
      const Conveyor* to = b.toConveyor.Get();
      if (from && to && from->grid && to->grid)
        line += fmt::format(" {}->{}", CellKey(from->grid.Get()), CellKey(to->grid.Get()));
    }
    out += line + '\n';
  }
  if (!popsicles.empty()) {
    std::string line = "popsicles:";
    for (const auto& p : popsicles) line += " [" + p + "]";
    out += line + '\n';
  }
  return out;
}

// Holds plain values and no pointers into the scene, so it stays valid after the engine that built
// the board is destroyed.
struct BuildRun {
  std::string board;                // the board as text
  std::vector<std::string> errors;  // the read error and the error lines the build logged
  bool outOfReset = false;
  bool readyMatch = false;
  bool hasMove = false;
  std::vector<std::string> faults;  // dead cells and goals that cannot be met
};

// Builds level `number` of the store that `source` fills, in a fresh headless engine.
BuildRun Build(const GamePlayScene::LevelSource& source, int number, std::uint32_t seed) {
  BuildRun run;
  // Declared outside the engine's block, so it also catches what is logged while the engine starts
  // and shuts down.
  nw::LogCapture capture;
  {
    nw::Engine engine;
    // Clears the global state first, so that a level built earlier in the same process does not
    // affect this one. The seed and the level number are set after it and before the scene is
    // loaded.
    ResetGameWideState();
    nw::Random::Seed(seed);
    Contance::NUMBER_LEVEL = number;
    GamePlayScene::SetLevelSource(source);
    RegisterGamePlayScene();
    nw::SceneManager::LoadScene(GamePlayScene::NAME);
    engine.Step(1.0 / 60);
    const GamePlayScene::Objects o = GamePlayScene::Find();
    run.board = BoardText(o, number, seed);
    if (o.mapBuilding) run.outOfReset = o.mapBuilding->outOfReset;
    if (MapController* mc = o.mapController) {
      // Must run while the engine lives, as the move search and ReachFaults also must. One cell
      // that either checker hits is enough, and a checker that is absent is passed over.
      for (const auto& g : mc->gridList) {
        if (!g) continue;
        if ((mc->mapConditionChecker && mc->mapConditionChecker->CheckHitInGrid(g.Get())) ||
            (mc->mapConditionCheckerMatch2x2 && mc->mapConditionCheckerMatch2x2->CheckHitInGrid(g.Get())))
          run.readyMatch = true;
      }
      run.hasMove = mc->AnyMove();
      run.faults = ReachFaults(o);
    }
    GamePlayScene::SetLevelSource(nullptr);
  }
  // The line "Got Errors..." is left out, so it neither appears among the errors nor makes the
  // build fail by itself.
  for (const nw::LogLine& line : capture.Lines())
    if (line.level == nw::LogLevel::Error && line.text != "Got Errors...") run.errors.push_back(line.text);
  return run;
}

}  // namespace

// Gives the numbered grid alone, without the title line, the portal, belt and popsicle lines or
// the legend.
std::string BoardRows(const GamePlayScene::Objects& o) {
  if (!o.mapController) return "no board\n";
  return Rows(o.mapController, PopsicleCells(o, nullptr));
}

int RunBuild(const std::vector<std::string>& args) {
  std::vector<std::string> positional;
  std::uint32_t seed = 1;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--seed") {
      // A --seed at the end of the arguments has no value to parse and fails the same way as one
      // followed by something that is not a whole number.
      const auto value = i + 1 < args.size() ? nw::JsonNode::ParseWholeNumber(args[i + 1]) : std::nullopt;
      if (!value || *value < 0) {
        std::fprintf(stderr, "build: --seed needs a whole number from 0\n");
        return kExitUsage;
      }
      seed = static_cast<std::uint32_t>(*value);
      // Steps over the seed's value, which would otherwise be taken as a positional argument.
      ++i;
    } else {
      positional.push_back(args[i]);
    }
  }
  LevelChoice choice;
  // A status of 0 or more ends the command with that status; a negative one means that choice is
  // filled and the build can go on.
  if (int status = ChooseLevel("build", positional, kBuildUsage, choice); status >= 0) return status;
  const GamePlayScene::LevelSource source = choice.source;
  const int level = choice.level;

  // Keeps log lines off the console so that they do not mix with the board; the captured errors
  // are printed at the end instead.
  nw::Log::SetConsoleQuiet(true);
  const BuildRun run = Build(source, level, seed);
  std::fputs(run.board.c_str(), stdout);
  if (run.outOfReset) std::puts("note: out of reset: the pieces kept a ready match or have no move");
  if (!run.hasMove) std::puts("note: the starting board has no available move");
  std::fputs(kLegend, stdout);
  // Flushes the board before the errors are written, so that it comes first when both streams go
  // to the same place.
  std::fflush(stdout);
  for (const std::string& e : run.errors) std::fprintf(stderr, "build: %s\n", e.c_str());
  // Only logged errors decide the status; the notes about a missing move or a kept match leave it
  // at success.
  return run.errors.empty() ? kExitOk : kExitFailed;
}

// The text is built as a store of one level, hence level 1 there, while number serves only for the
// messages. The fixed seed 1 makes repeated checks start from the same random sequence. Errors and
// faults make it return 1; a ready match or a missing move only adds to warnings, which keeps the
// caller's running count.
int CheckBuild(const std::string& levelText, int number, int& warnings) {
  const BuildRun run = Build(GamePlayScene::TextsSource({levelText}), 1, 1);
  for (const std::string& e : run.errors) std::printf("level %d: error: build: %s\n", number, e.c_str());
  for (const std::string& f : run.faults) std::printf("level %d: error: %s\n", number, f.c_str());
  if (run.readyMatch) {
    ++warnings;
    std::printf("level %d: warning: the starting board has a ready match\n", number);
  }
  if (!run.hasMove) {
    ++warnings;
    std::printf("level %d: warning: the starting board has no available move\n", number);
  }
  return run.errors.empty() && run.faults.empty() ? 0 : 1;
}

}  // namespace level_tool
