/*
 * Sets layer and order on one renderer: text wins over a sprite when both exist, and with neither
 * an error is logged and nothing changes.
 */
#include "frontend/sort_text.h"

#include "platform/engine/log.h"
#include "platform/engine/render.h"

void SortText::Start() {
  if (auto* text = GetComponent<nw::TextRenderer>()) {
    text->sortingLayerName = sortingLayerName;
    text->sortingOrder = sortingOrder;
  } else if (auto* sprite = GetComponent<nw::SpriteRenderer>()) {
    sprite->sortingLayerName = sortingLayerName;
    sprite->sortingOrder = sortingOrder;
  } else {
    nw::Log::Errorf("SortText: {} has no renderer to sort", gameObject()->name());
  }
}
