#pragma once
// A help picture's tip: SetText fills txtHelp with the localized tip for a number (bound to an
// interface event or an animation; nothing in code calls it). The picture itself is left alone.
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/render.h"

class LoadHelpImage : public nw::Component {
 public:
  LoadHelpImage() = default;
  LoadHelpImage(const LoadHelpImage&) = default;
  void Awake() override;

  nw::Handle<nw::TextRenderer> txtHelp;
  nw::Handle<nw::SpriteRenderer> iHelp;
  std::vector<std::string> sHelp;
  size_t lineChars = 0;  // a tip longer than this many characters is broken into lines; 0: never

  void SetText(int random);
  // The tip's term key: 1-4 "tips_0", 5 and 7-10 "tips_6", 6 the pitcher's text, any other
  // number "tips_match3".
  static const char* TipTerm(int random);
};
