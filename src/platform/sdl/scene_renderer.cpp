#include "platform/sdl/scene_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/audio/asset_dir.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/net/image.h"
#include "platform/sdl/soft_blit.h"
#include "platform/sdl/sprite_raster.h"

namespace nw::sdl {
namespace {

constexpr int kMaxTexture = 4096;
constexpr int kMaxFontPoints = 512;
constexpr std::uint64_t kPurgeEvery = 30;  // frames
constexpr std::uint64_t kKeepUnused = 60;  // frames an unused texture stays cached
constexpr int kSmallTexturePixels = 256 * 256;
constexpr size_t kKeepSizes = 8;                // small sizes of a sprite on the screen kept however old
constexpr size_t kTrimAfterBytes = 512 * 1024;  // of textures destroyed, before the heap is trimmed
constexpr std::uint64_t kTrimEvery = 300;       // frames at least between two trims

// Pixels of the sprites a frame needs, at least, for them to be made side by side on the workers.
constexpr long long kSideBySidePixels = 128 * 128;

// Items this far on in a pass over the scene are asked for ahead of their turn.
constexpr size_t kReadAhead = 8;

// Asks for the cache lines of [p, p + bytes) without waiting for them.
inline void ReadSoon(const void* p, size_t bytes) {
  const auto* c = static_cast<const char*>(p);
  for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(c + at);
}

// Rounds up to a whole number of steps, so a bucket texture is shrunk rather than enlarged when
// drawn, until the kMaxTexture cap. With a step of 32, for instance, 70 pixels would give 96.
int SizeBucket(float px) {
  int n = int(std::ceil(px / float(kSpriteSizeStep))) * kSpriteSizeStep;
  return std::clamp(n, kSpriteSizeStep, kMaxTexture);
}

// Maps 0..1 to 0..255, with 0.5 giving 128. NaN has to be caught first: clamp would let it
// through, and lround has no defined result for it.
Uint8 Channel(float v) {
  if (!std::isfinite(v)) return 0;
  return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

bool Finite(float v) {
  return std::isfinite(v);
}

// An empty file counts as a failure, so callers can rely on having at least one byte.
bool ReadFile(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return !out.empty();
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), jobs_(std::make_unique<RasterJobs>(RasterJobs::DefaultWorkers())) {
  SDL_RendererInfo info;
  software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
              SDL_strcasecmp(info.name, "software") == 0;
}

// Fonts read from the bytes held in fontFiles_. They are closed in this body, before the members,
// and with them those bytes, are destroyed.
SceneRenderer::~SceneRenderer() {
  DropCaches();
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
}

void SceneRenderer::DropCaches() {
  for (auto& [name, sizes] : sprites_)
    for (Cached& c : sizes.textures) DestroyTexture(c.texture);
  for (auto& [key, c] : texts_) DestroyTexture(c.texture);
  for (auto& [key, p] : pictures_) DestroyTexture(p.texture);
  sprites_.clear();
  ++spritesGeneration_;
  texts_.clear();
  ++textsGeneration_;
  pictures_.clear();
  if (turned_) SDL_DestroyTexture(turned_);
  turned_ = nullptr;
  turnedW_ = turnedH_ = 0;
  turnedCache_.clear();
  turnedBytes_ = 0;
  svgFiles_.clear();
  pending_.clear();
  missing_.clear();
  lastOps_.clear();
  planValid_ = false;
}

std::string SceneRenderer::FindFont(bool bold) {
  // The variable names one file for both weights, which is why Font adds a bold style when it is
  // set.
  if (const char* env = std::getenv("NECTARWHIRL_FONT"); env && env[0] != '\0') return env;
  const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::error_code ec;
  for (const char* dir :
       {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/local/share/fonts/dejavu"}) {
    std::filesystem::path p = std::filesystem::path(dir) / file;
    if (std::filesystem::is_regular_file(p, ec)) return p.string();
  }
  // Elsewhere under the system's font folder.
  std::filesystem::recursive_directory_iterator it(
      "/usr/share/fonts", std::filesystem::directory_options::skip_permission_denied, ec);
  // The walk ends at the first error or after 20000 entries, so a huge font tree cannot hold up
  // the first text for long.
  for (int seen = 0; !ec && it != std::filesystem::recursive_directory_iterator() && seen < 20000; ++seen) {
    if (it->path().filename() == file) return it->path().string();
    it.increment(ec);
  }
  return {};
}

// ---- collection ----

void SceneRenderer::Collect(GameObject* obj, const ClipArea* clip) {
  if (!obj || obj->IsDestroyed()) return;
  for (const auto& c : obj->components()) {
    Component* comp = c.get();
    if (comp->IsDestroyed()) continue;
    if (auto* area = dynamic_cast<ClipArea*>(comp)) {
      clip = area;
      continue;
    }
    if (comp->drawn() == Component::Drawn::None) continue;
    const bool text = comp->drawn() == Component::Drawn::Text;
    Drawable& d = drawables_.emplace_back();
    d.component = comp;
    d.text = text;
    d.clip = text ? nullptr : clip;
  }
  for (const auto& child : obj->children()) Collect(child.get(), clip);
}

bool SceneRenderer::ClipRect(const ClipArea* clip, const Item& item, float ppu, Vec2 camPos, SDL_Rect& out) {
  if (!clip || item.text ||
      static_cast<const SpriteRenderer*>(item.component)->sortingLayerName != clip->sortingLayerName ||
      clip->size.x <= 0 || clip->size.y <= 0)
    return false;
  Vec3 pos, scale;
  float turned = 0;
  clip->gameObject()->WorldTransform(pos, scale, turned, &transforms_);
  const float w = std::fabs(clip->size.x * scale.x) * ppu, h = std::fabs(clip->size.y * scale.y) * ppu;
  const float cx = float(width_) / 2 + (pos.x - camPos.x) * ppu;
  const float cy = float(height_) / 2 - (pos.y - camPos.y) * ppu;
  if (!Finite(w) || !Finite(h) || !Finite(cx) || !Finite(cy)) return false;
  const int left = int(std::lround(cx - w / 2)), top = int(std::lround(cy - h / 2));
  out = SDL_Rect{left, top, std::max(0, int(std::lround(cx + w / 2)) - left),
                 std::max(0, int(std::lround(cy + h / 2)) - top)};
  return true;
}

void SceneRenderer::SetClip(const SDL_Rect* clip) {
  if (!clip) {
    if (!sdlClipOn_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    sdlClipOn_ = false;
    return;
  }
  // An empty rectangle would clip nothing in SDL: keep one pixel outside the view instead.
  const SDL_Rect r = clip->w > 0 && clip->h > 0 ? *clip : SDL_Rect{-2, -2, 1, 1};
  if (sdlClipOn_ && SDL_RectEquals(&r, &sdlClip_)) return;
  SDL_RenderSetClipRect(renderer_, &r);
  sdlClipOn_ = true;
  sdlClip_ = r;
}

void SceneRenderer::CollectItems(Engine& engine) {
  // The tree is walked again only when it changed, and the active drawables picked again only
  // when activity changed; layers and orders are read every frame.
  Scene* scenes[2] = {engine.activeScene(), engine.persistentScene()};
  bool picked = activityVersion_ == GameObject::ActivityVersion();
  if (GameObject::TreeVersion() != treeVersion_ || scenes[0] != scenes_[0] || scenes[1] != scenes_[1]) {
    treeVersion_ = GameObject::TreeVersion();
    scenes_[0] = scenes[0];
    scenes_[1] = scenes[1];
    drawables_.clear();
    for (Scene* scene : scenes) {
      if (!scene) continue;
      for (const auto& root : scene->roots()) Collect(root.get(), nullptr);
    }
    picked = false;
  }
  if (!picked) {
    activityVersion_ = GameObject::ActivityVersion();
    active_.clear();
    for (size_t i = 0; i < drawables_.size(); ++i) {
      const Component* comp = drawables_[i].component;
      if (!comp->IsDestroyed() && comp->enabled() && comp->gameObject()->activeInHierarchy())
        active_.push_back(i);
    }
  }
  items_.clear();
  const std::uint64_t layers = SortingLayers::Version();
  auto layerOf = [layers](Drawable& d, const std::string& name) {
    if (d.layersVersion != layers || d.layerName != name) {
      d.layerName = name;
      d.layer = SortingLayers::Index(name);
      d.layersVersion = layers;
    }
    return d.layer;
  };
  // The scene's objects lie all over memory, and the game sleeps between frames: what the next
  // ones read is asked for ahead, so that its misses overlap.
  for (size_t k = 0; k < active_.size(); ++k) {
    if (k + kReadAhead < active_.size()) {
      const Drawable& ahead = drawables_[active_[k + kReadAhead]];
      ReadSoon(ahead.component, sizeof(SpriteRenderer));
      ReadSoon(&drawables_[active_[std::min(k + 2 * kReadAhead, active_.size() - 1)]], sizeof(Drawable));
    }
    const size_t i = active_[k];
    Drawable& d = drawables_[i];
    Component* comp = d.component;
    if (d.text) {
      auto* t = static_cast<TextRenderer*>(comp);
      items_.push_back({layerOf(d, t->sortingLayerName), t->sortingOrder, std::uint32_t(items_.size()), comp,
                        true, nullptr, std::uint32_t(i)});
    } else {
      auto* sp = static_cast<SpriteRenderer*>(comp);
      items_.push_back({layerOf(d, sp->sortingLayerName), sp->sortingOrder, std::uint32_t(items_.size()),
                        comp, false, d.clip, std::uint32_t(i)});
    }
  }
  // In drawing order: the last frame's order again when the same items have the same keys.
  const bool same =
      items_.size() == unsorted_.size() &&
      std::equal(items_.begin(), items_.end(), unsorted_.begin(), [](const Item& a, const Item& b) {
        return a.component == b.component && a.layer == b.layer && a.order == b.order && a.clip == b.clip;
      });
  if (same) {
    items_ = sorted_;
    return;
  }
  unsorted_ = items_;
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });
  sorted_ = items_;
}

namespace {

bool Empty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

// SDL_HasIntersection, SDL_IntersectRect and SDL_UnionRect, inline: a frame asks thousands of times.
inline bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return !Empty(a) && !Empty(b) && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

SDL_Rect Cut(const SDL_Rect& a, const SDL_Rect& b) {
  if (!Overlap(a, b)) return SDL_Rect{0, 0, 0, 0};
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  return SDL_Rect{x0, y0, std::min(a.x + a.w, b.x + b.w) - x0, std::min(a.y + a.h, b.y + b.h) - y0};
}

SDL_Rect Join(const SDL_Rect& a, const SDL_Rect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return SDL_Rect{x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

long long AreaOf(const SDL_Rect& r) {
  return Empty(r) ? 0 : (long long)r.w * r.h;
}

// The pixels a rectangle turned by `degrees` about `pivot` may touch, either way round, with two
// pixels to spare for rounding and filtering.
SDL_Rect TurnedBounds(const SDL_FRect& r, SDL_FPoint pivot, double degrees) {
  const double rad = degrees * 0.017453292519943295;
  const double sn = std::fabs(std::sin(rad)), cs = std::cos(rad);
  double x0 = 1e18, y0 = 1e18, x1 = -1e18, y1 = -1e18;
  for (double sign : {-1.0, 1.0}) {
    for (double cx : {double(r.x), double(r.x) + r.w}) {
      for (double cy : {double(r.y), double(r.y) + r.h}) {
        const double dx = cx - pivot.x, dy = cy - pivot.y;
        const double tx = pivot.x + dx * cs - dy * sn * sign, ty = pivot.y + dx * sn * sign + dy * cs;
        x0 = std::min(x0, tx), x1 = std::max(x1, tx), y0 = std::min(y0, ty), y1 = std::max(y1, ty);
      }
    }
  }
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    return {0, 0, 0, 0};
  constexpr double kLimit = 1 << 24;
  const int left = int(std::clamp(std::floor(x0), -kLimit, kLimit)) - 2;
  const int top = int(std::clamp(std::floor(y0), -kLimit, kLimit)) - 2;
  const int right = int(std::clamp(std::ceil(x1), -kLimit, kLimit)) + 2;
  const int bottom = int(std::clamp(std::ceil(y1), -kLimit, kLimit)) + 2;
  return SDL_Rect{left, top, right - left, bottom - top};
}

// Every pixel of the view a sprite at `dst` may touch: its place, or where it may turn to.
SDL_Rect SpriteBounds(const SDL_Rect& dst, const SDL_Rect& reach, bool turned, double degrees) {
  if (!turned) return Cut(dst, reach);
  const SDL_FRect box{float(dst.x), float(dst.y), float(dst.w), float(dst.h)};
  const SDL_FPoint centre{box.x + box.w / 2, box.y + box.h / 2};
  return Cut(TurnedBounds(box, centre, degrees), reach);
}

// More rectangles than this are drawn as one frame; so is a frame over this share of the view.
constexpr size_t kMaxDamageRects = 12;
constexpr size_t kMaxChangedOps = 96;
constexpr double kWholeShare = 0.6;

// Joins rectangles that overlap, or whose union is hardly larger than the two, then the closest
// pairs until at most kMaxDamageRects are left.
void MergeRects(std::vector<SDL_Rect>& rects) {
  bool joined = true;
  while (joined) {
    joined = false;
    for (size_t i = 0; i < rects.size() && !joined; ++i) {
      for (size_t j = i + 1; j < rects.size() && !joined; ++j) {
        const SDL_Rect u = Join(rects[i], rects[j]);
        if (Overlap(rects[i], rects[j]) || AreaOf(u) <= AreaOf(rects[i]) + AreaOf(rects[j]) + 256) {
          rects[i] = u;
          rects.erase(rects.begin() + long(j));
          joined = true;
        }
      }
    }
  }
  while (rects.size() > kMaxDamageRects) {
    size_t bi = 0, bj = 1;
    long long best = -1;
    for (size_t i = 0; i < rects.size(); ++i)
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const long long growth = AreaOf(Join(rects[i], rects[j])) - AreaOf(rects[i]) - AreaOf(rects[j]);
        if (best < 0 || growth < best) best = growth, bi = i, bj = j;
      }
    rects[bi] = Join(rects[bi], rects[bj]);
    rects.erase(rects.begin() + long(bj));
    MergeRects(rects);
  }
}

}  // namespace

bool SceneRenderer::Op::SameLook(const Op& o) const {
  return component == o.component && textureId == o.textureId && path == o.path && clipOn == o.clipOn &&
         r == o.r && g == o.g && b == o.b && a == o.a && flip == o.flip && layer == o.layer &&
         order == o.order && degrees == o.degrees && SDL_RectEquals(&dst, &o.dst) && fdst.x == o.fdst.x &&
         fdst.y == o.fdst.y && fdst.w == o.fdst.w && fdst.h == o.fdst.h && pivot.x == o.pivot.x &&
         pivot.y == o.pivot.y && (!clipOn || SDL_RectEquals(&clip, &o.clip));
}

bool SceneRenderer::FindDamage(std::vector<SDL_Rect>& rects) {
  rects.clear();
  size_t changed = 0;
  auto add = [&](const SDL_Rect& r) {
    if (!Empty(r)) rects.push_back(r);
  };
  // Both places of a sprite that changed; false once too much has changed.
  auto note = [&](const Op& now, const Op& before) {
    if (now.SameLook(before)) return true;
    add(now.bounds);
    add(before.bounds);
    return ++changed <= kMaxChangedOps;
  };
  // Mostly the same sprites and texts as the last frame, in the same order: compared place by place.
  const bool samePlaces = ops_.size() == lastOps_.size() &&
                          std::equal(ops_.begin(), ops_.end(), lastOps_.begin(),
                                     [](const Op& a, const Op& b) { return a.component == b.component; });
  if (samePlaces) {
    for (size_t i = 0; i < ops_.size(); ++i)
      if (!note(ops_[i], lastOps_[i])) return false;
  } else {
    lastIndex_.clear();
    for (size_t j = 0; j < lastOps_.size(); ++j) lastIndex_.emplace(lastOps_[j].component, j);
    matched_.assign(lastOps_.size(), 0);
    bool any = false;
    size_t previous = 0;
    for (const Op& op : ops_) {
      auto it = lastIndex_.find(op.component);
      if (it == lastIndex_.end()) {
        add(op.bounds);
        if (++changed > kMaxChangedOps) return false;
        continue;
      }
      const size_t j = it->second;
      // One that moved past another in the drawing order: what lies over what may have changed.
      if (any && j <= previous) return false;
      any = true;
      previous = j;
      matched_[j] = 1;
      if (!note(op, lastOps_[j])) return false;
    }
    for (size_t j = 0; j < lastOps_.size(); ++j)
      if (!matched_[j]) add(lastOps_[j].bounds);
  }
  if (rects.size() > 2 * kMaxChangedOps) return false;
  MergeRects(rects);
  // A picture SDL scales comes out otherwise when a clip cuts it: such a one is drawn again whole,
  // inside one rectangle, wherever a rectangle reaches it.
  for (bool grown = true; grown;) {
    grown = false;
    for (const Op& op : ops_) {
      if (op.exact || Empty(op.bounds)) continue;
      for (SDL_Rect& r : rects) {
        if (!Overlap(r, op.bounds) || Contains(r, op.bounds)) continue;
        r = Join(r, op.bounds);
        grown = true;
        break;
      }
    }
    if (grown) MergeRects(rects);
  }
  long long area = 0;
  for (const SDL_Rect& r : rects) area += AreaOf(r);
  return double(area) <= kWholeShare * double(width_) * double(height_);
}

void SceneRenderer::Draw(Engine& engine, Redraw redraw) {
  ++frame_;
  stats_.sprites = stats_.texts = stats_.turnedHere = stats_.blitsHere = stats_.flatHere = 0;
  frame_surface_ = nullptr;
  damage_ = Damage{};
  // The back-end's viewport is the game's view (the whole target when none is set).
  SDL_Rect view{0, 0, 0, 0};
  SDL_RenderGetViewport(renderer_, &view);
  width_ = view.w;
  height_ = view.h;
  if (width_ <= 0 || height_ <= 0) return;

  Camera* cam = Camera::main();
  Color bg = cam ? cam->backgroundColor : Color::black();
  background_ = std::uint32_t(Channel(bg.r)) << 16 | std::uint32_t(Channel(bg.g)) << 8 | Channel(bg.b);
  ops_.clear();
  const bool camera = cam && Finite(cam->orthographicSize) && cam->orthographicSize > 0;
  if (!camera) {
    if (!noCameraLogged_) Log::Error("draw: no main camera with a positive size; nothing is drawn");
    noCameraLogged_ = true;
  } else {
    noCameraLogged_ = false;
    CollectItems(engine);
    const float ppu = float(height_) / (2.f * cam->orthographicSize);
    const Vec2 camPos = cam->gameObject()->position().xy();
    lastCameraLook_ = cameraLook_;
    cameraLook_ = CameraLook{width_, height_, ppu, camPos};
    planning_ = true;
    auto plan = [&] {
      transforms_.Clear();
      for (size_t k = 0; k < items_.size(); ++k) {
        if (k + kReadAhead < items_.size()) {
          const GameObject* ahead = items_[k + kReadAhead].component->gameObject();
          ReadSoon(ahead, 128);
          // A few items on, once the object is in: its parent, the item's last op and its sprite's
          // entry; then that op's texture's.
          const Item& near = items_[k + kReadAhead / 2];
          if (const GameObject* parent = near.component->gameObject()->parent()) ReadSoon(parent, 128);
          const Drawable& d = drawables_[near.drawable];
          if (d.op < lastOps_.size()) ReadSoon(&lastOps_[d.op], sizeof(Op));
          if (d.sprite) ReadSoon(d.sprite, 128);
          const Drawable& next = drawables_[items_[k + kReadAhead / 4].drawable];
          if (next.op < lastOps_.size() && lastOps_[next.op].info) ReadSoon(lastOps_[next.op].info, 128);
        }
        const Item& item = items_[k];
        if (item.text) {
          PlanText(*static_cast<const TextRenderer*>(item.component), item, ppu, camPos);
        } else {
          PlanSprite(*static_cast<const SpriteRenderer*>(item.component), item, ppu, camPos);
        }
      }
    };
    // Sprites without a texture are left out of a first plan; once what they need is known it is
    // made, side by side on the workers, and the frame is planned again with it.
    deferred_.clear();
    hidden_.clear();
    deferring_ = true;
    plan();
    deferring_ = false;
    if (MakeDeferred()) {
      ops_.clear();
      stats_.sprites = stats_.texts = 0;
      plan();
    }
    planning_ = false;
  }

  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  bool whole = redraw == Redraw::Whole || !planValid_ || !SDL_RectEquals(&view, &lastView_) ||
               outW != lastOutputW_ || outH != lastOutputH_ || background_ != lastBackground_ ||
               softwareShortcuts != lastShortcuts_ || markMissingSprites != lastMarkMissing_;
  std::vector<SDL_Rect> rects;
  if (!whole) whole = !FindDamage(rects) || (!software_ && !rects.empty());
  // From here the frame drawn is this one, whether it is drawn or left as it stands.
  lastOps_.swap(ops_);
  lastView_ = view;
  lastOutputW_ = outW;
  lastOutputH_ = outH;
  lastBackground_ = background_;
  lastShortcuts_ = softwareShortcuts;
  lastMarkMissing_ = markMissingSprites;
  planValid_ = true;

  if (whole) {
    ExecuteAll();
    damage_.drawn = damage_.whole = true;
  } else if (!rects.empty()) {
    FindFrame();
    for (const SDL_Rect& r : rects) {
      SetClip(&r);
      // Drawn from the last sprite that copies its opaque inside over all of it: what lies under
      // that one does not show. With none, it is cleared first.
      size_t from = lastOps_.size();
      for (size_t i = 0; i < lastOps_.size(); ++i) {
        const Op& op = lastOps_[i];
        if (op.path == Path::Opaque && !op.clipOn &&
            Contains(SDL_Rect{op.dst.x + op.inside.x, op.dst.y + op.inside.y, op.inside.w, op.inside.h}, r))
          from = i;
      }
      if (from == lastOps_.size()) {
        from = 0;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Uint8(background_ >> 16), Uint8(background_ >> 8),
                               Uint8(background_), 255);
        SDL_RenderFillRect(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      }
      for (size_t i = from; i < lastOps_.size(); ++i) {
        const Op& op = lastOps_[i];
        if (!Overlap(op.bounds, r)) continue;
        const SDL_Rect cut = op.clipOn ? Cut(op.clip, r) : r;
        if (Empty(cut)) continue;
        SetClip(&cut);
        Execute(op);
      }
      damage_.rects.push_back(SDL_Rect{r.x + view.x, r.y + view.y, r.w, r.h});
    }
    SetClip(nullptr);
    damage_.drawn = true;
  }
  FlushDoomed();
  if (frame_ % kPurgeEvery == 0) Purge();
  stats_.spriteTextures = SpriteTextureCount();
  stats_.textTextures = texts_.size();
  stats_.pictureTextures = pictures_.size();
}

void SceneRenderer::ExecuteAll() {
  SDL_SetRenderDrawColor(renderer_, Uint8(background_ >> 16), Uint8(background_ >> 8), Uint8(background_),
                         255);
  SDL_RenderClear(renderer_);
  sdlClipOn_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  FindFrame();
  for (const Op& op : lastOps_) {
    SetClip(op.clipOn ? &op.clip : nullptr);
    Execute(op);
  }
  SetClip(nullptr);
}

void SceneRenderer::DrawAgain() {
  if (!planValid_ || width_ <= 0 || height_ <= 0) return;
  stats_.turnedHere = stats_.blitsHere = stats_.flatHere = 0;
  ExecuteAll();
  damage_ = Damage{};
  damage_.drawn = damage_.whole = true;
}

void SceneRenderer::FlushDoomed() {
  if (doomed_.empty()) return;
  auto doomed = std::move(doomed_);
  doomed_.clear();
  for (const Op& op : lastOps_)
    if (op.texture && std::find(doomed.begin(), doomed.end(), op.texture) != doomed.end()) planValid_ = false;
  for (SDL_Texture* t : doomed) DestroyTexture(t);
}

// ---- sprites ----

void SceneRenderer::PlanSprite(const SpriteRenderer& s, const Item& item, float ppu, Vec2 camPos) {
  if ((s.sprite.empty() && !s.picture) || s.color.a <= 0) return;
  GameObject* obj = s.gameObject();
  Vec3 pos, scale;
  float rot = 0;
  obj->WorldTransform(pos, scale, rot, &transforms_);
  float w = s.size.x * scale.x, h = s.size.y * scale.y;
  float wpx = std::fabs(w) * ppu, hpx = std::fabs(h) * ppu;
  if (!Finite(wpx) || !Finite(hpx) || !Finite(pos.x) || !Finite(pos.y) || wpx < 0.5f || hpx < 0.5f) return;
  if (wpx > MaxDrawn() || hpx > MaxDrawn()) return;  // nothing sensible is that large
  float cx = float(width_) / 2 + (pos.x - camPos.x) * ppu;
  float cy = float(height_) / 2 - (pos.y - camPos.y) * ppu;
  float radius = 0.5f * std::sqrt(wpx * wpx + hpx * hpx);
  if (cx + radius < 0 || cx - radius > float(width_) || cy + radius < 0 || cy - radius > float(height_))
    return;

  // Edges rounded to whole pixels: sprites that meet in the world meet on the screen.
  const int x0 = int(std::lround(cx - wpx / 2)), x1 = int(std::lround(cx + wpx / 2));
  const int y0 = int(std::lround(cy - hpx / 2)), y1 = int(std::lround(cy + hpx / 2));
  const int iw = std::max(1, x1 - x0), ih = std::max(1, y1 - y0);
  Op op{};
  op.component = &s;
  op.layer = item.layer;
  op.order = item.order;
  op.dst = SDL_Rect{x0, y0, iw, ih};
  op.clipOn = ClipRect(item.clip, item, ppu, camPos, op.clip);
  Drawable& d = drawables_[item.drawable];
  const bool negX = w < 0, negY = h < 0;
  // Not after a frame whose textures went while its ops held them (planValid_ is then off).
  if (d.reusable && d.planned + 1 == frame_ && planValid_ && cameraLook_ == lastCameraLook_ &&
      d.op < lastOps_.size() && !s.picture) {
    const Op& last = lastOps_[d.op];
    if (last.component == &s && last.layer == op.layer && last.order == op.order &&
        SDL_RectEquals(&last.dst, &op.dst) && last.clipOn == op.clipOn &&
        (!op.clipOn || SDL_RectEquals(&last.clip, &op.clip)) && d.rotation == rot && d.color == s.color &&
        d.flipX == (s.flipX != negX) && d.flipY == (s.flipY != negY) && d.spriteName == s.sprite) {
      // The same look as last frame: its op again, its texture kept in use.
      if (last.info) last.info->lastUsed = frame_;
      using Entry = decltype(sprites_)::value_type;
      if (d.sprite && d.spritesGeneration == spritesGeneration_)
        static_cast<Entry*>(d.sprite)->second.lastFrame = frame_;
      d.planned = frame_;
      d.op = std::uint32_t(ops_.size());
      ops_.push_back(last);
      ++stats_.sprites;
      return;
    }
  }
  d.reusable = false;
  const SDL_Rect viewRect{0, 0, width_, height_};
  SDL_Rect reach = op.clipOn ? Cut(op.clip, viewRect) : viewRect;
  SDL_Texture* tex = s.picture ? PictureTexture(*s.picture) : nullptr;
  if (!tex && s.sprite.empty()) return;
  if (!tex && hidden_.count(&s)) return;  // under a cover this frame; its picture is being made
  const size_t deferred = deferred_.size();
  if (!tex) tex = SpriteTexture(s.sprite, iw, ih, drawables_[item.drawable]);
  if (!tex && deferred_.size() > deferred) {
    // Made once the frame is planned, or after it when something opaque drawn later hides it.
    Deferred& later = deferred_.back();
    later.sprite = &s;
    later.before = ops_.size();
    const bool plain = s.flipX == (w < 0) && s.flipY == (h < 0) && (!Finite(rot) || rot == 0.f);
    later.bounds = SpriteBounds(op.dst, reach, !plain, Finite(rot) ? -double(rot) : 0.0);
    return;
  }
  if (!tex) {
    if (markMissingSprites) {
      op.path = Path::Missing;
      op.exact = true;
      op.bounds = Cut(op.dst, reach);
      ops_.push_back(op);
    }
    return;
  }
  op.texture = tex;
  op.info = Info(tex);
  op.textureId = TextureId(tex);
  op.r = Channel(s.color.r);
  op.g = Channel(s.color.g);
  op.b = Channel(s.color.b);
  op.a = Channel(s.color.a);
  int flip = SDL_FLIP_NONE;
  if (s.flipX != (w < 0)) flip |= SDL_FLIP_HORIZONTAL;
  if (s.flipY != (h < 0)) flip |= SDL_FLIP_VERTICAL;
  op.flip = flip;
  const bool plain = flip == SDL_FLIP_NONE && (!Finite(rot) || rot == 0.f);
  int tw = 0, th = 0;
  op.own = SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) == 0 && tw == iw && th == ih;
  const TexInfo* info = Info(tex);
  if (info && plain && op.own && op.a == 255 && info->opaque) {
    op.path = Path::Opaque;
    op.inside = info->opaqueArea;
  } else if (info && plain && op.own && info->flat) {
    op.path = Path::Flat;
    op.inside = info->flatArea;
  } else if (plain) {
    op.path = Path::Plain;
  } else {
    op.path = Path::Turned;
    // The engine turns counter-clockwise with y up; SDL turns clockwise with y down.
    op.degrees = Finite(rot) ? -double(rot) : 0.0;
  }
  op.exact = op.path != Path::Turned && (op.path != Path::Plain || op.own);
  op.bounds = SpriteBounds(op.dst, reach, op.path == Path::Turned, op.degrees);
  // Turned here, it touches nothing farther from its centre than its pixels reach.
  if (TexInfo* turnedInfo = op.path == Path::Turned ? Info(tex) : nullptr;
      turnedInfo && TurnsHere(*turnedInfo, op)) {
    const SDL_Rect square = ExtentSquare(*turnedInfo);
    op.bounds = Cut(op.bounds, SDL_Rect{op.dst.x + square.x, op.dst.y + square.y, square.w, square.h});
  }
  // At its texture's own size, its look decides its op while it lasts.
  d.reusable = op.own && !s.picture;
  d.planned = frame_;
  d.op = std::uint32_t(ops_.size());
  d.rotation = rot;
  d.color = s.color;
  d.flipX = s.flipX != negX;
  d.flipY = s.flipY != negY;
  if (d.reusable && d.spriteName != s.sprite) d.spriteName = s.sprite;
  ops_.push_back(op);
  ++stats_.sprites;
}

std::string SceneRenderer::PendingKey(const std::string& name, int width, int height) {
  return std::to_string(width) + 'x' + std::to_string(height) + '|' + name;
}

bool SceneRenderer::MakeDeferred() {
  if (deferred_.empty()) return false;
  // The opaque insides drawn, in the view.
  std::vector<std::pair<size_t, SDL_Rect>> covers;
  for (size_t i = 0; i < ops_.size(); ++i) {
    const Op& op = ops_[i];
    if (op.path != Path::Opaque || op.a != 255) continue;
    SDL_Rect in{op.dst.x + op.inside.x, op.dst.y + op.inside.y, op.inside.w, op.inside.h};
    if (op.clipOn) in = Cut(in, op.clip);
    if (!Empty(in)) covers.emplace_back(i, in);
  }
  std::vector<Deferred*> wanted;
  for (Deferred& d : deferred_) {
    const bool hidden = std::any_of(covers.begin(), covers.end(), [&d](const auto& c) {
      return c.first >= d.before && Contains(c.second, d.bounds);
    });
    if (!hidden) {
      wanted.push_back(&d);
      continue;
    }
    // Left out of this frame, and made for a later one at the size it is likely to keep.
    hidden_.insert(d.sprite);
    if (d.width > kMaxTexture || d.height > kMaxTexture) continue;
    const std::string key = PendingKey(d.name, d.width, d.height);
    if (auto known = pending_.find(key); known != pending_.end()) {
      known->second.asked = frame_;  // still wanted
      continue;
    }
    if (auto file = svgFiles_.find(d.name); file != svgFiles_.end())
      pending_[key] = Pending{jobs_->Submit(file->second, d.width, d.height, software_, false), frame_};
  }
  if (wanted.empty()) return false;
  // Those the frame shows and no job makes yet, side by side when there is enough of them: the
  // largest taken first by the workers, the smallest made here meanwhile.
  std::vector<Deferred*> fresh;
  long long pixels = 0;
  for (Deferred* d : wanted) {
    if (d->job || pending_.count(PendingKey(d->name, d->rw, d->rh))) continue;
    if (std::any_of(fresh.begin(), fresh.end(), [d](const Deferred* f) {
          return f->name == d->name && f->rw == d->rw && f->rh == d->rh;
        }))
      continue;
    fresh.push_back(d);
    pixels += (long long)d->rw * d->rh;
  }
  std::vector<std::shared_ptr<RasterJobs::Job>> made;
  if (fresh.size() >= 2 && pixels >= kSideBySidePixels) {
    std::sort(fresh.begin(), fresh.end(), [](const Deferred* a, const Deferred* b) {
      return (long long)a->rw * a->rh < (long long)b->rw * b->rh;
    });
    for (Deferred* d : fresh) {
      auto file = svgFiles_.find(d->name);
      if (file == svgFiles_.end()) continue;
      auto job = jobs_->Submit(file->second, d->rw, d->rh, software_, true);
      pending_[PendingKey(d->name, d->rw, d->rh)] = Pending{job, frame_};
      made.push_back(std::move(job));
    }
  }
  for (const auto& job : made) jobs_->Finish(job);
  for (Deferred* d : wanted)
    if (d->job) jobs_->Finish(d->job);
  return true;
}

void SceneRenderer::Execute(const Op& op) {
  if (op.path == Path::Missing) {
    SDL_SetRenderDrawColor(renderer_, 255, 0, 255, 255);
    SDL_RenderDrawRect(renderer_, &op.dst);
    return;
  }
  SDL_Texture* tex = op.texture;
  SDL_SetTextureColorMod(tex, op.r, op.g, op.b);
  SDL_SetTextureAlphaMod(tex, op.a);
  const SDL_Rect& dst = op.dst;
  switch (op.path) {
    case Path::Opaque:
      // Drawn at full alpha and its own size: the opaque inside is copied rather than blended, the
      // same pixels at a fraction of the cost, and the edges around it are blended.
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
      DrawInsideAndEdges(tex, op.inside, dst, false);
      break;
    case Path::Flat:
      // A flat inside is blended as one colour, without reading its pixels.
      DrawInsideAndEdges(tex, op.inside, dst, true);
      break;
    case Path::Plain:
      // At its own size it is copied as SDL would; else SDL scales it.
      if (!op.own || !BlitHere(tex, SDL_Rect{0, 0, dst.w, dst.h}, dst))
        SDL_RenderCopy(renderer_, tex, nullptr, &dst);
      break;
    case Path::Turned:
      if (op.flip != SDL_FLIP_NONE || !DrawTurned(tex, dst, op.degrees))
        SDL_RenderCopyEx(renderer_, tex, nullptr, &dst, op.degrees, nullptr, SDL_RendererFlip(op.flip));
      break;
    case Path::Text:
      // On whole pixels: at its own size the texture is copied, not scaled.
      if (!op.own || !BlitHere(tex, SDL_Rect{0, 0, dst.w, dst.h}, dst))
        SDL_RenderCopy(renderer_, tex, nullptr, &dst);
      break;
    case Path::TextTurned: {
      SDL_FPoint pivot = op.pivot;  // turns about the object's position
      SDL_RenderCopyExF(renderer_, tex, nullptr, &op.fdst, op.degrees, &pivot, SDL_RendererFlip(op.flip));
      break;
    }
    case Path::Missing:
      break;
  }
}

SDL_Texture* SceneRenderer::SpriteTexture(const std::string& name, int width, int height,
                                          Drawable& drawable) {
  using Entry = decltype(sprites_)::value_type;
  auto* known = static_cast<Entry*>(drawable.sprite);
  if (!known || drawable.spritesGeneration != spritesGeneration_ || known->first != name) {
    auto entry = sprites_.find(name);
    if (entry == sprites_.end()) {
      if (missing_.count(name)) return nullptr;
      entry = sprites_.emplace(name, SpriteSizes{}).first;
    }
    known = &*entry;
    drawable.sprite = known;
    drawable.spritesGeneration = spritesGeneration_;
  }
  SpriteSizes& sizes = known->second;
  sizes.lastFrame = frame_;
  // The size drawn, once it is seen on two frames running; a size that changes every frame (a
  // scale tween) is drawn from the nearest size step instead of rasterizing each one.
  Cached* exact = nullptr;
  Cached* bucket = nullptr;
  const int bw = SizeBucket(float(width)), bh = SizeBucket(float(height));
  for (Cached& c : sizes.textures) {
    if (c.width == width && c.height == height) exact = &c;
    if (c.width == bw && c.height == bh) bucket = &c;
  }
  if (exact && exact->texture) {
    exact->lastUsed = frame_;
    return exact->texture;
  }
  Seen* seen = nullptr;
  for (Seen& v : sizes.seen)
    if (v.width == width && v.height == height) seen = &v;
  if (!seen) {
    if (sizes.seen.size() >= 32)
      std::erase_if(sizes.seen, [&](const Seen& v) { return v.last + 1 < frame_; });
    seen = &sizes.seen.emplace_back(Seen{width, height, frame_, frame_});
  } else if (seen->last + 1 < frame_) {
    seen->since = frame_;  // a new run
  }
  seen->last = frame_;
  // A large sprite's first texture is made at the size drawn: from a size step SDL would scale it
  // on every frame until it settled, and it would be rasterized again then.
  const bool first = sizes.textures.empty() && width * height > kSmallTexturePixels;
  const bool steady = (seen->since < frame_ || first) && width <= kMaxTexture && height <= kMaxTexture;
  if (!steady && bucket && bucket->texture) {
    bucket->lastUsed = frame_;
    return bucket->texture;
  }
  if (steady) {
    // Settled at a size: the sizes it passed through on the way go first, large ones at once,
    // small ones once unused for a while (a limb that a clip scales back and forth keeps its few).
    const std::uint64_t keepSince = KeepSince(sizes);
    std::erase_if(sizes.textures, [&](const Cached& c) {
      const bool small = c.width * c.height <= kSmallTexturePixels;
      const std::uint64_t used = LastUse(c);
      if (used + (small ? kKeepUnused : 0) >= frame_ || (small && used >= keepSince)) return false;
      DestroyTexture(c.texture);
      return true;
    });
  }
  const int rw = steady ? width : bw, rh = steady ? height : bh;
  auto pending = pending_.find(PendingKey(name, rw, rh));
  const SvgFile* file = pending == pending_.end() ? SpriteFile(name) : nullptr;
  // A flat file is filled at once: the first plan is to know what it covers.
  if (deferring_ && (pending != pending_.end() || (file && !file->flat()))) {
    deferred_.push_back(Deferred{nullptr, name, width, height, rw, rh, 0, SDL_Rect{0, 0, 0, 0},
                                 pending == pending_.end() ? nullptr : pending->second.job});
    return nullptr;
  }
  SDL_Texture* tex = nullptr;
  if (pending != pending_.end()) {
    jobs_->Finish(pending->second.job);
    tex = Upload(name, pending->second.job->picture);
    pending_.erase(pending);
  } else if (file) {
    tex = Upload(name, MakeSpritePicture(*file, rw, rh, software_));
  }
  ++stats_.rasterized;
  if (!tex) {
    for (Cached& c : sizes.textures) DestroyTexture(c.texture);
    missing_.insert(name);
    sprites_.erase(name);
    ++spritesGeneration_;
    return nullptr;
  }
  sizes.textures.push_back(Cached{tex, rw, rh, 0, frame_});
  return tex;
}

SDL_Texture* SceneRenderer::NewTexture(SDL_Surface* surface) {
  PictureView pixels;
  SDL_Texture* tex = MakeTexture(surface, pixels);
  if (TexInfo* info = NameTexture(tex); info && pixels.pixels) {
    info->readable = true;
    info->pixels = pixels;
  }
  return tex;
}

SDL_Texture* SceneRenderer::MakeTexture(SDL_Surface* surface, PictureView& readable) {
  const Uint32 f = surface->format->format;
  if (!software_ || (f != SDL_PIXELFORMAT_ABGR8888 && f != SDL_PIXELFORMAT_ARGB8888))
    return SDL_CreateTextureFromSurface(renderer_, surface);
  // The format SDL_CreateTextureFromSurface picks for these pictures in software, made streaming
  // so that its pixels can be read.
  SDL_Texture* tex = SDL_CreateTexture(renderer_, surface->format->format, SDL_TEXTUREACCESS_STREAMING,
                                       surface->w, surface->h);
  void* pixels = nullptr;
  int pitch = 0;
  if (tex && (SDL_UpdateTexture(tex, nullptr, surface->pixels, surface->pitch) != 0 ||
              SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0)) {
    SDL_DestroyTexture(tex);
    return SDL_CreateTextureFromSurface(renderer_, surface);
  }
  if (!tex) return SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_UnlockTexture(tex);  // the software renderer's pixels stay where they are
  readable = PictureView{static_cast<const std::uint32_t*>(pixels), surface->w, surface->h, pitch};
  return tex;
}

// Finds the window surface for direct drawing, and only when one renderer unit is one window
// pixel: no render target, no scale and no logical size. Otherwise frame_surface_ stays null and
// each blit returns false. view_ is set only along with it.
void SceneRenderer::FindFrame() {
  frame_surface_ = nullptr;
  if (!software_ || !softwareShortcuts || SDL_GetRenderTarget(renderer_)) return;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
  if (sx != 1.f || sy != 1.f || lw || lh) return;
  SDL_Window* window = SDL_RenderGetWindow(renderer_);
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface || surface->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(surface)) return;
  SDL_RenderGetViewport(renderer_, &view_);
  frame_surface_ = surface;
}

bool SceneRenderer::BlitHere(SDL_Texture* tex, const SDL_Rect& part, const SDL_Rect& to, bool uniform) {
  if (!frame_surface_) return false;
  const TexInfo* info = Info(tex);
  if (!info || !info->readable) return false;
  const Uint32 format = info->format;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  BlitJob job;
  if (SDL_GetTextureBlendMode(tex, &blend) != 0 || SDL_GetTextureColorMod(tex, &job.r, &job.g, &job.b) != 0 ||
      SDL_GetTextureAlphaMod(tex, &job.a) != 0)
    return false;
  if (blend != SDL_BLENDMODE_BLEND && blend != SDL_BLENDMODE_NONE) return false;
  job.blend = blend == SDL_BLENDMODE_BLEND;
  job.uniform = uniform;
  return BlitPicture(info->pixels, format, job, part, to);
}

// Requires a texture of exactly dst's size, since the inside area is used in both texture and
// screen coordinates. DrawSprite's own-size test provides that.
void SceneRenderer::DrawInsideAndEdges(SDL_Texture* tex, const Area& inside, const SDL_Rect& dst,
                                       bool uniform) {
  const SDL_Rect in{inside.x, inside.y, inside.w, inside.h};
  SDL_Rect to{dst.x + in.x, dst.y + in.y, in.w, in.h};
  if (!BlitHere(tex, in, to, uniform))
    SDL_RenderCopy(renderer_, tex, &in, &to);
  else if (uniform)
    ++stats_.flatHere;
  // Also undoes the unblended mode DrawSprite may have set, which would otherwise stay on the
  // cached texture.
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  // Four strips that do not overlap, so no pixel is blended twice. For a 100 by 60 sprite with its
  // inside at 5, 4 of 90 by 50: the top is 100 by 4, the bottom 100 by 6 from y = 54, and the
  // sides 5 by 50.
  const SDL_Rect edges[] = {{0, 0, dst.w, in.y},
                            {0, in.y + in.h, dst.w, dst.h - in.y - in.h},
                            {0, in.y, in.x, in.h},
                            {in.x + in.w, in.y, dst.w - in.x - in.w, in.h}};
  for (const SDL_Rect& e : edges) {
    if (e.w <= 0 || e.h <= 0) continue;
    to = {dst.x + e.x, dst.y + e.y, e.w, e.h};
    if (!BlitHere(tex, e, to)) SDL_RenderCopy(renderer_, tex, &e, &to);
  }
}

// Returns true also when the whole picture is clipped away, as there is nothing left for SDL to
// draw. False leaves the drawing to the caller.
bool SceneRenderer::BlitPicture(const PictureView& pic, Uint32 format, BlitJob job, const SDL_Rect& part,
                                const SDL_Rect& to) {
  if (!frame_surface_ || part.w != to.w || part.h != to.h) return false;
  if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) return false;
  if (part.x < 0 || part.y < 0 || part.x + part.w > pic.width || part.y + part.h > pic.height) return false;
  job.order = format == SDL_PIXELFORMAT_ABGR8888 ? PictureOrder::Abgr : PictureOrder::Argb;
  // An unblended copy cannot apply a tint. The bitwise and of the three channels is 255 only when
  // each of them is.
  if (!job.blend && ((job.r & job.g & job.b) != 255 || job.a != 255)) return false;

