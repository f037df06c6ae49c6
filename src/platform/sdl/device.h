#pragma once
// Device facts from the environment, and the system's URL opener.
#include <string>
#include <string_view>

namespace nw::sdl {

// The two-letter (or three-letter) language code of a locale such as "vi_VN.UTF-8"; "en" for
// "C", "POSIX", empty or malformed values.
std::string LanguageOfLocale(std::string_view locale);
// The first given of LC_ALL, LC_MESSAGES and LANG (the order POSIX reads them in), as a code.
std::string LanguageFromEnvironment();
// Sets nw::Device's language from the environment.
void ApplyDeviceLanguage();

// Opens an http(s), market (store page) or mailto address with the system's opener (SDL_OpenURL, no shell).
// False, with an error logged, for any other address or when the system has no opener.
bool OpenURL(const std::string& url);

}  // namespace nw::sdl
