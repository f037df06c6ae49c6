#include "platform/sdl/soft_blit.h"

#include "platform/sdl/soft_blit_avx2.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nw::sdl {
namespace {

using u32 = std::uint32_t;

// ABGR to the frame's order: red and blue trade places.
inline u32 Swap(u32 v) {
  return (v & 0xff00ff00u) | ((v >> 16) & 0xffu) | ((v & 0xffu) << 16);
}

// ARGB over the frame: each channel (s*a >> 8) + (d*(255-a) >> 8), the spare byte
// (a*255 >> 8) + (d*(255-a) >> 8); full and empty alpha copy and skip.
inline u32 BlendArgb(u32 s, u32 d) {
  const u32 a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  const u32 na = 255 - a;
  u32 out = 0;
  for (int k = 0; k < 24; k += 8) out |= ((((s >> k) & 0xff) * a >> 8) + (((d >> k) & 0xff) * na >> 8)) << k;
  return out | (((a * 255 >> 8) + ((d >> 24) * na >> 8)) << 24);
}

// ABGR (already swapped) over the frame: each channel d + ((s-d)*a >> 8), the spare byte
// a + (d*(255-a) >> 8); full and empty alpha copy and skip.
inline u32 BlendSwapped(u32 s, u32 d) {
  const u32 a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  u32 out = 0;
  for (int k = 0; k < 24; k += 8) {
    const int sc = int((s >> k) & 0xff), dc = int((d >> k) & 0xff);
    out |= (u32(dc + (((sc - dc) * int(a)) >> 8)) & 0xffu) << k;
  }
  return out | ((a + ((d >> 24) * (255 - a) >> 8)) << 24);
}

// With colour or alpha modulation (SDL's generic blit): the source modulated and premultiplied,
// then added to the frame's share; the spare byte is cleared.
inline u32 BlendModulated(u32 s, u32 d, const BlitJob& j, bool colour, bool alpha) {
  u32 sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff, sa = s >> 24;
  if (colour) {
    sr = sr * j.r / 255;
    sg = sg * j.g / 255;
    sb = sb * j.b / 255;
  }
  if (alpha) sa = sa * j.a / 255;
  if (sa < 255) {
    sr = sr * sa / 255;
    sg = sg * sa / 255;
    sb = sb * sa / 255;
  }
  const u32 na = 255 - sa;
  const u32 dr = sr + na * ((d >> 16) & 0xff) / 255, dg = sg + na * ((d >> 8) & 0xff) / 255,
            db = sb + na * (d & 0xff) / 255;
  return (dr << 16) | (dg << 8) | db;
}

#if defined(__SSE2__)
// Four source pixels in the frame's order.
inline __m128i Load(const u32* p, bool swap) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  if (!swap) return v;
  const __m128i ga = _mm_set1_epi32(int(0xff00ff00u)), lo = _mm_set1_epi32(0xff);
  return _mm_or_si128(_mm_and_si128(v, ga), _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), lo),
                                                         _mm_slli_epi32(_mm_and_si128(v, lo), 16)));
}

// Where a row's source pixels come from: a row of a picture, or one value for every pixel (then
// everything computed from the source alone is done once, outside the loop).
struct RowSource {
  const u32* p;
  bool swap;
  __m128i Four(int x) const { return Load(p + x, swap); }
  u32 One(int x) const { return p[x]; }
};
struct UniformSource {
  __m128i four;
  u32 one;
  UniformSource(u32 v, bool swap) : one(v) {
    const u32 same[4] = {v, v, v, v};
    four = Load(same, swap);
  }
  __m128i Four(int) const { return four; }
  u32 One(int) const { return one; }
};

// Each pixel's alpha in all four of its 16-bit lanes.
inline __m128i Alphas(__m128i s16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
}

// Lanes 3 and 7 (each pixel's spare byte).
inline __m128i SpareLanes() {
  return _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
}

inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Two pixels as 16-bit lanes, ARGB formula.
inline __m128i HalfArgb(__m128i s, __m128i d) {
  const __m128i a = Alphas(s);
  const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
  const __m128i sm = Select(SpareLanes(), _mm_set1_epi16(255), a);
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, sm), 8), _mm_srli_epi16(_mm_mullo_epi16(d, na), 8));
}