  // Where SDL would draw: inside the view, its clip rectangle and the window.
  SDL_Rect clip = view_;
  if (sdlClipOn_) {
    // The clip rectangle is relative to the viewport, as SDL takes it, while the surface is
    // addressed from the window's corner.
    const SDL_Rect c{sdlClip_.x + view_.x, sdlClip_.y + view_.y, sdlClip_.w, sdlClip_.h};
    if (!SDL_IntersectRect(&view_, &c, &clip)) return true;  // clipped away
  }
  const SDL_Rect window{0, 0, frame_surface_->w, frame_surface_->h};
  if (!SDL_IntersectRect(&clip, &window, &clip)) return true;
  const SDL_Rect place{to.x + view_.x, to.y + view_.y, to.w, to.h};
  SDL_Rect cut;
  if (!SDL_IntersectRect(&place, &clip, &cut)) return true;

  SDL_RenderFlush(renderer_);  // what SDL still has to draw goes under this
  // Whatever is cut off at the left and top is skipped in the source as well: a picture placed at
  // x = -20 and cut at 0 starts at its column 20. The pitch is in bytes, so rows are stepped on a
  // byte pointer before columns are added.
  job.src = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pic.pixels) +
                                                   std::ptrdiff_t(part.y + cut.y - place.y) * pic.pitch) +
            (part.x + cut.x - place.x);
  job.srcPitch = pic.pitch;
  job.dst = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(frame_surface_->pixels) +
                                             std::ptrdiff_t(cut.y) * frame_surface_->pitch) +
            cut.x;
  job.dstPitch = frame_surface_->pitch;
  job.width = cut.w;
  job.height = cut.h;
  if (!SoftBlit(job)) return false;
  ++stats_.blitsHere;
  return true;
}

