// Downloaded pictures read through SDL2_image: the fixture PNG and JPEG take their own size and
// colours; bytes that are no picture, or a header promising a giant picture, leave the image as it was.
#include "platform/sdl/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/net/image.h"

namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(NW_SOURCE_DIR) + "/tests/fixtures/server/img/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SdlImageDecoder, ReadsPngAndJpegAtTheirOwnSize) {
  nw::sdl::InstallImageDecoder();
  nw::Texture2D png;
  ASSERT_TRUE(png.LoadImage(Fixture("thumb.png")));
  EXPECT_EQ(png.width(), 32);
  EXPECT_EQ(png.height(), 20);
  EXPECT_EQ(png.pixels()[0], 250);
  EXPECT_EQ(png.pixels()[1], 160);
  EXPECT_EQ(png.pixels()[2], 40);
  nw::Texture2D jpeg;
  ASSERT_TRUE(jpeg.LoadImage(Fixture("share2.jpg")));
  EXPECT_EQ(jpeg.width(), 12);
  EXPECT_EQ(jpeg.height(), 10);
}

TEST(SdlImageDecoder, RefusesWhatIsNoPictureOrTooLarge) {
  nw::sdl::InstallImageDecoder();
  std::string giant = Fixture("thumb.png");
  giant[16] = 0x00, giant[17] = 0x00, giant[18] = 0xEA, giant[19] = 0x60;  // width 60000
  std::string truncated = Fixture("thumb.png").substr(0, 40);
  for (const std::string& bytes : {std::string("not a picture"), std::string(), giant, truncated}) {
    nw::Texture2D image;
    EXPECT_FALSE(image.LoadImage(bytes));
    EXPECT_EQ(image.width(), 1);
    EXPECT_EQ(image.height(), 1);
  }
}

// A JPEG header (a frame of 257 by 257, no zero byte) followed by an SVG of the same size: the
// header passes the size check, but the bytes are no JPEG and must not be drawn as anything else.
TEST(SdlImageDecoder, DecodesOnlyPngAndJpegWhateverElseTheBytesReadAs) {
  nw::sdl::InstallImageDecoder();
  const std::string jpegHead("\xFF\xD8\xFF\xC0\x01\x01\x08\x01\x01\x01\x01", 11);
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="257" height="257">)"
                          R"(<rect width="257" height="257" fill="#ff0000"/></svg>)";
  ASSERT_EQ(nw::Texture2D::ProbeSize(jpegHead + svg).width, 257);
  for (const std::string& bytes : {jpegHead + svg, svg}) {
    nw::Texture2D image;
    EXPECT_FALSE(image.LoadImage(bytes));
    EXPECT_EQ(image.width(), 1);
  }
  // SDL2_image's own guess draws those bytes: the decoder does not guess.
  const std::string both = jpegHead + svg;
  SDL_RWops* rw = SDL_RWFromConstMem(both.data(), static_cast<int>(both.size()));
  SDL_Surface* drawn = IMG_Load_RW(rw, 1);
  ASSERT_NE(drawn, nullptr) << "this SDL2_image reads SVG";
  SDL_FreeSurface(drawn);
}

}  // namespace
