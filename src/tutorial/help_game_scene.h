#pragma once
// The tutorial's objects in the game scene: under the "HelpGame" object (placed switched off) the
// dim cover, the speech bubble on its canvas, the picture dialog with its button, the Continue
// button, the pointing hand and the holder of a demonstration's effects; the lesson's references
// to the screen parts it points at.
class HelpGame;
class LoadModeGame;
class BossScript;
class Clear_JuiceScript;
class DimCover;
namespace nw {
class GameObject;
}

namespace HelpGameScene {

// Layout units of the bubble's canvas per world unit.
inline constexpr float kCanvasUnits = 50.f;

void Build(HelpGame& help, LoadModeGame& mode, BossScript& boss, Clear_JuiceScript& clearJuice);

// The board background mask under the board's cells (layer "bg0"), over the largest board: the
// lesson cuts it at every playable cell when a level starts, so holes in the board stay shaded.
DimCover* MakeBoardMask(nw::GameObject* board);

}  // namespace HelpGameScene
