#pragma once
// The mode objects and the target panel of the game scene, made for its mode set-up.
//
//   "SceneBackground"   the random scene picture, behind the board
//   "Order_Mode"        inactive: the order mode's goal counter, seats, waiting line and
//                       customer and flying-piece templates (ModeScene::MakeOrderArea)
//   "PopsicleMode"      inactive: the popsicle mode's mascot
//   "PanelPopup"        the backdrop that dims the screen while the panel shows
//   "PanelTarget"       inactive until the set-up starts
//     "DialogTarget"    starts above the screen and slides to the centre
//       "IconTarget"    the mode icon, starts left of the screen
//       "TextTarget"    the target sentence
//
// The boss and clear-juice objects (given) are switched off here; the tutorial object too.
class LoadModeGame;
class BossScript;
class Clear_JuiceScript;
class HelpGame;

namespace GamePlayModes {

void SetUp(LoadModeGame& loadMode, BossScript& boss, Clear_JuiceScript& clearJuice, HelpGame& help);

}  // namespace GamePlayModes
