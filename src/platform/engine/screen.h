#pragma once
// Screen metrics and device facts the game reads.
#include <string>

namespace nw {

class Screen {
 public:
  // The portrait reference size a process starts with.
  static constexpr int kStartWidth = 480;
  static constexpr int kStartHeight = 854;
  static int width();
  static int height();
  static void SetSize(int width, int height);
  static float dpi();
};

class Device {
 public:
  // Two-letter language code ("en", "vi"...); set by the back-end from the environment.
  static std::string language();
  static void SetLanguage(std::string code);
};

}  // namespace nw
