// The sound and music players and the stored music and sound switches, on a headless engine with a
// silent audio device.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/audio_setting.h"
#include "frontend/music_controller.h"
#include "frontend/sound_controller.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/scene.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/tween/tween.h"
#include "support/headless.h"
#include "turn/game_play_controller.h"

namespace {

// Fixture with both players alive in an empty scene. Tests read what the silent device was asked
// to start and what would be heard at the moment.
class AudioPlayers : public ::testing::Test {
 protected:
  AudioPlayers() {
    // The device has to be current before the players are created and play through it.
    nw::AudioDevice::SetCurrent(&audio);
    // Two scenes without content allow a real scene change without loading any part of the game.
    nw::SceneManager::Register("Empty A", [](nw::Scene&) {});
    nw::SceneManager::Register("Empty B", [](nw::Scene&) {});
    nw::SceneManager::LoadScene("Empty A");
    sound = SoundController::Ensure();
    music = MusicController::Ensure();
    h.Frames(1);
  }
  // Runs before the members are destroyed, so the device pointer is cleared while the device still
  // exists.
  ~AudioPlayers() override { nw::AudioDevice::SetCurrent(nullptr); }

  // Counts starts, not what is sounding: clips that have ended stay in the count.
  long Count(const std::string& clip) const {
    long n = 0;
    for (const auto& s : audio.started()) n += s.clip == clip;
    return n;
  }
  std::string Last() const { return audio.started().empty() ? "" : audio.started().back().clip; }
  // Steps whole frames up to an absolute engine time, not for a duration. The small tolerance
  // stops rounding in the summed time from adding a frame; the end may lie up to one frame past t.
  void StepTo(double t) {
    while (h.engine().time + 1e-9 < t) h.engine().Step(1.0 / 60);
  }

