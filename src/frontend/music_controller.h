#pragma once
// The music player: looped music per screen and game mode, the end-of-level jingles and the
// music volume (never above maxVolumn). Like the sound player, the first one made keeps the
// static instance and survives scene changes; a later one destroys its object at once.
#include <vector>

#include "board/ref.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/object.h"

class MusicController : public nw::Component {
 public:
  static inline Ref<MusicController> music;

  MusicController() = default;
  MusicController(const MusicController&) = default;
  void Awake() override;
  void OnDestroy() override;

  nw::Handle<nw::AudioSource> audioSource;
  std::vector<nw::AudioClip> musicClips;   // 0 home, 1 map
  std::vector<nw::AudioClip> gameBg;       // by game mode value
  std::vector<nw::AudioClip> endGamePlay;  // 0 win, 1 lose, 2 bonus time
  float maxVolumn = 0.54f;

  // Fills the clip arrays with the game's clip names.
  void LoadDefaultClips();
  // The live player, or a new persistent one with its source and the game's clips.
  static MusicController* Ensure();

  void PlayOnHome();
  void PlayOnMap();
  // The game music of a GameManager::GameMode value.
  void PlayOnGamePlay(int mode);
  void GameWin();
  void GameLose();
  // Takes the bonus clip; starts it, once, only when nothing is playing.
  void BonusTime();
  void MusicOn();
  void MusicOff();
  // Volume = min(vol, maxVolumn), and 0 below 0.
  void SetVolumn(float vol);

 private:
  void PlayClip(const std::vector<nw::AudioClip>& clips, int index, bool loop);
};
