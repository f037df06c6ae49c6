/*
 * Turns a whole level file into one text per level and puts those texts into the level store.
 * LoadStore gets the bytes from ReadText and hands them to LoadFromText, which splits them with
 * SplitLevels before it stores the first one; TryLoadStore takes the same path but logs the error.
 * SplitLevels and PickLevel both go through LevelArray, so they accept and refuse the same files.
 */
#include "level/level_file.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "level/cut_data_map.h"
#include "level/level_read_error.h"
#include "platform/audio/asset_dir.h"
#include "platform/engine/log.h"
#include "platform/json/json_node.h"

std::string LevelFile::AssetDir() {
  return nw::AssetDir().string();
}

std::string LevelFile::DefaultPath() {
  return AssetDir() + "/levels/levels.json";
}

std::string LevelFile::ReadText(const std::string& path) {
  // With an error code, a path that cannot be examined does not throw filesystem_error; it counts
  // as no folder, and the open below reports it.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw LevelReadError(fmt::format("level file {}: cannot open (it is a folder)", path));
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LevelReadError(fmt::format("level file {}: cannot open ({})", path, std::strerror(errno)));
  // Read in pieces: a device or a pipe has no size to trust beforehand.
  std::string text;
  char piece[1 << 16];
  // The last read usually comes up short and fails, yet gcount still gives the bytes that arrived:
  // a file of 70000 bytes comes as 65536 and then 4464.
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    text.append(piece, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxBytes)
      throw LevelFileTooLarge(
          fmt::format("level file {}: more than {} MB, larger than any level file", path, kMaxBytes >> 20));
  }
  if (in.bad()) throw LevelReadError(fmt::format("level file {}: cannot be read", path));
  return text;
}

bool LevelFile::IsWholeFile(std::string_view text) {
  try {
    const nw::JsonNode root = nw::JsonNode::Parse(text);
    if (!root.IsObject()) return false;
    const nw::JsonNode data = root["data"];
    return data.IsObject() && data["level"].IsArray();
  } catch (const nw::JsonError&) {
    return false;
  }
}

namespace {

// The "level" array of a whole level file, each entry checked to be an object.
nw::JsonNode LevelArray(std::string_view text) {
  nw::JsonNode root;
  try {
    root = nw::JsonNode::Parse(text);
  } catch (const nw::JsonError& e) {
    throw LevelReadError(fmt::format("level file: {}", e.what()));
  }
  if (!root.IsObject()) throw LevelReadError("level file: not a JSON object");
  const nw::JsonNode data = root["data"];
  if (!data.IsObject()) throw LevelReadError("level file: no \"data\" object");
  nw::JsonNode levels = data["level"];
  if (!levels.IsArray()) throw LevelReadError("level file: no \"level\" array in \"data\"");
  const int count = levels.Count();
  if (count > CutDataMap::kLevelCount)
    throw LevelReadError(
        fmt::format("level file: {} levels, but the game holds at most {}", count, CutDataMap::kLevelCount));
  // Every entry is checked, so one bad entry refuses the file even when PickLevel wants another
  // level.
  for (int i = 0; i < count; ++i)
    if (!levels[i].IsObject())
      throw LevelReadError(fmt::format("level file: level {} is not an object", i + 1));
  return levels;
}

}  // namespace

std::vector<std::string> LevelFile::SplitLevels(std::string_view text) {
  const nw::JsonNode levels = LevelArray(text);
  const int count = levels.Count();
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) texts.push_back(levels[i].ToString());
  return texts;
}

std::string LevelFile::PickLevel(std::string_view text, int number, int& count) {
  const nw::JsonNode levels = LevelArray(text);
  count = levels.Count();
  // The count is set before this test, so the caller can tell why the text is empty: level 12 of a
  // file of 10 gives "" and count 10.
  if (number < 1 || number > count) return {};
  return levels[number - 1].ToString();
}

int LevelFile::LoadFromText(CutDataMap& store, std::string_view text) {
  const std::vector<std::string> texts = SplitLevels(text);
  // The list is a public vector whose size may differ from kLevelCount, so its real size is tested
  // too, before the first entry is written.
  if (texts.size() > store.listLevel.size())
    throw LevelReadError(
        fmt::format("level file: {} levels, but the store holds {}", texts.size(), store.listLevel.size()));
  for (std::size_t i = 0; i < texts.size(); ++i) store.AddDataToListLevel(static_cast<int>(i), texts[i]);
  return static_cast<int>(texts.size());
}

int LevelFile::LoadStore(CutDataMap& store, const std::string& path) {
  const std::string text = ReadText(path);
  // ReadText stays outside the try: its messages already name the path, and LevelFileTooLarge
  // keeps its type.
  try {
    return LoadFromText(store, text);
  } catch (const LevelReadError& e) {
    throw LevelReadError(fmt::format("{}: {}", path, e.what()));
  }
}

int LevelFile::TryLoadStore(CutDataMap& store, const std::string& path) {
  try {
    return LoadStore(store, path);
  } catch (const LevelReadError& e) {
    nw::Log::Error(e.what());
    return 0;
  }
}
