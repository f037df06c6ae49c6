#pragma once
// Draws the loaded scenes through the main camera: sprites rasterized from SVG files at the size
// they are drawn, and texts through SDL2_ttf.
//
// Order: sorting layer (nw::SortingLayers::Index), then sortingOrder, then scene order (the active
// scene, then the persistent one; depth first, components in their order).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/sdl/raster_jobs.h"
#include "platform/sdl/soft_blit.h"
#include "platform/sdl/soft_turn.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace nw {
class Engine;
class Component;
class GameObject;
class Scene;
class Camera;
class SpriteRenderer;
class TextRenderer;
class Texture2D;
class ClipArea;
}  // namespace nw

namespace nw::sdl {

// A sprite holding a picture (nw::Texture2D) draws its pixels, uploaded once per revision of the
// picture, instead of its SVG file.
//
// Sprites are rasterized at the size they are drawn once it holds for two frames; until then (a
// size in a tween) at the size rounded up to a multiple of this many pixels, scaled to fit. A large
// sprite (over 256 x 256 pixels) that has no texture yet is rasterized at its size at once.
// The sprites a frame has no texture for are rasterized side by side on worker threads when there
// are several; one hidden under an opaque sprite drawn over it is left out of the frame (the same
// pixels) and rasterized on a worker meanwhile, for the frames that show it.
inline constexpr int kSpriteSizeStep = 8;

class SceneRenderer {
 public:
  explicit SceneRenderer(SDL_Renderer* renderer);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Whole: clears to the main camera's background colour and draws every active, enabled sprite
  // and text of the engine's loaded scenes. Changes: the same picture, but a frame that looks as
  // the last one drawn is not drawn at all, and in software only the rectangles where something
  // changed are drawn again (cleared and drawn over by everything that reaches into them: the same
  // pixels as a whole frame).
  enum class Redraw { Whole, Changes };
  void Draw(Engine& engine, Redraw redraw = Redraw::Whole);
  // What the last Draw put on the target.
  struct Damage {
    bool drawn = false;
    bool whole = false;
    std::vector<SDL_Rect> rects;  // when drawn but not whole: the target's pixels drawn again
  };
  const Damage& damage() const { return damage_; }
  // The last frame drawn again, whole, from the same textures (the target lost its pixels).
  void DrawAgain();
  // The next Draw draws the whole frame (the target's pixels are gone: a new window surface).
  void Invalidate() { planValid_ = false; }
  // Drops every cached texture (the renderer lost them, or the asset folder changed).
  void DropCaches();

  // A magenta box where a sprite file is missing (on by default in debug builds).
  bool markMissingSprites =
#ifdef NDEBUG
      false;
#else
      true;
#endif

  // In software, sprites and texts blended and turned here instead of by SDL: the same pixels,
  // faster. Off draws everything through SDL's own calls (tests compare the two).
  bool softwareShortcuts = true;

  struct Stats {
    int sprites = 0, texts = 0;                   // in the last Draw's picture
    int turnedHere = 0;                           // of the sprites, turned by the shortcut
    int blitsHere = 0;                            // copies drawn by the shortcut
    int flatHere = 0;                             // of those, flat colours drawn from one value
    size_t spriteTextures = 0, textTextures = 0;  // cached now
    size_t pictureTextures = 0;                   // cached now
    size_t rasterized = 0;                        // sprite textures made so far
  };
  const Stats& stats() const {
    return stats_;
  }

  // The DejaVu font files ($NECTARWHIRL_FONT overrides both; bold is then made by the style).
  static std::string FindFont(bool bold);

 private:
  struct Item {
    int layer;
    int order;
    std::uint32_t seq;
    Component* component;
    bool text;
    const ClipArea* clip;    // the nearest clip area above it, or none
    std::uint32_t drawable;  // its place in drawables_
  };
  struct Cached {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int lineHeight = 0;
    std::uint64_t lastUsed = 0;
  };

