/*
 * Cuts one input file into numbered parts, logging each as it is completed. After the check of the
 * output name, the loop creates a part, lets the copier fill it and closes it, going round again
 * while the copier reports PartFull. A guarded failure the user gives up ends the run as
 * Abandoned, while an exception that gets past the guards is turned into an error line by
 * run_split.
 */
#include "split/split_procedure.h"

#include "rules/block_copier.h"
#include "rules/checked.h"
#include "rules/failures.h"
#include "rules/guard_texts.h"
#include "rules/int_parse.h"

#include <memory>

namespace vorlith {

namespace {

Outcome split_checked(ProcedureWindow& window, const SplitFields& fields, FileSystem& files, PathStyle style) {
    // Converted before the input is opened, so an exception here leaves no file touched. A value
    // of zero or less sets no limit, and the whole input goes into one part.
    const std::int32_t blocks_per_part = parse_int32(fields.blocks_text);
    if (!files.exists(fields.input_name))
        return stop_with_line(window, "Error: Input file does not exist.");

    std::unique_ptr<File> input;
    if (!guarded<EFOpenError>(window, kOpenTexts, [&] { input = files.open_read(fields.input_name); }))
        return Outcome::Abandoned;

    const std::int64_t input_size = input->size();
    window.append_line("Copying " + std::to_string(k_figure(input_size)) + " K bytes...");

    // One copier serves all parts, because it adds up the bytes moved and its progress is measured
    // against the whole input.
    BlockCopier copier(window, input_size);
    std::int32_t part_number = 1;
    std::string part_name = fields.output_name;
    std::int64_t total = 0;
    for (;;) {
        // The previous name is fed back in, and its number is replaced rather than added to:
        // "data.bin" becomes "data.1", then "data.2".
        part_name = part_file_name(part_name, part_number, style);
        const bool removable = is_removable(part_name, style);
        if (removable)
            window.notice("Please insert destination diskette for file:\r" + part_name);

        std::unique_ptr<File> part;
        if (!guarded<EFCreateError>(window, kCreateTexts, [&] { part = files.create(part_name, removable); }))
            return Outcome::Abandoned;
        part_number = checked_add(part_number, 1);

        const CopyResult copied = copier.copy(*input, *part, part_name, blocks_per_part);
        // A part whose bytes did not all arrive is never reported as written; an abandoned one is
        // closed without a second question.
        if (copied.end == CopyEnd::Cancelled)
            return cancelled(window, part_name, copied.bytes);
        if (copied.end == CopyEnd::Abandoned || !copier.close_written(*part))
            return Outcome::Abandoned;

        window.append_line("File: " + part_name + " written (" + std::to_string(block_count(copied.bytes)) +
                           " K bytes written)");
        total = checked_add(total, copied.bytes);
        // The input stays open and reading goes on where this part stopped: five blocks at two per
        // part give parts of 2, 2 and 1.
        if (copied.end == CopyEnd::PartFull)
            continue;

        input.reset();
        window.append_line("Finished! Total of " + std::to_string(k_figure(total)) + " K bytes written.");
        return Outcome::Finished;
    }
}

} // namespace

Outcome run_split(ProcedureWindow& window, const SplitFields& fields, FileSystem& files, PathStyle style) {
    window.clear_log();
    if (fields.output_name.empty())
        return stop_with_line(window, "Error: you have not specified an output filename.");
    try {
        return split_checked(window, fields, files, style);
    } catch (const std::exception&) {
        // Whatever no guard handled; the files are closed by now.
        return stop_with_line(window, "Error: Number of blocks not valid.");
    }
}

} // namespace vorlith
