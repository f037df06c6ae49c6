/*
 * Plays clips through SDL_mixer, handing out voice ids in place of channel numbers. Start loads a
 * clip's chunk once per file, takes a channel and records the voice twice: in voices_ by id, and
 * in owner_ by channel, where 0 means no voice. The other calls go through Find, which accepts an
 * id only while both records agree, so an id whose channel has passed to a later sound does
 * nothing. Positions come from the millisecond clock, not from the mixer.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/engine/log.h"

namespace nw::sdl {
namespace {

constexpr int kFirstChannels = 32;
// Start doubles the channels up to this limit: 32, 64, 128, 256.
constexpr int kMaxChannels = 256;

// Maps 0..1 to the mixer's integer scale, so 0.5 gives 64 of 128. NaN and infinities are silent,
// since rounding NaN to an integer has no defined result.
int MixVolume(float v) {
  if (!std::isfinite(v)) return 0;
  return int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Errorf("audio: no sound device ({}); the game goes on silently", SDL_GetError());
    return nullptr;
  }
  // The game's sounds are 22050 Hz mono: opened so, they are kept as they are instead of in
  // four times the memory.
  if (Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 1, 512) != 0) {
    Log::Errorf("audio: no sound device ({}); the game goes on silently", Mix_GetError());
    // Balances the init above, as no device object exists yet whose destructor would do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &channels) != 0 && freq > 0 && channels > 0) {
    d->frequency_ = freq;
    d->bytesPerFrame_ = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  }
  Mix_AllocateChannels(kFirstChannels);
  d->owner_.assign(kFirstChannels, 0);
  Log::Debugf("audio: {} at {} Hz", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", freq);
  return d;
}

SdlAudioDevice::~SdlAudioDevice() {
  Mix_HaltChannel(-1);
  // Chunks go before the mixer closes; null entries stand for files that failed to load.
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

float SdlAudioDevice::ChunkLength(const Mix_Chunk* chunk) const {
  if (!chunk || bytesPerFrame_ <= 0 || frequency_ <= 0) return 0;
  // Bytes to seconds: at 2 bytes a frame and 22050 Hz, 44100 bytes last 1 s. The device's format
  // applies because Mix_LoadWAV converts chunks to it.
  return float(double(chunk->alen) / bytesPerFrame_ / frequency_);
}

Mix_Chunk* SdlAudioDevice::Load(const AudioClip& clip) {
  std::string file = clip.path().string();
  if (file.empty()) {
    Log::Errorf("audio: bad clip name \"{}\"", clip.name());
    return nullptr;
  }
  // A failure stays cached as null, so a bad file is logged once and not tried again.
  auto [it, added] = chunks_.try_emplace(file, nullptr);
  if (added) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      Log::Errorf("audio: clip \"{}\": no file {}", clip.name(), file);
    } else {
      it->second = Mix_LoadWAV(file.c_str());
      if (!it->second) Log::Errorf("audio: cannot load {}: {}", file, Mix_GetError());
    }
  }
  return it->second;
}

const SdlAudioDevice::Voice* SdlAudioDevice::Find(VoiceId voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return nullptr;
  int ch = it->second.channel;
  if (ch < 0 || size_t(ch) >= owner_.size() || owner_[size_t(ch)] != voice) return nullptr;
  return &it->second;
}

VoiceId SdlAudioDevice::Start(const AudioClip& clip, bool loop, float volume) {
  if (clip.empty()) return 0;
  Mix_Chunk* chunk = Load(clip);
  if (!chunk) return 0;
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // No channel was free: grow and try once more.
  if (ch < 0 && int(owner_.size()) < kMaxChannels) {
    int more = std::min(kMaxChannels, int(owner_.size()) * 2);
    Mix_AllocateChannels(more);
    owner_.resize(size_t(more), 0);
    ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (ch < 0 || size_t(ch) >= owner_.size()) {
    Log::Debugf("audio: no free channel for {}", clip.name());
    if (ch >= 0) Mix_HaltChannel(ch);
    return 0;
  }
  Mix_Volume(ch, MixVolume(volume));
  // A sound that ends by itself leaves its records behind; they are cleared here, when its channel
  // is reused.
  if (VoiceId old = owner_[size_t(ch)]) voices_.erase(old);
  VoiceId id = next_++;
  owner_[size_t(ch)] = id;
  voices_[id] = Voice{ch, ChunkLength(chunk), loop, SDL_GetTicks64()};
  return id;
}

void SdlAudioDevice::Stop(VoiceId voice) {
  if (const Voice* v = Find(voice)) {
    Mix_HaltChannel(v->channel);
    owner_[size_t(v->channel)] = 0;
  }
  // Erased last, since v points into this map.
  voices_.erase(voice);
}

void SdlAudioDevice::StopAll() {
  Mix_HaltChannel(-1);
  std::fill(owner_.begin(), owner_.end(), 0);
  voices_.clear();
}

void SdlAudioDevice::SetPaused(VoiceId voice, bool paused) {
  const Voice* found = Find(voice);
  // Mix_Playing also counts paused channels, so a paused voice gets through to be resumed.
  if (!found || !Mix_Playing(found->channel)) return;
  Voice& v = voices_[voice];
  if (paused && !v.paused) {
    Mix_Pause(v.channel);
    v.paused = true;
    v.pausedAt = SDL_GetTicks64();
  } else if (!paused && v.paused) {
    Mix_Resume(v.channel);
    v.paused = false;
    // Moves the start past the pause: started at 1000, paused at 3000, resumed at 8000 gives 6000,
    // still 2 s in.
    v.start += SDL_GetTicks64() - v.pausedAt;
  }
}

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) {
  if (const Voice* v = Find(voice)) Mix_Volume(v->channel, MixVolume(volume));
}

bool SdlAudioDevice::IsActive(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && Mix_Playing(v->channel) != 0;
}

float SdlAudioDevice::Position(VoiceId voice) const {
  const Voice* v = Find(voice);
  if (!v || !Mix_Playing(v->channel)) return 0;
  unsigned long long until = v->paused ? v->pausedAt : SDL_GetTicks64();
  // The min keeps the unsigned difference from wrapping below zero.
  double t = double(until - std::min(until, v->start)) / 1000.0;
  // 2.5 s into a 2 s clip reads 0.5 when looping, else 2. With an unknown length (0) the time is
  // left as it is.
  if (v->length > 0) t = v->loop ? std::fmod(t, double(v->length)) : std::min(t, double(v->length));
  return float(t);
}

}  // namespace nw::sdl
