#pragma once
// The audio device over SDL2_mixer: every voice on its own mixer channel.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/audio_device.h"

struct Mix_Chunk;

namespace nw::sdl {

class SdlAudioDevice : public AudioDevice {
 public:
  // Opens the sound card (SDL audio and Mix_OpenAudio); nullptr, with one line logged, when it
  // cannot open.
  static std::unique_ptr<SdlAudioDevice> Open();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  const char* name() const override { return "sdl_mixer"; }
  VoiceId Start(const AudioClip& clip, bool loop, float volume) override;
  void Stop(VoiceId voice) override;
  void StopAll() override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetVolume(VoiceId voice, float volume) override;
  bool IsActive(VoiceId voice) const override;
  float Position(VoiceId voice) const override;

  int channels() const { return int(owner_.size()); }

 private:
  SdlAudioDevice() = default;
  struct Voice {
    int channel;
    float length;
    bool loop;
    unsigned long long start;  // ms
    unsigned long long pausedAt = 0;
    bool paused = false;
  };
  Mix_Chunk* Load(const AudioClip& clip);
  float ChunkLength(const Mix_Chunk* chunk) const;
  const Voice* Find(VoiceId voice) const;

  int frequency_ = 44100, bytesPerFrame_ = 4;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file; nullptr: failed to load
  std::unordered_map<VoiceId, Voice> voices_;
  std::vector<VoiceId> owner_;  // channel -> voice
  VoiceId next_ = 1;
};

}  // namespace nw::sdl
