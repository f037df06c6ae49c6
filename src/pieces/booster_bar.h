#pragma once
// The booster bar of the game scene, built as the scene editor would lay it out: a panel under
// the board with the breaker, column and row buttons, each with its icon, counter and clip, and
// the two markers the bar moves to with and without the banner.
class ComboController;
namespace nw {
class GameObject;
}

// Makes the bar and its markers as scene roots; the buttons are the bar's boosterList.
ComboController* MakeBoosterBar();
