#include "core/join_procedure.h"

#include "core/block_copier.h"
#include "core/checked.h"
#include "core/crc32.h"
#include "core/failures.h"
#include "core/foreign/foreign_join.h"
#include "core/foreign/set_choice.h"
#include "core/guard_texts.h"
#include "core/output_name.h"
#include "core/replace_question.h"
#include "core/unfinished_output.h"
#include "core/set/manifest_file.h"
#include "core/set/set_check.h"

#include <memory>
#include <vector>

namespace vorlith {

namespace {

void ask_for_diskette(ProcedureWindow& window, const std::string& part_name, PathStyle style) {
    if (is_removable(part_name, style))
        window.notice("Please insert diskette containing file:\r" + part_name +
                      "\rJust hit OK when last part has been processed.");
}

// true when the output is named like a member of the set (a part of any number, or the manifest) in
// the set's folder: writing it would change the set.
bool output_named_like_the_set(FileSystem& files, const JoinFields& fields, PathStyle style) {
    if (!is_member_name(file_name_of(fields.output_name, style), fields.part1_name, style))
        return false;
    const std::string output_folder = folder_of(fields.output_name, style);
    const std::string set_folder = folder_of(fields.part1_name, style);
    if (output_folder == set_folder)
        return true;
    const auto a = files.inspect(output_folder.empty() ? "." : output_folder);
    const auto b = files.inspect(set_folder.empty() ? "." : set_folder);
    return a && b && a->identity == b->identity;
}

// What a walk over the parts on disk finds before anything is written: with a manifest, its parts
// 1 to N; without, those from part 1 up to the first missing number.
struct SetSurvey {
    bool output_is_a_part = false;
    std::int32_t parts = 0;
    std::int64_t bytes = 0;            // their sizes added up, for progress reports
    std::vector<std::string> problems; // with a manifest: a line for each part missing or of the wrong size
};

// is_output: true when the part `name`, as `part` describes it, is the output file. Only a file of the
// output's size can be it, so only such a part's identity is asked for: on Windows that costs an open.
bool is_output(FileSystem& files, const std::string& name, const FileInfo& part,
               const std::optional<FileInfo>& output) {
    if (!output || output->size != part.size)
        return false;
    const auto identified = files.inspect(name);
    return identified && identified->identity == output->identity;
}

SetSurvey survey_set(FileSystem& files, const JoinFields& fields, const SetManifest* manifest, PathStyle style) {
    SetSurvey survey;
    const auto output = files.inspect(fields.output_name);
    for (std::int32_t number = 1; number < INT32_MAX; ++number) {
        if (manifest && static_cast<std::size_t>(number) > manifest->parts.size())
            break;
        const std::string name = part_file_name(fields.part1_name, number, style);
        const auto part = files.inspect_kind_and_size(name);
        if (!part || part->is_folder) {
            if (!manifest)
                break;
            survey.problems.push_back(missing_part_line(number, name));
            continue;
        }
        const auto index = static_cast<std::size_t>(number) - 1;
        if (manifest && part->size != manifest->parts[index].size)
            survey.problems.push_back(wrong_size_line(number, name, part->size, manifest->parts[index].size));
        if (is_output(files, name, *part, output))
            survey.output_is_a_part = true;
        survey.parts = number;
        survey.bytes = checked_add(survey.bytes, part->size);
    }
    return survey;
}

// One run of the join, from the moment the output may be created.
class Join {
public:
    Join(ProcedureWindow& window, const JoinFields& fields, FileSystem& files, PathStyle style,
         RecoveryService* recovery)
        : window_(window), fields_(fields), files_(files), style_(style), recovery_(recovery),
          manifest_name_(manifest_file_name(fields.part1_name, style)) {}

