#pragma once
// A help picture that replays a piece's drop: entry 0 of iMove drops half a unit and springs back,
// once a second while its scene runs. It starts by itself; nothing calls it.
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/scheduler.h"

class Help_Match4 : public nw::Component {
 public:
  Help_Match4() = default;
  Help_Match4(const Help_Match4&) = default;
  void Awake() override;
  void Start() override;

  std::vector<nw::Handle<nw::SpriteRenderer>> iMove;  // only entry 0 moves
  float y = 0;                                        // entry 0's world height when the scene starts
  std::string Blaster;
  nw::Handle<nw::GameObject> effect;

  // One drop: down 0.5 in 0.21 s, then back at height y.
  void MoveCreateBlaster();

 private:
  nw::GameObject* Moving() const;
  nw::Sequence Repeat();
};
