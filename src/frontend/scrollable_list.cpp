/*
 * Builds a grid of template copies once, when Start runs. It checks the content rectangle and the
 * template, derives the cell size from the content's width, resizes the content and then adds the
 * copies row by row from the top.
 */
#include "frontend/scrollable_list.h"

#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/rect_transform.h"

void ScrollableList::Start() {
  auto* content = GetComponent<nw::RectTransform>();
  nw::GameObject* templ = itemTemplate.Get();
  auto* templRect = templ ? templ->GetComponent<nw::RectTransform>() : nullptr;
  if (!content || !templRect) {
    nw::Log::Errorf("ScrollableList: {} needs a content rectangle and an item template with one",
                    gameObject()->name());
    return;
  }
  // Guards the divisions below by columnCount and by the template's width.
  if (columnCount < 1 || templRect->width() <= 0 || templRect->height() <= 0) {
    nw::Log::Errorf("ScrollableList: {} has {} columns and a {}x{} template; nothing is built",
                    gameObject()->name(), columnCount, templRect->width(), templRect->height());
    return;
  }
  const int count = std::max(itemCount, 0);
  const float width = content->width();
  const float w = width / static_cast<float>(columnCount);
  const float h = w / templRect->width() * templRect->height();
  // Rounds up: 10 items in 3 columns give (10 + 2) / 3 = 4 rows. With a content width of 300 and a
  // 100 x 50 template, cells are 100 x 50 and the height is 200.
  const int rows = (count + columnCount - 1) / columnCount;
  const float height = h * static_cast<float>(rows);
  content->SetOffsetMin({content->offsetMin().x, -height / 2});
  content->SetOffsetMax({content->offsetMax().x, height / 2});

  int row = 0;
  for (int i = 0; i < count; ++i) {
    const int column = i % columnCount;
    if (column == 0) ++row;
    nw::GameObject* item = nw::GameObject::Instantiate(templ, nullptr);
    if (!item) return;
    item->SetName(gameObject()->name() + " item at (" + std::to_string(i) + "," + std::to_string(row) + ")");
    item->SetParent(gameObject(), true);
    auto* rect = item->GetComponent<nw::RectTransform>();
    // Measured from the content's centre. As row counts from 1, y is the cell's lower edge: in
    // that grid item 4 has column 1 and row 2, so x = 100 - 150 = -50 and y = 100 - 100 = 0.
    const nw::Vec2 lowerLeft{w * static_cast<float>(column) - width * 0.5f,
                             content->height() * 0.5f - h * static_cast<float>(row)};
    rect->SetOffsetMin(lowerLeft);
    rect->SetOffsetMax(lowerLeft + nw::Vec2{w, h});
  }
}
