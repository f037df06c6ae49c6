#include "platform/sdl/soft_turn.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sdl/soft_blit_avx2.h"
#include "platform/sdl/soft_turn_avx2.h"

namespace nw::sdl {
namespace {

#if defined(__SSE2__)
// ((d * e) >> 16) in each 16-bit lane for a signed d and an unsigned 16-bit e given as the signed
// `e` and the mask of lanes where e >= 32768: the signed high product is d * (e - 65536) >> 16.
inline __m128i Part(__m128i d, __m128i e, __m128i high) {
  return _mm_add_epi16(_mm_mulhi_epi16(d, e), _mm_and_si128(d, high));
}

// One pixel from its four neighbours (p00 p01 at `top`, p10 p11 at `bottom`), as the scalar
// loop below: across each row by ex, then down by ey, each step kept to 8 bits.
inline std::uint32_t Bilinear(const std::uint8_t* top, const std::uint8_t* bottom, int ex, int ey) {
  const __m128i zero = _mm_setzero_si128(), bytes = _mm_set1_epi16(0xff);
  const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
  const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
  const __m128i left = _mm_unpacklo_epi64(t, b), right = _mm_unpackhi_epi64(t, b);  // [p00|p10], [p01|p11]
  const __m128i exv = _mm_set1_epi16(short(ex)), exh = _mm_set1_epi16(ex >= 32768 ? -1 : 0);
  const __m128i rows = _mm_and_si128(_mm_add_epi16(left, Part(_mm_sub_epi16(right, left), exv, exh)), bytes);
  const __m128i upper = rows, lower = _mm_unpackhi_epi64(rows, rows);
  const __m128i eyv = _mm_set1_epi16(short(ey)), eyh = _mm_set1_epi16(ey >= 32768 ? -1 : 0);
  const __m128i out = _mm_and_si128(_mm_add_epi16(upper, Part(_mm_sub_epi16(lower, upper), eyv, eyh)), bytes);
  return std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(out, zero)));
}
#endif

}  // namespace

