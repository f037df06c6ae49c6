// Drawing: sprites and texts land where the camera says, in sorting order, tinted and turned.
#include "platform/engine/render.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/screen.h"
#include "platform/net/image.h"
#include "platform/sdl/scene_renderer.h"
#include "sdl_fixture.h"

using namespace nw;
using nw::test::Near;
using nw::test::Rgb;
using nw::test::RgbOf;

namespace {

// Each test builds a small scene of coloured squares or texts, runs one or more frames through the
// app and compares pixels read back from the window with colours worked out from world
// coordinates. The fixture writes the sprite files before a test starts the app, and the scene
// function given to Start creates the objects. Tests then change components between frames and
// look at the next picture or at the scene renderer's counters. Tests that go through a table of
// cases start and shut down the app once per case, so no scene or texture count carries over to
// the next.
const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kBlack{0, 0, 0}, kWhite{255, 255, 255};

// The name serves both as the object's name and as the sprite to draw. The position is local, so
// with a parent it is an offset from that parent. The renderer is returned so that a caller can
// change layer, colour or size, or reach the object through gameObject().
SpriteRenderer* Sprite(const char* sprite, Vec3 at, Vec2 size = {1, 1}, GameObject* parent = nullptr) {
  auto* o = GameObject::Create(sprite, parent);
  o->SetLocalPosition(at);
  auto* s = o->AddComponent<SpriteRenderer>();
  s->sprite = sprite;
  s->size = size;
  return s;
}

class Drawing : public test::SdlApp {
 protected:
  // Only files are written here. Each test calls Start itself, because the scene, and in some
  // tests the window size and camera, differ from test to test.
  void SetUp() override {
    assets.Write("sprites/red.svg", test::SquareSvg("#ff0000"));
    assets.Write("sprites/blue.svg", test::SquareSvg("#0000ff"));
    assets.Write("sprites/white.svg", test::SquareSvg("#ffffff"));
    assets.Write("sprites/halves.svg", test::SquareSvg("#ff0000", "#0000ff"));
  }
  // Steps before reading, so a component changed since the last call already shows in the returned
  // picture. Each call advances the app by one frame, which matters to the tests that count
  // textures over time.
  sdl::Image Frame() {
    app.StepFrame();
    return app.ReadPixels();
  }
};

// The view is 10 units high in 400 pixels, so 40 pixels per unit. With the camera at (0.5, -0.5),
// red's centre (-1, 2) lies 1.5 units left and 2.5 up from the middle, which is pixel (40, 100).
// The camera is off centre so that a mapping that ignores its position fails.
TEST_F(Drawing, TwoSpritesAppearWhereTheCameraPutsThem) {
  Start(
      [] {
        Sprite("red", {-1, 2, 0});
        Sprite("blue", {1.25f, -2.5f, 0})->gameObject()->SetLocalScale({2, 1, 1});
      },
      200, 400, {{0.5f, -0.5f, -10}, 5, Color::black()});
  sdl::Image img = Frame();
  ASSERT_EQ(img.width, 200);
  ASSERT_EQ(img.height, 400);
  // The probes sit 0.1 to 0.15 units, 4 to 6 pixels, inside or outside an edge. That is near
  // enough to catch a wrong size or offset and far enough not to land on a blended edge pixel.
  struct Probe {
    Vec2 world;
    Rgb expected;
  };
  // Red covers x -1.5..-0.5, y 1.5..2.5; blue is 2 wide: x 0.25..2.25, y -3..-2.
  for (Probe p : {Probe{{-1, 2}, kRed},
                  {{-1.4f, 1.6f}, kRed},
                  {{-0.4f, 2}, kBlack},
                  {{-1, 2.6f}, kBlack},
                  Probe{{1.25f, -2.5f}, kBlue},
                  {{0.35f, -2.5f}, kBlue},
                  {{2.15f, -2.1f}, kBlue},
                  {{0.1f, -2.5f}, kBlack},
                  {{1.25f, -1.9f}, kBlack}}) {
    EXPECT_TRUE(Near(ColorAt(img, p.world), p.expected))
        << "at (" << p.world.x << "," << p.world.y << "): " << ColorAt(img, p.world);
  }
}

TEST_F(Drawing, LayerThenOrderThenSceneOrderDecideWhatIsOnTop) {
  struct Case {
    const char* name;
    const char* firstLayer;
    int firstOrder;
    const char* secondLayer;
    int secondOrder;
    Rgb top;  // first is red, second is blue
  };
  // Each row changes what decides. In the first, order 9 would put blue on top if order were
  // compared before layer. In the last, both orders are 0, so blue wins by coming later in the
  // scene; an unknown layer ranked above bg0 would show red instead.
  const Case cases[] = {
      {"layer beats order", "Tile", 0, "Default", 9, kRed},
      {"higher order on the same layer", "Grid", 3, "Grid", 1, kRed},
      {"later in the scene when tied", "Grid", 2, "Grid", 2, kBlue},
      {"unknown layer counts as the first", "NoSuchLayer", 0, "bg0", 0, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start([&] {
      auto* a = Sprite("red", {0, 0, 0});
      a->sortingLayerName = c.firstLayer;
      a->sortingOrder = c.firstOrder;
      // Red covers x -0.5 to 0.5 and blue -0.3 to 0.7, so the probe at x 0.1 lies in both and
      // shows whichever was drawn last.
      auto* b = Sprite("blue", {0.2f, 0, 0});
      b->sortingLayerName = c.secondLayer;
      b->sortingOrder = c.secondOrder;
    });
    EXPECT_TRUE(Near(ColorAt(Frame(), {0.1f, 0}), c.top));
    app.Shutdown();
  }
}

TEST_F(Drawing, FlipRotationScaleAndTintFollowTheObject) {
  struct Case {
    const char* name;
    std::function<void(SpriteRenderer*)> set;
    // An all-zero colour means that the probe is not checked. The halves sprite needs this:
    // unturned, its top and bottom probes lie on the seam between red and blue, and after a
    // quarter turn the left and right ones do.
    Rgb left, right, top, bottom;  // probes 0.3 from the centre
  };
  // Green at alpha 0.5 over black gives about 255 * 0.5 = 128.
  const Rgb kHalfGreen{0, 128, 0};
  const Case cases[] = {
      {"plain", [](SpriteRenderer*) {}, kRed, kBlue, {}, {}},
      {"flipX", [](SpriteRenderer* s) { s->flipX = true; }, kBlue, kRed, {}, {}},
      {"negative x scale flips",
       [](SpriteRenderer* s) {
         s->gameObject()->SetLocalScale({-1, 1, 1});
       },
       kBlue,
       kRed,
       {},
       {}},
      {"flipX and negative scale cancel",
       [](SpriteRenderer* s) {
         s->flipX = true;
         s->gameObject()->SetLocalScale({-1, 1, 1});
       },
       kRed,
       kBlue,
       {},
       {}},
      // Counter-clockwise: the left (red) half turns to the bottom.
      {"rotation 90", [](SpriteRenderer* s) { s->gameObject()->SetLocalRotation(90); }, {}, {}, kBlue, kRed},
      {"rotation from the parent",
       [](SpriteRenderer* s) { s->gameObject()->parent()->SetLocalRotation(-90); },
       {},
       {},
       kRed,
       kBlue},
      {"tint",
       [](SpriteRenderer* s) {
         // The tint multiplies the sprite's own colours, so a white sprite takes on exactly the
         // tint. Red or blue times pure green would come out black.
         s->sprite = "white";
         s->color = {0, 1, 0, 1};
       },
       kGreen, kGreen, kGreen, kGreen},
      {"alpha over black",
       [](SpriteRenderer* s) {
         s->sprite = "white";
         s->color = {0, 1, 0, 0.5f};
       },
       kHalfGreen, kHalfGreen, kHalfGreen, kHalfGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start([&] {
      auto* parent = GameObject::Create("parent");
      parent->SetLocalPosition({1, 1, 0});
      // The child sits at its parent's origin, so turning the parent turns the sprite in place
      // around (1, 1). At size 2 it covers 0 to 2 on both axes, and the probes at 0.7 and 1.3 fall
      // well inside each half.
      c.set(Sprite("halves", {0, 0, 0}, {2, 2}, parent));
    });
    sdl::Image img = Frame();
    auto check = [&](Vec2 at, Rgb expected, const char* where) {
      if (expected.r || expected.g || expected.b) {
        EXPECT_TRUE(Near(ColorAt(img, at), expected, 32)) << where << ": " << ColorAt(img, at);
      }
    };
    check({0.7f, 1}, c.left, "left");
    check({1.3f, 1}, c.right, "right");
    check({1, 1.3f}, c.top, "top");
    check({1, 0.7f}, c.bottom, "bottom");
    app.Shutdown();
  }
}

// Three ways to be hidden: the object is inactive, its renderer is disabled, or the object is
// active itself under an inactive parent. The counter must be zero as well, which shows that the
// sprites were skipped and not merely drawn out of sight.
TEST_F(Drawing, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
  Start([] {
    Sprite("red", {-1, 0, 0})->gameObject()->SetActive(false);
    Sprite("red", {1, 0, 0})->SetEnabled(false);
    auto* parent = GameObject::Create("off");
    parent->SetActive(false);
    Sprite("red", {0, 2, 0}, {1, 1}, parent);
  });
  sdl::Image img = Frame();
  for (Vec2 at : {Vec2{-1, 0}, Vec2{1, 0}, Vec2{0, 2}}) EXPECT_TRUE(Near(ColorAt(img, at), kBlack));
  EXPECT_EQ(app.sceneRenderer().stats().sprites, 0);
}

TEST_F(Drawing, AWiderWindowShowsMoreOfTheWorldAtTheSameHeight) {
  Start([] {
    Sprite("red", {0, 4.5f, 0});
    Sprite("blue", {4, 0, 0});  // beyond the sides of a 1:2 window
  });
  sdl::Image img = Frame();
  EXPECT_TRUE(Near(ColorAt(img, {0, 4.5f}), kRed));
  // At 200 by 400 the view reaches x 2.5, while blue starts at 3.5. It is left out of the count,
  // so sprites wholly outside the view are not drawn.
  EXPECT_EQ(app.sceneRenderer().stats().sprites, 1);

  // The app keeps running through the resize, and the next frame has to pick up the new size. The
  // height stays 10 units in 400 pixels, so the half width grows from 2.5 to 5 units and blue
  // comes into view.
  SDL_SetWindowSize(app.window(), 400, 400);
  img = Frame();
  ASSERT_EQ(img.width, 400);
  EXPECT_EQ(Screen::width(), 400);
  EXPECT_TRUE(Near(ColorAt(img, {0, 4.5f}), kRed));
  EXPECT_TRUE(Near(ColorAt(img, {4, 0}), kBlue));
  // Touch coordinates follow: the window's right edge is x = 5 in the world.
  EXPECT_NEAR(Camera::main()->ScreenToWorldPoint({400, 200}).x, 5.f, 1e-3f);
}

TEST_F(Drawing, NearbySizesShareOneTextureAndMissingSpritesLogOnce) {
  LogCapture log;
  SpriteRenderer* s = nullptr;
  Start([&] {
    // 33 pixels here and 37 after the change below must be served by one texture. The later size
    // of 2 units is 80 pixels, too far away to share, and adds a second one.
    s = Sprite("red", {0, 0, 0}, {33.f / 40, 33.f / 40});  // 40 px per unit here
    Sprite("nothing-here", {0, 3, 0});
  });
  Frame();
  s->size = {37.f / 40, 37.f / 40};
  Frame();
  EXPECT_EQ(app.sceneRenderer().stats().spriteTextures, 1u);
  s->size = {2, 2};
  Frame();
  EXPECT_EQ(app.sceneRenderer().stats().spriteTextures, 2u);
  int missing = 0;
  // The missing sprite is in the scene for all three frames, so a message per frame would be
  // counted three times.
  for (const LogLine& l : log.Lines()) missing += l.text.find("nothing-here") != std::string::npos;
  EXPECT_EQ(missing, 1);
}

// A large sprite that appears at a size shows its settled picture from its first frame, and is
// rasterized once.
TEST_F(Drawing, ALargeSpriteIsRasterizedOnceAtItsSizeFromItsFirstFrame) {
  Start([] { Sprite("halves", {0, 0, 0}, {333.f / 40, 301.f / 40}); }, 400, 400);  // 40 px per unit
  const sdl::Image first = Frame();
  const sdl::Image second = Frame();
  EXPECT_EQ(app.sceneRenderer().stats().rasterized, 1u);
  ASSERT_EQ(first.pixels.size(), second.pixels.size());
  size_t differ = 0;
  for (size_t i = 0; i < first.pixels.size(); ++i) differ += first.pixels[i] != second.pixels[i];
  EXPECT_EQ(differ, 0u);
}

// A sprite under an opaque cover is not rasterized for the frame that hides it: it is made on a
// worker meanwhile, once, and shows as soon as the cover lets it through. One beside the cover
// shows at once.
TEST_F(Drawing, ASpriteUnderAnOpaqueCoverIsMadeForTheFramesThatShowIt) {
  SpriteRenderer* cover = nullptr;
  Start([&] {
    Sprite("halves", {0, 2.5f, 0}, {4, 4});  // 160 px, 40 px per unit
    Sprite("halves", {0, -2.5f, 0}, {3, 3});
    cover = Sprite("white", {0, 2.5f, 0}, {8, 5.5f});  // the top half of the view
    cover->color = {0.2f, 0.2f, 0.2f, 1};
    cover->sortingOrder = 10;
  });
  sdl::Image img = Frame();
  for (Vec2 at : {Vec2{-1, 2.5f}, Vec2{1, 2.5f}, Vec2{2.3f, 4.7f}})
    EXPECT_TRUE(Near(ColorAt(img, at), Rgb{51, 51, 51})) << ColorAt(img, at);
  EXPECT_TRUE(Near(ColorAt(img, {-1, -2.5f}), kRed));
  EXPECT_TRUE(Near(ColorAt(img, {1, -2.5f}), kBlue));
  EXPECT_EQ(app.sceneRenderer().stats().rasterized, 2u);  // the cover and the sprite beside it
  cover->color.a = 0.5f;
  img = Frame();
  EXPECT_TRUE(Near(ColorAt(img, {-1, 2.5f}), Rgb{153, 25, 25}, 4)) << ColorAt(img, {-1, 2.5f});
  EXPECT_TRUE(Near(ColorAt(img, {1, 2.5f}), Rgb{25, 25, 153}, 4)) << ColorAt(img, {1, 2.5f});
  EXPECT_TRUE(Near(ColorAt(img, {2.3f, 4.7f}), Rgb{25, 25, 25}, 4)) << ColorAt(img, {2.3f, 4.7f});
  Frame();
  EXPECT_EQ(app.sceneRenderer().stats().rasterized, 3u);
}

// A small sprite that a clip scales back and forth keeps the textures of its few sizes; a large
// one that settles drops the sizes it passed through at once.
TEST_F(Drawing, SettledSizesKeepSmallTexturesAndDropLargeOnes) {
  SpriteRenderer* limb = nullptr;
  SpriteRenderer* cover = nullptr;
  Start([&] {
    limb = Sprite("red", {0, 0, 0}, {0.5f, 0.5f});  // 40 px per unit: 20 and 22 px below
    cover = Sprite("blue", {0, 2, 0}, {8, 8});
  });
  // A warm-up of 24 frames, each size held for two, lets the textures for both sizes be made. The
  // count taken afterwards must then stay the same through 16 more frames of the same movement.
  for (int cycle = 0; cycle < 6; ++cycle) {
    for (float side : {0.5f, 0.55f}) {
      limb->size = {side, side};
      Frame();
      Frame();
    }
  }
  const size_t made = app.sceneRenderer().stats().rasterized;
  for (int cycle = 0; cycle < 4; ++cycle) {
    for (float side : {0.5f, 0.55f}) {
      limb->size = {side, side};
      Frame();
      Frame();
    }
  }
  EXPECT_EQ(app.sceneRenderer().stats().rasterized, made);  // nothing made again

  const size_t before = app.sceneRenderer().stats().spriteTextures;
  // The cover grows from 320 pixels through 324, 328 and 332 to 338. If every size it passed
  // through were kept, the texture count would rise; it must be back at its earlier value once the
  // final size has been drawn for a second frame.
  for (float side : {8.1f, 8.2f, 8.3f, 8.45f}) {  // a scale tween, one size a frame
    cover->size = {side, side};
    Frame();
  }
  Frame();  // settled at 8.45
  EXPECT_EQ(app.sceneRenderer().stats().spriteTextures, before);
}

// A clip that holds each pose a while: the sizes of a small sprite on the screen are rasterized
// once, however long a size waits for its turn again.
TEST_F(Drawing, ASmallSpriteOnTheScreenKeepsTheSizesItSettledAt) {
  SpriteRenderer* arm = nullptr;
  Start([&] { arm = Sprite("red", {0, 0, 0}, {0.5f, 0.5f}); });  // 40 px per unit: 20 to 26 px
  auto cycle = [&] {
    for (float side : {0.5f, 0.55f, 0.6f, 0.65f}) {
      arm->size = {side, side};
      for (int i = 0; i < 100; ++i) Frame();  // longer than a texture stays unused elsewhere
    }
  };
  cycle();
  const size_t made = app.sceneRenderer().stats().rasterized;
  cycle();
  EXPECT_EQ(app.sceneRenderer().stats().rasterized, made);
}

TEST_F(Drawing, BadSpriteNamesAndBrokenFilesDrawNothingAndKeepGoing) {
  assets.Write("sprites/broken.svg", "this is not an svg");
  LogCapture log;
  Start([] {
    Sprite("../red", {0, 0, 0});
    Sprite("broken", {0, 2, 0});
    // A square this large would paint the whole view red if it were drawn, so the black probes
    // below also prove that it is skipped.
    Sprite("red", {0, -2, 0})->gameObject()->SetLocalScale({1e30f, 1e30f, 1});
    Sprite("red", {0, -3, 0})->size = {0, 0};
  });
  // Set before the first frame is drawn, because the probes expect bare background where a sprite
  // could not be loaded.
  app.sceneRenderer().markMissingSprites = false;
  sdl::Image img = Frame();
  EXPECT_TRUE(Near(ColorAt(img, {0, 0}), kBlack));
  EXPECT_TRUE(Near(ColorAt(img, {0, 2}), kBlack));
  EXPECT_TRUE(log.Contains("../red"));
}

// Texts: white glyphs on black, anchored by their alignment at the object's position.
TEST_F(Drawing, TextsAreDrawnAtTheirAnchorAndHeight) {
  struct Case {
    TextAlign align;
    float minX, maxX;  // where lit pixels may be, world x
  };
  // The view is 400 pixels wide at 40 per unit, with the anchor in the middle at x 200.
  // Left-aligned text may light only pixels to the right of it, right-aligned text only those to
  // the left, and centred text must stay within 80 pixels on either side.
  for (Case c : {Case{TextAlign::Left, 0.f, 5.f}, Case{TextAlign::Right, -5.f, 0.f},
                 Case{TextAlign::Center, -2.f, 2.f}}) {
    SCOPED_TRACE(int(c.align));
    Start(
        [&] {
          auto* o = GameObject::Create("text");
          auto* t = o->AddComponent<TextRenderer>();
          t->text = "HHHH";
          t->fontSize = 0.5f;
          t->align = c.align;
          t->bold = c.align == TextAlign::Center;
        },
        400, 400);
    sdl::Image img = Frame();
    // The bounds start inside out, so the first lit pixel replaces all four. They mean something
    // only if a pixel was lit, which is why the count is asserted before they are compared.
    int lit = 0, minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (RgbOf(img.At(x, y)).r > 128) {
          ++lit;
          minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
          maxY = std::max(maxY, y);
        }
    ASSERT_GT(lit, 50);
    auto anchor = PixelOf({0, 0});
    auto lo = PixelOf({c.minX, 0}), hi = PixelOf({c.maxX, 0});
    EXPECT_GE(minX, lo.x - 1);
    EXPECT_LE(maxX, hi.x + 1);
    // Capitals fill most of the line height (0.5 units = 20 px) around the anchor.
    EXPECT_GE(maxY - minY, 10);
    EXPECT_LE(maxY - minY, 22);
    // Picture rows count downwards, so these two lines say that the glyphs start at or above the
    // anchor's row and reach down to it, give or take 2 pixels.
    EXPECT_LE(minY, anchor.y);
    EXPECT_GE(maxY, anchor.y - 2);
    app.Shutdown();
  }
}

TEST_F(Drawing, TheFontCanBeChosenAndAMissingFontOnlyLosesTheTexts) {
  struct Case {
    const char* font;
    bool drawn;
  };
  for (Case c :
       {Case{"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", true}, {"/no/such/font.ttf", false}}) {
    SCOPED_TRACE(c.font);
    // Set before Start so that the app sees this font choice from the beginning. The first case
    // needs that font file to be installed on the machine running the tests.
    test::EnvScope env("NECTARWHIRL_FONT", c.font);
    LogCapture log;
    Start([] {
      Sprite("red", {0, 3, 0});
      for (bool bold : {false, true}) {
        auto* t = GameObject::Create("text")->AddComponent<TextRenderer>();
        t->text = "Score";
        t->bold = bold;
      }
    });
    sdl::Image img = Frame();
    Frame();
    // Two frames have been drawn, yet 2 is expected, one regular and one bold text: the counter
    // covers a single frame.
    EXPECT_EQ(app.sceneRenderer().stats().texts, c.drawn ? 2 : 0);
    EXPECT_TRUE(Near(ColorAt(img, {0, 3}), kRed));
    int lines = 0;
    for (const LogLine& l : log.Lines()) lines += l.text.find("no font") != std::string::npos;
    // Two texts over two frames would ask for the missing font four times, but the message may
    // appear only once. The red sprite above must still be drawn.
    EXPECT_EQ(lines, c.drawn ? 0 : 1);
    app.Shutdown();
  }
}

// A clip area cuts the sprites of its layer in its subtree at its rectangle, which moves and
// scales with its object; other layers, and sprites outside the subtree, are whole.
TEST_F(Drawing, APictureInMemoryIsDrawnIntoTheBoxAndItsStandInWhenItGoes) {
  SpriteRenderer* s = nullptr;
  // The scene function has to have run by the time Start returns, since the pointer it fills is
  // used before the first frame.
  Start([&] { s = Sprite("red", {0, 0, 0}, {2, 1}); });
  auto picture = std::make_shared<Texture2D>();
  ASSERT_TRUE(picture->LoadImage(test::PngBytes(4, 2, 0x00ff00, 0x0000ff)));
  s->picture = picture;
  // 4x2 pixels stretched over 2x1 units (80x40 pixels here).
  sdl::Image img = Frame();
  // Each picture pixel becomes a 20 by 20 block. This probe is 8 pixels from the left edge and 4
  // from the top, inside the first block; the next one falls in the last block of the bottom row.
  EXPECT_TRUE(Near(ColorAt(img, {-0.8f, 0.4f}), kGreen)) << ColorAt(img, {-0.8f, 0.4f});
  EXPECT_TRUE(Near(ColorAt(img, {0.8f, -0.4f}), kBlue)) << ColorAt(img, {0.8f, -0.4f});
  EXPECT_TRUE(Near(ColorAt(img, {1.1f, 0}), kBlack));
  // The same picture read again shows its new pixels.
  ASSERT_TRUE(picture->LoadImage(test::PngBytes(2, 2, 0xffffff, 0xffffff)));
  // The texture object is the same one as before, so the renderer must notice that its content
  // changed and not rely on the pointer alone.
  EXPECT_TRUE(Near(ColorAt(Frame(), {-0.8f, 0.4f}), kWhite));
  // Two sprites may show one picture; without it the named sprite stands in.
  Sprite("", {0, 3, 0})->picture = picture;
  // This drops only the one sprite's hold on the picture. The local variable and the second sprite
  // still share it, so that sprite goes on showing it.
  s->picture.reset();
  img = Frame();
  EXPECT_TRUE(Near(ColorAt(img, {0, 3}), kWhite));
  EXPECT_TRUE(Near(ColorAt(img, {-0.8f, 0.4f}), kRed));
}

// Red ends up with its centre at world (0.5, 1.5) and 2 units high, since the board's scale
// doubles both its offset and its size. Only the strip from y 0.5 to the clip's top edge at y 1
// may remain. The sprites hang one level below the board, so the clip has to reach grandchildren
// too.
TEST_F(Drawing, AClipAreaCutsItsLayerInItsSubtree) {
  Start(
      [] {
        auto* board = GameObject::Create("Board");
        board->SetLocalPosition({0.5f, 0, 0});
        board->SetLocalScale({2, 2, 1});
        auto* clip = board->AddComponent<ClipArea>();
        clip->sortingLayerName = "Tile";
        clip->size = {1, 1};  // world x -0.5..1.5, y -1..1
        auto* inner = GameObject::Create("Cells", board);
        Sprite("red", {0, 0.75f, 0}, {1, 1}, inner)->sortingLayerName = "Tile";         // y 0.5..2.5
        Sprite("blue", {-1.0f, 0, 0}, {0.5f, 0.5f}, inner)->sortingLayerName = "Grid";  // x -2..-1
        Sprite("white", {2, 2.5f, 0})->sortingLayerName = "Tile";                       // outside the subtree
      },
      200, 400, {{0, 0, -10}, 5, Color::black()});
  sdl::Image img = Frame();
  struct Probe {
    Vec2 world;
    Rgb expected;
  };
  for (Probe p : {Probe{{0.5f, 0.75f}, kRed},
                  {{0.5f, 1.25f}, kBlack},  // the red piece above the clip's top edge
                  {{0.5f, 2.25f}, kBlack},
                  {{-1.75f, 0}, kBlue},  // another layer: not cut at x -0.5
                  {{2.0f, 2.5f}, kWhite}}) {
    SCOPED_TRACE(testing::Message() << p.world.x << "," << p.world.y);
    EXPECT_TRUE(Near(ColorAt(img, p.world), p.expected)) << ColorAt(img, p.world);
  }
}

// Software drawing copies, blends and turns sprites and texts itself; every pixel must come out as
// SDL's own calls draw it: see-through edges, tints, fades, a clip, the view's edge, and the first
// frame, whose sprites are drawn from textures of nearby sizes that SDL scales.
TEST_F(Drawing, ShortcutsInSoftwareDrawTheSamePixelsAsSdl) {
  assets.Write("sprites/glow.svg",
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
               "<defs><radialGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" cx=\"32\" cy=\"32\" r=\"32\">"
               "<stop offset=\"0%\" stop-color=\"#fff3b0\" stop-opacity=\"0.9\"/>"
               "<stop offset=\"100%\" stop-color=\"#ff6030\" stop-opacity=\"0\"/></radialGradient></defs>"
               "<path d=\"M32 2 L40 30 L62 32 L40 36 L32 62 L26 36 L2 32 L26 28 Z\" fill=\"url(#g)\"/>"
               "<circle cx=\"20\" cy=\"44\" r=\"9\" fill=\"#2050e0\" fill-opacity=\"0.7\"/></svg>");
  assets.Write("sprites/veil.svg",
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"17\" viewBox=\"0 0 10 17\">"
               "<rect width=\"10\" height=\"17\" fill=\"#0b0a1e\" fill-opacity=\"0.62\"/></svg>");
  struct Piece {
    Vec3 at;
    Vec2 size;
    float degrees;
    Color color;
    const char* sprite = "glow";
  };
  const Piece pieces[] = {
      {{-1.5f, 3, 0}, {1.6f, 1.6f}, 17.3f, Color::white()},
      {{1.2f, 3, 0}, {1.3f, 2.1f}, -33.f, Color{1, 1, 1, 0.6f}},
      {{-1.2f, 0.5f, 0}, {2.2f, 1.1f}, 123.4f, Color{0.2f, 0.9f, 0.4f, 1}},
      {{1.5f, 0.5f, 0}, {1.5f, 1.5f}, 200.1f, Color{1, 0.5f, 0.5f, 0.35f}},
      {{0, -1.5f, 0}, {1.7f, 1.7f}, 0.4f, Color::white()},
      {{-2.2f, -3, 0}, {2, 2}, 271.5f, Color::white()},                 // over the view's left edge
      {{2.3f, -4.6f, 0}, {1.9f, 1.2f}, -359.2f, Color{1, 1, 1, 0.8f}},  // over its bottom corner
      {{0.3f, 1.8f, 0}, {1.4f, 1.4f}, 45, Color::white()},              // inside the clip below
      {{0.5f, -3, 0}, {1.2f, 1.2f}, 90, Color::white()},                // quarter turns stay with SDL
      {{-0.8f, -0.6f, 0}, {1.3f, 0.9f}, 0, Color::white()},             // not turned
      {{0.9f, -0.4f, 0}, {1.1f, 1.1f}, 0, Color{0.3f, 0.3f, 1, 0.7f}},
      {{2.1f, 1.9f, 0}, {1.2f, 0.7f}, 0, Color::white(), "halves"},  // opaque, over the right edge
      {{0.2f, 0.3f, 0}, {4.1f, 7.7f}, 0, Color::white(), "veil"},    // a see-through flat cover
      {{-0.3f, -0.2f, 0}, {3.3f, 5.1f}, 0, Color{0.5f, 0.2f, 0.9f, 0.7f}, "veil"},
      {{0, 0, 0}, {5.3f, 10.3f}, 0, Color{0, 0, 0, 0.4f}, "white"},  // a dim over everything
  };
  auto draw = [&](bool shortcuts) {
    std::vector<SpriteRenderer*> made;
    Start(
        [&] {
          Sprite("halves", {0, 0, 0}, {5, 10});  // a backdrop to blend over
          auto* clipped = GameObject::Create("clipped");
          clipped->SetLocalPosition({0.3f, 1.8f, 0});
          auto* clip = clipped->AddComponent<ClipArea>();
          clip->size = {1, 0.8f};
          int order = 1;
          for (const Piece& p : pieces) {
            GameObject* parent = p.degrees == 45 ? clipped : nullptr;
            SpriteRenderer* s = Sprite(p.sprite, parent ? Vec3{0, 0, 0} : p.at, p.size, parent);
            s->color = p.color;
            s->sortingOrder = order++;
            s->gameObject()->SetLocalRotation(p.degrees);
            made.push_back(s);
          }
          for (float y : {-4.2f, 4.1f}) {
            auto* label = GameObject::Create("label");
            label->SetLocalPosition({0.1f, y, 0});
            auto* t = label->AddComponent<TextRenderer>();
            t->text = "Score 1234";
            t->fontSize = 0.6f;
            t->color = y < 0 ? Color{1, 1, 0, 1} : Color::white();
          }
        },
        200, 400, {{0, 0, -10}, 5, Color{0.1f, 0.1f, 0.2f, 1}});
    app.sceneRenderer().softwareShortcuts = shortcuts;
    std::vector<sdl::Image> shots{Frame()};
    Frame();  // sizes settle
    shots.push_back(Frame());
    const sdl::SceneRenderer::Stats stats = app.sceneRenderer().stats();
    // Turned on, moved, then back as they were: turns made earlier are not drawn in a new place.
    made[0]->gameObject()->SetLocalRotation(19.f);
    made[1]->gameObject()->SetLocalPosition(pieces[1].at + Vec3{0.3f, -0.2f, 0});
    shots.push_back(Frame());
    made[0]->gameObject()->SetLocalRotation(pieces[0].degrees);
    shots.push_back(Frame());
    app.Shutdown();
    return std::make_pair(shots, stats);
  };
  const auto [fast, fastStats] = draw(true);
  const auto [slow, slowStats] = draw(false);
  EXPECT_EQ(fastStats.turnedHere, 8);
  EXPECT_GT(fastStats.blitsHere, 10);
  EXPECT_GT(fastStats.flatHere, 0);
  EXPECT_EQ(slowStats.turnedHere + slowStats.blitsHere, 0);
  for (size_t shot = 0; shot < fast.size(); ++shot) {
    SCOPED_TRACE(shot == 0 ? "first frame" : shot == 1 ? "settled" : "turned and moved");
    ASSERT_EQ(fast[shot].pixels.size(), slow[shot].pixels.size());
    size_t differ = 0;
    for (size_t i = 0; i < fast[shot].pixels.size(); ++i)
      differ += fast[shot].pixels[i] != slow[shot].pixels[i];
    EXPECT_EQ(differ, 0u);
  }
  // Not a blank picture: the first glow's centre (world -1.5, 3) is not the backdrop's red.
  EXPECT_FALSE(Near(RgbOf(fast[1].At(40, 80)), RgbOf(fast[1].At(4, 80)), 8));
}

}  // namespace

namespace {

size_t Differing(const sdl::Image& a, const sdl::Image& b) {
  if (a.pixels.size() != b.pixels.size()) return std::max(a.pixels.size(), b.pixels.size());
  size_t n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

}  // namespace

// Drawn as the game's loop draws, only where something changed: after every frame the window
// holds the pixels of the whole frame drawn again. Sprites slide, jump, turn, fade, grow through
// scaled sizes, change their picture, come and go, sort over each other, and one is cut by a
// moving clip; a text counts.
TEST_F(Drawing, ChangedPartsAloneDrawTheSamePixelsAsWholeFrames) {
  assets.Write("sprites/glow.svg",
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
               "<circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"#ffd040\" fill-opacity=\"0.6\"/>"
               "<rect x=\"20\" y=\"4\" width=\"8\" height=\"56\" fill=\"#20a0ff\"/></svg>");
  std::vector<SpriteRenderer*> s;
  TextRenderer* counter = nullptr;
  GameObject* clipped = nullptr;
  Start(
      [&] {
        Sprite("halves", {0, 0, 0}, {5, 10});  // the backdrop
        s.push_back(Sprite("glow", {-1, 2, 0}, {1.3f, 1.3f}));
        s.push_back(Sprite("red", {1, 2, 0}, {0.8f, 0.8f}));
        s.push_back(Sprite("glow", {0, -1, 0}, {1.6f, 1.6f}));
        s.push_back(Sprite("blue", {1, -2.5f, 0}, {1, 1}));
        s.push_back(Sprite("white", {-1.5f, -3, 0}, {0.7f, 0.7f}));
        s.push_back(Sprite("glow", {2, 4, 0}, {1, 1}));  // still, over the view's corner
        clipped = GameObject::Create("clipped");
        clipped->SetLocalPosition({-1, 0.5f, 0});
        auto* clip = clipped->AddComponent<ClipArea>();
        clip->size = {1.2f, 0.9f};
        s.push_back(Sprite("glow", {0.2f, 0, 0}, {1.5f, 1.5f}, clipped));
        auto* label = GameObject::Create("label");
        label->SetLocalPosition({0, 4.2f, 0});
        counter = label->AddComponent<TextRenderer>();
        counter->fontSize = 0.5f;
      },
      200, 400, {{0, 0, -10}, 5, Color{0.1f, 0.1f, 0.2f, 1}});
  int partial = 0, untouched = 0;
  for (int f = 0; f < 120; ++f) {
    const float t = float(f) / 60.f;
    if (f < 90) {
      s[0]->gameObject()->SetLocalPosition({-1 + 0.02f * float(f), 2, 0});
      s[1]->gameObject()->SetLocalRotation(3.f * float(f));
      s[1]->gameObject()->SetLocalPosition({(f / 10) % 2 ? 1.f : -0.5f, 2, 0});  // jumps
      s[2]->color.a = 0.5f + 0.5f * std::sin(t * 5);
      s[3]->size = Vec2{1, 1} * (1 + 0.3f * std::sin(t * 4));
      s[4]->sprite = (f / 20) % 2 ? "red" : "white";
      s[4]->gameObject()->SetActive((f / 15) % 3 != 2);
      s[3]->sortingOrder = (f / 25) % 2 ? 5 : 0;
      clipped->SetLocalPosition({-1 + 0.01f * float(f), 0.5f, 0});
      counter->text = "Moves " + std::to_string(30 - f / 10);
    }
    app.StepFrame(1.0 / 60, true);
    const sdl::SceneRenderer::Damage damage = app.sceneRenderer().damage();
    partial += damage.drawn && !damage.whole;
    untouched += !damage.drawn;
    const sdl::Image changes = app.ReadPixels();
    app.DrawAgain();
    ASSERT_EQ(Differing(changes, app.ReadPixels()), 0u) << "frame " << f;
  }
  EXPECT_GT(partial, 60);
  EXPECT_GT(untouched, 20);  // once all is still, nothing is drawn
}

// Changes over the bare background and over part of an opaque sprite: where nothing opaque lies
// under the whole of a changed place, it is cleared first, as a whole frame is.
TEST_F(Drawing, ChangesOffAnOpaqueSpriteClearTheirPlaceFirst) {
  assets.Write("sprites/glow.svg",
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">"
               "<circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"#ffd040\" fill-opacity=\"0.5\"/></svg>");
  SpriteRenderer* block = nullptr;
  SpriteRenderer* glow = nullptr;
  Start(
      [&] {
        block = Sprite("red", {-1, 0, 0}, {2, 3});
        glow = Sprite("glow", {-3, 1, 0}, {1.2f, 1.2f});
        glow->sortingOrder = 1;
      },
      200, 400, {{0, 0, -10}, 5, Color{0.1f, 0.3f, 0.2f, 1}});
  int partial = 0;
  for (int f = 0; f < 60; ++f) {
    glow->gameObject()->SetLocalPosition({-3 + 0.1f * float(f), 1 - 0.03f * float(f), 0});
    if (f % 20 == 10) block->gameObject()->SetLocalPosition({-1 + 0.05f * float(f), 0, 0});
    app.StepFrame(1.0 / 60, true);
    partial += app.sceneRenderer().damage().drawn && !app.sceneRenderer().damage().whole;
    const sdl::Image changes = app.ReadPixels();
    app.DrawAgain();
    ASSERT_EQ(Differing(changes, app.ReadPixels()), 0u) << "frame " << f;
  }
  EXPECT_GT(partial, 50);
}

// A frame that looks as the last is not drawn; a change is drawn where it is, and only there.
TEST_F(Drawing, AStillFrameIsNotDrawnAndAMoveDrawsItsPlaceOnly) {
  SpriteRenderer* moving = nullptr;
  Start([&] {
    Sprite("blue", {0, 0, 0}, {5, 10});
    moving = Sprite("red", {-1, -1, 0}, {1, 1});  // 40 px per unit: 40x40 px
  });
  app.StepFrame(1.0 / 60, true);
  EXPECT_TRUE(app.sceneRenderer().damage().whole);
  app.StepFrame(1.0 / 60, true);
  EXPECT_FALSE(app.sceneRenderer().damage().drawn);
  moving->gameObject()->SetLocalPosition({-0.5f, -1, 0});  // 20 px to the right
  app.StepFrame(1.0 / 60, true);
  const sdl::SceneRenderer::Damage& d = app.sceneRenderer().damage();
  ASSERT_TRUE(d.drawn);
  EXPECT_FALSE(d.whole);
  long long area = 0;
  for (const SDL_Rect& r : d.rects) area += (long long)r.w * r.h;
  EXPECT_EQ(area, 60 * 40);  // the old place and the new one, side by side
  const sdl::Image img = app.ReadPixels();
  EXPECT_TRUE(Near(ColorAt(img, {-0.5f, -1}), kRed));
  EXPECT_TRUE(Near(ColorAt(img, {-1.4f, -1}), kBlue));  // where it was
  moving->color = Color{1, 1, 1, 1};                    // set again, as it was
  app.StepFrame(1.0 / 60, true);
  EXPECT_FALSE(app.sceneRenderer().damage().drawn);
}
