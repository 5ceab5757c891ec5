#pragma once

#include "core/names.h"
#include "core/set/set_manifest.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vorlith {

// The parts a split has written, kept as small as they can be: a set may have a hundred thousand
// parts, and the split's memory should not grow with them. Their names follow from the output name
// and their sizes are the same but for the last, so each part costs its CRC.
class WrittenParts {
public:
    WrittenParts(std::string output_name, PathStyle style) : output_name_(std::move(output_name)), style_(style) {}

    // add: the next part, of `size` bytes with CRC-32 `crc`.
    void add(std::int64_t size, std::uint32_t crc);

    std::size_t count() const { return crcs_.size(); }

    // at: part `index + 1` as the manifest lists it: its file name without folder, size and CRC.
    PartRecord at(std::size_t index) const;

    // filled: how many parts hold at least one byte.
    std::size_t filled() const;

    // names: every part's name with the output name's folder, part 1 first.
    std::vector<std::string> names() const;

    // listing: the parts for the manifest's text.
    PartListing listing() const;

private:
    std::int64_t size_at(std::size_t index) const;

    std::string output_name_;
    PathStyle style_;
    std::vector<std::uint32_t> crcs_;
    // Sizes as runs: each entry (first index, size) holds until the next entry's first index.
    std::vector<std::pair<std::size_t, std::int64_t>> size_runs_;
};

} // namespace vorlith
