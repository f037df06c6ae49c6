/*
 * Builds one row per open offer, fetches its icon and pays the reward on a tap. AppItemToList
 * clones the template, hands the offer over through iteminfo and then calls SetInfo, which shows a
 * cached icon or starts a download. Downloaded pictures go into a list held by the ZelLib facade,
 * so rows with the same offer id share them. InstallNow pays and destroys its row, and LateUpdate
 * moves the remaining rows up.
 */
#include "frontend/install_app_controller.h"

#include "frontend/reward_ledger.h"
#include "frontend/sound_controller.h"
#include "frontend/ui_button.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/device_services.h"
#include "services/picture_fetch.h"
#include "services/zel_lib.h"

namespace {

// An address with no stored value reads as 0 and counts as open. The key is the address, not the
// id, so offers sharing an address are taken together.
bool Taken(const std::string& installUrl) {
  return nw::Prefs::GetInt(std::string(ZelLib::INSTALL_APP_KEY) + installUrl, 0) != 0;
}

// The cache entry of an offer id; nullptr when the id has none.
std::shared_ptr<nw::Texture2D>* CacheEntry(int id) {
  ZelLib* lib = ZelLib::zelLib.Get();
  if (!lib || id < 0 || static_cast<size_t>(id) >= lib->IconInstallAppList.size()) return nullptr;
  return &lib->IconInstallAppList[static_cast<size_t>(id)];
}

}  // namespace

// ---- list ----

void InstallAppController::AppItemToList() {
  ZelLib* lib = ZelLib::zelLib.Get();
  // Without the facade isLoaded stays false and a later call tries again; once the list is built,
  // further calls only reset the scroll position.
  if (!isLoaded && lib) {
    for (const InstallItem& offer : lib->InstallApp) {
      if (!Taken(offer.installUrl) && offer.coin > 0) {
        nw::GameObject* templ = ItemTemplate.Get();
        nw::GameObject* parent = ListParent.Get();
        if (templ && parent) {
          // Counted before the clone joins the parent, or the row would count itself: with two
          // rows present and a spacing of 100 it goes 200 below the template.
          const int index = RowCount();
          nw::GameObject* row = nw::GameObject::Instantiate(templ, parent, false);
          nw::Vec3 at = templ->localPosition();
          row->SetLocalPosition({at.x, at.y - rowSpacing * float(index), at.z});
          row->SetActive(true);
          ItemTmp = row;
          ScriptTmp = row->GetComponent<InstallAppItem>();
          if (InstallAppItem* item = ScriptTmp.Get()) {
            item->iteminfo = offer;
            item->SetInfo();
          }
          hasItemInstall = true;
        }
      }
      isLoaded = true;
    }
  }
  listAnchoredY = -500;
  // A list laid out as a rectangle (a scroll content) takes that anchored y: its centre moves there.
  if (nw::GameObject* parent = ListParent.Get())
    if (auto* rect = parent->GetComponent<nw::RectTransform>()) {
      // From a centre at -120 the shift is -380; giving both offsets the same shift moves the
      // rectangle without changing its height.
      const float dy = listAnchoredY - rect->center().y;
      rect->SetOffsetMin({rect->offsetMin().x, rect->offsetMin().y + dy});
      rect->SetOffsetMax({rect->offsetMax().x, rect->offsetMax().y + dy});
    }
}

void InstallAppController::LateUpdate() {
  // Rows stand one under the other from the template's place; a taken offer's row leaves no gap.
  nw::GameObject* templ = ItemTemplate.Get();
  nw::GameObject* parent = ListParent.Get();
  if (!templ || !parent) return;
  const nw::Vec3 at = templ->localPosition();
  int index = 0;
  // Only kept rows advance index: when the second of three is taken, the third goes from 200 below
  // the template to 100 below. RowCount uses the same filter, so both agree on a new row's place.
  for (const auto& child : parent->children())
    if (!child->IsPendingDestroy() && child.get() != templ && child->GetComponent<InstallAppItem>())
      child->SetLocalPosition({at.x, at.y - rowSpacing * float(index++), at.z});
}

int InstallAppController::RowCount() const {
  nw::GameObject* parent = ListParent.Get();
  if (!parent) return 0;
  int n = 0;
  for (const auto& child : parent->children())
    if (!child->IsPendingDestroy() && child.get() != ItemTemplate.Get() &&
        child->GetComponent<InstallAppItem>())
      ++n;
  return n;
}

