#pragma once
// The front end's popups as the scenes place them, inactive until shown.
namespace nw {
class GameObject;
}
class PopupCreditController;

namespace popups {

// "PopupCredit": panel, title, the scrolling credits text between its two markers, Close.
PopupCreditController* MakeCreditPopup(nw::GameObject* parent);

}  // namespace popups
