#pragma once
// A component that plays clips on the current audio device.
//
// Play starts `clip` from its beginning (looping when `loop` is set at that moment); one-shots
// play alongside it and are not counted by isPlaying. `volume` and `mute` apply to everything the
// source is sounding, one-shots included, once per frame (or at once through Apply). Disabling or
// destroying the source stops it.
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/object.h"

namespace nw {

class AudioSource : public Component {
 public:
  AudioClip clip;
  bool loop = false;
  float volume = 1;
  bool mute = false;
  bool playOnAwake = false;  // plays clip when enabled

  AudioSource() = default;
  // Copies the settings, not what is sounding.
  AudioSource(const AudioSource& o);
  ~AudioSource() override;

  void Play();
  void Stop();   // the clip and every one-shot
  void Pause();  // the clip and every one-shot
  void UnPause();
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
  bool isPlaying() const;  // the clip sounds (not paused, not ended)
  float time() const;      // seconds into the clip
  // Pushes volume and mute to what is sounding now.
  void Apply();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  struct Shot {
    VoiceId voice;
    float scale;
  };
  float Effective(float scale) const;
  void Prune();

  VoiceId voice_ = 0;
  bool paused_ = false;
  std::vector<Shot> shots_;
  float appliedVolume_ = 1;
  bool appliedMute_ = false;
};

}  // namespace nw
