/*
 * Polls the back key every frame and changes scene only if the popup stack did not handle the
 * press.
 */
#include "frontend/back_to_map.h"

#include "frontend/loading_handler.h"
#include "frontend/popup_manager.h"
#include "platform/engine/input.h"

void BackToMap::Update() {
  if (!nw::Input::backKeyDown()) return;
  if (PopupManager* stack = PopupManager::poupManager.Get())
    if (stack->BackKeyHandler()) return;
  LoadingHandler::Change(gameObject(), "MapLevel", 0.2f);
}
