#pragma once
// What actually plays sounds. Audio sources call the current device; the SDL back-end installs
// one over SDL2_mixer, and without it a silent device keeps track of what would be sounding.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace nw {

// One playing sound; 0 is none.
using VoiceId = std::uint64_t;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual const char* name() const = 0;
  // Starts clip from its beginning at volume (0..1); 0 when it cannot play.
  virtual VoiceId Start(const AudioClip& clip, bool loop, float volume) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void StopAll() = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Sounding or paused; a voice that ended or was stopped is not.
  virtual bool IsActive(VoiceId voice) const = 0;
  // Seconds into the clip; 0 once it is not active.
  virtual float Position(VoiceId voice) const = 0;

  // The device sources play on. Not owned; nullptr goes back to the built-in silent device.
  static AudioDevice& Current();
  static void SetCurrent(AudioDevice* device);
};

// Plays nothing, but keeps each voice active for its clip's length (for ever when the length is
// unknown, or when it loops), so that headless runs see what would be sounding.
class SilentAudioDevice : public AudioDevice {
 public:
  struct Started {
    std::string clip;
    bool loop;
    float volume;
    double at;  // clock seconds
  };

  // The clock defaults to the engine's unscaled time (sound ignores the time scale).
  explicit SilentAudioDevice(std::function<double()> clock = {});

  const char* name() const override { return "silent"; }
  VoiceId Start(const AudioClip& clip, bool loop, float volume) override;
  void Stop(VoiceId voice) override;
  void StopAll() override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsActive(VoiceId voice) const override;
  float Position(VoiceId voice) const override;

  // Every start, oldest first (the most recent 1000).
  const std::deque<Started>& started() const { return started_; }
  void ClearStarted() { started_.clear(); }
  // Clip names of the active voices that are audible (not paused, volume above 0), in start order.
  std::vector<std::string> Audible() const;
  float Volume(VoiceId voice) const;

 private:
  struct Voice {
    std::string clip;
    float length;  // 0: unknown
    bool loop;
    float volume;
    double start;
    double pausedAt = -1;  // >= 0 while paused
  };
  double Now() const;
  double Elapsed(const Voice& v) const;
  bool Ended(const Voice& v) const;
  void Prune();

  std::function<double()> clock_;
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<VoiceId> order_;
  size_t pruneAt_ = 64;  // ended voices are dropped once this many are kept
  std::deque<Started> started_;
  VoiceId next_ = 1;
};

// Installs a device for the lifetime of the object, then puts the previous one back.
class AudioDeviceScope {
 public:
  explicit AudioDeviceScope(AudioDevice& device);
  ~AudioDeviceScope();
  AudioDeviceScope(const AudioDeviceScope&) = delete;
  AudioDeviceScope& operator=(const AudioDeviceScope&) = delete;

 private:
  AudioDevice* previous_;
};

}  // namespace nw
