#pragma once

#include "core/recovery/gf16.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlith {

// The sums that make recovery slices (or rebuild lost input slices), over one band of positions
// inside the slices: `rows` accumulators of `band_size` bytes. Each input band added is multiplied
// by one factor per row, a few KiB at a time, so that the input stays in the cache while every row
// takes it. Memory: rows × band_size, whatever the slice size.
class RecoveryBand {
public:
    RecoveryBand(std::size_t rows, std::size_t band_size);

    // add: row r += factors[r] · bytes, for the `size` bytes at `data`, at `offset` in the band.
    // Offset and size are even; `factors` has one entry per row.
    void add(const std::vector<Gf16>& factors, const char* data, std::size_t size, std::size_t offset);
    // add_to_row: row r += factor · bytes, for the `size` (even) bytes at `data`, from the band's start.
    void add_to_row(std::size_t r, Gf16 factor, const char* data, std::size_t size) {
        gf16_multiply_add(rows_[r].data(), data, size, factor);
    }
    const char* row(std::size_t r) const { return rows_[r].data(); }
    std::size_t band_size() const { return band_size_; }
    std::size_t rows() const { return rows_.size(); }
    // clear: every row back to zeros, for the next band.
    void clear();

private:
    std::size_t band_size_;
    std::vector<std::vector<char>> rows_;
};

// recovery_factors: for the input slice with `constant`, its factor in each recovery slice:
// constant^exponent.
std::vector<Gf16> recovery_factors(Gf16 constant, const std::vector<std::uint32_t>& exponents);

} // namespace vorlith
