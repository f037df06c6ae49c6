// The audio model on the silent device (what would sound, headless), and on SDL2_mixer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "platform/audio/asset_dir.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/sdl/sdl_audio.h"
#include "sdl_fixture.h"
#include "support/headless.h"

using namespace nw;

namespace {

// Sources made by Source() play on the silent device, which records what would sound while the
// headless engine moves the clock. Member order matters: the scope needs a built device, and
// members are destroyed in reverse, so the scope ends before the device it refers to.
class SilentAudio : public ::testing::Test {
 protected:
  SilentAudio() : scope(device) {}
  AudioSource* Source() { return GameObject::Create("player")->AddComponent<AudioSource>(); }

  test::Headless h;
  SilentAudioDevice device;
  AudioDeviceScope scope;
};

TEST_F(SilentAudio, AClipPlaysForItsLengthAndALoopUntilStopped) {
  AudioSource* s = Source();
  s->clip = AudioClip("jingle", 0.5f);
  s->Play();
  h.Frames(1);
  EXPECT_TRUE(s->isPlaying());
  // Two steps of 0.3 s straddle the 0.5 s length: at 0.3 the clip still sounds, at 0.6 it is over
  // and time() is back at 0.
  h.Seconds(0.3);
  EXPECT_NEAR(s->time(), 0.3f, 0.05f);
  h.Seconds(0.3);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.f);

  s->loop = true;
  s->Play();
  // 2.2 s over a 0.5 s clip is four full rounds and 0.2 s of the fifth.
  h.Seconds(2.2);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2f, 0.05f);  // wrapped round
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SilentAudio, PauseHoldsThePlaceAndTheTimeScaleDoesNot) {
  AudioSource* s = Source();
  s->clip = AudioClip("music", 1.0f);
  s->Play();
  h.Seconds(0.4);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // Longer than the whole clip, so a pause that let the place run on would leave nothing to
  // resume.
  h.Seconds(2);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.4f, 0.05f);
  Time::SetTimeScale(0);  // the game's pause: sound goes on
  // 0.4 s before the pause and 0.7 s now make 1.1 s, past the 1 s clip although scaled time stands
  // still.
  h.Seconds(0.7);
  EXPECT_FALSE(s->isPlaying());
  // The time scale is static, so it is put back for the tests that follow.
  Time::SetTimeScale(1);
}

TEST_F(SilentAudio, OneShotsPlayAlongsideAndFollowVolumeAndMute) {
  AudioSource* s = Source();
  s->clip = AudioClip("music", 10);
  s->loop = true;
  s->volume = 0.5f;
  s->Play();
  s->PlayOneShot(AudioClip("click", 0.2f), 0.5f);
  s->PlayOneShot(AudioClip("click", 0.2f));
  // Voices are listed in starting order, the looping music at index 0. A one-shot's volume is the
  // source's times its own scale: 0.5 * 0.5 = 0.25, and 0.5 when no scale is given.
  ASSERT_EQ(device.started().size(), 3u);
  EXPECT_FLOAT_EQ(device.started()[1].volume, 0.25f);
  EXPECT_FLOAT_EQ(device.started()[2].volume, 0.5f);
  EXPECT_EQ(device.Audible(), (std::vector<std::string>{"music", "click", "click"}));

  s->mute = true;  // silences what is already sounding, one-shots included
  h.Frames(1);
  EXPECT_TRUE(device.Audible().empty());
  // Mute only takes the volume away; the voices keep running, which is why all three are audible
  // again after unmuting.
  EXPECT_TRUE(s->isPlaying());
  s->mute = false;
  s->volume = 1;
  h.Frames(1);
  EXPECT_EQ(device.Audible().size(), 3u);
  // Outlasts the 0.2 s clicks, while the looping music stays.
  h.Seconds(0.3);
  EXPECT_EQ(device.Audible(), (std::vector<std::string>{"music"}));
}

