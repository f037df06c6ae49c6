/*
 * Plays the game's sounds by fixed positions in six clip lists, so the index in each sound method
 * must match the order in LoadDefaultClips. The sound methods end in Play, which stays silent when
 * the index, clip or source is missing; those that take a time pass through Guarded first, which
 * drops repeats while their flag is up. The static handle is how the rest of the game reaches the
 * one player, and Ensure creates it when there is none.
 */
#include "frontend/sound_controller.h"

#include <algorithm>

#include "frontend/game_wide_player.h"
#include "platform/engine/engine.h"
#include "turn/game_play_controller.h"

void SoundController::Awake() {
  KeepFirstPlayer(this, sound);
}

SoundController* SoundController::Ensure() {
  // A live player is returned as it stands; its source and clips are not filled again.
  if (SoundController* live = sound.Get()) return live;
  nw::GameObject* obj = nw::GameObject::Create("SoundController");
  auto* player = obj->AddComponent<SoundController>();
  player->audioSource = obj->AddComponent<nw::AudioSource>();
  player->LoadDefaultClips();
  return player;
}

void SoundController::OnDestroy() {
  // Only the registered player clears the handle, so destroying a duplicate leaves the first one
  // reachable.
  if (sound.Get() == this) sound.Reset();
}

void SoundController::LoadDefaultClips() {
  soundClips = ClipList({"click", "drop", "conveyor_belt", "shop_in", "shop_out"});
  // Positions matter here: ChangeColorFruit plays entry 5 and CreateYogurt entry 8, so removing an
  // entry before them would shift both to the wrong sound.
  swapItemSoundClips =
      ClipList({"swap_wrong", "swap_match", "create_piece", "", "", "change_color", "", "", "create_yogurt"});
  // Entries 0 to 15 follow the order of the methods from Hammer to ColumnBreakerCombo; a new clip
  // belongs at the end unless those indices change too.
  eatItemSoundClips = ClipList({"hammer", "explode_boom", "explode_thunder", "explode_x", "explode_rainbow",
                                "explode_magnet", "collect_food", "active_cow", "collect_popsicle",
                                "break_ice", "break_ice_apart", "break_sugar", "hit_bee",
                                "single_breaker_combo", "row_breaker_combo", "column_breaker_combo"});
  popupSoundClips = ClipList({"show_popup", "hide_popup", "show_target", "popup_win", "popup_lose"});
  bossSoundClips = ClipList({"attacked_boss", "boss_prepare_drop", "boss_drop_item", "boss_died"});
  starOutClips = ClipList({"star_out_0", "star_out_1", "star_out_2"});
}

void SoundController::Play(const std::vector<nw::AudioClip>& clips, int index) {
  // The size is cast to int so that the comparison is signed and -1 is rejected before the cast to
  // size_t could make it huge. A list not yet filled has size 0 and rejects every index.
  if (index < 0 || index >= static_cast<int>(clips.size())) return;
  const nw::AudioClip& clip = clips[static_cast<size_t>(index)];
  if (clip.empty()) return;
  if (auto* source = audioSource.Get()) source->PlayOneShot(clip);
}

// The flag is passed as a pointer to member, so one routine serves all guarded sounds while each
// keeps its own flag. With time 0.2, a call at 0 plays, one at 0.1 is dropped without extending
// the wait, and one after the timer has run plays again. The flag goes up even when Play finds
// nothing to play.
void SoundController::Guarded(bool SoundController::*flag, float time,
                              const std::vector<nw::AudioClip>& clips, int index) {
  if (this->*flag) return;
  this->*flag = true;
  Play(clips, index);
  // The timer may outlast the player, so the callback looks it up through a handle before touching
  // the flag.
  nw::Handle<SoundController> self(this);
  nw::Engine::Current().scheduler().DelayedCall(time, [self, flag] {
    if (auto* s = self.Get()) s->*flag = false;
  });
}

