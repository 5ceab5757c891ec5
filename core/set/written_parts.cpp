/*
 * Keeps a growing record of a split's parts and rebuilds each part's name, size and CRC from its
 * index on demand. add() must be called in part order, because a part's number is its position.
 */
#include "core/set/written_parts.h"

#include <algorithm>
#include <iterator>

namespace vorlith {

void WrittenParts::add(std::int64_t size, std::uint32_t crc) {
    if (size_runs_.empty() || size_runs_.back().second != size)
        size_runs_.emplace_back(crcs_.size(), size);
    crcs_.push_back(crc);
}

std::int64_t WrittenParts::size_at(std::size_t index) const {
    // Finds the first run starting after `index`; the one before it holds the size. With runs (0,
    // 1024) and (4, 10), index 3 gives 1024. `index` must be below count().
    const auto after = std::upper_bound(size_runs_.begin(), size_runs_.end(), index,
                                        [](std::size_t at, const auto& run) { return at < run.first; });
    return std::prev(after)->second;
}

PartRecord WrittenParts::at(std::size_t index) const {
    const auto number = static_cast<std::int32_t>(index + 1);
    return {file_name_of(part_file_name(output_name_, number, style_), style_), size_at(index), crcs_[index]};
}

std::size_t WrittenParts::filled() const {
    std::size_t filled = 0;
    for (std::size_t run = 0; run < size_runs_.size(); ++run) {
        const std::size_t end = run + 1 < size_runs_.size() ? size_runs_[run + 1].first : crcs_.size();
        if (size_runs_[run].second > 0)
            filled += end - size_runs_[run].first;
    }
    return filled;
}

std::vector<std::string> WrittenParts::names() const {
    std::vector<std::string> names;
    names.reserve(count());
    for (std::size_t number = 1; number <= count(); ++number)
        names.push_back(part_file_name(output_name_, static_cast<std::int32_t>(number), style_));
    return names;
}

PartListing WrittenParts::listing() const {
    // The listing reads this object when called, so it must not outlive it.
    return {count(), [this](std::size_t index) { return at(index); }};
}

} // namespace vorlith
