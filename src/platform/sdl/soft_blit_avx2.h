#pragma once
// The software blit's row loops eight pixels at a time (same results), used when the processor
// has AVX2: each call does the leading multiple of eight pixels of one row of `job` (source row
// `src`, frame row `dst`) and returns how many it did; the caller finishes the row.
#include <cstdint>

#include "platform/sdl/soft_blit.h"

namespace nw::sdl::avx2 {

bool Usable();  // this processor runs them
int Row(const BlitJob& job, const std::uint32_t* src, std::uint32_t* dst);

}  // namespace nw::sdl::avx2
