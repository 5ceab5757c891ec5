#include "core/split_procedure.h"

#include "core/block_copier.h"
#include "core/checked.h"
#include "core/crc32.h"
#include "core/failures.h"
#include "core/guard_texts.h"
#include "core/int_parse.h"
#include "core/output_name.h"
#include "core/printable_name.h"
#include "core/set/manifest_file.h"
#include "core/set/set_member.h"
#include "core/set/written_parts.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace vorlith {

namespace {

// The names of some parts of a set for a line: "NAME", "FIRST to LAST" for consecutive numbers,
// else "NAME, NAME and NAME".
std::string names_line(const SplitFields& fields, const std::vector<std::int32_t>& numbers, PathStyle style) {
    const auto name = [&](std::int32_t number) { return part_file_name(fields.output_name, number, style); };
    if (numbers.size() == 1)
        return name(numbers.front());
    if (numbers.back() - numbers.front() + 1 == static_cast<std::int32_t>(numbers.size()))
        return name(numbers.front()) + " to " + name(numbers.back());
    std::string line = name(numbers.front());
    for (std::size_t i = 1; i < numbers.size(); ++i)
        line += (i + 1 == numbers.size() ? " and " : ", ") + name(numbers[i]);
    return line;
}

// After the split's last part, files with the next part numbers may be left from an earlier split
// into the same name. Those that the replaced manifest listed (same name and size) are leftovers
// of the set this split has just overwritten and are removed, unless one is this split's input;
// any others are left as they are. The new manifest keeps the join from taking either.
void tidy_up_after(ProcedureWindow& window, FileSystem& files, const SplitFields& fields, PathStyle style,
                   std::int32_t last_part, const SetManifest* replaced, const std::optional<FileInfo>& input) {
    const std::size_t listed = replaced ? replaced->parts.size() : 0;
    std::vector<std::int32_t> removed, left;
    for (std::int32_t number = checked_add(last_part, 1);; number = checked_add(number, 1)) {
        const std::string name = part_file_name(fields.output_name, number, style);
        const auto info = files.inspect(name);
        const bool exists = info && !info->is_folder;
        if (!exists && static_cast<std::size_t>(number) > listed)
            break;
        if (!exists)
            continue;
        const auto index = static_cast<std::size_t>(number) - 1;
        bool gone = false;
        if (index < listed && replaced->parts[index].name == file_name_of(name, style) &&
            replaced->parts[index].size == info->size && !(input && input->identity == info->identity)) {
            try {
                files.remove(name);
                gone = true;
            } catch (const std::exception&) {
                // Kept, and reported with the files that are not part of this set.
            }
        }
        (gone ? removed : left).push_back(number);
    }
    if (!removed.empty())
        window.append_line("Removed " + names_line(fields, removed, style) +
                           ": left over from the set that this split replaced.");
    if (!left.empty())
        window.append_line("Left " + names_line(fields, left, style) + " as " +
                           (left.size() == 1 ? "it is" : "they are") + ": not part of this set.");
}

// The number of parts that the recovery data asked for rebuilds in a set of `parts` parts (empty
// ones not counted: they have no recovery data).
std::uint32_t recovery_count(const SplitFields& fields, std::size_t parts) {
    std::uint64_t count =
        fields.recovery_percent ? (std::uint64_t{parts} * fields.recovery_amount + 99) / 100 : fields.recovery_amount;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::max<std::uint64_t>(count, 1), parts));
}

// The recovery data of the set that this split replaced would be taken for this set's: it goes.
void remove_replaced_recovery(ProcedureWindow& window, const SplitFields& fields, RecoveryService* recovery,
                              const SetManifest& replaced) {
    try {
        if (recovery->remove(fields.output_name))
            window.append_line("Removed " + printable_name(replaced.recovery_index) +
                               " and its volumes: left over from the set that this split replaced.");
    } catch (const std::exception& error) {
        window.append_line(std::string("Error: ") + error.what());
    }
}

// Writes the recovery data asked for over the parts just written, naming it in the manifest.
// Without it the set is still whole: a failure is a line, and the split goes on.
void write_recovery(ProcedureWindow& window, const SplitFields& fields, bool removable, RecoveryService* recovery,
                    RecoveryService::Stream* stream, const WrittenParts& parts, SetManifest& manifest) {
    if (fields.recovery_amount == 0 || !recovery)
        return;
    if (removable) {
        window.append_line("Recovery data is not written on removable media: copy the set into one folder and "
                           "split it there to have it.");
        return;
    }
    const std::vector<std::string> part_names = parts.names();
    try {
        std::optional<RecoveryService::Written> taken;
        if (stream)
            taken = stream->write(part_names);
        const auto written =
            taken ? *taken : recovery->write(part_names, fields.output_name, recovery_count(fields, parts.filled()));
        manifest.recovery_index = written.index_name;
        window.append_line(written.line);
    } catch (const std::exception& error) {
        window.append_line(std::string("Error: Recovery data not written: ") + error.what());
    }
}

