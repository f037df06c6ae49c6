/*
 * Carries two stored words over to the music and sound players and the panel's faces. Start puts
 * the words in order and calls LoadAudioSetting, which uses the same four switch methods as a
 * button press, so flag, player and faces change together. Those methods don't write the store;
 * the button handlers do so right after calling them.
 */
#include "frontend/audio_setting.h"

#include "frontend/music_controller.h"
#include "frontend/sound_controller.h"
#include "platform/prefs/player_prefs.h"

void AudioSetting::Start() {
  if (nw::Prefs::GetString(MUSIC) != OFF_STATE) nw::Prefs::SetString(MUSIC, ON_STATE);
  if (nw::Prefs::GetString(SOUND) != OFF_STATE) nw::Prefs::SetString(SOUND, ON_STATE);
  LoadAudioSetting();
}

void AudioSetting::HandleMusicBtn() {
  if (SoundController* s = SoundController::sound.Get()) s->Click();
  if (musicOn) {
    MusicOff();
    nw::Prefs::SetString(MUSIC, OFF_STATE);
  } else {
    MusicOn();
    nw::Prefs::SetString(MUSIC, ON_STATE);
  }
}

void AudioSetting::HandleSoundBtn() {
  // Requested before SoundOff runs, so the press that turns the sound off still asks for its click
  // while the sound is on.
  if (SoundController* s = SoundController::sound.Get()) s->Click();
  if (soundOn) {
    SoundOff();
    nw::Prefs::SetString(SOUND, OFF_STATE);
  } else {
    SoundOn();
    nw::Prefs::SetString(SOUND, ON_STATE);
  }
}

void AudioSetting::ShowFaces(nw::GameObject* onFace, nw::GameObject* offFace, bool on) {
  if (onFace) onFace->SetActive(on);
  if (offFace) offFace->SetActive(!on);
}

void AudioSetting::MusicOn() {
  musicOn = true;
  if (MusicController* m = MusicController::music.Get()) m->MusicOn();
  ShowFaces(musicOnBtn.Get(), musicOffBtn.Get(), true);
}

void AudioSetting::MusicOff() {
  musicOn = false;
  if (MusicController* m = MusicController::music.Get()) m->MusicOff();
  ShowFaces(musicOnBtn.Get(), musicOffBtn.Get(), false);
}

void AudioSetting::SoundOn() {
  soundOn = true;
  if (SoundController* s = SoundController::sound.Get()) s->SoundOn();
  ShowFaces(soundOnBtn.Get(), soundOffBtn.Get(), true);
}

void AudioSetting::SoundOff() {
  soundOn = false;
  if (SoundController* s = SoundController::sound.Get()) s->SoundOff();
  ShowFaces(soundOnBtn.Get(), soundOffBtn.Get(), false);
}

void AudioSetting::LoadAudioSetting() {
  // Decides by the store and not by musicOn or soundOn, whose defaults of true say nothing about
  // the player's choice.
  if (nw::Prefs::GetString(MUSIC) == OFF_STATE)
    MusicOff();
  else
    MusicOn();
  if (nw::Prefs::GetString(SOUND) == OFF_STATE)
    SoundOff();
  else
    SoundOn();
}

void AudioSetting::ApplyStoredSettings() {
  if (nw::Prefs::GetString(MUSIC) != OFF_STATE) nw::Prefs::SetString(MUSIC, ON_STATE);
  if (nw::Prefs::GetString(SOUND) != OFF_STATE) nw::Prefs::SetString(SOUND, ON_STATE);
  // Reaches the players alone: with no panel object here, flags and faces stay as they are. A
  // player not yet published is skipped, so both must exist before this call.
  if (MusicController* m = MusicController::music.Get())
    nw::Prefs::GetString(MUSIC) == OFF_STATE ? m->MusicOff() : m->MusicOn();
  if (SoundController* s = SoundController::sound.Get())
    nw::Prefs::GetString(SOUND) == OFF_STATE ? s->SoundOff() : s->SoundOn();
}