TEST_F(SilentAudio, ReassigningTheClipDoesNotRestartWhatIsPlaying) {
  AudioSource* s = Source();
  s->clip = AudioClip("lose", 1);
  s->Play();
  h.Seconds(0.5);
  s->clip = AudioClip("bonus", 1);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(device.Audible(), (std::vector<std::string>{"lose"}));
  // 0.5 + 0.6 s passes the end of "lose". Had the new clip restarted playback at 0.5 s, it would
  // still have 0.4 s to go here.
  h.Seconds(0.6);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(SilentAudio, DisablingOrDestroyingTheSourceStopsItsSounds) {
  AudioSource* a = Source();
  AudioSource* b = Source();
  // Both clips far outlast the test, so silence can only come from disabling a or destroying b.
  for (AudioSource* s : {a, b}) {
    s->clip = AudioClip("music", 10);
    s->Play();
    s->PlayOneShot(AudioClip("click", 5));
  }
  h.Frames(1);
  a->gameObject()->SetActive(false);
  GameObject::Destroy(b->gameObject());
  h.Frames(1);
  EXPECT_TRUE(device.Audible().empty());
}

TEST_F(SilentAudio, LengthComesFromTheWavFileAndUnknownLengthsPlayUntilStopped) {
  test::TempDir dir;
  dir.Write("sounds/short.wav", test::WavBytes(0.25));
  std::string truncated = test::WavBytes(1.0);
  // Keeps the 44 header bytes and 4000 bytes of samples; the length must follow from the data
  // present, not from the size in the header.
  dir.Write("sounds/truncated.wav", truncated.substr(0, 44 + 4000));  // 0.25 s of the 1 s it claims
  dir.Write("sounds/junk.wav", "RIFF1234WAVEjunk");
  SetAssetDir(dir.path());
  struct Case {
    const char* name;
    float length;
  };
  // A length of 0 stands for unknown, whether the file is unreadable or not found.
  for (Case c : {Case{"short", 0.25f}, {"truncated", 0.25f}, {"junk", 0}, {"absent", 0}, {"../short", 0}})
    EXPECT_NEAR(AudioClip(c.name).length(), c.length, 1e-3f) << c.name;

  AudioSource* s = Source();
  s->clip = AudioClip("short");
  s->Play();
  AudioSource* u = Source();
  u->clip = AudioClip("absent");
  u->Play();
  // Four times the length of "short", which must have ended, while the voice of unknown length has
  // no end to reach.
  h.Seconds(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(u->isPlaying());
  // The asset directory is global and must not go on naming the temporary folder, which goes away
  // with dir.
  SetAssetDir({});
}

TEST_F(SilentAudio, NothingToPlayIsNotAnError) {
  AudioSource* s = Source();
  s->Play();
  s->PlayOneShot(AudioClip());
  s->volume = std::numeric_limits<float>::quiet_NaN();
  // Gives the source an update with no clip and a NaN volume; neither may start a voice.
  h.Frames(1);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(device.started().empty());
}

// ---- the SDL back-end ----

class SdlAudio : public test::SdlApp {};

TEST_F(SdlAudio, PlaysWavFilesOnTheMixerUntilTheyEnd) {
  assets.Write("sounds/blip.wav", test::WavBytes(0.15, 22050));
  LogCapture log;
  Start(nullptr);
  ASSERT_TRUE(app.audioOpen()) << "SDL_AUDIODRIVER=dummy should open";
  AudioDevice& d = AudioDevice::Current();
  EXPECT_STREQ(d.name(), "sdl_mixer");
  VoiceId v = d.Start(AudioClip("blip"), false, 1);
  ASSERT_NE(v, 0u);
  EXPECT_TRUE(d.IsActive(v));
  VoiceId loop = d.Start(AudioClip("blip"), true, 0.3f);
  bool ended = false;
  // The mixer plays in real time, so the test sleeps instead of stepping frames: up to 300 * 10 ms
  // = 3 s for a 0.15 s clip.
  for (int i = 0; i < 300 && !ended; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ended = !d.IsActive(v);
  }
  EXPECT_TRUE(ended);
  EXPECT_TRUE(d.IsActive(loop));
  d.Stop(loop);
  EXPECT_FALSE(d.IsActive(loop));

  // Voice id 0 means nothing was started. The second attempt checks that a missing file is logged
  // once, not at each call.
  EXPECT_EQ(d.Start(AudioClip("absent"), false, 1), 0u);
  EXPECT_EQ(d.Start(AudioClip("absent"), false, 1), 0u);
  int lines = 0;
  for (const LogLine& l : log.Lines()) lines += l.text.find("absent") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(SdlAudio, ManyOneShotsAtOnceGetMoreChannels) {
  // At 2 s a clip, the early voices are still sounding when the last of the 40 is started and
  // checked.
  assets.Write("sounds/blip.wav", test::WavBytes(2, 22050));
  Start(nullptr);
  ASSERT_TRUE(app.audioOpen());
  auto* d = static_cast<sdl::SdlAudioDevice*>(&AudioDevice::Current());
  std::vector<VoiceId> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(d->Start(AudioClip("blip"), false, 0.1f));
  // SDL_mixer has 8 channels by default, so 40 voices at once need the device to allocate more.
  EXPECT_GE(d->channels(), 40);
  for (VoiceId v : voices) EXPECT_TRUE(d->IsActive(v));
}

TEST_F(SdlAudio, WithoutASoundCardTheGameGoesOnSilently) {
  // Must be set before Start, because SDL reads the driver name when audio is opened.
  test::EnvScope driver("SDL_AUDIODRIVER", "nonexistent");
  LogCapture log;
  AudioSource* s = nullptr;
  Start([&] {
    s = GameObject::Create("player")->AddComponent<AudioSource>();
    s->clip = AudioClip("music", 0.5f);
  });
  EXPECT_FALSE(app.audioOpen());
  int lines = 0;
  for (const LogLine& l : log.Lines()) lines += l.text.find("audio") != std::string::npos;
  EXPECT_EQ(lines, 1);
  s->Play();
  app.StepFrame();
  EXPECT_TRUE(s->isPlaying());
  // With no sound card the clip still has to end by the clock; these frames must add up to more
  // than its 0.5 s.
  for (int i = 0; i < 40; ++i) app.StepFrame();
  EXPECT_FALSE(s->isPlaying());
}

}  // namespace
