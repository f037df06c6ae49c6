#pragma once
// The game scene's dialogs: built hidden and parked above the screen, their controls bound to
// the PopupGame operations.
class PopupGame;
namespace nw {
class TextRenderer;
}

namespace PopupGameScene {

// Builds every dialog under the component's object; moves is the scene's moves label.
void Build(PopupGame& popup, nw::TextRenderer* moves);

}  // namespace PopupGameScene