bool SceneRenderer::DrawTurned(SDL_Texture* tex, const SDL_Rect& dst, double degrees) {
  if (!softwareShortcuts) return false;
  TexInfo* info = Info(tex);
  if (!info || !info->readable || info->pixels.width != dst.w || info->pixels.height != dst.h) return false;
  // Left to SDL when the unturned place is out of the view (it may then skip the call).
  if (dst.x >= width_ || dst.y >= height_ || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) return false;
  Uint32 format = 0;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  if (SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr) != 0 ||
      SDL_GetTextureBlendMode(tex, &blend) != 0 || blend != SDL_BLENDMODE_BLEND)
    return false;
  if (!std::isfinite(degrees) || double(int(degrees / 90)) == degrees / 90) return false;  // SDL's own way
  const Turned* turned = TurnedPart(*info, dst, degrees);
  if (!turned) return false;
  const SDL_Rect at = turned->at;
  if (at.w <= 0 || at.h <= 0) return true;  // nothing of it in the view
  const SDL_Rect part{0, 0, at.w, at.h};
  const SDL_Rect to{dst.x + at.x, dst.y + at.y, at.w, at.h};
  BlitJob job;
  SDL_GetTextureColorMod(tex, &job.r, &job.g, &job.b);
  SDL_GetTextureAlphaMod(tex, &job.a);
  if (BlitPicture(PictureView{turned->pixels.data(), at.w, at.h, at.w * 4}, format, job, part, to)) {
    ++stats_.turnedHere;
    return true;
  }
  if (!turned_ || turnedFormat_ != format || turnedW_ < at.w || turnedH_ < at.h) {
    if (turned_) SDL_DestroyTexture(turned_);
    turnedW_ = std::max(turnedW_, at.w);
    turnedH_ = std::max(turnedH_, at.h);
    turnedFormat_ = format;
    turned_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, turnedW_, turnedH_);
    if (!turned_) {
      turnedW_ = turnedH_ = 0;
      return false;
    }
    SDL_SetTextureBlendMode(turned_, SDL_BLENDMODE_BLEND);
  }
  if (SDL_UpdateTexture(turned_, &part, turned->pixels.data(), at.w * 4) != 0) return false;
  SDL_SetTextureColorMod(turned_, job.r, job.g, job.b);
  SDL_SetTextureAlphaMod(turned_, job.a);
  SDL_RenderCopy(renderer_, turned_, &part, &to);
  ++stats_.turnedHere;
  return true;
}

