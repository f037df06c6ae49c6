#pragma once
// Downloaded pictures decoded by SDL2_image for nw::Texture2D: PNG and JPEG only, told apart by
// their signatures.
namespace nw::sdl {
void InstallImageDecoder();
}
