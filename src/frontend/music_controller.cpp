/*
 * Plays music and jingles through a single audio source, so a new clip takes the place of the old
 * one. Ensure supplies the shared player, the screen methods restore the volume and start a loop,
 * and the end-of-level methods play once at the current volume.
 */
#include "frontend/music_controller.h"

#include <algorithm>

#include "frontend/game_wide_player.h"

void MusicController::Awake() {
  KeepFirstPlayer(this, music);
}

void MusicController::OnDestroy() {
  // A later player destroyed as surplus must not clear the first one's registration.
  if (music.Get() == this) music.Reset();
}

void MusicController::LoadDefaultClips() {
  musicClips = ClipList({"music_home", "music_map"});
  gameBg = ClipList({"music_game_order", "music_game_boss", "music_game_popsicle", "music_game_clear_juice"});
  endGamePlay = ClipList({"jingle_win", "jingle_lose", "jingle_bonus"});
}

MusicController* MusicController::Ensure() {
  if (MusicController* live = music.Get()) return live;
  nw::GameObject* obj = nw::GameObject::Create("MusicController");
  auto* player = obj->AddComponent<MusicController>();
  player->audioSource = obj->AddComponent<nw::AudioSource>();
  player->LoadDefaultClips();
  return player;
}

void MusicController::PlayClip(const std::vector<nw::AudioClip>& clips, int index, bool loop) {
  auto* s = audioSource.Get();
  // An index without a clip leaves the current music running: with the four default game clips,
  // mode 4 changes nothing but the volume.
  if (!s || index < 0 || index >= static_cast<int>(clips.size())) return;
  s->clip = clips[static_cast<size_t>(index)];
  s->loop = loop;
  s->Play();
}

void MusicController::PlayOnHome() {
  // A scene change through LoadingHandler leaves the volume at 0, so it is raised before the loop
  // starts.
  SetVolumn(1);
  PlayClip(musicClips, 0, true);
}
void MusicController::PlayOnMap() {
  SetVolumn(1);
  PlayClip(musicClips, 1, true);
}
void MusicController::PlayOnGamePlay(int mode) {
  SetVolumn(1);
  PlayClip(gameBg, mode, true);
}
void MusicController::GameWin() {
  PlayClip(endGamePlay, 0, false);
}
void MusicController::GameLose() {
  PlayClip(endGamePlay, 1, false);
}
void MusicController::BonusTime() {
  auto* s = audioSource.Get();
  if (!s || endGamePlay.size() < 3) return;
  s->clip = endGamePlay[2];
  if (s->isPlaying()) return;
  s->loop = false;
  s->Play();
}
void MusicController::MusicOn() {
  if (auto* s = audioSource.Get()) {
    // Mute is kept apart from the volume, so SetVolumn calls made while the music is off do not
    // turn it on.
    s->mute = false;
    s->Apply();
  }
}
void MusicController::MusicOff() {
  if (auto* s = audioSource.Get()) {
    s->mute = true;
    s->Apply();
  }
}
void MusicController::SetVolumn(float vol) {
  // With the default limit, 1 becomes 0.54 while 0.3 stays 0.3.
  float v = std::min(vol, maxVolumn);
  if (v < 0) v = 0;
  if (auto* s = audioSource.Get()) {
    s->volume = v;
    s->Apply();
  }
}