SDL_Rect SceneRenderer::ExtentSquare(TexInfo& info) {
  if (info.extent < 0) info.extent = info.readable ? float(PictureExtent(info.pixels)) : 1e9f;
  return TurnReach(info.pixels.width, info.pixels.height, double(info.extent));
}

bool SceneRenderer::TurnsHere(const TexInfo& info, const Op& op) const {
  const double d = op.degrees;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  return softwareShortcuts && info.readable && op.path == Path::Turned && op.flip == SDL_FLIP_NONE &&
         SDL_GetTextureBlendMode(op.texture, &blend) == 0 && blend == SDL_BLENDMODE_BLEND &&
         info.pixels.width == op.dst.w && info.pixels.height == op.dst.h && std::isfinite(d) &&
         double(int(d / 90)) != d / 90 && op.dst.x < width_ && op.dst.y < height_ &&
         op.dst.x + op.dst.w > 0 && op.dst.y + op.dst.h > 0;
}

const SceneRenderer::Turned* SceneRenderer::TurnedPart(TexInfo& info, const SDL_Rect& dst, double degrees) {
  // A slowly turning picture that looks the same after some turn shows a few angles again and
  // again: each texture keeps up to this many, within a budget for all.
  constexpr size_t kPerTexture = 48;
  constexpr size_t kBudget = 8u << 20;  // bytes
  std::vector<Turned>& mine = turnedCache_[info.id];
  Turned* slot = nullptr;
  for (Turned& t : mine) {
    if (t.degrees == degrees && SDL_RectEquals(&t.dst, &dst) && t.viewW == width_ && t.viewH == height_) {
      t.lastUsed = frame_;
      return &t;
    }
    if (!slot || t.lastUsed < slot->lastUsed) slot = &t;
  }
  if (mine.size() < kPerTexture) {
    if (turnedBytes_ >= kBudget) DropOldestTurned(info.id);
    slot = &mine.emplace_back();
  }
  turnedBytes_ -= slot->pixels.capacity() * sizeof(std::uint32_t);
  // Only the part in the view is turned, and of it only the square its pixels can reach
  // (relative to dst).
  const SDL_Rect view{-dst.x, -dst.y, width_, height_};
  const SDL_Rect square = ExtentSquare(info);
  SDL_Rect within{0, 0, 0, 0};
  SDL_IntersectRect(&view, &square, &within);
  const bool turned = TurnPicture(info.pixels, degrees, slot->pixels, slot->at, &within);
  turnedBytes_ += slot->pixels.capacity() * sizeof(std::uint32_t);
  slot->degrees = degrees;
  slot->dst = dst;
  slot->viewW = width_;
  slot->viewH = height_;
  slot->lastUsed = frame_;
  if (!turned) {
    slot->viewW = -1;  // matches nothing
    return nullptr;
  }
  return slot;
}

