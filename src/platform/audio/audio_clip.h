#pragma once
// A sound by name: file assets/sounds/<name>.wav.
#include <filesystem>
#include <string>

namespace nw {

class AudioClip {
 public:
  AudioClip() = default;
  explicit AudioClip(std::string name) : name_(std::move(name)) {}
  // A clip whose length is given rather than read from its file (tests, generated sounds).
  AudioClip(std::string name, float lengthSeconds) : name_(std::move(name)), length_(lengthSeconds) {}

  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty(); }
  explicit operator bool() const { return !name_.empty(); }
  bool operator==(const AudioClip& o) const { return name_ == o.name_; }

  // assets/sounds/<name>.wav; empty for an empty or unsafe name.
  std::filesystem::path path() const;
  // Seconds, from the file's header (read once per file); 0 when unknown.
  float length() const;

 private:
  std::string name_;
  float length_ = -1;  // < 0: read from the file
};

// Length in seconds of a PCM or float WAV file; 0 when it is missing or not a WAV file.
float ReadWavLength(const std::filesystem::path& file);

}  // namespace nw
