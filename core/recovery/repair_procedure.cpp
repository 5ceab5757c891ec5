/*
 * Repairs a set in one pass: reads its manifest, has the recovery data judge every part, then
 * either stops with a reason or rebuilds. The judging yields one result object that holds notes,
 * broken parts and any problem, and the rebuild works from that same object. Failures thrown on
 * the way end as a line in the window's log.
 */
#include "core/recovery/repair_procedure.h"

#include "core/recovery/recovery_error.h"
#include "core/recovery/set_recovery.h"
#include "core/set/manifest_file.h"

#include <stdexcept>

namespace vorlith {

namespace {

// load_manifest: the set's finished manifest into `manifest`, when it has one; false when the user
// gave the run up while it was read. A damaged one is said and left: the recovery data alone still
// tells the parts' contents.
bool load_manifest(ProcedureWindow& window, FileSystem& files, const std::string& manifest_name, SetManifest& manifest,
                   bool& found) {
    found = false;
    switch (find_manifest(window, files, manifest_name, manifest)) {
    case ManifestLookup::Found:
        // An unfinished manifest counts as none, so the parts are then judged by the recovery data
        // alone.
        found = manifest.finished;
        break;
    case ManifestLookup::Damaged:
        window.append_line("The set manifest is damaged: " + manifest_name);
        break;
    case ManifestLookup::Abandoned:
        return false;
    case ManifestLookup::Absent:
    case ManifestLookup::Foreign:
        break;
    }
    return true;
}

Outcome repair_checked(ProcedureWindow& window, const std::string& part_name, FileSystem& files, PathStyle style) {
    SetManifest manifest;
    bool has_manifest = false;
    if (!load_manifest(window, files, manifest_file_name(part_name, style), manifest, has_manifest))
        return Outcome::Abandoned;
    // Null means no manifest to judge by. The judging and the rebuild must get the same pointer,
    // since part numbers found with it are looked up in it again.
    const SetManifest* judged_by = has_manifest ? &manifest : nullptr;
    const auto recovery = find_set_recovery(files, part_name, judged_by, style);
    if (!recovery)
        return stop_with_line(window,
                              ("Error: There is no recovery data: " + recovery_index_name(part_name, style)).c_str());
    // Shown before the test for a whole set, because a mismatch with unbroken parts is reported
    // only as a note.
    for (const std::string& note : recovery->notes)
        window.append_line(note);
    if (recovery->whole()) {
        window.append_line("The set is whole: nothing to rebuild.");
        return Outcome::Finished;
    }
    for (const std::string& line : recovery->broken_lines)
        window.append_line(line);
    // The problem text already begins with "Error: ", unlike the exception messages that
    // run_repair() prefixes.
    if (recovery->problem)
        return stop_with_line(window, recovery->problem->c_str());
    for (const std::string& line : rebuild_set_parts(*recovery, part_name, judged_by, style))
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
