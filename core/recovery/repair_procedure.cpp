#include "core/recovery/repair_procedure.h"

#include "core/recovery/recovery_error.h"
#include "core/recovery/set_recovery.h"
#include "core/set/manifest_file.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vorlith {

namespace {

Outcome repair_checked(ProcedureWindow& window, const std::string& part_name, FileSystem& files, PathStyle style) {
    const std::string manifest_name = manifest_file_name(part_name, style);
    SetManifest manifest;
    bool has_manifest = false;
    switch (find_manifest(window, files, manifest_name, manifest)) {
    case ManifestLookup::Found:
        has_manifest = manifest.finished;
        break;
    case ManifestLookup::Damaged:
        // The recovery data alone still tells the parts' contents.
        window.append_line("The set manifest is damaged: " + manifest_name);
        break;
    case ManifestLookup::Abandoned:
        return Outcome::Abandoned;
    case ManifestLookup::Absent:
    case ManifestLookup::Foreign:
        break;
    }
    const auto recovery = find_set_recovery(files, part_name, has_manifest ? manifest.parts.size() : 0, style);
    if (!recovery)
        return stop_with_line(window,
                              ("Error: There is no recovery data: " + recovery_index_name(part_name, style)).c_str());
    for (const std::string& note : recovery->par2.notes)
        window.append_line(note);
    if (recovery->check.complete()) {
        window.append_line("The set is whole: nothing to rebuild.");
        return Outcome::Finished;
    }
    // The broken parts in the order of their numbers; a file of the recovery data that is no part
    // of the set (0) by its stored name, first.
    std::vector<std::pair<std::int32_t, std::string>> broken;
    for (std::size_t f = 0; f < recovery->check.files.size(); ++f) {
        const std::int32_t number = recovery->part_numbers[f];
        const std::string shown =
            number > 0 ? part_file_name(part_name, number, style) : recovery->par2.description.files[f].name;
        const Par2FileState state = recovery->check.files[f].state;
        if (state != Par2FileState::Complete)
            broken.emplace_back(number, (state == Par2FileState::Missing ? "Missing: " : "Damaged: ") + shown);
    }
    std::sort(broken.begin(), broken.end());
    for (const auto& [number, line] : broken)
        window.append_line(line);
    if (!recovery->check.repairable())
        return stop_with_line(window, recovery->problem_line().c_str());
    for (const std::string& line : rebuild_set_parts(*recovery, part_name, has_manifest ? &manifest : nullptr, style))
        window.append_line(line);
    window.append_line("The set is whole again.");
    return Outcome::Finished;
}

} // namespace

Outcome run_repair(ProcedureWindow& window, const std::string& part_name, FileSystem& files, PathStyle style) {
    window.clear_log();
    try {
        return repair_checked(window, part_name, files, style);
    } catch (const RecoveryError& error) {
        return stop_with_line(window, (std::string("Error: ") + error.what()).c_str());
    } catch (const std::invalid_argument& error) {
        return stop_with_line(window, (std::string("Error: ") + error.what()).c_str());
    }
}

} // namespace vorlith
