#pragma once

#include "core/files/file_system.h"
#include "core/foreign/part_scheme.h"
#include "core/foreign/set_record.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// The parts that a join (or a verify) of another tool's set reads, decided before anything is
// written: the parts that its check files list, or without such a list the unbroken run of parts
// on disk.
struct JoinPlan {
    std::vector<std::uint64_t> numbers;    // part numbers, in order
    std::vector<std::string> names;        // full names, likewise
    std::vector<std::int64_t> sizes;       // on disk; -1 for a part that is missing
    std::vector<std::string> problems;     // "Error:" lines: missing parts, sizes that the record denies
    std::optional<std::string> not_in_set; // a part on disk past the last that the record counts
    std::optional<std::string> past_gap;   // without a count: the first part on disk past a missing one
    std::string missing_before_gap;        // ... and the missing one
    std::int64_t bytes = 0;                // the sizes on disk added up

    // ordinal: a part's place in the set, from 1, as status lines count parts.
    std::size_t ordinal(std::size_t index) const { return index + 1; }
    // progress_count: a count of parts as progress reports take it; 0 (unknown) past what they hold.
    static std::int32_t progress_count(std::size_t count) {
        return count <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
                   ? static_cast<std::int32_t>(count)
                   : 0;
    }
};

// plan_join: the plan for `set` with what `record` says of it. Reads only the parts' sizes. Raises
// EIntOverflow when the sizes add up past what 64 bits hold.
JoinPlan plan_join(FileSystem& files, const ForeignSet& set, const SetRecord& record);

// missing_line, wrong_size_line: the lines of a part that is not there, or not of its recorded size.
std::string foreign_missing_line(std::size_t ordinal, const std::string& name);
std::string foreign_wrong_size_line(std::size_t ordinal, const std::string& name, std::int64_t size,
                                    std::int64_t recorded, const std::string& source);

} // namespace vorlith
