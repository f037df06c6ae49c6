// The row loops of soft_blit.cpp eight pixels at a time, for processors with AVX2. This file alone
// is built with -mavx2; nothing here runs unless the processor says it has it. The arithmetic is
// that of the four-pixel loops, lane for lane. It uses no inline function of another header (the
// linker could keep this unit's AVX2 copy of one for every caller).
#include "platform/sdl/soft_blit_avx2.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace nw::sdl::avx2 {

#if defined(__AVX2__)
namespace {

using u32 = std::uint32_t;

inline __m256i Load(const u32* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

inline void Store(u32* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Eight source pixels in the frame's order: red and blue trade places.
inline __m256i LoadSource(const u32* p, bool swap) {
  const __m256i v = Load(p);
  if (!swap) return v;
  // The shuffle works inside each 128-bit half with indices counted from that half's start, so the
  // same sixteen indices appear twice. Each pixel's bytes 0 and 2 swap, while 1 and 3, green and
  // the top byte, stay put.
  const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15,  //
                                         2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
  return _mm256_shuffle_epi8(v, order);
}

inline __m256i Alphas(__m256i s16) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
}

// The intrinsic lists the highest lane first, so the set lanes are 3, 7, 11 and 15, where
// unpacking puts each pixel's top byte.
inline __m256i SpareLanes() {
  return _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
}

inline __m256i Select(__m256i mask, __m256i yes, __m256i no) {
  return _mm256_or_si256(_mm256_and_si256(mask, yes), _mm256_andnot_si256(mask, no));
}

// Lanes must hold 0 to 255, so that each product (at most 65025) fits an unsigned 16-bit lane. The
// two products are shifted separately before the sum, which can round lower than shifting once:
// s=200, a=128, d=100 gives 100 + 49 = 149. The spare lane is multiplied by 255 in place of its
// own alpha.
inline __m256i HalfArgb(__m256i s, __m256i d) {
  const __m256i a = Alphas(s);
  const __m256i na = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  const __m256i sm = Select(SpareLanes(), _mm256_set1_epi16(255), a);
  return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, sm), 8),
                          _mm256_srli_epi16(_mm256_mullo_epi16(d, na), 8));
}

// Multiplies by 32897 and shifts right by 23 in all, 16 of it in the high product: 65025 gives
// 32640, then 255, while 254 gives 127, then 0.
inline __m256i Div255(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(int16_t(0x8081))), 7);
}

// Three truncating divisions, in this order, because the tinted alpha in a1 drives the two later
// steps. With s=200, a modulator of 128, a1=128 and d=100: 100, then 50, plus 127*100/255 = 49,
// makes 99. The spare lane of s2 holds alpha squared, which does no harm as the final mask clears
// it.
inline __m256i HalfModulated(__m256i s, __m256i d, __m256i mod) {
  const __m256i s1 = Div255(_mm256_mullo_epi16(s, mod));
  const __m256i a1 = Alphas(s1);
  const __m256i s2 = Div255(_mm256_mullo_epi16(s1, a1));
  const __m256i na = _mm256_sub_epi16(_mm256_set1_epi16(255), a1);
  const __m256i out = _mm256_add_epi16(s2, Div255(_mm256_mullo_epi16(na, d)));
  return _mm256_andnot_si256(SpareLanes(), out);
}

// Both weights sum to 256, so a lane reaches at most 255*256 = 65280 and cannot overflow. With
// s=40, d=200, a=64: (200*192 + 40*64) >> 8 = 160.
inline __m256i MixSwapped(__m256i sv, __m256i dv) {
  const __m256i lanes = _mm256_set1_epi32(0x00ff00ff);
  const __m256i a32 = _mm256_srli_epi32(sv, 24);
  const __m256i a = _mm256_or_si256(a32, _mm256_slli_epi32(a32, 16));
  const __m256i n256 = _mm256_sub_epi16(_mm256_set1_epi16(256), a);
  const __m256i br = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(dv, lanes), n256),
                                                        _mm256_mullo_epi16(_mm256_and_si256(sv, lanes), a)),
                                       8);
  // The odd lanes hold the spare byte, which needs other weights than green: 256 for the source
  // and 255-a for the frame.
  const __m256i gMul = _mm256_or_si256(a32, _mm256_set1_epi32(256 << 16));
  const __m256i dMul = _mm256_sub_epi16(n256, _mm256_set1_epi32(1 << 16));
  const __m256i gx =
      _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(dv, 8), lanes), dMul),
                       _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(sv, 8), lanes), gMul));
  return _mm256_or_si256(br, _mm256_andnot_si256(lanes, gx));
}

