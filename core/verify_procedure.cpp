/*
 * Checks a set against its manifest without writing any output. run_verify first settles which
 * kind of set the name belongs to, and hands a foreign one over entirely. Otherwise it loads the
 * manifest and sends each part through one shared copier into a discarding file, which yields the
 * part's length and CRC. Good parts are added to a running tally, which is finally compared with
 * the input size and CRC that the manifest records.
 */
#include "core/verify_procedure.h"

#include "core/block_copier.h"
#include "core/checked.h"
#include "core/crc32.h"
#include "core/failures.h"
#include "core/foreign/foreign_verify.h"
#include "core/foreign/set_choice.h"
#include "core/files/discard_file.h"
#include "core/guard_texts.h"
#include "core/printable_name.h"
#include "core/set/manifest_file.h"
#include "core/set/set_check.h"

#include <memory>
#include <optional>

namespace vorlith {

namespace {


// load_manifest: the set's finished manifest into `manifest`; the outcome that stops the run (after
// its line) when there is none to check against.
std::optional<Outcome> load_manifest(ProcedureWindow& window, FileSystem& files, const std::string& manifest_name,
                                     SetManifest& manifest) {
    switch (find_manifest(window, files, manifest_name, manifest)) {
    case ManifestLookup::Absent:
    case ManifestLookup::Foreign:
        return stop_with_line(window, ("Error: There is no set manifest: " + manifest_name).c_str());
    case ManifestLookup::Damaged:
        return stop_with_line(window, damaged_manifest_line(manifest_name).c_str());
    case ManifestLookup::Abandoned:
        return Outcome::Abandoned;
    case ManifestLookup::Found:
        break;
    }
    // A manifest can be read correctly and still belong to a split that never ended, so this needs
    // its own test.
    if (!manifest.finished)
        return stop_with_line(window, unfinished_set_line(manifest_name).c_str());
    return std::nullopt;
}

// What the check of one part finds: it is as the manifest says, it is not (its line is shown), or
// the user gave the run up.
enum class PartCheck { Good, Bad, Abandoned };

// The length and CRC of the good parts together.
struct Tally {
    std::int64_t total = 0;
    std::uint32_t crc = 0;
};

// check_part: `nowhere` is where the copier sends the part's bytes; it holds on to it between
// parts, so one serves the whole run.
PartCheck check_part(ProcedureWindow& window, FileSystem& files, BlockCopier& copier, File& nowhere,
                     const SetManifest& manifest, std::int32_t number, const std::string& name, Tally& tally) {
    // Part numbers start at 1 and records at 0; the caller's loop keeps `number` within the list.
    const PartRecord& record = manifest.parts[static_cast<std::size_t>(number) - 1];
    const auto info = files.inspect(name);
    if (!info || info->is_folder) {
        window.append_line(missing_part_line(number, name));
        return PartCheck::Bad;
    }
    // Comparing lengths first spares reading a part that is already known to be wrong.
    if (info->size != record.size) {
        window.append_line(wrong_size_line(number, name, info->size, record.size));
        return PartCheck::Bad;
    }
    std::unique_ptr<File> part;
    if (!guarded<EFOpenError>(window, kOpenTexts, [&] { part = files.open_read(name); }))
        return PartCheck::Abandoned;
    copier.at_part(number);
    // A block limit of 0 reads the part to its end.
    const CopyResult read = copier.copy(*part, nowhere, name, 0);
    if (read.end == CopyEnd::Abandoned || read.end == CopyEnd::Cancelled)
        return PartCheck::Abandoned;
    part.reset();
    if (const auto problem = part_problem(manifest, number, name, read.bytes, read.crc)) {
        window.append_line(*problem);
        return PartCheck::Bad;
    }
    window.append_line("OK: " + name);
    tally.total = checked_add(tally.total, read.bytes);
    // Combining gives the CRC of the joined bytes without rereading them, but only if parts are
    // added in order, part 1 first. A bad part returns before this, so the tally covers the whole
    // input only when every part was good.
    tally.crc = crc32_combine(tally.crc, read.crc, read.bytes);
    return PartCheck::Good;
}

} // namespace

Outcome run_verify(ProcedureWindow& window, const std::string& part_name, FileSystem& files, PathStyle style,
                   RecoveryService* recovery) {
    window.clear_log();
    const SetChoice choice = choose_set(files, part_name, style);
    if (choice.conflict)
        return stop_with_line(window, choice.conflict->c_str());
    if (choice.foreign)
        return run_foreign_verify(window, *choice.foreign, files, style, recovery);
    const std::string manifest_name = manifest_file_name(part_name, style);
    SetManifest manifest;
    if (const auto stopped = load_manifest(window, files, manifest_name, manifest))
        return *stopped;

    // The recorded input size and part count are what the copier is told to expect; the parts
    // themselves are not measured beforehand.
    BlockCopier copier(window, manifest.input_size, static_cast<std::int32_t>(manifest.parts.size()));
    DiscardFile nowhere;
    bool whole = true;
    Tally tally;
    const auto count = static_cast<std::int32_t>(manifest.parts.size());
    for (std::int32_t number = 1; number <= count; ++number) {
        const std::string name = part_file_name(part_name, number, style);
        const PartCheck check = check_part(window, files, copier, nowhere, manifest, number, name, tally);
        if (check == PartCheck::Abandoned)
            return Outcome::Abandoned;
        // The check has already run by this point, so a bad part does not end the loop: one run
        // reports every bad part.
        whole = whole && check == PartCheck::Good;
    }
    // Only the first number past the end is tried, for example part 4 of a set of 3. Finding it
    // adds a line but leaves the set whole.
    const std::string next = part_file_name(part_name, checked_add(count, 1), style);
    if (files.exists(next))
        window.append_line(not_in_set_line(next, manifest.parts.size()));
    // Reached with every part matching its own record, so a difference here means the manifest
    // contradicts itself. With a bad part the tally is incomplete and is not compared.
    if (whole && (tally.total != manifest.input_size || tally.crc != manifest.input_crc)) {
        window.append_line(damaged_manifest_line(manifest_name));
        whole = false;
    }
    // The assessment only adds a line; the outcome is still that the set is not whole.
    if (!whole && recovery && recovery->has_recovery(part_name))
        window.append_line(recovery->assess(part_name, manifest));
    if (!whole)
        return stop_with_line(window, "The set is not whole.");
    window.append_line("The set is whole: " + std::to_string(count) + (count == 1 ? " part, " : " parts, ") +
                       std::to_string(manifest.input_size) + " bytes of " + printable_name(manifest.input_name) + ".");
    return Outcome::Finished;
}

} // namespace vorlith
