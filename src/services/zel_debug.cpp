#include "services/zel_debug.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "board/contance.h"
#include "board/tile.h"
#include "frontend/daily_gift_handler.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "services/zel_lib.h"

void ZelDebug::LogError(const std::string& errors) {
  nw::Log::Error("Got Errors...");
  nw::Log::Error(errors);
}

void ZelDebug::LogDebug(const std::string& log) {
  nw::Log::Debug("Zel Debug: " + log);
}

void ZelDebug::ItemCounter(const Tile* tile) {
  if (!tile) return;
  const TileData& d = tile->tileData;
  if (tile->isColored) {
    int c = static_cast<int>(d.tileColor);
    if (c >= 0 && c < static_cast<int>(matchObjectNumbers.size()))
      ++matchObjectNumbers[static_cast<size_t>(c)];
    if (d.tileType == DailyGiftHandler::typeCollect && d.tileColor == DailyGiftHandler::colorCollect) {
      ZelLib* lib = ZelLib::zelLib.Get();
      if (lib && lib->dailyGiftHandler) lib->dailyGiftHandler->CountItemInTask();
    }
    return;
  }
  switch (d.tileType) {
    case TileData::TileType::sugar:
      ++sugarNumber;
      break;
    case TileData::TileType::bee:
      ++beeNumber;
      break;
    case TileData::TileType::muffin:
      ++muffinNumber;
      break;
    case TileData::TileType::cow:
      ++cowNumber;
      break;
    case TileData::TileType::coconut_1:
      ++coconut_1Number;
      break;
    case TileData::TileType::coconut_2:
      ++coconut_2Number;
      break;
    case TileData::TileType::yogurt:
      ++yogurtNumber;
      break;
    default:
      break;
  }
}

void ZelDebug::InitItemCounter() {
  matchObjectNumbers.fill(0);
  sugarNumber = beeNumber = muffinNumber = cowNumber = coconut_1Number = coconut_2Number = yogurtNumber = 0;
  crackerNumber = honeyNumber = popsicleNumber = 0;
}

void ZelDebug::CellCounterBreaked(const Grid*) {}

void ZelDebug::LogData(int) {}

void ZelDebug::AppendTextToFile(const std::string& path, const std::string& text) {
  try {
    std::filesystem::path file = std::filesystem::path(logDir + path);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    if (!out) throw std::runtime_error("cannot open " + file.string());
    out << text;
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
}

std::string ZelDebug::GetSceneNameLoaded() const {
  nw::Scene* scene = nw::SceneManager::GetActiveScene();
  std::string name = scene ? scene->name() : "";
  if (name == "MapLevel") return "Map";
  if (name == "GamePlay") return fmt::format("Level {:02d}", Contance::NUMBER_LEVEL);
  return "Home";
}

void ZelDebug::AddStepGameLog(const std::string& name, int number) {
  if (!sessionOpen) return;
  steps.push_back({name, number});
}
