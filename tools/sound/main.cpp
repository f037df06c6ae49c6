// nectarwhirl-sound OUTDIR: synthesizes every clip of the sound and music players into OUTDIR as
// 16-bit mono WAV files and writes OUTDIR/index.json. The output is the same, byte for byte, on every run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "clips.h"

namespace snd {

// Builds the table that main walks. Each row gives, in order, the clip name, the array and index
// it fills, the calls that play it, a description, the loop flag and the generator. Generators are
// stored, not run, so making the table renders no sound. The name serves as both file stem and
// JSON key and must be unique: "swap_match" becomes swap_match.wav, listed under
// SoundController.swapItemSoundClips, index 1.
std::vector<Clip> Catalogue() {
  // These strings land in the "array" field of index.json as they stand, so changing one changes
  // the entry of each row that uses its letter.
  const std::string S = "SoundController.soundClips";
  const std::string W = "SoundController.swapItemSoundClips";
  const std::string E = "SoundController.eatItemSoundClips";
  const std::string P = "SoundController.popupSoundClips";
  const std::string B = "SoundController.bossSoundClips";
  const std::string T = "SoundController.starOutClips";
  const std::string M = "MusicController.musicClips";
  const std::string G = "MusicController.gameBg";
  const std::string J = "MusicController.endGamePlay";
  // Row order sets the order of rendering and of the entries in index.json. The index in a row is
  // written by hand and is not its position: the W rows carry 0, 1, 2, 5 and 8, so a row can move
  // or go without shifting the others. A generator is called without arguments, which is why the
  // three StarOut rows bind their number in a lambda.
  return {
      {"click", S, 0, {"SoundController::Click"}, "Soft tick of a pressed button or switch.", false, Click},
      {"drop", S, 1, {"SoundController::Drop"}, "Plop of a piece landing in its cell.", false, Drop},
      {"conveyor_belt",
       S,
       2,
       {"SoundController::ConveyBelt"},
       "Rattling whirr of the conveyor belts moving.",
       false,
       ConveyorBelt},
      {"shop_in", S, 3, {"SoundController::GoInShop"}, "Rising chime on entering the shop.", false, ShopIn},
      {"shop_out",
       S,
       4,
       {"SoundController::GoOutShop"},
       "Falling chime on leaving the shop.",
       false,
       ShopOut},
      {"swap_wrong",
       W,
       0,
       {"SoundController::WrongSwap"},
       "Boing-bonk of a swap that bounces back.",
       false,
       SwapWrong},
      {"swap_match",
       W,
       1,
       {"SoundController::MatchSwap"},
       "Bright pop and chime of a plain piece cleared by a match.",
       false,
       SwapMatch},
      {"create_piece",
       W,
       2,
       {"SoundController::CreateBomb", "SoundController::CreateThunder", "SoundController::CreateX",
        "SoundController::CreateRainbow", "SoundController::CreateMagnet", "SoundController::CreateRocket"},
       "Magic rising shimmer of a new special piece.",
       false,
       CreateSpecial},
      {"change_color",
       W,
       5,
       {"SoundController::ChangeColorFruit"},
       "Whoosh and bling of a colour changer recolouring.",
       false,
       ChangeColor},
      {"create_yogurt",
       W,
       8,
       {"SoundController::CreateYogurt"},
       "Squishy blob of a new yogurt piece popping up.",
       false,
       CreateYogurt},
      {"hammer", E, 0, {"SoundController::Hammer"}, "Thump and clang of the hammer booster.", false, Hammer},
      {"explode_boom",
       E,
       1,
       {"SoundController::ExplodeBoom"},
       "Bomb and bomb-rainbow explosion.",
       false,
       ExplodeBoom},
      {"explode_thunder",
       E,
       2,
       {"SoundController::ExplodeThunder"},
       "Zap of a row or column breaker.",
       false,
       ExplodeThunder},
      {"explode_x",
       E,
       3,
       {"SoundController::ExplodeX"},
       "Double crossing zap of an x breaker or x-rainbow.",
       false,
       ExplodeX},
      {"explode_rainbow",
       E,
       4,
       {"SoundController::ExplodeRainbow"},
       "Sparkling cascade of a rainbow or colour pie.",
       false,
       ExplodeRainbow},
      {"explode_magnet",
       E,
       5,
       {"SoundController::ExplodeMagnet"},
       "Wobbling magnetic vwoom of a magnet.",
       false,
       ExplodeMagnet},
      {"collect_food",
       E,
       6,
       {"SoundController::CollectFood"},
       "Nom and two-note chime of a brownie eaten or an order's food collected.",
       false,
       CollectFood},
      {"active_cow", E, 7, {"SoundController::ActiveCow"}, "A short cartoon moo.", false, ActiveCow},
      {"collect_popsicle",
       E,
       8,
       {"SoundController::CollectPosicle"},
       "Icy sparkle of a collected popsicle.",
       false,
       CollectPopsicle},
      {"break_ice",
       E,
       9,
       {"SoundController::BreakIce"},
       "Glassy shatter of ice breaking away (or a plate cleared).",
       false,
       BreakIce},
      {"break_ice_apart",
       E,
       10,
       {"SoundController::BreakIceApart"},
       "Sharp crack of ice losing a strength.",
       false,
       BreakIceApart},
      {"break_sugar",
       E,
       11,
       {"SoundController::BreakSugar"},
       "Crunchy crumble of sugar or a pie slice.",
       false,
       BreakSugar},
      {"hit_bee", E, 12, {"SoundController::HitBee"}, "Angry buzz and pop of a bee cleared.", false, HitBee},
      {"single_breaker_combo",
       E,
       13,
       {"SoundController::SingleBreakerCombo"},
       "Clang and zap of a breaker combo.",
       false,
       SingleBreakerCombo},
      {"row_breaker_combo",
       E,
       14,
       {"SoundController::RowBreakerCombo"},
       "Zap with a rising sweep.",
       false,
       RowBreakerCombo},
      {"column_breaker_combo",
       E,
       15,
       {"SoundController::ColumnBreakerCombo"},
       "Zap with a falling sweep.",
       false,
       ColumnBreakerCombo},
      {"show_popup",
       P,
       0,
       {"SoundController::ShowPopup"},
       "Soft whoosh up of a popup opening.",
       false,
       ShowPopup},
      {"hide_popup",
       P,
       1,
       {"SoundController::HidePopup"},
       "Soft whoosh down of a popup closing.",
       false,
       HidePopup},
      {"show_target",
       P,
       2,
       {"SoundController::ShowTarget"},
       "Ding-ding of the end-of-level panel.",
       false,
       ShowTarget},
      {"popup_win",
       P,
       3,
       {"SoundController::PopupWin"},
       "Happy marimba run of the win popup.",
       false,
       PopupWin},
      {"popup_lose",
       P,
       4,
       {"SoundController::PopupLose"},
       "Drooping flute of the lose popup.",
       false,
       PopupLose},
      {"attacked_boss",
       B,
       0,
       {"SoundController::AttackedBoss"},
       "Punchy hit on the boss.",
       false,
       AttackedBoss},
      {"boss_prepare_drop",
       B,
       1,
       {"SoundController::BossPrepareDropItem"},
       "Two-tone warning before the boss drops.",
       false,
       BossPrepareDrop},
      {"boss_drop_item",
       B,
       2,
       {"SoundController::BossDropItem"},
       "Falling whistle and thud of a dropped obstacle.",
       false,
       BossDropItem},
      {"boss_died",
       B,
       3,
       {"SoundController::BossDied"},
       "Falling groan, boom and sparkles of the defeated boss.",
       false,
       BossDied},
      {"star_out_0",
       T,
       0,
       {"SoundController::StarOut"},
       "First star of the win popup.",
       false,
       [] { return StarOut(0); }},
      {"star_out_1",
       T,
       1,
       {"SoundController::StarOut"},
       "Second star, a step higher.",
       false,
       [] { return StarOut(1); }},
      {"star_out_2",
       T,
       2,
       {"SoundController::StarOut"},
       "Third star, highest.",
       false,
       [] { return StarOut(2); }},
      {"music_home",
       M,
       0,
       {"MusicController::PlayOnHome"},
       "Home screen loop: bouncy C major marimba tune.",
       true,
       MusicHome},
      {"music_map",
       M,
       1,
       {"MusicController::PlayOnMap"},
       "Level map loop: relaxed F major flute tune.",
       true,
       MusicMap},
      {"music_game_order",
       G,
       0,
       {"MusicController::PlayOnGamePlay"},
       "Order fulfilment mode loop: cheerful G major pluck tune.",
       true,
       MusicGameOrder},
      {"music_game_boss",
       G,
       1,
       {"MusicController::PlayOnGamePlay"},
       "Boss battle mode loop: driving A minor tune.",
       true,
       MusicGameBoss},
      {"music_game_popsicle",
       G,
       2,
       {"MusicController::PlayOnGamePlay"},
       "Popsicle mode loop: icy D major bells.",
       true,
       MusicGamePopsicle},
      {"music_game_clear_juice",
       G,
       3,
       {"MusicController::PlayOnGamePlay"},
       "Clear-juice mode loop: sunny E-flat major whistle tune.",
       true,
       MusicGameClearJuice},
      {"jingle_win", J, 0, {"MusicController::GameWin"}, "Win fanfare, once.", false, JingleWin},
      {"jingle_lose", J, 1, {"MusicController::GameLose"}, "Lose wah-wah, once.", false, JingleLose},
      {"jingle_bonus",
       J,
       2,
       {"MusicController::BonusTime"},
       "Bonus-time run of bells, once.",
       false,
       JingleBonus},
  };
}

}  // namespace snd

