#pragma once
// Downloaded pictures (PNG, JPEG) decoded by SDL2_image for nw::Texture2D.
namespace nw::sdl {
void InstallImageDecoder();
}
