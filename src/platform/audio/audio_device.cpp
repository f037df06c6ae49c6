/*
 * Holds the current-device pointer and models playback without sound, purely from timestamps.
 * Start records when a voice began and later queries compare that with the clock, so nothing has
 * to tick each frame. A voice sits in both voices_, for lookup, and order_, for start order; code
 * that removes one must remove the other. Ended voices can linger until a prune, so IsActive,
 * Position and Audible test for the end themselves.
 */
#include "platform/audio/audio_device.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace nw {
namespace {

AudioDevice* g_device = nullptr;

// Never deleted, so sources destroyed during static teardown can still call it.
AudioDevice& BuiltIn() {
  static SilentAudioDevice* device = new SilentAudioDevice();  // lives to the end of the process
  return *device;
}

constexpr size_t kStartedKept = 1000;

}  // namespace

AudioDevice& AudioDevice::Current() {
  return g_device ? *g_device : BuiltIn();
}
void AudioDevice::SetCurrent(AudioDevice* device) {
  g_device = device;
}

// Saves the raw pointer, null included, before replacing it. Nested scopes must end in reverse
// order to restore the right device.
AudioDeviceScope::AudioDeviceScope(AudioDevice& device) : previous_(g_device) {
  g_device = &device;
}
AudioDeviceScope::~AudioDeviceScope() {
  g_device = previous_;
}

SilentAudioDevice::SilentAudioDevice(std::function<double()> clock) : clock_(std::move(clock)) {}

double SilentAudioDevice::Now() const {
  if (clock_) return clock_();
  return Engine::HasCurrent() ? Engine::Current().unscaledTime : 0.0;
}

double SilentAudioDevice::Elapsed(const Voice& v) const {
  // A paused voice is measured up to its pause, so it cannot end while paused. The clamp below
  // covers a clock that has moved back before the start.
  double until = v.pausedAt >= 0 ? v.pausedAt : Now();
  return std::max(0.0, until - v.start);
}

bool SilentAudioDevice::Ended(const Voice& v) const {
  return !v.loop && v.length > 0 && Elapsed(v) >= double(v.length);
}

void SilentAudioDevice::Prune() {
  // Every query checks for the end itself, so ended voices may wait: a pass over the voices when
  // their number has doubled keeps a start cheap however many are sounding.
  if (order_.size() < pruneAt_) return;
  std::erase_if(order_, [&](VoiceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return true;
    if (!Ended(it->second)) return false;
    voices_.erase(it);
    return true;
  });
  // With 100 survivors the next pass waits for 200 voices; with 10 the floor of 64 applies.
  pruneAt_ = std::max<size_t>(64, 2 * order_.size());
}

VoiceId SilentAudioDevice::Start(const AudioClip& clip, bool loop, float volume) {
  if (clip.empty()) return 0;
  Prune();
  // Ids are not reused, so a stale id finds nothing rather than someone else's voice.
  VoiceId id = next_++;
  const float v = std::clamp(volume, 0.f, 1.f);
  const double now = Now();
  voices_[id] = Voice{clip.name(), clip.length(), loop, v, now};
  order_.push_back(id);
  if (started_.size() >= kStartedKept) started_.pop_front();
  started_.push_back({clip.name(), loop, v, now});
  return id;
}

void SilentAudioDevice::Stop(VoiceId voice) {
  voices_.erase(voice);
  std::erase(order_, voice);
}

void SilentAudioDevice::StopAll() {
  voices_.clear();
  order_.clear();
}

void SilentAudioDevice::SetPaused(VoiceId voice, bool paused) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || Ended(it->second)) return;
  Voice& v = it->second;
  if (paused && v.pausedAt < 0) {
    v.pausedAt = Now();
  } else if (!paused && v.pausedAt >= 0) {
    // Moves the start by the time spent paused: started at 10, paused at 12 and resumed at 15, it
    // becomes 13, and the position is still 2.
    v.start += Now() - v.pausedAt;
    v.pausedAt = -1;
  }
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.volume = std::clamp(volume, 0.f, 1.f);
}

bool SilentAudioDevice::IsActive(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && !Ended(it->second);
}

float SilentAudioDevice::Position(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end() || Ended(it->second)) return 0;
  double t = Elapsed(it->second);
  // A looped 2-second clip is at 1 after 5 seconds.
  if (it->second.loop && it->second.length > 0) t = std::fmod(t, double(it->second.length));
  return float(t);
}

float SilentAudioDevice::Volume(VoiceId voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.f : it->second.volume;
}

std::vector<std::string> SilentAudioDevice::Audible() const {
  std::vector<std::string> out;
  for (VoiceId id : order_) {
    auto it = voices_.find(id);
    if (it == voices_.end() || Ended(it->second)) continue;
    if (it->second.pausedAt < 0 && it->second.volume > 0) out.push_back(it->second.clip);
  }
  return out;
}

}  // namespace nw