bool TurnPicture(const PictureView& picture, double degrees, std::vector<std::uint32_t>& out, SDL_Rect& rect,
                 const SDL_Rect* within) {
  const int w = picture.width, h = picture.height;
  if (!picture.pixels || w <= 0 || h <= 0 || !std::isfinite(degrees)) return false;
  if (double(int(degrees / 90)) == degrees / 90) return false;

  // Bounds: the corner pixels' centres turned about the centre, rounded outwards.
  const double rad = degrees * 0.017453292519943295;
  const double sn = std::sin(rad), cs = std::cos(rad);
  const float cxf = float(w) / 2.0f, cyf = float(h) / 2.0f;
  const double cx = cxf, cy = cyf;
  const double xs[2] = {0.5 - cx, double(w) - 0.5 - cx}, ys[2] = {0.5 - cy, double(h) - 0.5 - cy};
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool first = true;
  for (double x : xs) {
    for (double y : ys) {
      const double tx = x * cs - y * sn + cx, ty = x * sn + y * cs + cy;
      minX = first ? tx : std::min(minX, tx);
      maxX = first ? tx : std::max(maxX, tx);
      minY = first ? ty : std::min(minY, ty);
      maxY = first ? ty : std::max(maxY, ty);
      first = false;
    }
  }
  SDL_Rect whole;
  whole.x = int(std::floor(minX));
  whole.y = int(std::floor(minY));
  whole.w = int(std::ceil(maxX)) - whole.x;
  whole.h = int(std::ceil(maxY)) - whole.y;
  if (whole.w <= 0 || whole.h <= 0) return false;
  // The part worked out: its first column and row within the whole.
  SDL_Rect part = whole;
  if (within && !SDL_IntersectRect(&whole, within, &part)) {
    out.clear();
    rect = SDL_Rect{whole.x, whole.y, 0, 0};
    return true;
  }
  const int skipX = part.x - whole.x, skipY = part.y - whole.y;
  rect = part;

  // Sampling in 16.16 fixed point, stepping back from each screen pixel into the picture.
  const int isin = int(-sn * 65536.0), icos = int(cs * 65536.0);
  const int fcx = int(cx * 65536.0), fcy = int(cy * 65536.0);
  constexpr int kHalf = 1 << 15;
  const auto* base = reinterpret_cast<const std::uint8_t*>(picture.pixels);
  const bool wide = avx2::Usable();
  // The eight-pixel loop writes every pixel it does; the rest starts see-through.
  if (wide) {
    out.resize(size_t(rect.w) * size_t(rect.h));
  } else {
    out.assign(size_t(rect.w) * size_t(rect.h), 0u);
  }
  // The picture is read across its rows at the turn's slant: bring it in row by row first.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; x += 64) __builtin_prefetch(base + std::ptrdiff_t(picture.pitch) * y + x);
  std::uint32_t* to = out.data();
  for (int y = 0; y < rect.h; ++y) {
    // Each row starts where the whole one does, stepped to the part's first column: the same
    // samples as the whole row's.
    const double srcX = double(whole.x) + 0.5 - cx, srcY = double(whole.y + skipY + y) + 0.5 - cy;
    int sdx = int((icos * srcX - isin * srcY) + fcx - kHalf) + icos * skipX;
    int sdy = int((isin * srcX + icos * srcY) + fcy - kHalf) + isin * skipX;
    const int fast = wide ? avx2::TurnRow(base, picture.pitch, w, h, sdx, sdy, icos, isin, rect.w, to) : 0;
    to += fast;
    sdx += icos * fast;
    sdy += isin * fast;
    if (wide) std::fill(to, to + (rect.w - fast), 0u);
    for (int x = fast; x < rect.w; ++x, ++to, sdx += icos, sdy += isin) {
      const int dx = sdx >> 16, dy = sdy >> 16;
      if (dx < 0 || dy < 0 || dx >= w - 1 || dy >= h - 1) continue;
      const std::uint8_t* p00 = base + std::ptrdiff_t(picture.pitch) * dy + dx * 4;
      const std::uint8_t* p10 = p00 + picture.pitch;
      std::uint32_t q[4];
      std::memcpy(&q[0], p00, 8);
      std::memcpy(&q[2], p10, 8);
      if ((q[0] | q[1] | q[2] | q[3]) == 0) continue;  // all see-through: stays 0
      const int ex = sdx & 0xffff, ey = sdy & 0xffff;
#if defined(__SSE2__)
      *to = Bilinear(p00, p10, ex, ey);
#else
      std::uint32_t pixel = 0;
      for (int k = 0; k < 32; k += 8) {
        const int c00 = int((q[0] >> k) & 0xff), c01 = int((q[1] >> k) & 0xff);
        const int c10 = int((q[2] >> k) & 0xff), c11 = int((q[3] >> k) & 0xff);
        const int t1 = ((((c01 - c00) * ex) >> 16) + c00) & 0xff;
        const int t2 = ((((c11 - c10) * ex) >> 16) + c10) & 0xff;
        pixel |= (std::uint32_t((((t2 - t1) * ey) >> 16) + t1) & 0xffu) << k;
      }
      *to = pixel;
#endif
    }
  }
  return true;
}

double PictureExtent(const PictureView& p) {
  if (!p.pixels || p.width <= 0 || p.height <= 0) return 0;
  const double cx = double(p.width) / 2, cy = double(p.height) / 2;
  double farthest = 0;
  for (int y = 0; y < p.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(p.pixels) +
                                                             std::ptrdiff_t(y) * p.pitch);
    // The farthest pixel of a row is one of its ends that is not 0.
    int first = 0, last = p.width - 1;
    while (first <= last && row[first] == 0) ++first;
    while (last > first && row[last] == 0) --last;
    if (first > last) continue;
    const double dx = std::max(std::fabs(first + 0.5 - cx), std::fabs(last + 0.5 - cx));
    const double dy = std::fabs(y + 0.5 - cy);
    farthest = std::max(farthest, std::sqrt(dx * dx + dy * dy));
  }
  return farthest;
}

SDL_Rect TurnReach(int width, int height, double extent) {
  // A turned pixel that is not 0 samples one within a pixel's diagonal of its own place turned
  // back: two pixels to spare cover that and the rounding.
  const double e = extent + 2;
  const double cx = double(width) / 2, cy = double(height) / 2;
  const int left = int(std::floor(cx - e)), top = int(std::floor(cy - e));
  return SDL_Rect{left, top, int(std::ceil(cx + e)) - left, int(std::ceil(cy + e)) - top};
}

}  // namespace nw::sdl
