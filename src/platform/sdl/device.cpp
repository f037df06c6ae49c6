/*
 * Turns the locale variables of the environment into the engine's device language, and hands
 * addresses of four schemes to SDL's opener. The language goes from environment to locale parsing
 * to Device::SetLanguage, ending at "en" when nothing usable is found. The two jobs share no
 * state.
 */
#include "platform/sdl/device.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

#include "platform/engine/log.h"
#include "platform/engine/screen.h"

namespace nw::sdl {

std::string LanguageOfLocale(std::string_view locale) {
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += char(std::tolower(static_cast<unsigned char>(c)));
  }
  // "vi_VN.UTF-8" stops at the underscore with "vi". "C" yields one letter and "POSIX" five, so
  // both fall outside two to three and become "en".
  if (code.size() < 2 || code.size() > 3 || code == "c") return "en";
  size_t end = locale.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // Only "ll", "ll_CC", "ll.charset", "ll@mod", "ll-CC".
  if (end != std::string_view::npos && locale[end] != '_' && locale[end] != '.' && locale[end] != '@' &&
      locale[end] != '-')
    return "en";
  return code;
}

std::string LanguageFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && value[0] != '\0') return LanguageOfLocale(value);
  }
  return "en";
}

void ApplyDeviceLanguage() {
  std::string code = LanguageFromEnvironment();
  Device::SetLanguage(code);
  Log::Debugf("device language: {}", code);
}

bool OpenURL(const std::string& url) {
  auto starts = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  bool allowed = starts("https://") || starts("http://") || starts("market://") || starts("mailto:");
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) allowed = false;
  if (!allowed) {
    Log::Errorf("open url: refused \"{}\"", url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Errorf("open url: {} ({})", url, SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace nw::sdl
