#pragma once
// The daily gift and its collection task; here the task's counters and the count of one piece.
#include "board/tile_data.h"
#include "platform/engine/object.h"

class DailyGiftHandler : public nw::Component {
 public:
  static inline int quantityOfTaskCompleted = 0;
  static inline int quantityOfTask = 0;  // 0: no task
  static inline TileData::TileType typeCollect = TileData::TileType::match_object;
  static inline TileData::TileColor colorCollect = TileData::TileColor::blue;

  DailyGiftHandler() = default;
  DailyGiftHandler(const DailyGiftHandler&) = default;

  // Counts one collected piece toward an open task.
  void CountItemInTask();
  static bool IsTaskOpen() { return quantityOfTask > 0 && quantityOfTaskCompleted < quantityOfTask; }
};
