#pragma once
// The home screen "Home": title, coin balance, Play, the settings fold-out, the side buttons, the
// home promotion, the popup stack with the credits popup, the loading handler.
//
//   "Main Camera", "Background", "Title", "Coins" (CurrencyBox)
//   "HomeController"     HomeController; "Play", "Setting", the fold-out "MusicOn", "MusicOff",
//                        "SoundOn", "SoundOff", "Credits" and their places, the "Loading" cover
//   "EconomyButtons"     "Shop", "FreeCoins", "DailyGift" (see economy_popups.h) and
//                        "MoreAppSlot" with "MoreApp"
//   "ZelAds"             ZelAdsController: "SmartMoreApp" (tiles "Tile1" to "Tile5"), "MoreAppList"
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
