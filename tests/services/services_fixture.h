#pragma once
// A fresh services world per test: memory settings, a headless engine, the local ads, analytics
// and device services reset, the facade's switches and the play log's session state cleared, and
// a picture decoder that takes the size from the file's header.
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/net/image.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/analytics.h"
#include "platform/services/device_services.h"
#include "platform/services/mobile_ads.h"
#include "services/zel_debug.h"
#include "services/zel_lib.h"
#include "support/headless.h"
#include "tests/services/server_fixture.h"

namespace nw::test {

inline void ResetServices() {
  ZelLib::enabledBanner = true;
  ZelLib::enabledFullScreen = true;
  ZelDebug::isCreateSession = false;
  ZelDebug::stepInGameNumber = 0;
  ZelDebug::localClock = nullptr;
  MobileAds::Instance().Reset();
  Analytics::Instance().Reset();
  DeviceServices::Instance().Reset();
  ServerAddress::SetForRun("");
  Texture2D::SetDecoder([](std::string_view bytes, int& w, int& h, std::vector<std::uint8_t>& rgba) {
    ImageSize s = Texture2D::ProbeSize(bytes);
    w = s.width;
    h = s.height;
    rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    return w > 0;
  });
}

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() { ResetServices(); }
  ~ServicesTest() override {
    WebRequests::AbortAll();
    Texture2D::SetDecoder(nullptr);
  }

  // Steps frames until no request is in flight (at least one frame).
  bool Settle(double realSeconds = 10) {
    headless.Frames(1);
    return PumpUntil(
        headless.engine(), [] { return WebRequests::InFlight() == 0; }, realSeconds);
  }

  MemoryPrefs prefs;
  PrefsScope scope{prefs};
  Headless headless;  // after the settings: the facade's end writes to them
};

}  // namespace nw::test
