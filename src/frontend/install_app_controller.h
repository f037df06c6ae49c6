#pragma once
// The install-for-coins offers of the maker's other apps: one row per open offer (never taken,
// coin above 0), built once per list; a row's button opens the app's page and pays its coins at
// once. A taken offer is stored as "INSTALL_APP_" + its address and never offered again.
#include <memory>
#include <string>

#include "board/ref.h"
#include "frontend/currency_manager.h"
#include "frontend/ui_button.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"
#include "platform/net/image.h"
#include "platform/net/web_request.h"
#include "services/server_records.h"

class InstallAppItem : public nw::Component {
 public:
  InstallAppItem() = default;
  InstallAppItem(const InstallAppItem& o)
      : nw::Component(o),
        currency(o.currency),
        iteminfo(o.iteminfo),
        icon(o.icon),
        appname(o.appname),
        description(o.description),
        coin(o.coin),
        Loading(o.Loading),
        GetButton(o.GetButton) {}
  void OnEnable() override;
  void OnCloned(const nw::CloneMap& map) override;

  CurrencyManager::Currency currency = CurrencyManager::Currency::COIN;
  InstallItem iteminfo;
  // The drawn icon: the downloaded picture (iconTexture, also in the facade's cache) once it is in.
  nw::Handle<nw::SpriteRenderer> icon;
  std::shared_ptr<nw::Texture2D> iconTexture;
  nw::Handle<nw::TextRenderer> appname, description, coin;
  nw::Handle<nw::GameObject> Loading;
  nw::Handle<UiButton> GetButton;
  bool isLoaded = false;
  std::shared_ptr<nw::WebRequest> www;

  void SetInfo();
  nw::Sequence LoadImage();
  void InstallNow();
  // The icon address test: a "." at position 3 or later.
  static bool HasIconAddress(const std::string& url);

 private:
  void StartLoad();
  void ShowIcon(std::shared_ptr<nw::Texture2D> texture);
  nw::TimerId load_ = 0;
};

class InstallAppController : public nw::Component {
 public:
  static inline bool hasItemInstall = false;

  InstallAppController() = default;
  InstallAppController(const InstallAppController& o)
      : nw::Component(o), ItemTemplate(o.ItemTemplate), ListParent(o.ListParent), rowSpacing(o.rowSpacing) {}
  void Start() override { hasItemInstall = false; }
  void LateUpdate() override;

  nw::Handle<nw::GameObject> ItemTemplate;  // inactive row template holding an InstallAppItem
  nw::Handle<nw::GameObject> ListParent;
  float rowSpacing = 100;  // rows stand one under the other
  // The list's scroll position, set to -500 on every build call; a list parent with a
  // RectTransform is moved there.
  float listAnchoredY = 0;
  nw::Handle<nw::GameObject> ItemTmp;
  Ref<InstallAppItem> ScriptTmp;
  bool isLoaded = false;

  void AppItemToList();
  // The rows now in the list.
  int RowCount() const;
};