  struct Drawable {
    Component* component = nullptr;
    bool text = false;
    const ClipArea* clip = nullptr;  // the nearest clip area above it, or none
    // Its sorting layer's index, read again when the name or the layers change.
    std::string layerName;
    int layer = 0;
    std::uint64_t layersVersion = 0;
    // Its sprite's entry in sprites_ as last looked up, while no entry has gone since.
    void* sprite = nullptr;
    std::uint64_t spritesGeneration = 0;
    // A sprite drawn at its texture's own size last frame, as ops_[op] then: the same look again
    // takes that op as it was, without looking its texture up.
    std::uint64_t planned = 0;  // the frame
    std::uint32_t op = 0;
    bool reusable = false;
    float rotation = 0;
    Color color;
    bool flipX = false, flipY = false;
    std::string spriteName;
    // A text's texture as last looked up, for that text, size and alignment, while no entry of
    // texts_ has gone since.
    Cached* textTexture = nullptr;
    std::uint64_t textsGeneration = 0;
    std::string textShown;
    int textPoints = 0, textAlign = 0;
    bool textBold = false;
  };

  void Collect(GameObject* obj, const ClipArea* clip);
  // The item's clip area as a rectangle of the view, when it names the item's layer.
  bool ClipRect(const ClipArea* clip, const Item& item, float ppu, Vec2 cameraPos, SDL_Rect& out);
  // The active sprites and texts in drawing order.
  void CollectItems(Engine& engine);
  // The textures of one sprite, and the sizes it was drawn at lately.
  struct Seen {
    int width, height;
    std::uint64_t since, last;  // frames of a run of sightings
  };
  struct SpriteSizes {
    std::vector<Cached> textures;
    std::vector<Seen> seen;
    std::uint64_t lastFrame = 0;
  };
  // Small textures of a sprite on the screen are kept however long unused, the last few sizes it
  // was drawn at (a clip's or a pulse's cycle of sizes): a size is not rasterized twice.
  // The last use from which they are kept; none while it is off the screen.
  std::uint64_t KeepSince(const SpriteSizes& sizes) const;

  // One sprite or text of the frame, as it is drawn: what the frame is compared by, and drawn from.
  enum class Path : std::uint8_t { Missing, Opaque, Flat, Plain, Turned, Text, TextTurned };
  struct Area {
    int x, y, w, h;
  };
  struct TexInfo;
  struct Op {
    const Component* component;
    SDL_Texture* texture;
    TexInfo* info;  // the texture's, when made here
    std::uint64_t textureId;
    Path path;
    bool exact;   // the same pixels whatever clip rectangle cuts it (drawn at its own size)
    bool clipOn;  // cut by `clip`
    bool own;     // the texture drawn at its own size
    std::uint8_t r, g, b, a;
    int flip;
    int layer, order;
    double degrees;
    SDL_Rect dst;
    SDL_FRect fdst;  // TextTurned
    SDL_FPoint pivot;
    SDL_Rect clip;    // in the view
    SDL_Rect bounds;  // every pixel it may touch, in the view (empty: none)
    Area inside;      // Opaque and Flat
    bool SameLook(const Op& o) const;
  };
  void PlanSprite(const SpriteRenderer& s, const Item& item, float ppu, Vec2 cameraPos);
  void PlanText(const TextRenderer& t, const Item& item, float ppu, Vec2 cameraPos);
  void Execute(const Op& op);
  // The rectangles of the view that changed since the last frame drawn; false when the whole
  // frame has to be drawn (its order changed, or too much changed).
  bool FindDamage(std::vector<SDL_Rect>& rects);
  void SetClip(const SDL_Rect* clip);
  void ExecuteAll();
  void FlushDoomed();
  std::vector<Op> ops_, lastOps_;
  TransformMemo transforms_;
  // The view and camera the last frame was planned in: ops can be taken again only in the same.
  struct CameraLook {
    int width = 0, height = 0;
    float ppu = 0;
    Vec2 position;
    bool operator==(const CameraLook&) const = default;
  };
  CameraLook cameraLook_, lastCameraLook_;
  std::unordered_map<const Component*, size_t> lastIndex_;
  std::vector<char> matched_;
  bool planValid_ = false;
  bool planning_ = false;
  SDL_Rect lastView_{0, 0, 0, 0};
  int lastOutputW_ = 0, lastOutputH_ = 0;
  std::uint32_t lastBackground_ = 0;
  bool lastShortcuts_ = true, lastMarkMissing_ = false;
  Damage damage_;
  // Textures given up while a frame is planned, destroyed once it is drawn.
  std::vector<SDL_Texture*> doomed_;
  // What is known of each texture made here, reached through its user data. Each has a number of
  // its own: a texture at the address of a destroyed one is another picture.
  struct TexInfo {
    std::uint64_t id = 0;
    std::uint32_t format = 0;
    bool opaque = false, flat = false;  // an opaque inside (copied), a flat one (software only)
    Area opaqueArea{0, 0, 0, 0}, flatArea{0, 0, 0, 0};
    bool readable = false;  // software: its pixels stay readable
    PictureView pixels;
    std::uint64_t lastUsed = 0;  // the frame of a sprite that took its op as it was
    // Readable: how far from its centre the farthest pixel that is not 0 lies (measured from
    // pixel centres), once asked for; below 0 until then.
    float extent = -1;
  };
  // Whether the sprite of this op is turned here (by TurnPicture) when drawn.
  bool TurnsHere(const TexInfo& info, const Op& op) const;
  // The square about a turned picture's centre that holds every pixel its turn can touch,
  // relative to its unturned top-left.
  static SDL_Rect ExtentSquare(TexInfo& info);
  std::uint64_t LastUse(const Cached& c) const;
  std::unordered_map<const SDL_Texture*, TexInfo> texInfo_;
  std::uint64_t nextTextureId_ = 1;
  size_t freedBytes_ = 0;  // texture and picture pixels freed since the heap was last trimmed
  std::uint64_t lastTrim_ = 0;
  TexInfo* NameTexture(SDL_Texture* texture);
  static TexInfo* Info(SDL_Texture* texture);
  static std::uint64_t TextureId(SDL_Texture* texture);

