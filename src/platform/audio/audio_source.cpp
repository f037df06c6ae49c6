/*
 * Ties one main voice and a list of one-shot voices to the current device. Play and PlayOneShot
 * start voices, and LateUpdate drops finished one-shots and pushes volume or mute when either
 * differs from what was last applied. Voice ids belong to the device that issued them, so stop a
 * source before switching devices.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

namespace nw {

// Voice ids are left out: a copy holding them would silence the original's sounds when it stopped.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), loop(o.loop), volume(o.volume), mute(o.mute), playOnAwake(o.playOnAwake) {}

AudioSource::~AudioSource() {
  // A source dropped without OnDestroy (its engine torn down) still silences its voices.
  if (voice_ || !shots_.empty()) Stop();
}

float AudioSource::Effective(float scale) const {
  // Clamping would let NaN through, so non-finite values become silence. Otherwise volume 0.5 with
  // scale 0.5 gives 0.25.
  if (mute || !std::isfinite(volume) || !std::isfinite(scale)) return 0;
  return std::clamp(volume, 0.f, 1.f) * std::clamp(scale, 0.f, 1.f);
}

void AudioSource::Prune() {
  AudioDevice& d = AudioDevice::Current();
  std::erase_if(shots_, [&](const Shot& s) { return !d.IsActive(s.voice); });
}

void AudioSource::Play() {
  AudioDevice& d = AudioDevice::Current();
  if (voice_) d.Stop(voice_);
  voice_ = 0;
  paused_ = false;
  if (clip.empty()) return;
  voice_ = d.Start(clip, loop, Effective(1));
  appliedVolume_ = volume;
  appliedMute_ = mute;
}

void AudioSource::Stop() {
  AudioDevice& d = AudioDevice::Current();
  if (voice_) d.Stop(voice_);
  for (const Shot& s : shots_) d.Stop(s.voice);
  voice_ = 0;
  shots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  AudioDevice& d = AudioDevice::Current();
  if (voice_) d.SetPaused(voice_, true);
  for (const Shot& s : shots_) d.SetPaused(s.voice, true);
  paused_ = voice_ != 0;
}

void AudioSource::UnPause() {
  AudioDevice& d = AudioDevice::Current();
  if (voice_) d.SetPaused(voice_, false);
  for (const Shot& s : shots_) d.SetPaused(s.voice, false);
  paused_ = false;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (oneShot.empty()) return;
  Prune();
  // A start that returns 0 leaves no entry. The unmultiplied scale is stored so that Apply can
  // combine it with a later source volume.
  if (VoiceId v = AudioDevice::Current().Start(oneShot, false, Effective(volumeScale)))
    shots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const {
  // voice_ keeps its id after the clip ends, so the device has to be asked.
  return voice_ && !paused_ && AudioDevice::Current().IsActive(voice_);
}

float AudioSource::time() const {
  return voice_ ? AudioDevice::Current().Position(voice_) : 0.f;
}

void AudioSource::Apply() {
  AudioDevice& d = AudioDevice::Current();
  if (voice_) d.SetVolume(voice_, Effective(1));
  for (const Shot& s : shots_) d.SetVolume(s.voice, Effective(s.scale));
  appliedVolume_ = volume;
  appliedMute_ = mute;
}

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
  Stop();
}
void AudioSource::OnDestroy() {
  // Repeating Stop after OnDisable does nothing more, since the first call cleared the ids.
  Stop();
}

void AudioSource::LateUpdate() {
  Prune();
  if (volume != appliedVolume_ || mute != appliedMute_) Apply();
}

}  // namespace nw