inline __m128i Div255(__m128i x) {  // exact for x <= 65025
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(int16_t(0x8081))), 7);
}

// Two pixels as 16-bit lanes, modulated: the source tinted, faded and premultiplied, then the
// frame's share added; the spare lane cleared.
inline __m128i HalfModulated(__m128i s, __m128i d, __m128i mod) {
  const __m128i s1 = Div255(_mm_mullo_epi16(s, mod));
  const __m128i a1 = Alphas(s1);
  const __m128i s2 = Div255(_mm_mullo_epi16(s1, a1));
  const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a1);
  const __m128i out = _mm_add_epi16(s2, Div255(_mm_mullo_epi16(na, d)));
  return _mm_andnot_si128(SpareLanes(), out);
}

template <class Src>
void ModulatedRowSimd(const Src& s, u32* d, int n, bool swap, const BlitJob& j) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mod = _mm_set_epi16(j.a, j.r, j.g, j.b, j.a, j.r, j.g, j.b);
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i sv = s.Four(x);
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    const __m128i lo = HalfModulated(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), mod);
    const __m128i hi = HalfModulated(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), mod);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
  }
  const bool colour = (j.r & j.g & j.b) != 255, alpha = j.a != 255;
  for (; x < n; ++x) d[x] = BlendModulated(swap ? Swap(s.One(x)) : s.One(x), d[x], j, colour, alpha);
}

template <class Src>
void CopyRowSimd(const Src& s, u32* d, int n, bool swap) {
  const __m128i rgb = _mm_set1_epi32(0x00ffffff), spare = _mm_set1_epi32(int(0xff000000u));
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    __m128i v = _mm_and_si128(s.Four(x), rgb);
    if (swap)
      v = _mm_or_si128(v, _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x)), spare));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), v);
  }
  for (; x < n; ++x) d[x] = swap ? (d[x] & 0xff000000u) | (Swap(s.One(x)) & 0xffffffu) : s.One(x) & 0xffffffu;
}

// Four swapped-ABGR pixels over the frame without widening: blue and red, then green and the
// spare byte, sit in 16-bit lanes, and (d*(256-a) + s*a) >> 8 never leaves its lane (the spare
// byte's a + (d*(255-a) >> 8) is (a*256 + d*(255-a)) >> 8 alike).
inline __m128i MixSwapped(__m128i sv, __m128i dv) {
  const __m128i lanes = _mm_set1_epi32(0x00ff00ff);
  const __m128i a32 = _mm_srli_epi32(sv, 24);
  const __m128i a = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
  const __m128i n256 = _mm_sub_epi16(_mm_set1_epi16(256), a);
  const __m128i br = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(dv, lanes), n256),
                                                  _mm_mullo_epi16(_mm_and_si128(sv, lanes), a)),
                                    8);
  const __m128i gMul = _mm_or_si128(a32, _mm_set1_epi32(256 << 16));  // [a, 256]
  const __m128i dMul = _mm_sub_epi16(n256, _mm_set1_epi32(1 << 16));  // [256-a, 255-a]
  const __m128i gx = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(dv, 8), lanes), dMul),
                                   _mm_mullo_epi16(_mm_and_si128(_mm_srli_epi32(sv, 8), lanes), gMul));
  return _mm_or_si128(br, _mm_andnot_si128(lanes, gx));  // gx >> 8 << 8: the high byte of each lane
}

template <bool kSwapped, class Src>
void BlendRowSimd(const Src& s, u32* d, int n) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i amask = _mm_set1_epi32(int(0xff000000u));
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const __m128i sv = s.Four(x);
    const __m128i alpha = _mm_and_si128(sv, amask);
    const __m128i none = _mm_cmpeq_epi32(alpha, zero), full = _mm_cmpeq_epi32(alpha, amask);
    if (_mm_movemask_epi8(none) == 0xffff) continue;
    if (_mm_movemask_epi8(full) == 0xffff) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sv);
      continue;
    }
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    __m128i mixed;
    if constexpr (kSwapped) {
      mixed = MixSwapped(sv, dv);
    } else {
      const __m128i slo = _mm_unpacklo_epi8(sv, zero), shi = _mm_unpackhi_epi8(sv, zero);
      const __m128i dlo = _mm_unpacklo_epi8(dv, zero), dhi = _mm_unpackhi_epi8(dv, zero);
      mixed = _mm_packus_epi16(HalfArgb(slo, dlo), HalfArgb(shi, dhi));
    }
    const __m128i out = Select(none, dv, Select(full, sv, mixed));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), out);
  }
  for (; x < n; ++x) d[x] = kSwapped ? BlendSwapped(Swap(s.One(x)), d[x]) : BlendArgb(s.One(x), d[x]);
}

