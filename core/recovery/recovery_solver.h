#pragma once

#include "core/recovery/gf16.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlith {

// A square matrix over GF(2^16), row by row.
using Gf16Matrix = std::vector<std::vector<Gf16>>;

// gf16_invert: the inverse of a square matrix by Gauss-Jordan elimination; nothing when it has
// none.
std::optional<Gf16Matrix> gf16_invert(Gf16Matrix matrix);

// How lost input slices come back: lost slice j = Σ_r recovery_factors[j][r] · recovery slice r
// + Σ_i known_factors[j][i] · known input slice i.
struct RebuildFactors {
    Gf16Matrix recovery_factors; // [lost][recovery]
    Gf16Matrix known_factors;    // [lost][known]
};

// solve_lost_slices: the factors that rebuild the input slices with constants `lost` from the
// recovery slices with `exponents` (as many as lost) and the input slices with constants `known`.
// Nothing when these recovery slices cannot tell the lost ones apart.
std::optional<RebuildFactors> solve_lost_slices(const std::vector<Gf16>& lost, const std::vector<Gf16>& known,
                                                const std::vector<std::uint32_t>& exponents);

} // namespace vorlith
