#pragma once
// The game scene's objects of the score and the modes, made as the scene editor would lay them out.
class BossScript;
class Clear_JuiceScript;
class CoinManager;
class LoadModeGame;
class PopsicleController;
namespace nw {
class GameObject;
}

namespace ModeScene {

// The star bar at the top of the screen (a child of the score label): its track, its fill
// (CountStarLevel.ProgressStar), the three stars at 0.35, 0.7 and 1 of its length (inactive) over their dim
// slots, and the pop burst. Adds a CountStarLevel next to the score keeper and links it.
void MakeStarBar(CoinManager& coins);

// The order mode's area under `area`: three seats with their stools and the entry point right of
// the screen (LoadModeGame.pos), the waiting line at the entry (tempGoal, switched off: who waits
// there is out of sight), one customer template
// per character (itemGoal) and the ten flying pieces (effect_Move_Color), kept switched off.
void MakeOrderArea(LoadModeGame& loadMode, nw::GameObject* area);

// The boss above the board, sitting: its health bar and percentage, the goal icon panel (six
// icons, switched on per goal), the flyer and splash templates.
void MakeBoss(BossScript& boss);
// The cracker eater above the board: its counter plate, the point the crackers fly to, the done
// mark and the cracker template.
void MakeClearJuice(Clear_JuiceScript& juice);
// The popsicle mascot, its bowl, counter and done mark under `area`, and the star burst template.
void MakePopsicleMode(PopsicleController& popsicles, nw::GameObject* area);

}  // namespace ModeScene