    Outcome run();

private:
    // look_for_manifest: reads the set's manifest when there is one. Returns the outcome that
    // stops the run (after its line), or nothing to go on.
    std::optional<Outcome> look_for_manifest();
    // The parts joined before the manifest turned up must agree with it.
    std::optional<std::string> check_joined_so_far();
    // stop_on_check: the run stops on a failed check: its line, and the output, if it created one,
    // goes; a stream cannot go, and a second line says what it holds.
    Outcome stop_on_check(const std::string& line);
    // remove_output: the output, if the run created one, goes, with a line that says so.
    void remove_output();
    // abandon: the run is given up: the output keeps every byte read for it so far.
    Outcome abandon();
    Outcome finish();
    // can_rebuild: true when the set has recovery data that has not been used yet in this run.
    bool can_rebuild();
    // rebuild_before_output: before the output exists, the broken parts are rebuilt (with the
    // manifest, when there is one) and the set looked over again; the run stops when they cannot be.
    std::optional<Outcome> rebuild_before_output();
    // cut_and_rebuild: a part failed its check after its bytes were written: they are cut off the
    // output, the broken parts are rebuilt, and the part's turn comes again; the run stops when
    // they cannot be rebuilt.
    std::optional<Outcome> cut_and_rebuild();
    // on_removable_problem: the check's line, and a line saying how the set's recovery data can be
    // used, when it has some.
    Outcome on_removable_problem(const std::string& line);

    // What one part's turn gives: the run's outcome when it stops there, or whether the set ended
    // (the join then finishes), the same part comes again (it has been rebuilt), or the next follows.
    struct Turn {
        std::optional<Outcome> stop;
        bool set_ended = false;
        bool again = false;
    };
    // on_broken_part: a part failed a check of the manifest: on removable media the run stops; off
    // it, the set's recovery data rebuilds the part when it can (its turn then comes again), and the
    // run stops when it cannot.
    Turn on_broken_part(const std::string& line);
    // The steps of a run: the set looked over before anything is written, the output created,
    // then each part in turn, numbered from 1.
    std::optional<Outcome> survey();
    std::optional<Outcome> create_output();
    Turn join_part(std::int32_t number);
    Turn copy_part(std::int32_t number, const std::string& part_name);
    // wrong_size: on removable media with a manifest, the line for a part whose size is not the
    // manifest's; nothing otherwise.
    std::optional<std::string> wrong_size(std::int32_t number, const std::string& part_name, File& part);
    // record: a part joined, for the figures of the whole and the checks after the last part.
    void record(std::int32_t number, const std::string& part_name, const CopyResult& copied);

