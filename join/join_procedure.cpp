/*
 * Rebuilds a file by copying its numbered parts, from 1 up to the first number without a file, one
 * after another into a newly created output. A survey walks the same names beforehand, to refuse
 * an output that is itself a part and to give the copier its expected byte count. The copy loop
 * does not rely on the survey's end: it tests each name afresh after the diskette prompt, so parts
 * on later diskettes are found too.
 */
#include "join/join_procedure.h"

#include "rules/block_copier.h"
#include "rules/checked.h"
#include "rules/failures.h"
#include "rules/guard_texts.h"

#include <memory>

namespace vorlith {

namespace {

void ask_for_diskette(ProcedureWindow& window, const std::string& part_name, PathStyle style) {
    if (is_removable(part_name, style))
        window.notice("Please insert diskette containing file:\r" + part_name +
                      "\rJust hit OK when last part has been processed.");
}

// What the walk over the parts present from part 1 up to the first missing number finds.
struct SetSurvey {
    bool output_is_a_part = false;
    std::int64_t bytes = 0; // their sizes added up, for progress reports
};

SetSurvey survey_set(FileSystem& files, const JoinFields& fields, PathStyle style) {
    SetSurvey survey;
    const auto output = files.inspect(fields.output_name);
    // Stopping below INT32_MAX keeps the increment from overflowing.
    for (std::int32_t number = 1; number < INT32_MAX; ++number) {
        const auto part = files.inspect(part_file_name(fields.part1_name, number, style));
        if (!part || part->is_folder)
            break;
        // Identities are compared instead of names, so another spelling of a part's path is caught
        // as well. An output that does not exist yet matches nothing.
        if (output && output->identity == part->identity)
            survey.output_is_a_part = true;
        survey.bytes = checked_add(survey.bytes, part->size);
    }
    return survey;
}

} // namespace

Outcome run_join(ProcedureWindow& window, const JoinFields& fields, FileSystem& files, PathStyle style) {
    window.clear_log();
    if (fields.part1_name.empty() || fields.output_name.empty())
        return Outcome::Stopped;

    std::int32_t part_number = 1;
    std::string part_name = part_file_name(fields.part1_name, part_number, style);
    ask_for_diskette(window, part_name, style);
    if (!files.exists(part_name))
        return stop_with_line(window, "Error: Part 1 file does not exist.");
    // Creating the output empties it: it must not be a part this run is about to read.
    const SetSurvey survey = survey_set(files, fields, style);
    if (survey.output_is_a_part)
        return stop_with_line(window, "Error: Output file is one of the part files.");

    // On removable media the survey counts only the parts present now, so the expected figure can
    // be lower than what is finally copied.
    BlockCopier copier(window, survey.bytes);
    std::unique_ptr<File> output;
    if (!guarded<EFCreateError>(window, kCreateTexts, [&] {
            output = files.create(fields.output_name, is_removable(fields.output_name, style));
        }))
        return Outcome::Abandoned;
    window.append_line("Writing file: " + fields.output_name);

    std::int64_t total = 0;
    // A missing number is the normal end. For a removable part the prompt has already been
    // answered here, so OK without a further diskette ends the loop.
    while (files.exists(part_name)) {
        std::unique_ptr<File> part;
        if (!guarded<EFOpenError>(window, kOpenTexts, [&] { part = files.open_read(part_name); }))
            return Outcome::Abandoned;
        const CopyResult copied = copier.copy(*part, *output, part_name, 0);
        // The total holds finished parts only, so the interrupted part's bytes are added: two
        // parts of 1000 bytes and 300 of the third report 2300.
        if (copied.end == CopyEnd::Cancelled)
            return cancelled(window, fields.output_name, checked_add(total, copied.bytes));
        if (copied.end == CopyEnd::Abandoned)
            return Outcome::Abandoned;
        // Lets go of the part before the next prompt, when its diskette may be taken out.
        part.reset();
        window.append_line("File part: " + part_name + " read (" + std::to_string(k_figure(copied.bytes)) +
                           " K bytes).");
        total = checked_add(total, copied.bytes);

        part_number = checked_add(part_number, 1);
        part_name = part_file_name(fields.part1_name, part_number, style);
        ask_for_diskette(window, part_name, style);
    }

    if (!copier.close_written(*output))
        return Outcome::Abandoned;
    window.append_line("Output file: " + fields.output_name + " written (" + std::to_string(k_figure(total)) +
                       " K bytes).");
    return Outcome::Finished;
}

} // namespace vorlith
