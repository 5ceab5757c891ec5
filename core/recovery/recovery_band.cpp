#include "core/recovery/recovery_band.h"

#include <algorithm>
#include <cstring>

namespace vorlith {

namespace {
// Input taken by every row before the next piece: small enough to stay in the first-level cache.
constexpr std::size_t kPiece = 16 * 1024;
} // namespace

RecoveryBand::RecoveryBand(std::size_t rows, std::size_t band_size) : band_size_(band_size), rows_(rows) {
    // Each row made in place: a prototype row copied would hold one band more at the peak.
    for (auto& row : rows_)
        row.resize(band_size);
}

void RecoveryBand::add(const std::vector<Gf16>& factors, const char* data, std::size_t size, std::size_t offset) {
    for (std::size_t done = 0; done < size; done += kPiece) {
        const std::size_t piece = std::min(kPiece, size - done);
        for (std::size_t r = 0; r < rows_.size(); ++r)
            gf16_multiply_add(rows_[r].data() + offset + done, data + done, piece, factors[r]);
    }
}

void RecoveryBand::clear() {
    for (auto& row : rows_)
        std::memset(row.data(), 0, row.size());
}

std::vector<Gf16> recovery_factors(Gf16 constant, const std::vector<std::uint32_t>& exponents) {
    std::vector<Gf16> factors;
    factors.reserve(exponents.size());
    for (std::uint32_t exponent : exponents)
        factors.push_back(gf16_power(constant, exponent));
    return factors;
}

} // namespace vorlith
