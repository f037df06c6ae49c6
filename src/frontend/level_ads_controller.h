#pragma once
// The level map's advertisement of another app: a button opening a popup with a downloaded
// picture and a download button to the app's store page. While the popup is open it owns the
// back key.
#include <memory>
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"
#include "platform/net/image.h"

class LevelAdsController : public nw::Component {
 public:
  static inline bool isPopupLevelAds = false;

  LevelAdsController() = default;
  LevelAdsController(const LevelAdsController&) = default;
  void Awake() override;
  void Start() override;
  void Update() override;
  // A map left with the popup open must not leave the next map's back key and buttons held.
  void OnDestroy() override;

  nw::Handle<nw::GameObject> levelAdsBtn, levelAds, downloadBtn, loading;
  nw::Handle<nw::SpriteRenderer> imageAds;
  std::shared_ptr<nw::Texture2D> icon;  // the downloaded picture, once one arrived; imageAds shows it

  void PopupLevelAds();
  void CloseLevelAds();
  void HandleDownloadBtn();
  void SetEnableLevelAdsBtn(bool enable);
  nw::Sequence LoadIcon(std::string URL);
  void SetSprite();
};
