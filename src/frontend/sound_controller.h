#pragma once
// The sound player: one operation per game sound, each a one-shot on the shared effect source.
// A guarded operation is ignored while its flag is set, sets it when it plays and clears it after
// the given time, so the same sound fired by several pieces together sounds once. The clearing
// call belongs to no scene object: scene changes and tween kills leave it alone.
//
// The first player made keeps the static instance and survives scene changes (when it is a root
// object); a later one destroys its object at once.
#include <vector>

#include "board/ref.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/object.h"

class SoundController : public nw::Component {
 public:
  static inline Ref<SoundController> sound;

  SoundController() = default;
  SoundController(const SoundController&) = default;
  void Awake() override;
  void OnDestroy() override;

  nw::Handle<nw::AudioSource> audioSource;
  std::vector<nw::AudioClip> soundClips;
  std::vector<nw::AudioClip> swapItemSoundClips;
  std::vector<nw::AudioClip> eatItemSoundClips;
  std::vector<nw::AudioClip> popupSoundClips;
  std::vector<nw::AudioClip> bossSoundClips;
  std::vector<nw::AudioClip> starOutClips;

  bool isDrop = false, isPlayMatchSwap = false, isChangingColor = false, isPlayExplodeBoom = false,
       isPlayExplodeThunder = false, isPlayExplodeX = false, isPlayExplodeRainbow = false,
       isPlayExplodeMagnet = false, isCollectFood = false, activeCow = false, collectPosicle = false,
       breakIce = false, breakIceApart = false, breakSugar = false, hitBee = false, isAttacking = false;

  // Fills the clip arrays with the game's clip names.
  void LoadDefaultClips();
  // The live player, or a new persistent one with its source and the game's clips.
  static SoundController* Ensure();

  void Click();
  void Drop(float time);
  void ConveyBelt();
  void GoInShop();
  void GoOutShop();
  void WrongSwap();
  void MatchSwap(float time);
  void CreateBomb();
  void CreateThunder() { CreateBomb(); }
  void CreateX() { CreateBomb(); }
  void CreateRainbow() { CreateBomb(); }
  void CreateMagnet() { CreateBomb(); }
  void CreateRocket() { CreateBomb(); }
  void ChangeColorFruit(float time);
  void CreateYogurt();
  void Hammer();
  void ExplodeBoom(float time);
  void ExplodeThunder(float time);
  void ExplodeX(float time);
  void ExplodeRainbow(float time);
  void ExplodeMagnet(float time);
  void CollectFood(float time);
  void ActiveCow(float time);
  void CollectPosicle(float time);
  void BreakIce(float time);
  void BreakIceApart(float time);
  void BreakSugar(float time);
  void HitBee(float time);
  void SingleBreakerCombo();
  void RowBreakerCombo();
  void ColumnBreakerCombo();
  void AttackedBoss(float time);
  void BossPrepareDropItem();
  void BossDropItem();
  void BossDied();
  void ShowPopup();
  void HidePopup();
  void ShowTarget();
  void PopupWin();
  void PopupLose();
  void StarOut(int index);
  void SoundOn();
  void SoundOff();

 private:
  void Play(const std::vector<nw::AudioClip>& clips, int index);
  void Guarded(bool SoundController::*flag, float time, const std::vector<nw::AudioClip>& clips, int index);
};
