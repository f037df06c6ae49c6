#pragma once
// Small boards for the lessons: a pattern without a match, with the cells of a lesson's guided
// swap set so that the swap makes a line.
#include <fmt/format.h>

#include <map>
#include <string>

namespace nw::test {

// A board of `width` x `height` without a match: colours run green, yellow, purple, orange along a
// row, shifted by two each row; `set` overrides cells ("c_r" -> colour word, or "#" for a hole).
inline std::string Level(const char* mode, int width, int height,
                         const std::map<std::string, std::string>& set) {
  static const char* kBase[] = {"green", "yellow", "purple", "orange"};
  std::string objects, spawners;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const std::string key = fmt::format("{}_{}", c, r);
      auto it = set.find(key);
      const std::string color = it != set.end() ? it->second : kBase[(c + 2 * r) % 4];
      if (!objects.empty()) objects += ",";
      if (color == "#")
        objects += fmt::format(R"("{}": {{"type": "empty"}})", key);
      else
        objects += fmt::format(R"("{}": {{"type": "match_object", "color": "{}"}})", key, color);
    }
  for (int c = 0; c < width; ++c) {
    if (!spawners.empty()) spawners += ",";
    spawners += fmt::format(R"("{}_{}": {{"type": "spawner", "data": {{"name": "empty"}}}})", c, height - 1);
  }
  return fmt::format(
      R"({{"title": "Lesson", "mode": "{}", "width": {}, "height": {}, "bossMaxHealth": 50,
          "limit": [{{"type": "move", "value": 20}}], "scores": [100, 200, 300],
          "colors": {{"red": 0.25, "green": 0.25, "blue": 0.25, "yellow": 0.25}},
          "goals": [{{"type": "t", "object_type": "match_object", "color": "red", "value": 30}}],
          "objects": {{{}}}, "layers": {{"18": {{{}}}}}}})",
      mode, width, height, objects, spawners);
}

// Level 1: 2_1, 4_1 and 3_0 red, 3_1 blue; the swap 3_1 <-> 3_0 lines up the reds of row 1.
inline const std::string kLevelOne =
    Level("order_fulfillment", 6, 5, {{"2_1", "red"}, {"4_1", "red"}, {"3_0", "red"}, {"3_1", "blue"}});
// Level 2: 3_1, 5_1 and 4_2 red, 4_1 blue; the swap 4_2 <-> 4_1 lines up row 1.
inline const std::string kLevelTwo =
    Level("boss_battle", 7, 5, {{"3_1", "red"}, {"5_1", "red"}, {"4_2", "red"}, {"4_1", "blue"}});

}  // namespace nw::test