// Over the budget: the turn unused longest, of another texture than `keep`, goes.
void SceneRenderer::DropOldestTurned(std::uint64_t keep) {
  std::vector<Turned>* list = nullptr;
  size_t index = 0;
  for (auto& [id, turns] : turnedCache_) {
    if (id == keep) continue;
    for (size_t i = 0; i < turns.size(); ++i)
      if (!list || turns[i].lastUsed < (*list)[index].lastUsed) list = &turns, index = i;
  }
  if (!list) return;
  const size_t bytes = (*list)[index].pixels.capacity() * sizeof(std::uint32_t);
  turnedBytes_ -= bytes;
  freedBytes_ += bytes;
  list->erase(list->begin() + std::ptrdiff_t(index));
}

// Turned pictures unused for a while give their memory back.
void SceneRenderer::TrimTurned() {
  constexpr std::uint64_t kKeepTurned = 180;  // frames
  for (auto it = turnedCache_.begin(); it != turnedCache_.end();) {
    std::erase_if(it->second, [&](const Turned& t) {
      if (frame_ - t.lastUsed <= kKeepTurned) return false;
      const size_t bytes = t.pixels.capacity() * sizeof(std::uint32_t);
      turnedBytes_ -= bytes;
      freedBytes_ += bytes;
      return true;
    });
    it = it->second.empty() ? turnedCache_.erase(it) : std::next(it);
  }
}

