#include "core/foreign/join_plan.h"

#include "core/checked.h"

#include <algorithm>

namespace vorlith {

namespace {

// A check file that lists a part far past the others would name every number between as missing:
// a few are named, the rest counted.
constexpr std::size_t kMissingNamed = 10;

// The last part number that the record counts or lists, or nothing when it lists no part.
std::optional<std::uint64_t> recorded_last(const ForeignSet& set, const SetRecord& record) {
    std::optional<std::uint64_t> last;
    if (!record.parts.empty())
        last = record.parts.rbegin()->first;
    if (record.part_count && *record.part_count > 0) {
        const std::uint64_t counted = set.first_number() + *record.part_count - 1;
        last = last ? std::max(*last, counted) : counted;
    }
    return last;
}

// plan_recorded_parts: the parts from the first to `last`, the number that the record counts to;
// a missing part or a size that the record denies is a problem.
void plan_recorded_parts(FileSystem& files, const ForeignSet& set, const SetRecord& record, std::uint64_t last,
                         JoinPlan& plan) {
    std::size_t missing = 0;
    for (std::uint64_t number = set.first_number(); number <= last; ++number) {
        const std::string name = set.part_name(number);
        const auto info = files.inspect(name);
        const bool present = info && !info->is_folder;
        if (!present && ++missing > kMissingNamed) {
            plan.problems.push_back("Error: " + std::to_string(last - number + 1) + " more parts are missing, up to " +
                                    set.part_name(last) + ".");
            break;
        }
        plan.numbers.push_back(number);
        plan.names.push_back(name);
        plan.sizes.push_back(present ? info->size : -1);
        const std::size_t ordinal = plan.names.size();
        if (!present) {
            plan.problems.push_back(foreign_missing_line(ordinal, name));
            continue;
        }
        plan.bytes = checked_add(plan.bytes, info->size);
        const auto facts = record.parts.find(number);
        if (facts != record.parts.end() && facts->second.size && *facts->second.size != info->size)
            plan.problems.push_back(
                foreign_wrong_size_line(ordinal, name, info->size, *facts->second.size, facts->second.size_source));
    }
    if (files.exists(set.part_name(last + 1)))
        plan.not_in_set = set.part_name(last + 1);
}

} // namespace

std::string foreign_missing_line(std::size_t ordinal, const std::string& name) {
    return "Error: Part " + std::to_string(ordinal) + " file does not exist: " + name;
}

std::string foreign_wrong_size_line(std::size_t ordinal, const std::string& name, std::int64_t size,
                                    std::int64_t recorded, const std::string& source) {
    return "Error: Part " + std::to_string(ordinal) + " file has the wrong size: " + name + " holds " +
           std::to_string(size) + " bytes, " + source + " says " + std::to_string(recorded) + ".";
}

JoinPlan plan_join(FileSystem& files, const ForeignSet& set, const SetRecord& record) {
    JoinPlan plan;
    const auto last = recorded_last(set, record);
    if (!last) {
        // No count: the unbroken run on disk, and a warning later for what lies past a gap.
        for (const std::string& name : set.parts) {
            plan.numbers.push_back(set.first_number() + plan.names.size());
            plan.names.push_back(name);
            const auto info = files.inspect(name);
            plan.sizes.push_back(info ? info->size : 0);
            plan.bytes = checked_add(plan.bytes, plan.sizes.back());
        }
        plan.past_gap = set.past_gap;
        plan.missing_before_gap = set.part_name(set.first_number() + set.parts.size());
        if (set.parts.empty())
            plan.problems.push_back(foreign_missing_line(1, plan.missing_before_gap));
    } else {
        plan_recorded_parts(files, set, record, *last, plan);
    }
    // The whole file's size is checked once every part is there.
    if (plan.problems.empty() && record.whole.size && *record.whole.size != plan.bytes)
        plan.problems.push_back("Error: The parts hold " + std::to_string(plan.bytes) + " bytes, " +
                                record.whole.size_source + " says " + std::to_string(*record.whole.size) + ".");
    return plan;
}

} // namespace vorlith
