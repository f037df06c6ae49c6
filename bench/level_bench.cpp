// Reading level texts into the game-wide level state.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
#include <vector>

#include "board/contance.h"
#include "level/cut_data_map.h"
#include "level/level_file.h"
#include "level/read_json1.h"
#include "platform/json/json_node.h"

namespace {

// Joins ready-made "key":value pairs into one JSON object: a and b give {a,b}, and an empty list
// gives {}. The comma goes in only once something has been written, so none leads or trails.
std::string Cells(const std::vector<std::string>& cells) {
  std::string out;
  for (const auto& cell : cells) out += (out.empty() ? "" : ",") + cell;
  return "{" + out + "}";
}

// A 9x8 level with every part: pieces on every cell, every layer, spawners with their own
// tables and queues on the top row, portals, a conveyor loop with a link, boss script, goals.
std::string LargeLevel() {
  const char* colours[] = {"red", "green", "blue", "yellow", "orange"};
  std::vector<std::string> objects, ice, cracker, honey, blockers, spawners;
  for (int r = 7; r >= 0; --r)
    for (int c = 0; c < 9; ++c) {
      // The key carries its own quotation marks, as in "3_5", so the pieces below only append a
      // colon and the value.
      const std::string key = fmt::format("\"{}_{}\"", c, r);
      // The order of the tests decides where they overlap: 0_0 meets all three and becomes empty.
      // 2_1 fails the first, then 3 * 2 + 1 = 7 makes it a caged piece of colour 3, yellow. 1_6
      // fails the first two, and 1 + 2 * 6 = 13 makes it a muffin.
      if ((c + r) % 11 == 0) {
        objects.push_back(key + R"(:{"type":"empty"})");
      } else if ((c * 3 + r) % 7 == 0) {
        // Doubled braces come out of fmt::format as single ones. The neighbouring branches append
        // their text without formatting, so their braces are written once.
        objects.push_back(key +
                          fmt::format(R"(:{{"type":"match_object","color":"{}","modifierType":"ice_cage"}})",
                                      colours[(c + r) % 5]));
      } else if ((c + 2 * r) % 13 == 0) {
        objects.push_back(key + R"(:{"type":"muffin","data":2})");
      } else {
        objects.push_back(key + R"(:{"type":"match_object","color":""})");
      }
      // Ice covers rows 2 to 4, 27 cells, with data 1, 2, 3 repeating along the columns.
      if (r >= 2 && r <= 4)
        ice.push_back(key + fmt::format(R"(:{{"type":"ice","data":{},"color":""}})", 1 + c % 3));
      if (r <= 1) cracker.push_back(key + R"(:{"type":"cracker","data":1})");
      if (r == 5 && c % 2 == 0) honey.push_back(key + R"(:{"type":"honey","data":1})");
      if (r == 3) blockers.push_back(key + ":{}");
      // Nine spawners, named s0 to s8 after their columns.
      if (r == 7)
        spawners.push_back(
            key +
            fmt::format(
                R"(:{{"type":"spawner","data":{{"name":"s{}",)"
                R"("forced_spawn_queue":[{{"type":"row_breaker","color":"red"}},{{"type":"bee","color":""}}],)"
                R"("spawn_table":[{{"type":"column_breaker","percent":0.05,"color":"blue"}},{{"type":"bee","percent":0.1,"data":1}}],)"
                R"("colors":{{"red":0.3,"green":0.3,"blue":0.2,"yellow":0.2}}}}}})",
                c));
    }
  // Portals join the spawners' list because both belong to layer "18"; a second "18" key would be
  // a duplicate. Each inlet shares its data number with the outlet two rows below it.
  spawners.push_back(R"("2_3":{"type":"portal_inlet","data":1})");
  spawners.push_back(R"("2_1":{"type":"portal_outlet","data":1})");
  spawners.push_back(R"("6_3":{"type":"portal_inlet","data":2})");
  spawners.push_back(R"("6_1":{"type":"portal_outlet","data":2})");
  // Five belts run right from 2_6 to 6_6. The "data" entry in the level text below links 6_6 back
  // to 2_6 and must change with them.
  const std::string conveyors = Cells(
      {R"("2_6":{"type":"conveyor_belt","data":"right"})", R"("3_6":{"type":"conveyor_belt","data":"right"})",
       R"("4_6":{"type":"conveyor_belt","data":"right"})", R"("5_6":{"type":"conveyor_belt","data":"right"})",
       R"("6_6":{"type":"conveyor_belt","data":"right"})"});
  const std::string popsicles =
      Cells({R"("0_4":{"type":"popsicle","data":"set_2x2"})", R"("4_4":{"type":"popsicle","data":"set_1x2"})",
             R"("7_3":{"type":"popsicle","data":"set_2x1"})"});
  const std::string changers = Cells({R"("1_5":{"type":"color_changer","color":"red"})",
                                      R"("7_5":{"type":"color_changer","color":"blue"})"});
  // The nine single-brace placeholders, objects and then eight layers, are filled by position.
  // Every argument is an object of the same form, so swapping two would still compile and format
  // but put cells in the wrong layer.
  return fmt::format(
      R"({{"title":"Level 200","mode":"boss_battle","width":9,"height":8,"episode":4,)"
      R"("limit":[{{"type":"move","value":30}}],"scores":[3000,6000,9000],)"
      R"("colors":{{"red":0.2,"green":0.2,"blue":0.2,"yellow":0.2,"orange":0.2}},)"
      R"("goals":[{{"type":"boss","object_type":"match_object","color":"red","value":2}},)"
      R"({{"type":"boss","object_type":"muffin","value":5}},)"
      R"({{"type":"boss","object_type":"match_object","color":"blue","value":2}}],)"
      R"("bossMaxHealth":150,"bossScripts":[{{"quantity":2,"data":1,"object_type":"ice_cage",)"
      R"("delay":1,"type":"throw","spawn_time":5,"color":""}}],)"
      R"("spawn_table":[{{"type":"x_breaker","percent":0.02,"color":"orange"}}],)"
      R"("forced_spawn_queue":[{{"type":"match_object","color":"red"}}],)"
      R"("data":[{{"type":"conveyor_belt","from_column":6,"from_row":6,"to_column":2,"to_row":6}}],)"
      R"("objects":{},"layers":{{"2":{},"4":{},"8":{},"10":{},"11":{},"12":{},"16":{},"18":{}}}}})",
      Cells(objects), conveyors, popsicles, Cells(ice), Cells(cracker), changers, Cells(honey),
      Cells(blockers), Cells(spawners));
}

void BM_ReadLargeLevel(benchmark::State& state) {
  const std::string text = LargeLevel();
  ReadJson1::ReadDataJson(text);  // fails loudly here rather than inside the loop
  for (auto _ : state) {
    // Each pass reads into the same game-wide state, with no reset in between.
    ReadJson1::ReadDataJson(text);
    benchmark::DoNotOptimize(Contance::LIST_OBJECT);
  }
  // The length of the text, not a rate; it gives the time per read a size to be judged by.
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadLargeLevel)->Unit(benchmark::kMicrosecond);

// The parse alone, to tell the JSON tree from the reading steps.
void BM_ParseLargeLevel(benchmark::State& state) {
  // Built before the loop, so that putting the text together stays out of the timing.
  const std::string text = LargeLevel();
  for (auto _ : state) benchmark::DoNotOptimize(nw::JsonNode::Parse(text));
}
BENCHMARK(BM_ParseLargeLevel)->Unit(benchmark::kMicrosecond);

// The same text and tree through nlohmann's parser, which words the parse errors.
void BM_ParseLargeLevelNlohmann(benchmark::State& state) {
  const std::string text = LargeLevel();
  // As in BM_ParseLargeLevel, the tree is dropped at once, so both results include its release.
  for (auto _ : state) benchmark::DoNotOptimize(nw::JsonNode::ParseWithNlohmann(text));
}
BENCHMARK(BM_ParseLargeLevelNlohmann)->Unit(benchmark::kMicrosecond);

// Splitting the shipped level file into the text store, as at start.
void BM_LoadShippedLevelFile(benchmark::State& state) {
  // The disk read happens once, ahead of the loop; only the split is timed.
  const std::string text = LevelFile::ReadText(std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json");
  for (auto _ : state) {
    // A new store on each pass, so a load never meets the entries of the one before. Its
    // construction and destruction count towards the time.
    CutDataMap store;
    benchmark::DoNotOptimize(LevelFile::LoadFromText(store, text));
  }
}
BENCHMARK(BM_LoadShippedLevelFile)->Unit(benchmark::kMicrosecond);

}  // namespace
