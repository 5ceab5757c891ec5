/*
 * Checks a set of parts against its manifest without writing anything: each part is copied into a
 * sink, and the length and CRC that the copy yields are compared with the part's record. A bad
 * part is logged and the walk goes on, so one run reports every problem it finds. The sums over
 * good parts are finally held against the manifest's figures for the whole input, and a recovery
 * service, if given, assesses a set that is not whole.
 */
#include "join/verify_procedure.h"

#include "join/set_check.h"
#include "rules/block_copier.h"
#include "rules/checked.h"
#include "rules/crc32.h"
#include "rules/failures.h"
#include "rules/guard_texts.h"
#include "rules/manifest_file.h"

#include <memory>

namespace vorlith {

namespace {

// Where the verify's copy of a part goes: nowhere. Only its length and CRC are kept.
class Discard final : public File {
public:
    std::size_t read(char*, std::size_t) override { return 0; }
    // Reports everything as written, so the copier sees no short write.
    std::size_t write(const char*, std::size_t size) override { return size; }
    std::int64_t size() override { return 0; }
    void close() override {}
};

} // namespace

Outcome run_verify(ProcedureWindow& window, const std::string& part_name, FileSystem& files, PathStyle style,
                   RecoveryService* recovery) {
    window.clear_log();
    const std::string manifest_name = manifest_file_name(part_name, style);
    SetManifest manifest;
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
    if (!manifest.finished)
        return stop_with_line(window, unfinished_set_line(manifest_name).c_str());

    BlockCopier copier(window, manifest.input_size);
    Discard nowhere;
    bool whole = true;
    std::int64_t total = 0;
    std::uint32_t crc = 0;
    const auto count = static_cast<std::int32_t>(manifest.parts.size());
    for (std::int32_t number = 1; number <= count; ++number) {
        const std::string name = part_file_name(part_name, number, style);
        // Parts are numbered from 1, records from 0.
        const PartRecord& record = manifest.parts[static_cast<std::size_t>(number) - 1];
        const auto info = files.inspect(name);
        if (!info || info->is_folder) {
            window.append_line(missing_part_line(number, name));
            whole = false;
            continue;
        }
        // A wrong size already settles the matter and spares reading the part.
        if (info->size != record.size) {
            window.append_line(wrong_size_line(number, name, info->size, record.size));
            whole = false;
            continue;
        }
        std::unique_ptr<File> part;
        if (!guarded<EFOpenError>(window, kOpenTexts, [&] { part = files.open_read(name); }))
            return Outcome::Abandoned;
        const CopyResult read = copier.copy(*part, nowhere, name, 0);
        // A cancelled read proves nothing about the set, so the run ends without a verdict.
        if (read.end == CopyEnd::Abandoned || read.end == CopyEnd::Cancelled)
            return Outcome::Abandoned;
        part.reset();
        // The judgement rests on the bytes actually read, not on the size inspected before.
        if (const auto problem = part_problem(manifest, number, name, read.bytes, read.crc)) {
            window.append_line(*problem);
            whole = false;
            continue;
        }
        window.append_line("OK: " + name);
        total = checked_add(total, read.bytes);
        // Gives the CRC of the joined bytes without reading them again. It needs the length of the
        // part being appended and the parts in order; 0 is the CRC of no bytes.
        crc = crc32_combine(crc, read.crc, read.bytes);
    }
    // Only the number right after the last is looked for, and a file found there is reported
    // without making the set count as not whole.
    const std::string next = part_file_name(part_name, checked_add(count, 1), style);
    if (files.exists(next))
        window.append_line(not_in_set_line(next, manifest.parts.size()));
    // Skipped parts leave the sums short, so they count only while all parts are good. A
    // difference then means that the manifest contradicts itself, as with records of 1000 and 400
    // bytes for an input of 1500.
    if (whole && (total != manifest.input_size || crc != manifest.input_crc)) {
        window.append_line(damaged_manifest_line(manifest_name));
        whole = false;
    }
    if (!whole && recovery && recovery->has_recovery(part_name))
        window.append_line(recovery->assess(part_name, manifest));
    if (!whole)
        return stop_with_line(window, "The set is not whole.");
    window.append_line("The set is whole: " + std::to_string(count) + (count == 1 ? " part, " : " parts, ") +
                       std::to_string(manifest.input_size) + " bytes of " + manifest.input_name + ".");
    return Outcome::Finished;
}

} // namespace vorlith