  // Declared before the engine and so destroyed after it: players that go down with the engine
  // still have a device object behind them.
  nw::SilentAudioDevice audio;
  nw::test::Headless h;
  nw::MemoryPrefs store;
  // Points Prefs at the store above for the length of a test, so the switches never touch real
  // settings; the store must be declared first.
  nw::PrefsScope prefs{store};
  SoundController* sound = nullptr;
  MusicController* music = nullptr;
};

// One sound with a guard: the call, the clip it starts, how long repeats are swallowed, and the
// player's member that is true meanwhile.
struct Guarded {
  const char* name;
  std::function<void(SoundController&, float)> play;
  const char* clip;
  float window;  // what the game's callers pass
  bool SoundController::*flag;
};

// Clip and flag names do not follow from the method names (CollectPosicle plays
// "collect_popsicle", AttackedBoss sets isAttacking), so each row spells them out.
const std::vector<Guarded>& GuardedSounds() {
  using S = SoundController;
  static const std::vector<Guarded> table = {
      {"Drop", [](S& s, float t) { s.Drop(t); }, "drop", 0.11f, &S::isDrop},
      {"MatchSwap", [](S& s, float t) { s.MatchSwap(t); }, "swap_match", 0.25f, &S::isPlayMatchSwap},
      {"ChangeColorFruit", [](S& s, float t) { s.ChangeColorFruit(t); }, "change_color", 0.267f,
       &S::isChangingColor},
      {"ExplodeBoom", [](S& s, float t) { s.ExplodeBoom(t); }, "explode_boom", 0.25f, &S::isPlayExplodeBoom},
      {"ExplodeThunder", [](S& s, float t) { s.ExplodeThunder(t); }, "explode_thunder", 0.25f,
       &S::isPlayExplodeThunder},
      {"ExplodeX", [](S& s, float t) { s.ExplodeX(t); }, "explode_x", 0.25f, &S::isPlayExplodeX},
      {"ExplodeRainbow", [](S& s, float t) { s.ExplodeRainbow(t); }, "explode_rainbow", 0.25f,
       &S::isPlayExplodeRainbow},
      {"ExplodeMagnet", [](S& s, float t) { s.ExplodeMagnet(t); }, "explode_magnet", 0.25f,
       &S::isPlayExplodeMagnet},
      {"CollectFood", [](S& s, float t) { s.CollectFood(t); }, "collect_food", 0.25f, &S::isCollectFood},
      {"ActiveCow", [](S& s, float t) { s.ActiveCow(t); }, "active_cow", 0.25f, &S::activeCow},
      {"CollectPosicle", [](S& s, float t) { s.CollectPosicle(t); }, "collect_popsicle", 0.25f,
       &S::collectPosicle},
      {"BreakIce", [](S& s, float t) { s.BreakIce(t); }, "break_ice", 0.25f, &S::breakIce},
      {"BreakIceApart", [](S& s, float t) { s.BreakIceApart(t); }, "break_ice_apart", 0.25f,
       &S::breakIceApart},
      {"BreakSugar", [](S& s, float t) { s.BreakSugar(t); }, "break_sugar", 0.25f, &S::breakSugar},
      {"HitBee", [](S& s, float t) { s.HitBee(t); }, "hit_bee", 0.25f, &S::hitBee},
      {"AttackedBoss", [](S& s, float t) { s.AttackedBoss(t); }, "attacked_boss", 0.25f, &S::isAttacking},
  };
  return table;
}

TEST_F(AudioPlayers, EachGuardedSoundPlaysOncePerWindowWhateverTheNumberOfCalls) {
  // Makes a row dropped from the table fail here instead of silently shrinking the test.
  ASSERT_EQ(GuardedSounds().size(), 16u);
  for (const Guarded& g : GuardedSounds()) {
    SCOPED_TRACE(g.name);
    const double start = h.engine().time;
    // Twenty calls within one frame, as when many pieces fall together; the first starts the clip
    // and the others meet the flag.
    for (int i = 0; i < 20; ++i) g.play(*sound, g.window);
    EXPECT_EQ(Count(g.clip), 1);
    EXPECT_TRUE(sound->*g.flag);
    // StepTo can overshoot by up to a frame, about 0.017 s, so a margin of 0.02 s keeps this call
    // inside the window.
    StepTo(start + g.window - 0.02);
    g.play(*sound, g.window);
    EXPECT_EQ(Count(g.clip), 1) << "still inside the window";
    // One frame past the end, by which the flag must be down without any further call to the
    // player.
    StepTo(start + g.window + 1.0 / 60);
    EXPECT_FALSE(sound->*g.flag);
    g.play(*sound, g.window);
    EXPECT_EQ(Count(g.clip), 2) << "the window has passed";
    // Longer than the longest window of 0.267 s, so the guard just set is down again before the
    // next row starts.
    StepTo(h.engine().time + 0.5);
  }
}

TEST_F(AudioPlayers, EveryUnguardedSoundPlaysItsOwnClipEachTime) {
  using S = SoundController;
  const std::vector<std::pair<std::function<void(S&)>, const char*>> table = {
      {[](S& s) { s.Click(); }, "click"},
      {[](S& s) { s.ConveyBelt(); }, "conveyor_belt"},
      {[](S& s) { s.GoInShop(); }, "shop_in"},
      {[](S& s) { s.GoOutShop(); }, "shop_out"},
      {[](S& s) { s.WrongSwap(); }, "swap_wrong"},
      {[](S& s) { s.CreateBomb(); }, "create_piece"},
      {[](S& s) { s.CreateThunder(); }, "create_piece"},
      {[](S& s) { s.CreateX(); }, "create_piece"},
      {[](S& s) { s.CreateRainbow(); }, "create_piece"},
      {[](S& s) { s.CreateMagnet(); }, "create_piece"},
      {[](S& s) { s.CreateRocket(); }, "create_piece"},
      {[](S& s) { s.CreateYogurt(); }, "create_yogurt"},
      {[](S& s) { s.Hammer(); }, "hammer"},
      {[](S& s) { s.SingleBreakerCombo(); }, "single_breaker_combo"},
      {[](S& s) { s.RowBreakerCombo(); }, "row_breaker_combo"},
      {[](S& s) { s.ColumnBreakerCombo(); }, "column_breaker_combo"},
      {[](S& s) { s.BossPrepareDropItem(); }, "boss_prepare_drop"},
      {[](S& s) { s.BossDropItem(); }, "boss_drop_item"},
      {[](S& s) { s.ShowPopup(); }, "show_popup"},
      {[](S& s) { s.HidePopup(); }, "hide_popup"},
      {[](S& s) { s.ShowTarget(); }, "show_target"},
      {[](S& s) { s.PopupWin(); }, "popup_win"},
      {[](S& s) { s.PopupLose(); }, "popup_lose"},
      {[](S& s) { s.StarOut(1); }, "star_out_1"},
  };
  // Two calls in the same frame must start two clips, since these methods have no guard.
  for (const auto& [play, clip] : table) {
    SCOPED_TRACE(clip);
    // Several Create methods share "create_piece", so the count does not start from 0 in every
    // row; the difference is what matters.
    const long before = Count(clip);
    play(*sound);
    play(*sound);
    EXPECT_EQ(Count(clip), before + 2);
    EXPECT_EQ(Last(), clip);
  }
}

TEST_F(AudioPlayers, TheBossDiesAudiblyOncePerGameScene) {
  // The flag is static and may still be set by an earlier test in the same process.
  GamePlayController::soundBossDie = false;
  sound->BossDied();
  sound->BossDied();
  EXPECT_EQ(Count("boss_died"), 1);
  // Adding the component is enough to rearm the sound; no frame is stepped before the next call.
  nw::GameObject::Create("GamePlayController")->AddComponent<GamePlayController>();  // a new game scene
  sound->BossDied();
  EXPECT_EQ(Count("boss_died"), 2);
}

TEST_F(AudioPlayers, AGuardOutlivesASceneChangeAndAKillOfEveryTweenAndStillClears) {
  sound->Drop(0.11f);
  sound->ExplodeBoom(0.25f);
  nw::SceneManager::LoadScene("Empty B");
  // A guard that was cleared by an ordinary tween would lose its timer here, keep its flag up and
  // mute that sound for good.
  nw::tween::KillAll();
  ASSERT_EQ(SoundController::sound.Get(), sound) << "the player survives the scene change";
  // Still within the window: the scene change must not clear the flag early either.
  sound->Drop(0.11f);
  EXPECT_EQ(Count("drop"), 1);
  // The fixture has already stepped a frame before the Drop, so the window ends one frame after
  // 0.11; the second frame is the margin.
  StepTo(0.11 + 2.0 / 60);
  sound->Drop(0.11f);
  EXPECT_EQ(Count("drop"), 2) << "the flag was cleared after the scene change";
  // The same reckoning for the other guard: 0.25 plus the first frame is about 0.267, well before
  // 0.3.
  StepTo(0.3);
  EXPECT_FALSE(sound->isPlayExplodeBoom);
}

TEST_F(AudioPlayers, TheFirstPlayersStayAndLaterCopiesRemoveThemselves) {
  nw::GameObject* copy = nw::GameObject::Create("SoundController");
  copy->AddComponent<SoundController>();
  nw::GameObject* musicCopy = nw::GameObject::Create("MusicController");
  musicCopy->AddComponent<MusicController>();
  // The copies share the names of the first players; after this frame a search by name must lead
  // to the original again.
  h.Frames(1);
  EXPECT_EQ(SoundController::sound.Get(), sound);
  EXPECT_EQ(MusicController::music.Get(), music);
  EXPECT_EQ(nw::GameObject::Find("SoundController"), sound->gameObject());
  EXPECT_EQ(SoundController::Ensure(), sound);
  EXPECT_EQ(MusicController::Ensure(), music);
  // The survivors must also be the ones that are carried across a scene change.
  nw::SceneManager::LoadScene("Empty B");
  EXPECT_EQ(SoundController::sound.Get(), sound);
  EXPECT_EQ(MusicController::music.Get(), music);
}

TEST_F(AudioPlayers, MutingSilencesOneShotsAlreadySounding) {
  sound->ExplodeBoom(0.25f);
  sound->Click();
  // One player sounds several one-shots together, listed in the order they were started.
  EXPECT_EQ(audio.Audible(), (std::vector<std::string>{"explode_boom", "click"}));
  sound->SoundOff();
  EXPECT_TRUE(audio.Audible().empty());
  sound->Click();
  EXPECT_TRUE(audio.Audible().empty()) << "a muted player starts silent";
  // Muting does not stop a clip. No time has passed since they started, so the clips still run and
  // are heard again.
  sound->SoundOn();
  EXPECT_FALSE(audio.Audible().empty());
}

TEST_F(AudioPlayers, MusicVolumeNeverExceedsItsCeilingNorGoesBelowZero) {
  // Pairs of given and applied volume: 1 is cut to the ceiling of 0.54, -1 is raised to 0, and
  // values in between pass unchanged.
  const std::vector<std::pair<float, float>> table = {{1.f, 0.54f}, {-1.f, 0.f}, {0.3f, 0.3f}, {0.f, 0.f}};
  for (const auto& [given, applied] : table) {
    music->SetVolumn(given);
    EXPECT_FLOAT_EQ(music->audioSource->volume, applied) << given;
  }
}

TEST_F(AudioPlayers, EachScreenAndModeLoopsItsMusicAtFullVolume) {
  // The argument of PlayOnGamePlay is the game mode, and 0 to 3 each have a music of their own.
  const std::vector<std::pair<std::function<void(MusicController&)>, const char*>> table = {
      {[](MusicController& m) { m.PlayOnHome(); }, "music_home"},
      {[](MusicController& m) { m.PlayOnMap(); }, "music_map"},
      {[](MusicController& m) { m.PlayOnGamePlay(0); }, "music_game_order"},
      {[](MusicController& m) { m.PlayOnGamePlay(1); }, "music_game_boss"},
      {[](MusicController& m) { m.PlayOnGamePlay(2); }, "music_game_popsicle"},
      {[](MusicController& m) { m.PlayOnGamePlay(3); }, "music_game_clear_juice"},
  };
  for (const auto& [play, clip] : table) {
    SCOPED_TRACE(clip);
    // Starting from silence shows that each Play method restores the volume itself; otherwise the
    // new music would run unheard.
    music->SetVolumn(0);  // as a scene change leaves it
    play(*music);
    ASSERT_FALSE(audio.started().empty());
    EXPECT_EQ(audio.started().back().clip, clip);
    EXPECT_TRUE(audio.started().back().loop);
    EXPECT_FLOAT_EQ(audio.started().back().volume, 0.54f);
    // The music uses a single source, so a new clip takes the place of the one before.
    EXPECT_EQ(audio.Audible(), std::vector<std::string>{clip}) << "one music at a time";
  }
}

TEST_F(AudioPlayers, JinglesPlayOnceAndTheBonusWaitsForSilence) {
  music->PlayOnGamePlay(1);
  // With music running, the bonus clip is put on the source but not started, so the last start is
  // still the boss music.
  music->BonusTime();
  EXPECT_EQ(Last(), "music_game_boss") << "music still plays: the bonus clip is only taken";
  EXPECT_EQ(music->audioSource->clip.name(), "jingle_bonus");
  // Unlike the bonus, the lose jingle does not wait: it starts although the source is in use, and
  // so does the win jingle below.
  music->GameLose();
  EXPECT_EQ(Last(), "jingle_lose");
  EXPECT_FALSE(audio.started().back().loop);
  // Silence is the condition for the bonus, so the same call that did nothing audible before now
  // starts the jingle.
  music->audioSource->Stop();
  music->BonusTime();
  EXPECT_EQ(Last(), "jingle_bonus");
  EXPECT_FALSE(audio.started().back().loop);
  music->GameWin();
  EXPECT_EQ(Last(), "jingle_win");
  EXPECT_FALSE(audio.started().back().loop);
}

class StoredSwitches : public AudioPlayers {
 protected:
  // Builds the settings panel by hand. The four buttons must be assigned before the frame at the
  // end, in which the panel reads the stored switches and shows or hides them; as children they go
  // when the panel is destroyed.
  AudioSetting* Panel() {
    nw::GameObject* obj = nw::GameObject::Create("AudioSetting");
    auto* panel = obj->AddComponent<AudioSetting>();
    panel->musicOnBtn = nw::GameObject::Create("MusicOn", obj);
    panel->musicOffBtn = nw::GameObject::Create("MusicOff", obj);
    panel->soundOnBtn = nw::GameObject::Create("SoundOn", obj);
    panel->soundOffBtn = nw::GameObject::Create("SoundOff", obj);
    h.Frames(1);
    return panel;
  }
};

TEST_F(StoredSwitches, StoredValuesAreNormalisedAndApplied) {
  struct Case {
    const char* stored;  // nullptr: none stored
    const char* after;
    bool on;
  };
  // In these rows "OFF" alone switches off; no value and the lower-case "on" both end as a stored
  // "ON".
  const std::vector<Case> table = {
      {nullptr, "ON", true}, {"on", "ON", true}, {"ON", "ON", true}, {"", "ON", true}, {"OFF", "OFF", false}};
  for (const Case& c : table) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    // Removes what the previous row stored, so that the first row really finds nothing and rows do
    // not depend on their order.
    store.DeleteAll();
    if (c.stored) {
      nw::Prefs::SetString(AudioSetting::MUSIC, c.stored);
      nw::Prefs::SetString(AudioSetting::SOUND, c.stored);
    }
    AudioSetting* panel = Panel();
    // Reads by the literal key, while the value was written through the constant: renaming the key
    // would lose players' saved choice and fails here.
    EXPECT_EQ(nw::Prefs::GetString("MUSIC"), c.after);
    EXPECT_EQ(nw::Prefs::GetString("SOUND"), c.after);
    EXPECT_EQ(panel->musicOn, c.on);
    EXPECT_EQ(panel->soundOn, c.on);
    EXPECT_EQ(music->audioSource->mute, !c.on);
    EXPECT_EQ(sound->audioSource->mute, !c.on);
    // The button shown tells the current state, so the two of a pair are never active together.
    EXPECT_EQ(panel->musicOnBtn->activeSelf(), c.on);
    EXPECT_EQ(panel->musicOffBtn->activeSelf(), !c.on);
    EXPECT_EQ(panel->soundOnBtn->activeSelf(), c.on);
    EXPECT_EQ(panel->soundOffBtn->activeSelf(), !c.on);
    // The panel goes before the next row builds its own, so no two panels act on the same players.
    nw::GameObject::Destroy(panel->gameObject());
  }
}

