#pragma once
// Picks the interface language from the device's language when its object is created; a
// language the game has no texts for falls back to langDefault.
#include <string>

#include "platform/engine/object.h"

class LanguageSetting : public nw::Component {
 public:
  LanguageSetting() = default;
  LanguageSetting(const LanguageSetting&) = default;
  void Awake() override;

  std::string lang;  // the device language's engine name ("English")
  std::string langDefault = "English";

  void SetLanguage(const std::string& language);
};