    ProcedureWindow& window_;
    const JoinFields& fields_;
    FileSystem& files_;
    PathStyle style_;
    RecoveryService* recovery_;
    bool rebuilt_ = false;
    bool may_write_output_ = false; // asked once: a run started again after a rebuild knows it
    std::string manifest_name_;
    bool removable_ = false; // part 1 is on removable media: the parts come one at a time
    std::int32_t surveyed_parts_ = 0;
    std::int64_t expected_ = 0; // bytes the run expects to read
    std::int32_t expected_parts_ = 0;
    std::optional<SetManifest> manifest_;
    std::unique_ptr<BlockCopier> copier_;
    std::unique_ptr<File> output_;
    // On removable media, before the manifest has turned up: size and CRC of each part joined.
    std::vector<PartRecord> unchecked_;
    std::int64_t first_size_ = 0; // of part 1
    std::int64_t total_ = 0;
    std::uint32_t crc_ = 0;
    std::optional<std::string> not_joined_;  // a file with a number past the manifest's last part
    std::optional<std::string> short_part_;  // without a manifest: a part shorter than part 1 ...
    std::optional<std::string> after_short_; // ... and the part that follows it
    std::int32_t missing_number_ = 0;        // the number that ended a set without a manifest
};

std::optional<Outcome> Join::look_for_manifest() {
    SetManifest manifest;
    switch (find_manifest(window_, files_, manifest_name_, manifest)) {
    case ManifestLookup::Absent:
    case ManifestLookup::Foreign:
        return std::nullopt;
    case ManifestLookup::Abandoned:
        return output_ ? abandon() : Outcome::Abandoned;
    case ManifestLookup::Damaged:
        return stop_on_check(damaged_manifest_line(manifest_name_));
    case ManifestLookup::Found:
        break;
    }
    if (!manifest.finished)
        return stop_on_check(unfinished_set_line(manifest_name_));
    manifest_ = std::move(manifest);
    if (const auto problem = check_joined_so_far())
        return stop_on_check(*problem);
    return std::nullopt;
}

std::optional<std::string> Join::check_joined_so_far() {
    const std::vector<PartRecord> joined = std::move(unchecked_);
    for (std::size_t i = 0; i < joined.size(); ++i) {
        const auto number = static_cast<std::int32_t>(i + 1);
        const std::string name = part_file_name(fields_.part1_name, number, style_);
        if (i >= manifest_->parts.size())
            return "Error: Part " + std::to_string(number) + " file is not part of this set: " + name;
        if (auto problem = part_problem(*manifest_, number, name, joined[i].size, joined[i].crc))
            return problem;
    }
    return std::nullopt;
}

Outcome Join::abandon() {
    copier_->flush();
    return Outcome::Abandoned;
}

Outcome Join::stop_on_check(const std::string& line) {
    window_.append_line(line);
    remove_output();
    return Outcome::Stopped;
}

void Join::remove_output() {
    remove_unfinished_output(window_, files_, copier_.get(), output_, fields_.output_name);
}

Outcome Join::run() {
    removable_ = is_removable(part_file_name(fields_.part1_name, 1, style_), style_);
    if (const auto stopped = look_for_manifest())
        return *stopped;
    if (const auto stopped = survey())
        return *stopped;
    if (const auto stopped = create_output())
        return *stopped;
    for (std::int32_t number = 1;;) {
        const Turn turn = join_part(number);
        if (turn.stop)
            return *turn.stop;
        if (turn.set_ended)
            return finish();
        if (!turn.again)
            number = checked_add(number, 1);
    }
}

std::optional<Outcome> Join::survey() {
    // Creating the output empties it: it must not be a part this run is about to read. Off
    // removable media, every part is there to be looked at first.
    const SetSurvey survey = survey_set(files_, fields_, manifest_ ? &*manifest_ : nullptr, style_);
    if (survey.output_is_a_part)
        return stop_with_line(window_, "Error: Output file is one of the part files.");
    // Without a manifest, recovery data beside the set is what tells whether it is whole.
    if (!removable_ && !manifest_ && recovery_ && !rebuilt_ && recovery_->has_recovery(fields_.part1_name))
        return rebuild_before_output();
    if (!removable_ && !survey.problems.empty() && can_rebuild())
        return rebuild_before_output();
    if (!removable_ && !survey.problems.empty()) {
        for (const std::string& line : survey.problems)
            window_.append_line(line);
        return Outcome::Stopped;
    }
    surveyed_parts_ = survey.parts;
    expected_ = manifest_ ? manifest_->input_size : survey.bytes;
    expected_parts_ = manifest_ ? static_cast<std::int32_t>(manifest_->parts.size()) : survey.parts;
    // On removable media without the manifest, the survey saw one diskette: the total is unknown.
    if (removable_ && !manifest_)
        expected_ = expected_parts_ = 0;
    return std::nullopt;
}

std::optional<Outcome> Join::create_output() {
    if (!may_write_output_ && !may_write_over(window_, files_, fields_.output_name))
        return Outcome::Stopped;
    may_write_output_ = true;
    copier_ = std::make_unique<BlockCopier>(window_, expected_, expected_parts_);
    if (!guarded<EFCreateError>(window_, kCreateTexts, [&] {
            output_ = files_.create(fields_.output_name, is_removable(fields_.output_name, style_));
        }))
        return Outcome::Abandoned;
    window_.append_line("Writing file: " + fields_.output_name);
    return std::nullopt;
}

Join::Turn Join::join_part(std::int32_t number) {
    const std::string part_name = part_file_name(fields_.part1_name, number, style_);
    if (number > 1) {
        ask_for_diskette(window_, part_name, style_);
        // On removable media the manifest comes with the last part.
        if (removable_ && !manifest_)
            if (const auto stopped = look_for_manifest())
                return {stopped};
    }
    if (manifest_ && static_cast<std::size_t>(number) > manifest_->parts.size()) {
        if (files_.exists(part_name))
            not_joined_ = part_name;
        return {std::nullopt, true};
    }
    // Off removable media the survey has seen which parts are there.
    const bool exists = removable_ ? files_.exists(part_name) : number <= surveyed_parts_;
    if (!exists) {
        if (manifest_)
            return on_broken_part(missing_part_line(number, part_name));
        missing_number_ = number;
        if (short_part_ && !after_short_)
            short_part_.reset();
        return {std::nullopt, true};
    }
    if (short_part_ && !after_short_)
        after_short_ = part_name;
    return copy_part(number, part_name);
}

Join::Turn Join::copy_part(std::int32_t number, const std::string& part_name) {
    std::unique_ptr<File> part;
    if (!guarded<EFOpenError>(window_, kOpenTexts, [&] { part = files_.open_read(part_name); }))
        return {abandon()};
    if (const auto problem = wrong_size(number, part_name, *part)) {
        part.reset();
        return on_broken_part(*problem);
    }
    copier_->at_part(number);
    const CopyResult copied = copier_->copy(*part, *output_, part_name, 0);
    if (copied.end == CopyEnd::Cancelled)
        return {cancelled(window_, fields_.output_name, checked_add(total_, copied.bytes))};
    if (copied.end == CopyEnd::Abandoned)
        return {abandon()};
    part.reset();
    if (manifest_)
        if (const auto problem = part_problem(*manifest_, number, part_name, copied.bytes, copied.crc))
            return on_broken_part(*problem);

    window_.append_line("File part: " + part_name + " read (" + std::to_string(k_figure(copied.bytes)) + " K bytes).");
    record(number, part_name, copied);
    return {};
}

std::optional<std::string> Join::wrong_size(std::int32_t number, const std::string& part_name, File& part) {
    // Off removable media the survey has checked the sizes already.
    if (!manifest_ || !removable_)
        return std::nullopt;
    const std::int64_t size = part.size();
    const std::int64_t expected_size = manifest_->parts[static_cast<std::size_t>(number) - 1].size;
    if (size == expected_size)
        return std::nullopt;
    return wrong_size_line(number, part_name, size, expected_size);
}

void Join::record(std::int32_t number, const std::string& part_name, const CopyResult& copied) {
    if (removable_ && !manifest_)
        unchecked_.push_back({{}, copied.bytes, copied.crc});
    total_ = checked_add(total_, copied.bytes);
    crc_ = crc32_combine(crc_, copied.crc, copied.bytes);
    if (number == 1)
        first_size_ = copied.bytes;
    else if (!short_part_ && copied.bytes < first_size_)
        short_part_ = part_name;
}

bool Join::can_rebuild() {
    // A stream cannot take back what it has been given, so a join into one is not started again.
    if (output_ && files_.is_stream(fields_.output_name))
        return false;
    return manifest_ && recovery_ && !rebuilt_ && recovery_->has_recovery(fields_.part1_name);
}

std::optional<Outcome> Join::rebuild_before_output() {
    rebuilt_ = true;
    if (!recovery_->rebuild(window_, fields_.part1_name, manifest_ ? &*manifest_ : nullptr))
        return Outcome::Stopped;
    return survey();
}

std::optional<Outcome> Join::cut_and_rebuild() {
    rebuilt_ = true;
    // What the parts before this one wrote has passed its checks and stays.
    if (!copier_->flush() || !guarded<EFilerError>(window_, kWriteTexts, [&] { output_->cut_to(total_); }))
        return abandon();
    if (!recovery_->rebuild(window_, fields_.part1_name, &*manifest_)) {
        // The output holds only checked parts, but not all of them.
        remove_output();
        return Outcome::Stopped;
    }
    return std::nullopt;
}

Outcome Join::on_removable_problem(const std::string& line) {
    if (!recovery_ || !recovery_->has_recovery(fields_.part1_name))
        return stop_on_check(line);
    window_.append_line(line);
    return stop_on_check("The set has recovery data: copy all its parts and its .par2 files into one folder and "
                         "join it there to rebuild the broken parts.");
}

Join::Turn Join::on_broken_part(const std::string& line) {
    if (removable_)
        return {on_removable_problem(line)};
    if (!can_rebuild())
        return {stop_on_check(line)};
    if (const auto stopped = cut_and_rebuild())
        return {stopped};
    return {std::nullopt, false, true};
}

Outcome Join::finish() {
    if (manifest_ && (total_ != manifest_->input_size || crc_ != manifest_->input_crc))
        return stop_on_check(damaged_manifest_line(manifest_name_));
    if (!copier_->close_written(*output_))
        return Outcome::Abandoned;
    output_.reset();
    window_.append_line("Output file: " + fields_.output_name + " written (" + std::to_string(k_figure(total_)) +
                        " K bytes).");
    if (manifest_) {
        if (not_joined_)
            window_.append_line(not_in_set_line(*not_joined_, manifest_->parts.size()));
        return Outcome::Finished;
    }

    // Without a manifest, two signs that the set is not whole.
    bool warned = false;
    if (const auto higher = first_part_above(files_, fields_.part1_name, missing_number_, style_)) {
        window_.append_line("Warning: " + *higher + " was not joined: " +
                            part_file_name(fields_.part1_name, missing_number_, style_) + " is missing before it.");
        warned = true;
    }
    if (short_part_ && after_short_) {
        window_.append_line("Warning: " + *short_part_ + " is shorter than part 1, yet " + *after_short_ +
                            " follows it: a part may be incomplete.");
        warned = true;
    }
    return warned ? Outcome::Warned : Outcome::Finished;
}

} // namespace

Outcome run_join(ProcedureWindow& window, const JoinFields& fields, FileSystem& files, PathStyle style,
                 RecoveryService* recovery) {
    window.clear_log();
    if (fields.part1_name.empty() || fields.output_name.empty())
        return Outcome::Stopped;
    // Another tool's set is joined by its own names and checked by its own check files.
    const SetChoice choice = choose_set(files, fields.part1_name, style);
    if (choice.conflict)
        return stop_with_line(window, choice.conflict->c_str());
    if (choice.foreign)
        return run_foreign_join(window, fields, *choice.foreign, files, style, recovery);

    const std::string part_name = part_file_name(fields.part1_name, 1, style);
    ask_for_diskette(window, part_name, style);
    // A lost part 1 of a set with a manifest and recovery data is rebuilt like any other part.
    const auto rebuildable = [&] {
        return recovery && !is_removable(part_name, style) && recovery->has_recovery(fields.part1_name) &&
               files.exists(manifest_file_name(fields.part1_name, style));
    };
    if (!files.exists(part_name) && !rebuildable())
        return stop_with_line(window, "Error: Part 1 file does not exist.");
    if (names_a_folder(files, fields.output_name, style))
        return stop_with_line(window, kOutputIsAFolderLine);
    if (output_named_like_the_set(files, fields, style))
        return stop_with_line(window, "Error: Output file is one of the part files.");
    return Join(window, fields, files, style, recovery).run();
}

} // namespace vorlith