namespace {

// Wraps a string in quotes for JSON, putting a backslash before each quote or backslash, so a\b
// comes out as "a\\b". Other characters pass through untouched, so the table's text must hold no
// line breaks or other control characters.
std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Three fixed decimals give durations to the millisecond, trailing zeros included: the win jingle,
// 2.58 seconds long, is written as 2.580.
std::string Number(double v) {
  // snprintf cuts its output to the buffer size. With the terminator, the point and three decimals
  // taken off, 27 characters are left for the whole part, far more than a clip length needs.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

}  // namespace

// Exit status is 2 for a wrong argument count, 1 when the directory, a clip or the index fails,
// and 0 on success. The first failure ends the run; WAV files written before it stay in the
// directory.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: nectarwhirl-sound OUTDIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  // With an error_code, create_directories reports failure through ec instead of throwing. A
  // directory that already exists is not an error, so the tool can run again over its earlier
  // output.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << "cannot create " << dir << ": " << ec.message() << "\n";
    return 1;
  }

  // The index is gathered in memory and reaches the disk only after the last clip is written, so a
  // run that stops at a bad clip leaves any earlier index.json as it was.
  std::ostringstream index;
  index << "{\n";
  // Two rows with the same name would write to the same WAV file and repeat a key in the JSON
  // object, so names already handled are kept here.
  std::set<std::string> names;
  const std::vector<snd::Clip> clips = snd::Catalogue();
  // Counts WAV bytes only, for the closing message; index.json is left out.
  size_t bytes = 0;
  for (size_t i = 0; i < clips.size(); ++i) {
    const snd::Clip& clip = clips[i];
    // The second member of insert's result is false when the name was already in the set. Testing
    // it before rendering keeps the second row from overwriting the first row's file.
    if (!names.insert(clip.name).second) {
      std::cerr << "duplicate clip " << clip.name << "\n";
      return 1;
    }
    snd::Buf samples;
    // RenderSong throws when a melody token has no length or the melody does not fill its bars,
    // and std::stod throws on a length that is not a number. Catching here puts the clip's name in
    // front of the message.
    try {
      samples = clip.make();
    } catch (const std::exception& e) {
      std::cerr << clip.name << ": " << e.what() << "\n";
      return 1;
    }
    // The index stores the bare file name without the directory, so the output folder can be moved
    // as a whole.
    const std::string file = clip.name + ".wav";
    if (!snd::WriteWav((dir / file).string(), samples)) {
      std::cerr << "cannot write " << (dir / file) << "\n";
      return 1;
    }
    // Mirrors the layout WriteWav produces: a 44-byte header, then two bytes per sample. A clip of
    // 1000 samples adds 2044.
    bytes += 44 + samples.size() * 2;
    // Clip names are the keys of one JSON object. The duration is measured on the rendered buffer,
    // so it includes the ring-out of the last notes and matches the WAV's length.
    index << "  " << Quote(clip.name) << ": {\n"
          << "    \"file\": " << Quote(file) << ",\n"
          << "    \"array\": " << Quote(clip.array) << ",\n"
          << "    \"index\": " << clip.index << ",\n"
          << "    \"plays\": [";
    // The separator goes in front of each name except the first, so a single entry gets no comma
    // and the six of create_piece get five.
    for (size_t k = 0; k < clip.plays.size(); ++k) index << (k ? ", " : "") << Quote(clip.plays[k]);
    // JSON allows no comma after the last member, so the closing brace gets one only while another
    // clip follows.
    index << "],\n"
          << "    \"description\": " << Quote(clip.description) << ",\n"
          << "    \"loop\": " << (clip.loop ? "true" : "false") << ",\n"
          << "    \"seconds\": " << Number(snd::Seconds(samples)) << "\n"
          << "  }" << (i + 1 < clips.size() ? "," : "") << "\n";
  }
  index << "}\n";
  // A failed open leaves the stream in a failed state that the insertion does not clear, so the
  // one test after it covers opening as well as writing.
  std::ofstream out(dir / "index.json", std::ios::trunc);
  out << index.str();
  if (!out) {
    std::cerr << "cannot write " << (dir / "index.json") << "\n";
    return 1;
  }
  // The summary goes to standard output and errors go to standard error, so the two can be
  // redirected apart.
  std::cout << clips.size() << " clips, " << bytes << " bytes in " << dir.string() << "\n";
  return 0;
}
