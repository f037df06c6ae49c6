/*
 * Maps a tip number to a term key and shows its translation, on a direct call or a "SetText"
 * message.
 */
#include "tutorial/load_help_image.h"

#include <any>

#include "platform/services/localization.h"
#include "tutorial/text_wrap.h"

void LoadHelpImage::Awake() {
  RegisterMessage("SetText", [this](const std::any& a) {
    // A payload that is not exactly an int gives null here and is ignored.
    if (const int* n = std::any_cast<int>(&a)) SetText(*n);
  });
}

const char* LoadHelpImage::TipTerm(int random) {
  if (random >= 1 && random <= 4) return "tips_0";
  // Must precede the 5 to 10 range, which would otherwise give 6 "tips_6".
  if (random == 6) return "FTUE_animated_body_pitcher";
  if (random >= 5 && random <= 10) return "tips_6";
  return "tips_match3";
}

void LoadHelpImage::SetText(int random) {
  nw::TextRenderer* t = txtHelp.Get();
  if (!t) return;
  const std::string tip = nw::Localization::GetTermTranslation(TipTerm(random));
  t->text = lineChars > 0 ? text_wrap::Wrap(tip, lineChars) : tip;
}