const SvgFile* SceneRenderer::SpriteFile(const std::string& name) {
  auto file = svgFiles_.find(name);
  if (file == svgFiles_.end()) {
    std::filesystem::path p = AssetPath("sprites", name, ".svg");
    std::string bytes;
    if (p.empty() || !ReadFile(p, bytes)) {
      Log::Errorf("sprite \"{}\": no file {}", name, p.empty() ? std::string("(bad name)") : p.string());
      return nullptr;
    }
    file = svgFiles_.emplace(name, std::make_shared<const SvgFile>(std::move(bytes))).first;
  }
  return file->second.get();
}

SDL_Texture* SceneRenderer::Upload(const std::string& name, const SpritePicture& picture) {
  if (!picture.surface) {
    Log::Errorf("sprite \"{}\": cannot rasterize ({})", name, picture.error);
    return nullptr;
  }
  SDL_Texture* tex = NewTexture(picture.surface.get());
  // The picture goes once uploaded, from the heap of the thread that made it: trimmed with the rest.
  freedBytes_ += size_t(picture.surface->pitch) * size_t(picture.surface->h);
  if (!tex) {
    Log::Errorf("sprite \"{}\": no texture ({})", name, SDL_GetError());
    return nullptr;
  }
  if (TexInfo* info = Info(tex)) {
    const SDL_Rect& inside = picture.opaque;
    const SDL_Rect& flat = picture.flat;
    info->opaque = inside.w > 0;
    info->opaqueArea = {inside.x, inside.y, inside.w, inside.h};
    info->flat = flat.w > 0;
    info->flatArea = {flat.x, flat.y, flat.w, flat.h};
  }
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return tex;
}

