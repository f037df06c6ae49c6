#pragma once
// The level map "MapLevel": a title, one button per shipped level, the popup stack and the
// loading handler. The back key opens "Home" at once.
//
//   "Main Camera", "Background", "Title"
//   "Levels"             SizeScroll; its buttons named by level number
//   "Coins" (CurrencyBox), "EconomyButtons" (see economy_popups.h)
//   "PopupManager"       PopupManager, "BlackScreen" and the economy's popups
//   "LoadingHandler"     LoadingHandler and its "Fade" cover
namespace nw {
class Scene;
}

class MapLevelScene {
 public:
  MapLevelScene() = delete;
  static constexpr const char* NAME = "MapLevel";
  static constexpr int LEVELS = 9;
  static void Build(nw::Scene& scene);
};