void SoundController::Click() {
  Play(soundClips, 0);
}
void SoundController::Drop(float time) {
  Guarded(&SoundController::isDrop, time, soundClips, 1);
}
void SoundController::ConveyBelt() {
  Play(soundClips, 2);
}
void SoundController::GoInShop() {
  Play(soundClips, 3);
}
void SoundController::GoOutShop() {
  Play(soundClips, 4);
}
void SoundController::WrongSwap() {
  Play(swapItemSoundClips, 0);
}
void SoundController::MatchSwap(float time) {
  Guarded(&SoundController::isPlayMatchSwap, time, swapItemSoundClips, 1);
}
// The header's CreateThunder, CreateX, CreateRainbow, CreateMagnet and CreateRocket forward here,
// so changing this clip changes their sound as well.
void SoundController::CreateBomb() {
  Play(swapItemSoundClips, 2);
}
void SoundController::ChangeColorFruit(float time) {
  Guarded(&SoundController::isChangingColor, time, swapItemSoundClips, 5);
}
void SoundController::CreateYogurt() {
  Play(swapItemSoundClips, 8);
}
void SoundController::Hammer() {
  Play(eatItemSoundClips, 0);
}
void SoundController::ExplodeBoom(float time) {
  Guarded(&SoundController::isPlayExplodeBoom, time, eatItemSoundClips, 1);
}
void SoundController::ExplodeThunder(float time) {
  Guarded(&SoundController::isPlayExplodeThunder, time, eatItemSoundClips, 2);
}
void SoundController::ExplodeX(float time) {
  Guarded(&SoundController::isPlayExplodeX, time, eatItemSoundClips, 3);
}
void SoundController::ExplodeRainbow(float time) {
  Guarded(&SoundController::isPlayExplodeRainbow, time, eatItemSoundClips, 4);
}
void SoundController::ExplodeMagnet(float time) {
  Guarded(&SoundController::isPlayExplodeMagnet, time, eatItemSoundClips, 5);
}
void SoundController::CollectFood(float time) {
  Guarded(&SoundController::isCollectFood, time, eatItemSoundClips, 6);
}
void SoundController::ActiveCow(float time) {
  Guarded(&SoundController::activeCow, time, eatItemSoundClips, 7);
}
void SoundController::CollectPosicle(float time) {
  Guarded(&SoundController::collectPosicle, time, eatItemSoundClips, 8);
}
void SoundController::BreakIce(float time) {
  Guarded(&SoundController::breakIce, time, eatItemSoundClips, 9);
}
// Its flag is separate from BreakIce's, so the two sounds do not block each other.
void SoundController::BreakIceApart(float time) {
  Guarded(&SoundController::breakIceApart, time, eatItemSoundClips, 10);
}
void SoundController::BreakSugar(float time) {
  Guarded(&SoundController::breakSugar, time, eatItemSoundClips, 11);
}
void SoundController::HitBee(float time) {
  Guarded(&SoundController::hitBee, time, eatItemSoundClips, 12);
}
void SoundController::SingleBreakerCombo() {
  Play(eatItemSoundClips, 13);
}
void SoundController::RowBreakerCombo() {
  Play(eatItemSoundClips, 14);
}
void SoundController::ColumnBreakerCombo() {
  Play(eatItemSoundClips, 15);
}
void SoundController::AttackedBoss(float time) {
  Guarded(&SoundController::isAttacking, time, bossSoundClips, 0);
}
void SoundController::BossPrepareDropItem() {
  Play(bossSoundClips, 1);
}
void SoundController::BossDropItem() {
  Play(bossSoundClips, 2);
}
void SoundController::BossDied() {
  // This guard has no timer: the flag lives in GamePlayController and nothing in this class lowers
  // it, so the sound stays off until other code resets it.
  if (GamePlayController::soundBossDie) return;
  GamePlayController::soundBossDie = true;
  Play(bossSoundClips, 3);
}
void SoundController::ShowPopup() {
  Play(popupSoundClips, 0);
}
void SoundController::HidePopup() {
  Play(popupSoundClips, 1);
}
void SoundController::ShowTarget() {
  Play(popupSoundClips, 2);
}
void SoundController::PopupWin() {
  Play(popupSoundClips, 3);
}
void SoundController::PopupLose() {
  Play(popupSoundClips, 4);
}
void SoundController::StarOut(int index) {
  // Must come before the clamp: with an empty list the upper bound would be -1, below the lower
  // bound 0, which std::clamp does not allow. With three clips, index 5 plays clip 2 and index -1
  // plays clip 0.
  if (starOutClips.empty()) return;
  Play(starOutClips, std::clamp(index, 0, static_cast<int>(starOutClips.size()) - 1));
}
void SoundController::SoundOn() {
  if (auto* s = audioSource.Get()) {
    s->mute = false;
    s->Apply();
  }
}
void SoundController::SoundOff() {
  // Muting touches only the source; guarded sounds still raise their flags and start their timers
  // meanwhile.
  if (auto* s = audioSource.Get()) {
    s->mute = true;
    s->Apply();
  }
}
