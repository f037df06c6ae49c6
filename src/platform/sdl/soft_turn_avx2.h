#pragma once
// The turn's sampling loop eight pixels at a time (same results), used when the processor has
// AVX2 (avx2::Usable). Each call samples the leading multiple of eight of `count` pixels of one
// row into `out`, from 16.16 source positions that start at (sdx, sdy) and step by (icos, isin),
// and returns how many it did; the caller finishes the row.
#include <cstdint>

namespace nw::sdl::avx2 {

int TurnRow(const std::uint8_t* pixels, int pitch, int width, int height, int sdx, int sdy, int icos,
            int isin, int count, std::uint32_t* out);

}  // namespace nw::sdl::avx2
