// The device language from the environment, and the URL opener's refusals.
#include "platform/sdl/device.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/screen.h"
#include "sdl_fixture.h"

using namespace nw;

namespace {

// The code is the part before '_', '-', '.' or '@', in lower case, so "DE_de" gives "de" and
// "C.UTF-8" is first cut to "C". Names without a usable language, such as "C", "x" or "12_34",
// fall back to "en"; '/' is no separator, so "vi/VN" does too.
TEST(DeviceLanguage, ComesFromTheLocaleName) {
  struct Case {
    const char* locale;
    const char* code;
  };
  for (Case c : {Case{"vi_VN.UTF-8", "vi"},
                 {"en_US.UTF-8", "en"},
                 {"fr", "fr"},
                 {"pt-BR", "pt"},
                 {"DE_de", "de"},
                 {"sr@latin", "sr"},
                 {"fil_PH", "fil"},
                 {"C", "en"},
                 {"C.UTF-8", "en"},
                 {"POSIX", "en"},
                 {"", "en"},
                 {"x", "en"},
                 {"12_34", "en"},
                 {"vi/VN", "en"}})
    EXPECT_EQ(sdl::LanguageOfLocale(c.locale), c.code) << c.locale;
}

// The first variable that is set and not empty wins; an empty LC_ALL is passed over like an unset
// one.
TEST(DeviceLanguage, LcAllThenLcMessagesThenLang) {
  struct Case {
    const char *all, *messages, *lang, *code;
  };
  for (Case c : {Case{nullptr, nullptr, "vi_VN.UTF-8", "vi"},
                 {nullptr, "fr_FR", "vi_VN", "fr"},
                 {"de_DE", "fr_FR", "vi_VN", "de"},
                 {"", "", "vi_VN", "vi"},
                 {nullptr, nullptr, nullptr, "en"}}) {
    test::EnvScope a("LC_ALL", c.all), m("LC_MESSAGES", c.messages), l("LANG", c.lang);
    sdl::ApplyDeviceLanguage();
    EXPECT_EQ(Device::language(), c.code);
  }
  // The language is process-wide, so later tests get "en" back.
  Device::SetLanguage("en");
}

TEST(OpenUrl, RefusesAnythingButWebAndMailAddresses) {
  LogCapture log;
  // The https address is refused for its line break, and "http:" because nothing follows the
  // scheme.
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com",
                          "https://example.com/\nrm", "/usr/bin/xterm", "http:"})
    EXPECT_FALSE(sdl::OpenURL(url)) << url;
  EXPECT_TRUE(log.Contains("refused"));
}

}  // namespace