SDL_Texture* SceneRenderer::PictureTexture(const Texture2D& picture) {
  Uploaded& up = pictures_[&picture];
  up.lastUsed = frame_;
  if (up.revision == picture.revision()) return up.texture;
  DestroyTexture(up.texture);
  up.texture = nullptr;
  up.revision = picture.revision();
  const int w = picture.width(), h = picture.height();
  SDL_RendererInfo info{};
  const bool fits = SDL_GetRendererInfo(renderer_, &info) == 0 &&
                    (info.max_texture_width <= 0 || w <= info.max_texture_width) &&
                    (info.max_texture_height <= 0 || h <= info.max_texture_height);
  if (w <= 0 || h <= 0 || picture.pixels().size() != size_t(w) * size_t(h) * 4 || !fits) {
    Log::Warningf("picture of {}x{}: not drawn (it does not fit this renderer)", w, h);
    return nullptr;
  }
  up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!up.texture || SDL_UpdateTexture(up.texture, nullptr, picture.pixels().data(), w * 4) != 0) {
    Log::Warningf("picture of {}x{}: not drawn ({})", w, h, SDL_GetError());
    DestroyTexture(up.texture);
    up.texture = nullptr;
    return nullptr;
  }
  NameTexture(up.texture);
  SDL_SetTextureBlendMode(up.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(up.texture, SDL_ScaleModeLinear);
  return up.texture;
}

// ---- texts ----

TTF_Font* SceneRenderer::Font(bool bold, int ptSize) {
  if (!TTF_WasInit() || fontMissingLogged_) return nullptr;
  int key = (ptSize << 1) | (bold ? 1 : 0);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  std::string& path = fontPath_[bold ? 1 : 0];
  if (path.empty()) path = FindFont(bold);
  // The file is opened once; each size opens on its bytes.
  FontFile& file = fontFiles_[bold ? 1 : 0];
  if (!file.data && !path.empty()) file.Load(path);
  SDL_RWops* rw = file.data ? SDL_RWFromConstMem(file.data, int(file.size)) : nullptr;
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, ptSize) : nullptr;
  if (!font) {
    if (!fontMissingLogged_)
      Log::Errorf("text: no font{} ({}); texts are not drawn", path.empty() ? "" : " " + path,
                  TTF_GetError());
    fontMissingLogged_ = true;
    return nullptr;
  }
  if (bold && std::getenv("NECTARWHIRL_FONT")) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  // Many sizes at once (a text growing in a tween): keep the set small.
  if (fonts_.size() >= 48) {
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    for (auto& [k, c] : texts_) DestroyTexture(c.texture);
    texts_.clear();
    ++textsGeneration_;
  }
  fonts_[key] = font;
  return font;
}

// Measures a 100 point font once for each weight. If its line is 117 pixels high the ratio is
// about 0.855, and a 40 pixel line asks for 34 points. 0 means no font and is not remembered as a
// result.
float SceneRenderer::PointsPerPixel(bool bold) {
  float& ratio = pointsPerPixel_[bold ? 1 : 0];
  if (ratio > 0) return ratio;
  TTF_Font* ref = Font(bold, 100);
  int h = ref ? TTF_FontHeight(ref) : 0;
  if (h <= 0) return 0;
  ratio = 100.f / float(h);
  return ratio;
}

SceneRenderer::Cached* SceneRenderer::TextTexture(const std::string& text, bool bold, int ptSize, int align) {
  std::string key = std::to_string(ptSize) + (bold ? "b" : "r") + std::to_string(align) + '|' + text;
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* font = Font(bold, ptSize);
  if (!font) return nullptr;
  // White, tinted at draw time: a colour or fade tween reuses the texture.
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = nullptr;
  if (text.find('\n') != std::string::npos) {
    TTF_SetFontWrappedAlign(font, align);
    surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
  } else {
    surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
  }
  if (!surface) return nullptr;  // nothing to draw (blank text)
  SDL_Texture* tex = nullptr;
  if (surface->w <= kMaxTexture * 2 && surface->h <= kMaxTexture * 2) tex = NewTexture(surface);
  Cached c{tex, surface->w, surface->h, TTF_FontHeight(font), frame_};
  SDL_FreeSurface(surface);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return &(texts_[key] = c);
}

