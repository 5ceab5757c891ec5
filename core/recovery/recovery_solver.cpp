#include "core/recovery/recovery_solver.h"

#include <utility>

namespace vorlith {

namespace {

// The field's region operations take values stored low byte first, as this machine stores them.
static_assert(sizeof(Gf16) == 2, "a row of values is a region of 16-bit values");

// row ^= factor · source, over `count` values from `first` on.
void add_multiple(std::vector<Gf16>& row, const std::vector<Gf16>& source, Gf16 factor, std::size_t first,
                  std::size_t count) {
    gf16_multiply_add(reinterpret_cast<char*>(row.data() + first), reinterpret_cast<const char*>(source.data() + first),
                      count * sizeof(Gf16), factor);
}

void scale(std::vector<Gf16>& row, Gf16 factor) {
    for (Gf16& value : row)
        value = gf16_multiply(value, factor);
}

} // namespace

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
        const Gf16 unit = gf16_divide(1, matrix[column][column]);
        scale(matrix[column], unit);
        scale(inverse[column], unit);
        // The pivot row is 0 left of the pivot, so the other rows change from there on only.
        for (std::size_t row = 0; row < n; ++row) {
            const Gf16 factor = matrix[row][column];
            if (row == column || factor == 0)
                continue;
            add_multiple(matrix[row], matrix[column], factor, column, n - column);
            add_multiple(inverse[row], inverse[column], factor, 0, n);
        }
    }
    return inverse;
}

std::optional<Gf16Matrix> solve_lost_slices(const std::vector<Gf16>& lost,
                                            const std::vector<std::uint32_t>& exponents) {
    Gf16Matrix matrix(exponents.size(), std::vector<Gf16>(lost.size()));
    for (std::size_t r = 0; r < exponents.size(); ++r)
        for (std::size_t j = 0; j < lost.size(); ++j)
            matrix[r][j] = gf16_power(lost[j], exponents[r]);
    return gf16_invert(std::move(matrix));
}

} // namespace vorlith