  // The sprite's file, read once; none (logged) when it cannot be read.
  const SvgFile* SpriteFile(const std::string& name);
  SDL_Texture* Upload(const std::string& name, const SpritePicture& picture);
  size_t SpriteTextureCount() const;
  // The uploaded pixels of a picture; none when it cannot be uploaded (warned once per revision).
  SDL_Texture* PictureTexture(const Texture2D& picture);
  struct Uploaded {
    SDL_Texture* texture = nullptr;
    std::uint64_t revision = 0;
    std::uint64_t lastUsed = 0;
  };
  // Keyed by the picture; a picture made later at the same address has another revision.
  std::unordered_map<const Texture2D*, Uploaded> pictures_;
  SDL_Texture* SpriteTexture(const std::string& name, int width, int height, Drawable& drawable);
  std::uint64_t spritesGeneration_ = 1;  // changes when an entry of sprites_ goes
  Cached* TextTexture(const std::string& text, bool bold, int ptSize, int align);
  std::uint64_t textsGeneration_ = 1;  // changes when an entry of texts_ goes
  TTF_Font* Font(bool bold, int ptSize);
  float PointsPerPixel(bool bold);
  void Purge();
  float MaxDrawn() const {
    return 16.f * float(width_ > height_ ? width_ : height_);
  }