void SceneRenderer::PlanText(const TextRenderer& t, const Item& item, float ppu, Vec2 camPos) {
  if (t.text.empty() || t.color.a <= 0) return;
  GameObject* obj = t.gameObject();
  Vec3 pos, scale;
  float rot = 0;
  obj->WorldTransform(pos, scale, rot, &transforms_);
  float linePx = t.fontSize * std::fabs(scale.y) * ppu;
  if (!Finite(linePx) || !Finite(pos.x) || !Finite(pos.y) || linePx < 1.f || linePx > MaxDrawn()) return;
  float ratio = PointsPerPixel(t.bold);
  if (ratio <= 0) return;
  int pt = std::clamp(int(std::lround(linePx * ratio)), 1, kMaxFontPoints);
  int align = t.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
              : t.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                            : TTF_WRAPPED_ALIGN_CENTER;
  Drawable& d = drawables_[item.drawable];
  const Cached* c = nullptr;
  if (d.textTexture && d.textsGeneration == textsGeneration_ && d.textPoints == pt && d.textAlign == align &&
      d.textBold == t.bold && d.textShown == t.text) {
    // Kept in use: the mark is renewed well within the time an unused text is kept.
    if (d.textTexture->lastUsed + kKeepUnused / 4 < frame_) d.textTexture->lastUsed = frame_;
    c = d.textTexture;
  } else {
    d.textTexture = TextTexture(t.text, t.bold, pt, align);
    c = d.textTexture;
    d.textsGeneration = textsGeneration_;
    d.textShown = t.text;
    d.textPoints = pt;
    d.textAlign = align;
    d.textBold = t.bold;
  }
  if (!c || c->lineHeight <= 0) return;

  float f = linePx / float(c->lineHeight);
  float sx = scale.y != 0 ? std::fabs(scale.x / scale.y) : 0.f;
  float w = float(c->width) * f * sx, h = float(c->height) * f;
  if (w < 0.5f || !Finite(w) || w > MaxDrawn() * 4) return;
  float ax = float(width_) / 2 + (pos.x - camPos.x) * ppu;
  float ay = float(height_) / 2 - (pos.y - camPos.y) * ppu;
  float left = t.align == TextAlign::Left ? ax : t.align == TextAlign::Right ? ax - w : ax - w / 2;
  SDL_FRect dst{left, ay - h / 2, w, h};
  float radius = std::sqrt(w * w + h * h);
  if (ax + radius < 0 || ax - radius > float(width_) || ay + radius < 0 || ay - radius > float(height_))
    return;
  int flip = SDL_FLIP_NONE;
  if (scale.x < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (scale.y < 0) flip |= SDL_FLIP_VERTICAL;
  Op op{};
  op.component = &t;
  op.layer = item.layer;
  op.order = item.order;
  op.texture = c->texture;
  op.info = Info(c->texture);
  op.textureId = TextureId(c->texture);
  op.r = Channel(t.color.r);
  op.g = Channel(t.color.g);
  op.b = Channel(t.color.b);
  op.a = Channel(t.color.a);
  op.flip = flip;
  const SDL_Rect viewRect{0, 0, width_, height_};
  if (flip == SDL_FLIP_NONE && (!Finite(rot) || rot == 0.f)) {
    SDL_Rect at{int(std::lround(left)), int(std::lround(ay - h / 2)), int(std::lround(w)),
                int(std::lround(h))};
    if (at.w <= 0 || at.h <= 0) return;
    op.path = Path::Text;
    op.dst = at;
    op.own = at.w == c->width && at.h == c->height;
    op.exact = op.own;
    op.bounds = Cut(at, viewRect);
  } else {
    op.path = Path::TextTurned;
    op.fdst = dst;
    op.pivot = SDL_FPoint{ax - left, h / 2};
    op.degrees = Finite(rot) ? -double(rot) : 0.0;
    op.exact = false;
    op.bounds =
        Cut(TurnedBounds(dst, SDL_FPoint{dst.x + op.pivot.x, dst.y + op.pivot.y}, op.degrees), viewRect);
  }
  ops_.push_back(op);
  ++stats_.texts;
}

// Maps the file where the system allows it, so its pages are loaded on demand, and otherwise reads
// it into bytes. The limit of 1 << 30 keeps the size within the int that Font passes on.
bool SceneRenderer::FontFile::Load(const std::string& path) {
#if defined(__unix__) || defined(__APPLE__)
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size < (1 << 30)) {
    void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      data = p;
      size = size_t(st.st_size);
    }
  }
  // A mapping outlives its descriptor, so this is right on success as well.
  if (fd >= 0) close(fd);
  if (data) return true;
#endif
  if (!ReadFile(path, bytes)) return false;
  // data points into bytes, which must therefore stay unchanged while a font is open on it.
  data = bytes.data();
  size = bytes.size();
  return true;
}

SceneRenderer::FontFile::~FontFile() {
#if defined(__unix__) || defined(__APPLE__)
  // An empty bytes marks a mapping, because ReadFile refuses empty files and so the other path
  // always leaves some.
  if (data && bytes.empty()) munmap(const_cast<void*>(data), size);
#endif
}

void SceneRenderer::DestroyTexture(SDL_Texture* texture) {
  if (!texture) return;
  if (planning_) {
    doomed_.push_back(texture);  // an earlier sprite of the frame may still draw it
    return;
  }
  int w = 0, h = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0) freedBytes_ += size_t(w) * size_t(h) * 4;
  texInfo_.erase(texture);
  SDL_DestroyTexture(texture);
}

SceneRenderer::TexInfo* SceneRenderer::NameTexture(SDL_Texture* texture) {
  if (!texture) return nullptr;
  TexInfo& info = texInfo_[texture];
  info = TexInfo{};
  info.id = nextTextureId_++;
  SDL_QueryTexture(texture, &info.format, nullptr, nullptr, nullptr);
  SDL_SetTextureUserData(texture, &info);
  return &info;
}

SceneRenderer::TexInfo* SceneRenderer::Info(SDL_Texture* texture) {
  return texture ? static_cast<TexInfo*>(SDL_GetTextureUserData(texture)) : nullptr;
}

std::uint64_t SceneRenderer::TextureId(SDL_Texture* texture) {
  const TexInfo* info = Info(texture);
  return info ? info->id : 0;
}

std::uint64_t SceneRenderer::LastUse(const Cached& c) const {
  const TexInfo* info = Info(c.texture);
  return info ? std::max(c.lastUsed, info->lastUsed) : c.lastUsed;
}

std::uint64_t SceneRenderer::KeepSince(const SpriteSizes& sizes) const {
  if (sizes.lastFrame != frame_) return std::numeric_limits<std::uint64_t>::max();
  std::vector<std::uint64_t> used;
  for (const Cached& c : sizes.textures)
    if (c.width * c.height <= kSmallTexturePixels) used.push_back(LastUse(c));
  if (used.size() <= kKeepSizes) return 0;
  std::nth_element(used.begin(), used.begin() + (kKeepSizes - 1), used.end(), std::greater<>());
  return used[kKeepSizes - 1];
}

void SceneRenderer::Purge() {
  TrimTurned();
#if defined(__GLIBC__)
  // Textures given up leave free pages in the heap, which the allocator keeps: they go back to the
  // system now and then, so that a scene at rest holds only what it draws.
  if (freedBytes_ >= kTrimAfterBytes && frame_ - lastTrim_ >= kTrimEvery) {
    malloc_trim(0);
    freedBytes_ = 0;
    lastTrim_ = frame_;
  }
#endif
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    std::erase_if(it->second.seen, [&](const Seen& v) { return v.last + 1 < frame_; });
    auto& list = it->second.textures;
    const std::uint64_t keepSince = KeepSince(it->second);
    std::erase_if(list, [&](Cached& c) {
      const std::uint64_t used = LastUse(c);
      if (frame_ - used <= kKeepUnused) return false;
      if (c.width * c.height <= kSmallTexturePixels && used >= keepSince) return false;
      DestroyTexture(c.texture);
      return true;
    });
    if (list.empty() && frame_ - it->second.lastFrame > kKeepUnused) {
      it = sprites_.erase(it);
      ++spritesGeneration_;
    } else {
      ++it;
    }
  }
  // Pictures made for sprites that went before they were drawn.
  std::erase_if(pending_, [&](const auto& p) {
    return frame_ - p.second.asked > kKeepUnused && jobs_->Done(*p.second.job);
  });
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (frame_ - it->second.lastUsed > kKeepUnused) {
      DestroyTexture(it->second.texture);
      it = pictures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kKeepUnused) {
      DestroyTexture(it->second.texture);
      it = texts_.erase(it);
      ++textsGeneration_;
    } else {
      ++it;
    }
  }
}

size_t SceneRenderer::SpriteTextureCount() const {
  size_t n = 0;
  for (const auto& [name, sizes] : sprites_) n += sizes.textures.size();
  return n;
}

}  // namespace nw::sdl