// expected_parts: how many parts a split of `input_size` bytes into parts of `blocks_per_part`
// blocks writes: a part that ends on its last block, a short one included, is followed by another.
std::int32_t expected_parts(std::int64_t input_size, std::int32_t blocks_per_part) {
    if (blocks_per_part <= 0)
        return 1;
    return static_cast<std::int32_t>(std::min<std::int64_t>(block_count(input_size) / blocks_per_part + 1, INT32_MAX));
}

// The set as a run writes it: its parts, its manifest, where that lies, and the manifest it replaces.
struct SetBeingWritten {
    SetBeingWritten(const std::string& output_name, PathStyle style)
        : manifest_name(manifest_file_name(output_name, style)), parts(output_name, style) {}

    std::string manifest_name;
    WrittenParts parts;     // the manifest's parts, as they are written
    bool removable = false; // the parts go to removable media, one diskette each
    SetManifest manifest;
    SetManifest replaced; // when has_replaced: the manifest of a set that this split writes over
    bool has_replaced = false;
    RecoveryService::Stream* recovery_sums = nullptr; // when not null: takes the sums of each part's bytes
};

// mark_unfinished: the manifest lies beside the last part. Off removable media, it says from the
// start that the set is unfinished, until the split ends: a set whose split never ended is then not
// joined. False when the user gave the run up.
bool mark_unfinished(ProcedureWindow& window, FileSystem& files, BlockCopier& copier, SetBeingWritten& set) {
    if (set.removable)
        return true;
    set.has_replaced = read_manifest_quietly(files, set.manifest_name, set.replaced);
    SetManifest unfinished;
    unfinished.finished = false;
    return write_manifest(window, files, copier, set.manifest_name, unfinished, false);
}

// write_parts: cuts `input` into parts of `blocks_per_part` blocks named after the output field,
// each reported and recorded in the set's manifest, and closes the input after the last. Gives the
// outcome that stops the run, or nothing once every part is written.
std::optional<Outcome> write_parts(ProcedureWindow& window, const SplitFields& fields, FileSystem& files,
                                   PathStyle style, BlockCopier& copier, std::unique_ptr<File>& input,
                                   std::int32_t blocks_per_part, SetBeingWritten& set) {
    std::string part_name = fields.output_name;
    std::int64_t total = 0;
    for (std::int32_t part_number = 1;;) {
        part_name = part_file_name(part_name, part_number, style);
        if (set.removable)
            window.notice("Please insert destination diskette for file:\r" + part_name);

        std::unique_ptr<File> part;
        if (!guarded<EFCreateError>(window, kCreateTexts, [&] { part = files.create_part(part_name, set.removable); }))
            return Outcome::Abandoned;
        if (set.recovery_sums)
            set.recovery_sums->begin_part(part_number);
        const std::int32_t next_number = checked_add(part_number, 1);

        copier.at_part(part_number);
        const CopyResult copied = copier.copy(*input, *part, part_name, blocks_per_part);
        // A part whose bytes did not all arrive is never reported as written; an abandoned one is
        // closed without a second question.
        if (copied.end == CopyEnd::Cancelled)
            return cancelled(window, part_name, copied.bytes);
        if (copied.end == CopyEnd::Abandoned || !copier.close_written(*part))
            return Outcome::Abandoned;

        if (set.recovery_sums)
            set.recovery_sums->end_part();
        window.append_line("File: " + part_name + " written (" + std::to_string(block_count(copied.bytes)) +
                           " K bytes written)");
        set.parts.add(copied.bytes, copied.crc);
        set.manifest.input_crc = crc32_combine(set.manifest.input_crc, copied.crc, copied.bytes);
        total = checked_add(total, copied.bytes);
        if (copied.end != CopyEnd::PartFull)
            break;
        part_number = next_number;
    }
    input.reset();
    window.append_line("Finished! Total of " + std::to_string(k_figure(total)) + " K bytes written.");
    set.manifest.input_size = total;
    return std::nullopt;
}