// One colour over the frame: nothing to do, a fill, or every pixel mixed.
template <bool kSwapped>
void BlendRowSimd(const UniformSource& s, u32* d, int n) {
  const u32 a = s.one >> 24;
  if (a == 0) return;
  int x = 0;
  if (a == 255) {
    for (; x + 4 <= n; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), s.four);
  } else {
    const __m128i zero = _mm_setzero_si128();
    for (; x + 4 <= n; x += 4) {
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
      __m128i mixed;
      if constexpr (kSwapped) {
        mixed = MixSwapped(s.four, dv);
      } else {
        const __m128i slo = _mm_unpacklo_epi8(s.four, zero);
        mixed = _mm_packus_epi16(HalfArgb(slo, _mm_unpacklo_epi8(dv, zero)),
                                 HalfArgb(slo, _mm_unpackhi_epi8(dv, zero)));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), mixed);
    }
  }
  for (; x < n; ++x) d[x] = kSwapped ? BlendSwapped(Swap(s.one), d[x]) : BlendArgb(s.one, d[x]);
}

template <class Src>
void Row(const Src& s, u32* d, int n, const BlitJob& j, bool swap, bool modulated) {
  if (!j.blend)
    CopyRowSimd(s, d, n, swap);
  else if (modulated)
    ModulatedRowSimd(s, d, n, swap, j);
  else if (swap)
    BlendRowSimd<true>(s, d, n);
  else
    BlendRowSimd<false>(s, d, n);
}

#else
// One pixel at a time, a picture's or a uniform one's.
void Row(const u32* s, std::ptrdiff_t step, u32* d, const BlitJob& j, bool swap, bool modulated) {
  const bool colour = (j.r & j.g & j.b) != 255, alpha = j.a != 255;
  for (int x = 0; x < j.width; ++x, s += step) {
    const u32 v = swap ? Swap(*s) : *s;
    if (!j.blend)  // a copy clears the spare byte, except SDL's reordering copy, which keeps the frame's
      d[x] = swap ? (d[x] & 0xff000000u) | (v & 0xffffffu) : v & 0xffffffu;
    else if (modulated)
      d[x] = BlendModulated(v, d[x], j, colour, alpha);
    else
      d[x] = swap ? BlendSwapped(v, d[x]) : BlendArgb(v, d[x]);
  }
}
#endif

}  // namespace

bool SoftBlit(const BlitJob& j) {
  if (!j.src || !j.dst || j.width <= 0 || j.height <= 0) return true;
  const bool modulated = (j.r & j.g & j.b & j.a) != 255;
  const bool swap = j.order == PictureOrder::Abgr;
  if (!j.blend && modulated) return false;
#if defined(__SSE2__)
  const UniformSource same(*j.src, swap);
  const bool wide = avx2::Usable();
#endif
  for (int y = 0; y < j.height; ++y) {
    const u32* s = reinterpret_cast<const u32*>(reinterpret_cast<const std::uint8_t*>(j.src) +
                                                std::ptrdiff_t(y) * j.srcPitch);
    u32* d = reinterpret_cast<u32*>(reinterpret_cast<std::uint8_t*>(j.dst) + std::ptrdiff_t(y) * j.dstPitch);
#if defined(__SSE2__)
    // Eight pixels at a time where the processor can, the rest four at a time.
    const int done = wide ? avx2::Row(j, j.uniform ? j.src : s, d) : 0;
    if (done == j.width) continue;
    if (j.uniform)
      Row(same, d + done, j.width - done, j, swap, modulated);
    else
      Row(RowSource{s + done, swap}, d + done, j.width - done, j, swap, modulated);
#else
    Row(j.uniform ? j.src : s, j.uniform ? 0 : 1, d, j, swap, modulated);
#endif
  }
  return true;
}

}  // namespace nw::sdl
