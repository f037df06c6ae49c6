/*
 * Tries the device's language first and langDefault second; the result of SetCurrentLanguage
 * decides whether the fallback is needed.
 */
#include "frontend/language_setting.h"

#include "platform/engine/log.h"
#include "platform/engine/screen.h"
#include "platform/services/localization.h"

void LanguageSetting::Awake() {
  lang = nw::Localization::EngineName(nw::Device::language());
  SetLanguage(lang);
}

// Leaves lang untouched, so after a fallback it still names the device's language.
void LanguageSetting::SetLanguage(const std::string& language) {
  if (nw::Localization::SetCurrentLanguage(language)) return;
  nw::Log::Debugf("LanguageSetting: no texts in {}; using {}", language, langDefault);
  if (!nw::Localization::SetCurrentLanguage(langDefault))
    nw::Log::Errorf("LanguageSetting: no texts in {} either", langDefault);
}