TEST_F(StoredSwitches, TheSwitchesClickToggleAndStore) {
  AudioSetting* panel = Panel();
  music->PlayOnMap();
  panel->HandleMusicBtn();
  // The click belongs to the sound player, so it is still heard when the music is switched off.
  EXPECT_EQ(Last(), "click");
  EXPECT_EQ(nw::Prefs::GetString("MUSIC"), "OFF");
  EXPECT_EQ(audio.Audible(), std::vector<std::string>{"click"}) << "the map music is muted";
  panel->HandleSoundBtn();
  EXPECT_EQ(nw::Prefs::GetString("SOUND"), "OFF");
  EXPECT_TRUE(audio.Audible().empty()) << "the click itself is muted with the sound";
  EXPECT_FALSE(panel->soundOnBtn->activeSelf());
  EXPECT_TRUE(panel->soundOffBtn->activeSelf());
  // Both back on, which must store "ON" again and not just unmute the players.
  panel->HandleMusicBtn();
  panel->HandleSoundBtn();
  EXPECT_EQ(nw::Prefs::GetString("MUSIC"), "ON");
  EXPECT_EQ(nw::Prefs::GetString("SOUND"), "ON");
  ASSERT_FALSE(audio.Audible().empty());
  // The map music was muted, not stopped, so it is still the earliest running clip and comes
  // first.
  EXPECT_EQ(audio.Audible().front(), "music_map") << "heard again with the clicks still sounding";
}

}  // namespace
