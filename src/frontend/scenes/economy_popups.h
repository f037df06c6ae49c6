#pragma once
// The economy's popups as the scenes place them under their popup stack, inactive until shown,
// and the buttons that open them.
//
//   "PopupShop"            title, three booster rows ("Breaker", "ColumnBreaker", "RowBreaker",
//                          each with "Buy", "Price", "Count"), "GetCoins", "BuyCoins", "Close"
//   "PopupNotEnoughCoin"   "MsgGetFree", "MsgNotGetFree", "FullButtons" ("GetFree", "BuyCoin"),
//                          "Back", "Close"
//   "PopupBuyCoins"        "Packs": six pack buttons named by their coins ("25" ... "3125"),
//                          each with "Name" and "Price"; "Close"
//   "PopupGetCoin"         "RateRow" ("RateApp" with "Coin", "Sentence"), "Offers" (the install
//                          list, "ItemTemplate" row: "Icon", "Loading", "AppName", "Description",
//                          "Coin", "Get"), "Close"
//   "PopupDailyGift"       "Days" ("Day1" ... "Day5": "CompleteBg", "CompleteTick", "Date",
//                          "Coins"), "Task" ("ItemBg", "ItemImage", "CompleteItem", "TaskText",
//                          "Progress" with "Fill", "ProgressText"), "TimeTitle", "Time",
//                          "Remind" (the reminder switch with "Checkmark"), "Close"
//   "PopupDailyTaskComplete"  the notice sliding in from above: "Coins"; markers "Show", "Hide"
//                          beside it under the stack
#include "platform/engine/math.h"

namespace nw {
class GameObject;
}
class PopupManager;
class UiButton;

namespace economy_popups {

// Makes every economy popup under the stack and links it there.
void AddTo(PopupManager* stack);
struct Places {
  nw::Vec3 shop, freeCoins, dailyGift;
};
struct Buttons {
  nw::GameObject* bar = nullptr;
  UiButton *shop = nullptr, *freeCoins = nullptr, *dailyGift = nullptr;
};
// The round buttons "Shop", "FreeCoins" and "DailyGift" (with its "Badge") under
// "EconomyButtons", each opening its popup; the scene may give them its own actions.
Buttons MakeButtons(const Places& at);

}  // namespace economy_popups