// write_finished_manifest: the set's manifest, now finished, beside the last part; false when the
// user gave the run up.
bool write_finished_manifest(ProcedureWindow& window, FileSystem& files, BlockCopier& copier, SetBeingWritten& set) {
    if (set.removable)
        set.has_replaced = read_manifest_quietly(files, set.manifest_name, set.replaced);
    if (!write_manifest(window, files, copier, set.manifest_name, set.manifest, set.parts.listing(), set.removable))
        return false;
    const std::size_t parts = set.parts.count();
    window.append_line("Manifest: " + set.manifest_name + " written (" + std::to_string(parts) +
                       (parts == 1 ? " part)." : " parts)."));
    return true;
}

// start_recovery_sums: recovery data is summed while the bytes pass, when its sums fit in memory;
// its plan reads the input ahead, before the split holds it. Nothing when none is asked for, or when
// it is written from the parts afterwards.
std::unique_ptr<RecoveryService::Stream> start_recovery_sums(const SplitFields& fields, const FileInfo& input_info,
                                                             std::int32_t blocks_per_part, bool removable,
                                                             RecoveryService* recovery) {
    if (fields.recovery_amount == 0 || !recovery || removable)
        return nullptr;
    const std::int64_t part_size = blocks_per_part > 0 ? std::int64_t{blocks_per_part} * kBlockSize : 0;
    const std::int64_t parts = part_size > 0 ? (input_info.size + part_size - 1) / part_size : std::int64_t{1};
    return recovery->stream(fields.input_name, input_info.size, part_size, fields.output_name,
                            recovery_count(fields, static_cast<std::size_t>(std::max<std::int64_t>(parts, 1))));
}

Outcome split_checked(ProcedureWindow& window, const SplitFields& fields, FileSystem& files, PathStyle style,
                      RecoveryService* recovery) {
    const std::int32_t blocks_per_part = parse_int32(fields.blocks_text);
    const std::optional<FileInfo> input_info = files.inspect(fields.input_name);
    if (!input_info || input_info->is_folder)
        return stop_with_line(window, "Error: Input file does not exist.");
    // Its first part or its manifest would be written over the input while it is read, and the
    // tidying up would remove the rest of its set.
    if (is_file_of_set(files, *input_info, fields.output_name, style))
        return stop_with_line(window, "Error: Input file belongs to the set that this split would write.");

    const bool removable = is_removable(part_file_name(fields.output_name, 1, style), style);
    const auto stream = start_recovery_sums(fields, *input_info, blocks_per_part, removable, recovery);

    std::unique_ptr<File> input;
    if (!guarded<EFOpenError>(window, kOpenTexts, [&] { input = files.open_read(fields.input_name); }))
        return Outcome::Abandoned;

    const std::int64_t input_size = input->size();
    window.append_line("Copying " + std::to_string(k_figure(input_size)) + " K bytes...");

    BlockCopier copier(window, input_size, expected_parts(input_size, blocks_per_part));
    SetBeingWritten set(fields.output_name, style);
    set.removable = removable;
    set.recovery_sums = stream.get();
    if (stream)
        copier.watch([&stream](const char* data, std::size_t size) { stream->bytes(data, size); });
    if (!mark_unfinished(window, files, copier, set))
        return Outcome::Abandoned;
    if (const auto stopped = write_parts(window, fields, files, style, copier, input, blocks_per_part, set))
        return *stopped;

    write_recovery(window, fields, set.removable, recovery, stream.get(), set.parts, set.manifest);
    set.manifest.input_name = file_name_of(fields.input_name, style);
    set.manifest.blocks_per_part = blocks_per_part;
    if (!write_finished_manifest(window, files, copier, set))
        return Outcome::Abandoned;
    const auto last_part = static_cast<std::int32_t>(set.parts.count());
    tidy_up_after(window, files, fields, style, last_part, set.has_replaced ? &set.replaced : nullptr, input_info);
    if (recovery && set.has_replaced && !set.replaced.recovery_index.empty() && set.manifest.recovery_index.empty())
        remove_replaced_recovery(window, fields, recovery, set.replaced);
    return Outcome::Finished;
}

} // namespace

Outcome run_split(ProcedureWindow& window, const SplitFields& fields, FileSystem& files, PathStyle style,
                  RecoveryService* recovery) {
    window.clear_log();
    if (fields.output_name.empty())
        return stop_with_line(window, "Error: you have not specified an output filename.");
    if (names_a_folder(files, fields.output_name, style))
        return stop_with_line(window, kOutputIsAFolderLine);
    try {
        return split_checked(window, fields, files, style, recovery);
    } catch (const std::exception&) {
        // Whatever no guard handled; the files are closed by now.
        return stop_with_line(window, "Error: Number of blocks not valid.");
    }
}

} // namespace vorlith
