#pragma once
// The end-of-level objects of the game scene, made for the flow and turn controllers.
//
//   "NoMoreMoveBottle"   the reshuffle's bottle, resting off the right edge (NoMoreMoveBottle::Make)
//   "FinishPlace"        at the bottom of the screen
//     "Girl"             inactive: the mascot that jumps in at the win bonus, from below
//   "PopupFinish"        inactive: the goal-complete banner, above the screen
//     "TextFinish"       its text
//   "ScoreParticles"     inactive: a glow behind the score during the win bonus
//
// The score panel (given) is the panel that slides to the middle at the win bonus; the booster
// bar (given) drops out of sight when the girl comes in, so that she stands in its place.
class GamePlayController;
class MapController;
namespace nw {
class GameObject;
}

namespace GamePlayFinish {

void SetUp(GamePlayController& flow, MapController& map, nw::GameObject* scorePanel,
           nw::GameObject* boosterBar);

}  // namespace GamePlayFinish
