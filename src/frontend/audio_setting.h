#pragma once
// The music and sound switches of a settings panel, kept in the stored settings "MUSIC" and
// "SOUND" as "ON" or "OFF". Each switch shows one of its two faces.
#include "platform/engine/object.h"

class AudioSetting : public nw::Component {
 public:
  static constexpr const char* MUSIC = "MUSIC";
  static constexpr const char* SOUND = "SOUND";
  static constexpr const char* ON_STATE = "ON";
  static constexpr const char* OFF_STATE = "OFF";

  AudioSetting() = default;
  AudioSetting(const AudioSetting&) = default;

  nw::Handle<nw::GameObject> musicOnBtn, musicOffBtn, soundOnBtn, soundOffBtn;
  bool musicOn = true;
  bool soundOn = true;

  // Any stored value but "OFF" (none included) is stored as "ON"; then the values are applied.
  void Start() override;

  // The switches: a click, the other state, and the new state stored.
  void HandleMusicBtn();
  void HandleSoundBtn();

  void MusicOn();
  void MusicOff();
  void SoundOn();
  void SoundOff();
  // "OFF" gives off, anything else on.
  void LoadAudioSetting();
  // The home screen's start without its switches, for a start that opens a level at once: a
  // missing setting is stored "ON" and the stored states reach the sound and music players.
  static void ApplyStoredSettings();

 private:
  static void ShowFaces(nw::GameObject* onFace, nw::GameObject* offFace, bool on);
};
