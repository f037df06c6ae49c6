// The bilinear sampling of soft_turn.cpp for eight pixels at a time, for processors with AVX2. This
// file alone is built with -mavx2; nothing here runs unless the processor says it has it. Each
// channel is worked in 32-bit lanes with the scalar loop's arithmetic, so the pixels are the same.
#include "platform/sdl/soft_turn_avx2.h"

#if defined(__AVX2__)
#include <immintrin.h>
#endif

namespace nw::sdl::avx2 {

#if defined(__AVX2__)
namespace {

// One channel of the four neighbours: across each row by ex, then down by ey, each step kept to
// 8 bits, as ((d * e) >> 16) + c on ints.
template <int kShift>
inline __m256i Channel(__m256i q00, __m256i q01, __m256i q10, __m256i q11, __m256i ex, __m256i ey) {
  const __m256i ff = _mm256_set1_epi32(0xff);
  const __m256i c00 = _mm256_and_si256(_mm256_srli_epi32(q00, kShift), ff);
  const __m256i c01 = _mm256_and_si256(_mm256_srli_epi32(q01, kShift), ff);
  const __m256i c10 = _mm256_and_si256(_mm256_srli_epi32(q10, kShift), ff);
  const __m256i c11 = _mm256_and_si256(_mm256_srli_epi32(q11, kShift), ff);
  const __m256i t1 = _mm256_and_si256(
      _mm256_add_epi32(_mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(c01, c00), ex), 16), c00), ff);
  const __m256i t2 = _mm256_and_si256(
      _mm256_add_epi32(_mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(c11, c10), ex), 16), c10), ff);
  const __m256i out = _mm256_and_si256(
      _mm256_add_epi32(_mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(t2, t1), ey), 16), t1), ff);
  return _mm256_slli_epi32(out, kShift);
}

}  // namespace

int TurnRow(const std::uint8_t* pixels, int pitch, int width, int height, int sdx, int sdy, int icos,
            int isin, int count, std::uint32_t* out) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(sdx), _mm256_mullo_epi32(lane, _mm256_set1_epi32(icos)));
  __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(sdy), _mm256_mullo_epi32(lane, _mm256_set1_epi32(isin)));
  const __m256i stepX = _mm256_set1_epi32(int(unsigned(icos) * 8u)),
                stepY = _mm256_set1_epi32(int(unsigned(isin) * 8u));
  const __m256i lastX = _mm256_set1_epi32(width - 1), lastY = _mm256_set1_epi32(height - 1);
  const __m256i minusOne = _mm256_set1_epi32(-1), low = _mm256_set1_epi32(0xffff);
  const __m256i rowBytes = _mm256_set1_epi32(pitch), zero = _mm256_setzero_si256();
  const auto* top = reinterpret_cast<const int*>(pixels);
  const auto* topRight = reinterpret_cast<const int*>(pixels + 4);
  const auto* bottom = reinterpret_cast<const int*>(pixels + pitch);
  const auto* bottomRight = reinterpret_cast<const int*>(pixels + pitch + 4);
  int done = 0;
  for (; done + 8 <= count; done += 8) {
    const __m256i dx = _mm256_srai_epi32(vx, 16), dy = _mm256_srai_epi32(vy, 16);
    // Inside: 0 <= dx < width - 1 and 0 <= dy < height - 1; the rest stays see-through.
    const __m256i inside =
        _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(dx, minusOne), _mm256_cmpgt_epi32(dy, minusOne)),
                         _mm256_and_si256(_mm256_cmpgt_epi32(lastX, dx), _mm256_cmpgt_epi32(lastY, dy)));
    __m256i result = zero;
    if (!_mm256_testz_si256(inside, inside)) {
      const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(dy, rowBytes), _mm256_slli_epi32(dx, 2));
      const __m256i q00 = _mm256_mask_i32gather_epi32(zero, top, at, inside, 1);
      const __m256i q01 = _mm256_mask_i32gather_epi32(zero, topRight, at, inside, 1);
      const __m256i q10 = _mm256_mask_i32gather_epi32(zero, bottom, at, inside, 1);
      const __m256i q11 = _mm256_mask_i32gather_epi32(zero, bottomRight, at, inside, 1);
      const __m256i any = _mm256_or_si256(_mm256_or_si256(q00, q01), _mm256_or_si256(q10, q11));
      if (!_mm256_testz_si256(any, any)) {
        const __m256i ex = _mm256_and_si256(vx, low), ey = _mm256_and_si256(vy, low);
        result = _mm256_or_si256(
            _mm256_or_si256(Channel<0>(q00, q01, q10, q11, ex, ey), Channel<8>(q00, q01, q10, q11, ex, ey)),
            _mm256_or_si256(Channel<16>(q00, q01, q10, q11, ex, ey),
                            Channel<24>(q00, q01, q10, q11, ex, ey)));
        result = _mm256_and_si256(result, inside);
      }
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done), result);
    vx = _mm256_add_epi32(vx, stepX);
    vy = _mm256_add_epi32(vy, stepY);
  }
  return done;
}

#else

int TurnRow(const std::uint8_t*, int, int, int, int, int, int, int, int, std::uint32_t*) {
  return 0;
}

#endif

}  // namespace nw::sdl::avx2
