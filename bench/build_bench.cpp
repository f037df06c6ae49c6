// Building the starting board of a large level in the game scene.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "board/contance.h"
#include "frontend/scenes/game_play_scene.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"

namespace {

using Json = nlohmann::ordered_json;

std::string Key(int c, int r) {
  return std::to_string(c) + "_" + std::to_string(r);
}

// A 9x8 level with every layer and device: plain pieces of fixed and random colours, holes,
// caged pieces, specials and obstacles, brownie plates, ice, crackers, honey, colour changers, a
// conveyor loop with a link, two portal pairs, spawners of their own and popsicles.
std::string LargeLevel() {
  const char* colours[] = {"red", "green", "blue", "yellow", "orange", "purple"};
  Json level = {{"title", "Level 200"},
                {"mode", "popsicle"},
                {"width", 9},
                {"height", 8},
                {"limit", {{{"value", 30}}}},
                {"scores", {1, 2, 3}},
                {"colors", Json::object()}};
  for (const char* c : colours) level["colors"][c] = 1.0 / 6;
  Json& objects = level["objects"];
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 9; ++c) {
      Json cell = {{"type", "match_object"}, {"color", colours[(c + 2 * (r % 3)) % 6]}};
      if (c == 4 && (r == 3 || r == 4))
        cell = {{"type", "empty"}};
      else if ((c + r) % 7 == 0)
        cell["color"] = "";
      else if ((c * 3 + r) % 11 == 0)
        cell["modifierType"] = "ice_cage";
      if (Key(c, r) == "0_0") cell = {{"type", "row_breaker"}, {"color", "red"}};
      if (Key(c, r) == "8_0") cell = {{"type", "muffin"}, {"data", 2}};
      if (Key(c, r) == "8_7") cell = {{"type", "sugar"}, {"data", 3}};
      if (c >= 6 && c <= 7 && r >= 5 && r <= 6)
        cell = {{"type", "brownie_plate"}, {"data", c == 6 && r == 6 ? 4 : 0}};
      objects[Key(c, r)] = cell;
    }
  Json& layers = level["layers"];
  for (int c = 0; c < 9; ++c) {
    layers["8"][Key(c, 2)] = {{"type", "ice"}, {"data", 1 + c % 3}};
    layers["8"][Key(c, 3)] = {{"type", "ice"}, {"data", 1}};
    layers["10"][Key(c, 0)] = {{"type", "cracker"}, {"data", 1 + c % 2}};
    if (c % 2 == 0) layers["12"][Key(c, 5)] = {{"type", "honey"}};
    layers["18"][Key(c, 7)] = {{"type", "spawner"}, {"data", {{"name", "empty"}}}};
  }
  layers["11"][Key(1, 6)] = {{"type", "color_changer"}, {"color", "red"}};
  layers["11"][Key(5, 1)] = {{"type", "color_changer"}, {"color", "blue"}};
  layers["2"] = {{"1_0", {{"type", "conveyor_belt"}, {"data", "up"}}},
                 {"1_1", {{"type", "conveyor_belt"}, {"data", "right"}}},
                 {"2_1", {{"type", "conveyor_belt"}, {"data", "right"}}},
                 {"3_1", {{"type", "conveyor_belt"}, {"data", "down"}}},
                 {"3_0", {{"type", "conveyor_belt"}, {"data", "left"}}},
                 {"2_0", {{"type", "conveyor_belt"}, {"data", "left"}}}};
  level["data"] = Json::array({{{"from_column", 2}, {"from_row", 0}, {"to_column", 1}, {"to_row", 0}}});
  layers["18"]["2_6"] = {{"type", "portal_inlet"}, {"data", 1}};
  layers["18"]["2_4"] = {{"type", "portal_outlet"}, {"data", 1}};
  layers["18"]["6_4"] = {{"type", "portal_inlet"}, {"data", 2}};
  layers["18"]["6_2"] = {{"type", "portal_outlet"}, {"data", 2}};
  layers["4"]["0_4"] = {{"type", "popsicle"}, {"data", "set_2x2"}};
  layers["4"]["4_2"] = {{"type", "popsicle"}, {"data", "set_1x2"}};
  layers["4"]["7_3"] = {{"type", "popsicle"}, {"data", "set_2x1"}};
  return level.dump();
}

constexpr const char* kEmptyScene = "BuildBenchEmpty";

// The first frame of the scene, in which the board is built; the scene itself is made, and the
// previous one released, outside the timing.
void BM_BuildBoard(benchmark::State& state) {
  nw::Log::SetConsoleQuiet(true);
  GamePlayScene::SetLevelSource(GamePlayScene::TextsSource({LargeLevel()}));
  RegisterGamePlayScene();
  nw::SceneManager::Register(kEmptyScene, [](nw::Scene&) {});
  nw::Engine engine;
  for (auto _ : state) {
    state.PauseTiming();
    nw::SceneManager::LoadScene(kEmptyScene);
    engine.Step(1.0 / 60);
    Contance::ResetAllForTests();
    Contance::NUMBER_LEVEL = 1;
    nw::Random::Seed(1);
    nw::SceneManager::LoadScene(GamePlayScene::NAME);
    state.ResumeTiming();
    engine.Step(1.0 / 60);
  }
  GamePlayScene::SetLevelSource(nullptr);
}
BENCHMARK(BM_BuildBoard)->Unit(benchmark::kMicrosecond);

// The whole scene: its objects, the level pick and read, and the first frame.
void BM_GamePlaySceneStart(benchmark::State& state) {
  nw::Log::SetConsoleQuiet(true);
  GamePlayScene::SetLevelSource(GamePlayScene::TextsSource({LargeLevel()}));
  RegisterGamePlayScene();
  nw::Engine engine;
  for (auto _ : state) {
    Contance::ResetAllForTests();
    Contance::NUMBER_LEVEL = 1;
    nw::Random::Seed(1);
    nw::SceneManager::LoadScene(GamePlayScene::NAME);
    engine.Step(1.0 / 60);
  }
  GamePlayScene::SetLevelSource(nullptr);
}
BENCHMARK(BM_GamePlaySceneStart)->Unit(benchmark::kMicrosecond);

}  // namespace
