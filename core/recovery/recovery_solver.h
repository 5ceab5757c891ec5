#pragma once

#include "core/recovery/gf16.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlith {

// A square matrix over GF(2^16), row by row, each row's values one after the other (so that a row
// is a region of the field's arithmetic).
using Gf16Matrix = std::vector<std::vector<Gf16>>;

// gf16_invert: the inverse of a square matrix by Gauss-Jordan elimination, each step a region
// operation on whole rows; nothing when it has none. Memory: two matrices; time: the cube of the
// size.
std::optional<Gf16Matrix> gf16_invert(Gf16Matrix matrix);

// solve_lost_slices: how lost input slices come back. Recovery slice r, with the known input
// slices' share taken out of it (known slice i times its constant to the power exponents[r]), is
// Σ_j lost_j^exponents[r] · lost slice j; the factors give lost slice j = Σ_r factors[j][r] · (that
// rest of recovery slice r). `exponents` has as many entries as `lost`. Nothing when these
// recovery slices cannot tell the lost ones apart.
std::optional<Gf16Matrix> solve_lost_slices(const std::vector<Gf16>& lost, const std::vector<std::uint32_t>& exponents);

} // namespace vorlith
