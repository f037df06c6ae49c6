#pragma once
// The home screen's promotion of the maker's other apps: the smart panel of picture tiles (opened
// by itself once per run for a player who has won level 1, and by the more-apps button), the
// list panel of app cards, and the home screen's back key when no popup takes it.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"
#include "platform/net/image.h"
#include "services/server_records.h"

class ZelAdsController : public nw::Component {
 public:
  enum class HomeState { NOTHING = 0, FULLSCREEN = 1, MOREAPP = 2, SHOP = 3, GETFREECOINS = 4 };
  static inline bool isFirstTime = false;

  ZelAdsController() = default;
  ZelAdsController(const ZelAdsController&) = default;
  void Awake() override;
  void Start() override;
  void Update() override;

  nw::Handle<nw::GameObject> FullScreen, MoreApp, SmartMoreApp;
  // The full-screen promotion's picture: the facade's FullSceenImage once it is in.
  nw::Handle<nw::SpriteRenderer> sprite;
  HomeState State = HomeState::NOTHING;
  HomeState LastState = HomeState::NOTHING;
  float delayShowFull = 0.1f;

  void ShowFullScreen();
  void ShowSmartMoreApps();
  void HideSmartMoreApps();
  void MoreAppShow();
  void MoreAppHide();
  void ClickImageFull();
  void CloseFullScreen();
  void BackPress();
  void ExitOK();
};

// One tile of the smart panel: a downloaded picture that opens its app's page when tapped.
class SmartMoreAppItem : public nw::Component {
 public:
  SmartMoreAppItem() = default;
  SmartMoreAppItem(const SmartMoreAppItem&) = default;

  std::string appUrl, imageUrl;
  std::shared_ptr<nw::Texture2D> icon;  // the downloaded picture; imageAds shows it
  nw::Handle<nw::SpriteRenderer> imageAds;
  nw::Handle<nw::GameObject> downloadBtn, loading;

  void LoadItem();
  nw::Sequence LoadIcon(std::string URL);
  void SetSprite();
  void OnClickItem();
};

// The smart panel: fills its tiles from the facade's list the first time it shows.
class SmartMoreAppsController : public nw::Component {
 public:
  static inline bool isLoaded = false;

  SmartMoreAppsController() = default;
  SmartMoreAppsController(const SmartMoreAppsController&) = default;
  void Awake() override;
  void OnEnable() override;

  std::vector<nw::Handle<SmartMoreAppItem>> itemList;

  // Tile k gets entry k; entries beyond the tiles are left out.
  void LoadItemList();
  void AddItemsList() {}
};

// One card of the more-apps list: shortened title and description, stars, a thumbnail.
class Item : public nw::Component {
 public:
  static constexpr int TITLE_CHAR_LIMIT = 15;
  static constexpr int DES_CHAR_LIMIT = 50;
  static constexpr float STAR_STEP = 15;

  Item() = default;
  Item(const Item&) = default;
  void OnCloned(const nw::CloneMap& map) override;

  MoreVo item;
  nw::Handle<nw::TextRenderer> Title, Description;
  nw::Handle<nw::SpriteRenderer> image;
  nw::Handle<nw::GameObject> Star;
  std::shared_ptr<nw::Texture2D> text2d;  // the thumbnail, shown in image once it is in
  // The card's rectangle edges relative to its anchors, as the list sets them.
  nw::Vec2 offsetMin{0, 0}, offsetMax{0, 0};
  bool landscape = false;

  void SetItem(const MoreVo& entry);
  // input whole when shorter than limit characters, else its first limit characters and "...".
  static std::string getLimit(const std::string& input, int limit);
  void setStar(int stars);
  nw::Sequence LoadImage();
  void DestroyItem();
  void ItemClick();
};

// The list panel: one card per entry of the facade's more-apps list in two mirrored columns (two
// mirrored rows in landscape), one card a frame.
class MoreApp : public nw::Component {
 public:
  static constexpr float ROW = 295;

  MoreApp() = default;
  MoreApp(const MoreApp&) = default;

  std::array<nw::Handle<nw::GameObject>, 2> ItemTemplate;
  nw::Handle<nw::GameObject> Container;
  nw::Vec2 containerSize{400, 600};  // the content rectangle
  nw::Vec2 containerAnchored{0, 0};
  // The content's parent: moved so that the first row (column in landscape) stands at firstRow.
  nw::Handle<nw::GameObject> Viewport;
  nw::Vec2 firstRow{0, 0};
  std::vector<nw::Handle<nw::GameObject>> MoreAppItem;
  float dtsize = 0;

  static bool IsLandscape();
  void ShowMoreApp();
  void HideMoreApp();
  nw::Sequence Spawner();
  void InsItemVerticle(int index, int d, const nw::GameObject* templ, bool b, int hs);
  void InsItemHorizontal(int index, int d, const nw::GameObject* templ, bool b, int hs);

 private:
  void Fill(nw::GameObject* card, int index, bool b);
};
