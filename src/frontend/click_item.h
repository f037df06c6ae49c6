#pragma once
// A level button of the level map: shows the stars won on its level and, touched while its level
// is open, fills and opens the level popup (title, mode picture and goal, stars, two different
// booster offers).
//
// Level popup layout: the popup (bg) has its panel as child 0, whose child 0 is the content:
// 0 the title (text as its child 0), 1 the mode picture, 2 the goal text, 3 the star row (three
// stars, each with its filled star as child 1), 4 the close button, 5 Play, 6 and 7 the offers.
#include <array>
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/render.h"

class ClickItem : public nw::Component {
 public:
  ClickItem() = default;
  ClickItem(const ClickItem&) = default;
  void Awake() override;
  void Start() override;
  void OnCloned(const nw::CloneMap& map) override;

  nw::Handle<nw::TextRenderer> solevel;  // the label
  nw::Handle<nw::GameObject> star1, star2, star3;
  nw::Handle<nw::GameObject> bg;                                      // the level popup
  std::string order_fulfillment, boss_battle, clear_juice, popsicle;  // mode pictures of the popup
  std::array<int, 3> itemarray{0, 1, 2};
  int b0 = 0, b1 = 0;

  void Click();
  void ShowStar(int numberstar);
  void ShowP_Star(int numberstar);
  void ChangeMode(const std::string& mode);
  void RandomItem();
  // Removes element k of the first n elements of A, moving the later ones down one place.
  static void Delete_k(std::array<int, 3>& A, int k, int n);
  void LoopScaleButtonPlay(nw::GameObject* button);

 private:
  nw::GameObject* Content() const;
  std::string Label() const;
};
