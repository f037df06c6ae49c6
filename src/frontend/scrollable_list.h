#pragma once
// Fills a scroll list's content rectangle (the object it sits on) with itemCount copies of
// itemTemplate in rows of columnCount, when the scene starts. Cells share the content's width and
// keep the template's proportions; the content is made as high as the rows. Copies are named
// "<content> item at (i,j)", with i the item from 0 and j its row from 1.
#include "platform/engine/object.h"

class ScrollableList : public nw::Component {
 public:
  ScrollableList() = default;
  ScrollableList(const ScrollableList&) = default;
  void Start() override;

  nw::Handle<nw::GameObject> itemTemplate;  // needs a RectTransform
  int itemCount = 10;
  int columnCount = 1;
};
