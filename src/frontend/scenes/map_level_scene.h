#pragma once
// The level map "MapLevel": the paged scroll list of the 200 levels, the level popup, the level
// advertisement, the header, the popup stack and the loading handler. The back key closes what is
// open, else opens "Home" at once.
//
//   "Main Camera", "Background", "Header" and "Footer" (their plates over the list)
//   "Title", "Coins" (CurrencyBox)   in the header
//   "EconomyButtons"     in the footer (see economy_popups.h), with "LevelAds/LevelAdsButton"
//   "ScrollView"         ScrollList, its viewport the band between header and footer; its
//                        "Content" (SizeScroll) holds the pages, each of nine level buttons
//                        named by level number ("Icon" with "Lock", "Face" with "Label",
//                        "Star1" to "Star3")
//   "PageTemplates"      inactive: "Page0" to "Page4", "PageBottom"; "Marker", "Glow", "Goal"
//   "LevelData"          MapDataBase, ReadJsonMap (the level file)
//   "MapSceneController" MapSceneController
//   "PopupLevel"         "Panel"/"Content": "Title", "ModePicture", "Goal", "Stars", "Close",
//                        "Play", "Offer1", "Offer2" (BuyItem); "PopupLoading"
//   "MapLoading"         the cover of a page load and its "Spinner"
//   "LevelAds"           LevelAdsController: "LevelAdsButton", "LevelAdsPopup" ("Picture",
//                        "Loading", "Download", "Close")
//   "PopupManager"       PopupManager, "BlackScreen" and the economy's popups
//   "LoadingHandler"     LoadingHandler and its "Fade" cover
#include <optional>
#include <string>

namespace nw {
class Scene;
}

class MapLevelScene {
 public:
  MapLevelScene() = delete;
  static constexpr const char* NAME = "MapLevel";
  static constexpr float PAGE_HEIGHT = 720;
  // The list's viewport: the band between the header and the footer.
  static constexpr float VIEW_CENTRE = 6, VIEW_HEIGHT = 582;
  static void Build(nw::Scene& scene);
  // The level file the map reads its modes and level count from; none: the shipped file.
  static void SetLevelFile(std::optional<std::string> text);
};
