#include "frontend/daily_gift_handler.h"

void DailyGiftHandler::CountItemInTask() {
  if (quantityOfTaskCompleted >= quantityOfTask) return;
  ++quantityOfTaskCompleted;
}