  SDL_Renderer* renderer_;
  int width_ = 1, height_ = 1;
  std::uint64_t frame_ = 0;
  std::vector<Item> items_;
  std::vector<Drawable> drawables_;  // every sprite and text of the loaded scenes, in tree order
  std::uint64_t treeVersion_ = 0;
  std::uint64_t activityVersion_ = 0;
  std::vector<size_t> active_;           // of drawables_, the active and enabled ones
  std::vector<Item> unsorted_, sorted_;  // the last frame's items before and after sorting
  Scene* scenes_[2] = {nullptr, nullptr};
  std::unordered_map<std::string, std::shared_ptr<const SvgFile>> svgFiles_;
  // Sprite pictures made on the workers: those a frame shows, side by side, and those under
  // something opaque drawn over them, for the frames after it. Keyed by size and name.
  std::unique_ptr<RasterJobs> jobs_;
  struct Pending {
    std::shared_ptr<RasterJobs::Job> job;
    std::uint64_t asked = 0;  // the frame
  };
  std::unordered_map<std::string, Pending> pending_;
  static std::string PendingKey(const std::string& name, int width, int height);
  // A sprite without a texture in the frame's first plan.
  struct Deferred {
    const Component* sprite;
    std::string name;
    int width, height;  // drawn
    int rw, rh;         // to be rasterized at
    size_t before;      // the ops planned before it
    SDL_Rect bounds;
    std::shared_ptr<RasterJobs::Job> job;  // the one making it already
  };
  std::vector<Deferred> deferred_;
  bool deferring_ = false;
  std::unordered_set<const Component*> hidden_;  // the frame's sprites left out under a cover
  // Makes what the deferred sprites of the frame need; true when it is to be planned again.
  bool MakeDeferred();
  std::unordered_set<std::string> missing_;  // sprites logged once
  std::unordered_map<std::string, SpriteSizes> sprites_;
  std::unordered_map<std::string, Cached> texts_;
  // The inside drawn with the texture's blend mode (`uniform`: as its flat colour), then its
  // four edges blended; `dst` is where the whole texture goes at its own size.
  void DrawInsideAndEdges(SDL_Texture* tex, const Area& inside, const SDL_Rect& dst, bool uniform);
  void DestroyTexture(SDL_Texture* texture);
  // Drawing in software: sprite textures keep their pixels readable, and a turned sprite is
  // turned here into one reused texture instead of by SDL on every call.
  bool software_ = false;
  SDL_Texture* NewTexture(SDL_Surface* surface);
  SDL_Texture* MakeTexture(SDL_Surface* surface, PictureView& readable);
  // The window's pixels when drawing into them here is safe (software, no target, no scale).
  void FindFrame();
  bool BlitHere(SDL_Texture* tex, const SDL_Rect& part, const SDL_Rect& to, bool uniform = false);
  bool BlitPicture(const PictureView& picture, std::uint32_t format, BlitJob job, const SDL_Rect& part,
                   const SDL_Rect& to);
  SDL_Surface* frame_surface_ = nullptr;
  SDL_Rect view_{0, 0, 0, 0};
  bool sdlClipOn_ = false;  // the clip rectangle SDL holds (relative to the view)
  SDL_Rect sdlClip_{0, 0, 0, 0};
  std::uint32_t background_ = 0;  // 0xRRGGBB of this frame
  bool DrawTurned(SDL_Texture* tex, const SDL_Rect& dst, double degrees);
  SDL_Texture* turned_ = nullptr;
  std::uint32_t turnedFormat_ = 0;
  int turnedW_ = 0, turnedH_ = 0;
  // Sprites turned lately, each as the part of it in the view: one drawn again at the same angle
  // and place (in another changed rectangle, or a later frame) is not turned again.
  struct Turned {
    double degrees = 0;
    SDL_Rect dst{0, 0, 0, 0};  // the unturned place, in a view of viewW x viewH
    int viewW = 0, viewH = 0;
    SDL_Rect at{0, 0, 0, 0};  // the part turned, relative to dst (empty: none in the view)
    std::vector<std::uint32_t> pixels;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<std::uint64_t, std::vector<Turned>> turnedCache_;  // by texture id
  size_t turnedBytes_ = 0;
  // The picture turned, from the cache or turned now; none when it cannot be turned here.
  const Turned* TurnedPart(TexInfo& info, const SDL_Rect& dst, double degrees);
  void DropOldestTurned(std::uint64_t keep);
  void TrimTurned();
  std::unordered_map<int, TTF_Font*> fonts_;  // (pt << 1) | bold
  float pointsPerPixel_[2] = {0, 0};
  std::string fontPath_[2];
  // The font files mapped read-only: only the parts a size reads are in memory.
  struct FontFile {
    const void* data = nullptr;
    size_t size = 0;
    std::string bytes;  // read instead when the file cannot be mapped
    FontFile() = default;
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile();
    bool Load(const std::string& path);
  };
  FontFile fontFiles_[2];
  bool fontMissingLogged_ = false;
  bool noCameraLogged_ = false;
  Stats stats_;
};

}  // namespace nw::sdl
