// Parsing and reading a level-sized JSON text with the engine's JSON node.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/json/json_node.h"

namespace {

using nw::JsonNode;

// Column first, then row: column 8, row 7 gives "8_7". The layers, objects and spawners all take
// their keys from here, so they share one order.
std::string CellKey(int column, int row) {
  return std::to_string(column) + "_" + std::to_string(row);
}

// The three arrays are read by the same index, so they must stay the same length as the loop's 5.
// The percents add up to 1, and data alternates 0, 1, 0, 1, 0.
JsonNode SpawnTable() {
  const char* types[] = {"normal", "normal", "bomb", "rocket", "normal"};
  const char* colors[] = {"red", "blue", "", "green", "yellow"};
  const double percents[] = {0.3, 0.25, 0.05, 0.1, 0.3};
  std::vector<JsonNode> entries;
  for (int i = 0; i < 5; ++i)
    entries.push_back(JsonNode::MakeObject({{"type", JsonNode::MakeText(types[i])},
                                            {"percent", JsonNode::MakeNumber(percents[i])},
                                            {"color", JsonNode::MakeText(colors[i])},
                                            {"data", JsonNode::MakeNumber(i % 2)}}));
  return JsonNode::MakeArray(entries);
}

// Mixes whole and fractional values, so the text holds both kinds of number for the parsers and
// for the reads in Walk.
JsonNode Colors() {
  return JsonNode::MakeObject({{"blue", JsonNode::MakeNumber(1.0)},
                               {"green", JsonNode::MakeNumber(1.5)},
                               {"orange", JsonNode::MakeNumber(0.5)},
                               {"purple", JsonNode::MakeNumber(1)},
                               {"red", JsonNode::MakeNumber(2)},
                               {"yellow", JsonNode::MakeNumber(1)}});
}

// Puts a cell on each `every`-th index of a board 9 wide, counted along the rows. Layer("ice", 72,
// 2) gives 36 cells; its index 20 becomes key "2_2" with data 1 + 20 % 3 = 3. `every` must be
// above zero or the loop would not end.
JsonNode Layer(const char* type, int cells, int every) {
  std::vector<std::pair<std::string, JsonNode>> members;
  for (int i = 0; i < cells; i += every)
    members.emplace_back(CellKey(i % 9, i / 9),
                         JsonNode::MakeObject({{"type", JsonNode::MakeText(type)},
                                               {"data", JsonNode::MakeNumber(1 + i % 3)},
                                               {"color", JsonNode::MakeText("none")}}));
  return JsonNode::MakeObject(members);
}

// A 9x8 level: 72 cells of objects, ice, cracker and honey layers, spawners and portals.
std::string LevelText() {
  const char* colors[] = {"red", "blue", "green", "yellow", "purple", "orange", "random"};
  std::vector<std::pair<std::string, JsonNode>> objects;
  // Index 71, the last, lands on 8_7. Seven colours against nine columns shift the pattern from
  // row to row: 0_0 is red, while 0_1 has index 9 and takes colour 2, green.
  for (int i = 0; i < 72; ++i)
    objects.emplace_back(CellKey(i % 9, i / 9),
                         JsonNode::MakeObject({{"type", JsonNode::MakeText("normal")},
                                               {"color", JsonNode::MakeText(colors[i % 7])},
                                               {"data", JsonNode::MakeNumber(i % 4)}}));
  std::vector<std::pair<std::string, JsonNode>> spawners;
  // Columns 0, 2, 4, 6 and 8 of the top row. Each spawner carries a full spawn table and colour
  // set of its own, which makes this the most deeply nested part of the text.
  for (int column = 0; column < 9; column += 2)
    spawners.emplace_back(
        CellKey(column, 7),
        JsonNode::MakeObject(
            {{"type", JsonNode::MakeText("spawner")},
             {"data", JsonNode::MakeObject({{"name", JsonNode::MakeText("s" + std::to_string(column))},
                                            {"spawn_table", SpawnTable()},
                                            {"colors", Colors()}})}}));
  // The portals go into the same list as the spawners because both end up in layer "18". Their
  // rows, 3 and 0, keep the keys apart from the spawners' row 7; the inlet and the outlet carry
  // the same data value, 1.
  spawners.emplace_back("2_3", JsonNode::MakeObject({{"type", JsonNode::MakeText("portal_inlet")},
                                                     {"data", JsonNode::MakeNumber(1)}}));
  spawners.emplace_back("6_0", JsonNode::MakeObject({{"type", JsonNode::MakeText("portal_outlet")},
                                                     {"data", JsonNode::MakeNumber(1)}}));
  std::vector<JsonNode> goals;
  // Gives red 20, blue 25 and green 30, taking the first three entries of the colour list above.
  for (int i = 0; i < 3; ++i)
    goals.push_back(JsonNode::MakeObject({{"type", JsonNode::MakeText("collect")},
                                          {"object_type", JsonNode::MakeText("match_object")},
                                          {"color", JsonNode::MakeText(colors[i])},
                                          {"value", JsonNode::MakeNumber(20 + 5 * i)}}));
  const JsonNode level = JsonNode::MakeObject({
      {"width", JsonNode::MakeNumber(9)},
      {"height", JsonNode::MakeNumber(8)},
      {"title", JsonNode::MakeText("level_42")},
      {"spawn_table", SpawnTable()},
      {"forced_spawn_queue",
       JsonNode::MakeArray({JsonNode::MakeObject(
           {{"type", JsonNode::MakeText("bomb")}, {"color", JsonNode::MakeText("red")}})})},
      {"objects", JsonNode::MakeObject(objects)},
      {"scores", JsonNode::MakeArray(
                     {JsonNode::MakeNumber(1000), JsonNode::MakeNumber(2500), JsonNode::MakeNumber(4000)})},
      {"colors", Colors()},
      {"limit", JsonNode::MakeArray({JsonNode::MakeObject(
                    {{"type", JsonNode::MakeText("moves")}, {"value", JsonNode::MakeNumber(25)}})})},
      {"goals", JsonNode::MakeArray(goals)},
      {"mode", JsonNode::MakeText("order_fulfillment")},
      {"episode", JsonNode::MakeNumber(3)},
      {"layers", JsonNode::MakeObject({{"8", Layer("ice", 72, 2)},
                                       {"10", Layer("cracker", 72, 3)},
                                       {"12", Layer("honey", 72, 4)},
                                       {"18", JsonNode::MakeObject(spawners)}})},
  });
  return level.ToString(2);
}

// The static is filled on the first call and kept until the program ends, so the returned
// reference stays valid and every benchmark here works on the same text.
const std::string& Level() {
  static const std::string text = LevelText();
  return text;
}

// Visits every key the way the level reader does (keys walked, then looked up) and reads every
// value as text, whole number and decimal.
void Walk(const JsonNode& node, long& sink) {
  // Recurses until it meets a node that is neither object nor array. An empty container adds
  // nothing to the sum.
  if (node.IsObject()) {
    for (const auto& key : node.Keys()) Walk(node[key], sink);
  } else if (node.IsArray()) {
    for (int i = 0; i < node.Count(); ++i) Walk(node[i], sink);
  } else {
    // Strings come here as well as numbers, so all three reads run on each leaf whatever its kind.
    // The cast drops the fraction: a decimal of 1.5 adds 1 and one of 0.25 adds 0. The total has
    // no meaning; it only gives the reads a result that is used.
    sink += static_cast<long>(node.Text().size()) + node.AsInt() + static_cast<long>(node.AsDouble());
  }
}

void BM_JsonParse(benchmark::State& state) {
  // The parsed tree is a temporary, so releasing it is part of each timed pass.
  for (auto _ : state) benchmark::DoNotOptimize(JsonNode::Parse(Level()));
  // Passes times text length, from which the library reports bytes per second; the counter below
  // is the plain length of one text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Level().size()));
  state.counters["text_bytes"] = static_cast<double>(Level().size());
}
BENCHMARK(BM_JsonParse);

// Takes the same text as BM_JsonParse and reports the same rate, so the two results can be set
// side by side.
void BM_JsonParseWithNlohmann(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(JsonNode::ParseWithNlohmann(Level()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Level().size()));
}
BENCHMARK(BM_JsonParseWithNlohmann);

void BM_JsonParseAndWalk(benchmark::State& state) {
  for (auto _ : state) {
    // Starts at zero on each pass, and handing it to DoNotOptimize afterwards keeps the compiler
    // from dropping the walk.
    long sink = 0;
    Walk(JsonNode::Parse(Level()), sink);
    benchmark::DoNotOptimize(sink);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Level().size()));
}
BENCHMARK(BM_JsonParseAndWalk);

void BM_JsonWalk(benchmark::State& state) {
  // Parsed once before the loop, so only the reading is timed. The gap between this result and
  // BM_JsonParseAndWalk is roughly the cost of the parse.
  const JsonNode root = JsonNode::Parse(Level());
  for (auto _ : state) {
    long sink = 0;
    Walk(root, sink);
    benchmark::DoNotOptimize(sink);
  }
}
BENCHMARK(BM_JsonWalk);

void BM_JsonWrite(benchmark::State& state) {
  // The tree is made outside the timing; each pass then builds a new string from it and releases
  // it.
  const JsonNode root = JsonNode::Parse(Level());
  for (auto _ : state) benchmark::DoNotOptimize(root.ToString());
}
BENCHMARK(BM_JsonWrite);

// For scale: nlohmann's own ordered tree, parse only.
void BM_JsonNlohmannOrderedParse(benchmark::State& state) {
  // Bypasses JsonNode altogether, so it shows what the library costs without the engine's node
  // around it.
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(Level()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Level().size()));
}
BENCHMARK(BM_JsonNlohmannOrderedParse);

}  // namespace