// A picture's row, or one value for every pixel (then loaded once, outside the loop).
struct Picture {
  const u32* p;
  bool swap;
  __m256i At(int x) const { return LoadSource(p + x, swap); }
};
struct Same {
  __m256i v;
  __m256i At(int) const { return v; }
};

template <class Src>
int Copy(const Src& s, u32* d, int n, bool swap) {
  const __m256i rgb = _mm256_set1_epi32(0x00ffffff), spare = _mm256_set1_epi32(int(0xff000000u));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    __m256i v = _mm256_and_si256(s.At(x), rgb);
    // Only the swapped copy reads the frame, to keep its spare byte; the plain copy leaves that
    // byte zero.
    if (swap) v = _mm256_or_si256(v, _mm256_and_si256(Load(d + x), spare));
    Store(d + x, v);
  }
  return x;
}

// Unpacking and packing both stay within 128-bit halves, so the pixels return to their original
// order.
inline __m256i Mix(__m256i sv, __m256i dv, bool swap) {
  if (swap) return MixSwapped(sv, dv);
  const __m256i zero = _mm256_setzero_si256();
  return _mm256_packus_epi16(HalfArgb(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero)),
                             HalfArgb(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero)));
}

int Blend(const Picture& s, u32* d, int n, bool swap) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i amask = _mm256_set1_epi32(int(0xff000000u));
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i sv = s.At(x);
    const __m256i alpha = _mm256_and_si256(sv, amask);
    const __m256i none = _mm256_cmpeq_epi32(alpha, zero), full = _mm256_cmpeq_epi32(alpha, amask);
    // The mask has one bit for each of 32 bytes, so all set reads as -1 in an int.
    if (_mm256_movemask_epi8(none) == -1) continue;
    if (_mm256_movemask_epi8(full) == -1) {
      Store(d + x, sv);
      continue;
    }
    const __m256i dv = Load(d + x);
    // The selects matter for exactness: at alpha 255 the ARGB formula turns 255 into 254, and at
    // alpha 0 both formulas can lower the frame's spare byte.
    Store(d + x, Select(none, dv, Select(full, sv, Mix(sv, dv, swap))));
  }
  return x;
}

// One colour over the frame: nothing to do, a fill, or every pixel mixed.
int Blend(const Same& s, u32 alpha, u32* d, int n, bool swap) {
  int x = 0;
  // Counts the untouched pixels as done: for n=21 it returns 16, leaving five to the caller.
  if (alpha == 0) return n - n % 8;
  for (; x + 8 <= n; x += 8) Store(d + x, alpha == 255 ? s.v : Mix(s.v, Load(d + x), swap));
  return x;
}

template <class Src>
int Modulated(const Src& s, u32* d, int n, const BlitJob& j) {
  const __m256i zero = _mm256_setzero_si256();
  // Highest lane first, so blue is lowest, matching pixels already put in the frame's order.
  const __m256i mod =
      _mm256_set_epi16(j.a, j.r, j.g, j.b, j.a, j.r, j.g, j.b, j.a, j.r, j.g, j.b, j.a, j.r, j.g, j.b);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i sv = s.At(x);
    const __m256i dv = Load(d + x);
    const __m256i lo = HalfModulated(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), mod);
    const __m256i hi = HalfModulated(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), mod);
    Store(d + x, _mm256_packus_epi16(lo, hi));
  }
  return x;
}

}  // namespace

bool Usable() {
  static const bool usable = __builtin_cpu_supports("avx2");
  return usable;
}

// The copy test comes first and ignores modulation, which is sound because SoftBlit has already
// refused a modulated copy. A width under eight returns 0.
int Row(const BlitJob& j, const std::uint32_t* s, std::uint32_t* d) {
  const bool swap = j.order == PictureOrder::Abgr;
  const bool modulated = (j.r & j.g & j.b & j.a) != 255;
  if (j.uniform) {
    // Only s[0] is read, so a uniform source needs just one valid pixel.
    const u32 one[8] = {s[0], s[0], s[0], s[0], s[0], s[0], s[0], s[0]};
    const Same same{LoadSource(one, swap)};
    if (!j.blend) return Copy(same, d, j.width, swap);
    if (modulated) return Modulated(same, d, j.width, j);
    return Blend(same, s[0] >> 24, d, j.width, swap);
  }
  const Picture picture{s, swap};
  if (!j.blend) return Copy(picture, d, j.width, swap);
  if (modulated) return Modulated(picture, d, j.width, j);
  return Blend(picture, d, j.width, swap);
}

#else

bool Usable() {
  return false;
}
// Zero pixels done leaves the whole row to the caller's own loops.
int Row(const BlitJob&, const std::uint32_t*, std::uint32_t*) {
  return 0;
}

#endif

}  // namespace nw::sdl::avx2
