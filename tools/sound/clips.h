// The game's clip list: every clip the sound and music players name, and how each is made.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace snd {

struct Clip {
  std::string name;                // file is name + ".wav"
  std::string array;               // the player's clip array, e.g. "SoundController.soundClips"
  int index;                       // entry in that array
  std::vector<std::string> plays;  // operations that play it
  std::string description;
  bool loop;  // a music loop (seamless end to start)
  std::function<Buf()> make;
};

std::vector<Clip> Catalogue();

// Effects (effects.cpp).
Buf Click();
Buf Drop();
Buf ConveyorBelt();
Buf ShopIn();
Buf ShopOut();
Buf SwapWrong();
Buf SwapMatch();
Buf CreateSpecial();
Buf ChangeColor();
Buf CreateYogurt();
Buf Hammer();
Buf ExplodeBoom();
Buf ExplodeThunder();
Buf ExplodeX();
Buf ExplodeRainbow();
Buf ExplodeMagnet();
Buf CollectFood();
Buf ActiveCow();
Buf CollectPopsicle();
Buf BreakIce();
Buf BreakIceApart();
Buf BreakSugar();
Buf HitBee();
Buf SingleBreakerCombo();
Buf RowBreakerCombo();
Buf ColumnBreakerCombo();
Buf ShowPopup();
Buf HidePopup();
Buf ShowTarget();
Buf PopupWin();
Buf PopupLose();
Buf AttackedBoss();
Buf BossPrepareDrop();
Buf BossDropItem();
Buf BossDied();
Buf StarOut(int star);

// Music (music.cpp).
Buf MusicHome();
Buf MusicMap();
Buf MusicGameOrder();
Buf MusicGameBoss();
Buf MusicGamePopsicle();
Buf MusicGameClearJuice();
Buf JingleWin();
Buf JingleLose();
Buf JingleBonus();

}  // namespace snd
