#include "core/recovery/recovery_solver.h"

#include <utility>

namespace vorlith {

std::optional<Gf16Matrix> gf16_invert(Gf16Matrix matrix) {
    const std::size_t n = matrix.size();
    Gf16Matrix inverse(n, std::vector<Gf16>(n, 0));
    for (std::size_t i = 0; i < n; ++i)
        inverse[i][i] = 1;
    for (std::size_t column = 0; column < n; ++column) {
        std::size_t pivot = column;
        while (pivot < n && matrix[pivot][column] == 0)
            ++pivot;
        if (pivot == n)
            return std::nullopt;
        std::swap(matrix[pivot], matrix[column]);
        std::swap(inverse[pivot], inverse[column]);
        const Gf16 scale = gf16_divide(1, matrix[column][column]);
        for (std::size_t k = 0; k < n; ++k) {
            matrix[column][k] = gf16_multiply(matrix[column][k], scale);
            inverse[column][k] = gf16_multiply(inverse[column][k], scale);
        }
        for (std::size_t row = 0; row < n; ++row) {
            const Gf16 factor = matrix[row][column];
            if (row == column || factor == 0)
                continue;
            for (std::size_t k = 0; k < n; ++k) {
                matrix[row][k] ^= gf16_multiply(factor, matrix[column][k]);
                inverse[row][k] ^= gf16_multiply(factor, inverse[column][k]);
            }
        }
    }
    return inverse;
}

std::optional<RebuildFactors> solve_lost_slices(const std::vector<Gf16>& lost, const std::vector<Gf16>& known,
                                                const std::vector<std::uint32_t>& exponents) {
    // Recovery slice r = Σ lost_j^e_r · lost slice j + Σ known_i^e_r · known slice i: the lost part
    // is the matrix below times the lost slices, and its inverse gives them back.
    Gf16Matrix matrix(exponents.size(), std::vector<Gf16>(lost.size()));
    for (std::size_t r = 0; r < exponents.size(); ++r)
        for (std::size_t j = 0; j < lost.size(); ++j)
            matrix[r][j] = gf16_power(lost[j], exponents[r]);
    auto inverse = gf16_invert(std::move(matrix));
    if (!inverse)
        return std::nullopt;
    RebuildFactors factors;
    factors.recovery_factors = *inverse;
    factors.known_factors.assign(lost.size(), std::vector<Gf16>(known.size(), 0));
    for (std::size_t i = 0; i < known.size(); ++i)
        for (std::size_t r = 0; r < exponents.size(); ++r) {
            const Gf16 power = gf16_power(known[i], exponents[r]);
            for (std::size_t j = 0; j < lost.size(); ++j)
                factors.known_factors[j][i] ^= gf16_multiply((*inverse)[j][r], power);
        }
    return factors;
}

} // namespace vorlith
