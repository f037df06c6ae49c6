#pragma once
// The game scene's objects of the score and the modes, made as the scene editor would lay them out.
class CoinManager;

namespace ModeScene {

// The star bar under the score label: its track, its fill (CountStarLevel.ProgressStar), the
// three stars at 0.35, 0.7 and 1 of its length (inactive) over their dim slots, and the pop burst.
// Adds a CountStarLevel next to the score keeper and links it.
void MakeStarBar(CoinManager& coins);

}  // namespace ModeScene
