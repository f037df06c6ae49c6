#pragma once
// The game's level file, assets/levels/levels.json: the whole-file form {"data":{"level":[...]}},
// level n at index n - 1. At start the game splits it into the level text store, one level
// object written back to text per entry.
#include <string>
#include <string_view>
#include <vector>

class CutDataMap;

class LevelFile {
 public:
  LevelFile() = delete;

  // The game's asset folder (nw::AssetDir).
  static std::string AssetDir();
  // AssetDir() + "/levels/levels.json".
  static std::string DefaultPath();

  // The largest level file read: many times the shipped one (under 1 MB).
  static constexpr std::size_t kMaxBytes = 32u << 20;

  // The text of a file. Throws LevelReadError when it is missing or cannot be read, and
  // LevelFileTooLarge when it holds more than kMaxBytes (read no further than that).
  static std::string ReadText(const std::string& path);

  // Tells a whole level file from a single level object: true when the text is a JSON object
  // whose "data" is an object holding a "level" array. Never throws.
  static bool IsWholeFile(std::string_view text);

  // The level objects of a whole level file, each written back to compact text, in file order.
  // Throws LevelReadError for malformed JSON, a file that is not {"data":{"level":[...]}}, an
  // entry that is not an object, or more levels than the store holds.
  static std::vector<std::string> SplitLevels(std::string_view text);

  // Level `number` (counted from 1) of a whole level file, written back to compact text as
  // SplitLevels gives it, without writing back the others. Throws LevelReadError as
  // SplitLevels; `count` is the number of levels the file holds, and the text is empty when
  // that is fewer than `number`.
  static std::string PickLevel(std::string_view text, int number, int& count);

  // Fills the store from a whole level file: level n in entry n - 1; entries past the file's
  // levels are left as they are. Throws LevelReadError (the store is then unchanged).
  static int LoadFromText(CutDataMap& store, std::string_view text);
  static int LoadStore(CutDataMap& store, const std::string& path);

  // LoadStore that logs the error instead of throwing; returns the number of levels, 0 on error.
  static int TryLoadStore(CutDataMap& store, const std::string& path);
};