// ---- row ----

void InstallAppItem::OnCloned(const nw::CloneMap& map) {
  // The copy constructor took over the template's handles; they are turned to the clone's own
  // parts here, before GetButton is used below.
  icon = map.Remap(icon);
  appname = map.Remap(appname);
  description = map.Remap(description);
  coin = map.Remap(coin);
  Loading = map.Remap(Loading);
  GetButton = map.Remap(GetButton);
  // The template's button action would reach the template's row: the copy acts on its own.
  if (UiButton* b = GetButton.Get())
    b->onClick = [h = nw::Handle<InstallAppItem>(this)] {
      if (SoundController* sound = SoundController::sound.Get()) sound->Click();
      if (InstallAppItem* row = h.Get()) row->InstallNow();
    };
}

bool InstallAppItem::HasIconAddress(const std::string& url) {
  // The last dot decides: "ab.png" has it at 2 and fails, "abc.png" has it at 3 and passes.
  const size_t dot = url.rfind('.');
  return dot != std::string::npos && dot >= 3;
}

void InstallAppItem::SetInfo() {
  if (nw::TextRenderer* t = appname.Get()) t->text = iteminfo.name;
  if (nw::TextRenderer* t = description.Get()) t->text = iteminfo.description;
  if (nw::TextRenderer* t = coin.Get()) t->text = std::to_string(iteminfo.coin);
  std::shared_ptr<nw::Texture2D>* cached = CacheEntry(iteminfo.id);
  if (!cached || !*cached) {
    StartLoad();
    // Set even when StartLoad did nothing because the row is inactive: the flag lets OnEnable
    // start the load later.
    isLoaded = true;
  } else {
    ShowIcon(*cached);
  }
  if (UiButton* b = GetButton.Get()) {
    b->interactable = false;
    if (!Taken(iteminfo.installUrl)) b->interactable = true;
  }
}

void InstallAppItem::OnEnable() {
  // False until SetInfo has chosen to download, so switching on a fresh clone loads nothing before
  // its offer is filled in.
  if (!isLoaded) return;
  std::shared_ptr<nw::Texture2D>* cached = CacheEntry(iteminfo.id);
  if (!cached || !*cached) StartLoad();
}

void InstallAppItem::StartLoad() {
  // A row made under a popup that is being switched on: its OnEnable starts the load.
  if (!gameObject()->activeInHierarchy()) return;
  auto& scheduler = nw::Engine::Current().scheduler();
  if (load_) scheduler.Stop(load_);
  if (www) www->Abort();
  load_ = scheduler.Start(LoadImage(), gameObject());
}

nw::Sequence InstallAppItem::LoadImage() {
  if (!HasIconAddress(iteminfo.iconUrl)) co_return;
  www = picture_fetch::Request(iteminfo.iconUrl);
  std::shared_ptr<nw::Texture2D> texture;
  co_await picture_fetch::Read(www, &texture, false);
  if (!texture) co_return;
  co_await nw::WaitSeconds{0.5f};
  ShowIcon(texture);
  // Looked up again only now, as the facade or its list may have changed during the waits; an id
  // without an entry shows its icon but is not cached.
  if (std::shared_ptr<nw::Texture2D>* cached = CacheEntry(iteminfo.id)) *cached = texture;
  www.reset();
}

void InstallAppItem::ShowIcon(std::shared_ptr<nw::Texture2D> texture) {
  iconTexture = std::move(texture);
  if (nw::SpriteRenderer* s = icon.Get()) s->picture = iconTexture;
  if (nw::GameObject* l = Loading.Get()) nw::GameObject::Destroy(l);
}

void InstallAppItem::InstallNow() {
  // A second row of the same address, or the same offer in another list, may have paid already.
  if (Taken(iteminfo.installUrl)) {
    nw::Log::Debug("install offer already taken: " + iteminfo.installUrl);
  } else {
    nw::DeviceServices::Instance().OpenURL(iteminfo.installUrl);
    RewardLedger::Pay(currency, iteminfo.coin,
                      {{std::string(ZelLib::INSTALL_APP_KEY) + iteminfo.installUrl, 1}});
  }
  if (UiButton* b = GetButton.Get()) b->interactable = false;
  nw::GameObject::Destroy(gameObject());
}
