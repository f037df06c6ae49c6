#pragma once
// The home screen "Home": title, coin balance, Play and Credits, the popup stack with the credits
// popup, the loading handler.
//
//   "Main Camera", "Background", "Title", "Coins" (CurrencyBox)
//   "HomeController"     HomeController; its buttons "Play" and "Credits"
//   "EconomyButtons"     "Shop", "FreeCoins", "DailyGift" (see economy_popups.h)
//   "PopupManager"       PopupManager, "BlackScreen", "PopupCredit" and the economy's popups
//   "LoadingHandler"     LoadingHandler and its "Fade" cover
namespace nw {
class Scene;
}

class HomeScene {
 public:
  HomeScene() = delete;
  static constexpr const char* NAME = "Home";
  static void Build(nw::Scene& scene);
};
