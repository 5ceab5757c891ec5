/*
 * Joins the parts of a set that another tool made, and checks them while they are copied.
 * ForeignJoin::run goes through fixed steps: recognise the set and read its check files, check the
 * plan, create the output, copy each part, then check the whole. A step returns nothing to go on,
 * or the outcome that ends the run. A broken part or plan can lead once to a rebuild from recovery
 * data, after which run starts again on the same object, so the members hold what must survive a
 * restart and what create_output resets.
 */
#include "core/foreign/foreign_join.h"

#include "core/block_copier.h"
#include "core/checked.h"
#include "core/crc32.h"
#include "core/failures.h"
#include "core/foreign/facts_check.h"
#include "core/foreign/join_plan.h"
#include "core/foreign/set_files.h"
#include "core/foreign/set_record.h"
#include "core/guard_texts.h"
#include "core/output_name.h"
#include "core/replace_question.h"
#include "core/unfinished_output.h"

#include <memory>

namespace vorlith {

namespace {

// One run of the join of another tool's set.
class ForeignJoin {
public:
    ForeignJoin(ProcedureWindow& window, const JoinFields& fields, const ForeignSet& set, FileSystem& files,
                PathStyle style, RecoveryService* recovery)
        : window_(window), fields_(fields), set_(set), files_(files), style_(style), recovery_(recovery) {}

    Outcome run();

private:
    // The steps of a run: what the set is and what checks it, said before anything else; the plan
    // of its parts checked before anything is written; the output created; each part in turn.
    std::optional<Outcome> recognise();
    std::optional<Outcome> check_plan();
    std::optional<Outcome> create_output();
    std::optional<Outcome> join_part(std::size_t index);
    Outcome finish();
    // warn: the warnings after the last line; true when there was one.
    bool warn();

    // stop_on_check: the run stops on a failed check: its line, and the output goes.
    Outcome stop_on_check(const std::string& line);
    void remove_output();
    Outcome abandon();
    // on_broken_part: recovery data rebuilds the broken parts and the join starts again, once;
    // otherwise the run stops on the check's line.
    Outcome on_broken_part(const std::string& line);
    bool can_rebuild() const;
    Outcome rebuild_and_restart();

    ProcedureWindow& window_;
    const JoinFields& fields_;
    const ForeignSet& set_;
    FileSystem& files_;
    PathStyle style_;
    RecoveryService* recovery_;
    // Read once and kept over a restart, while plan_ is made anew from the parts on disk.
    SetRecord record_;
    JoinPlan plan_;
    // Keeps a restarted run from reading the check files and writing the opening lines a second
    // time.
    bool recognised_ = false;
    // Allows one rebuild only, which also ends the recursion between run and rebuild_and_restart.
    bool rebuilt_ = false;
    bool may_write_output_ = false; // the user has agreed to replace an existing output file
    std::unique_ptr<BlockCopier> copier_;
    std::unique_ptr<File> output_;
    std::unique_ptr<FactsCheck> whole_check_;
    std::int64_t total_ = 0;
    std::uint32_t crc_ = 0;
    std::int64_t first_size_ = 0;
    std::optional<std::string> short_part_, after_short_; // without checks: a part shorter than part 1, and the next
};

// Also entered again from rebuild_and_restart, so each step must work on an object that has
// already run in part.
Outcome ForeignJoin::run() {
    if (const auto stopped = recognise())
        return *stopped;
    if (const auto stopped = check_plan())
        return *stopped;
    if (const auto stopped = create_output())
        return *stopped;
    for (std::size_t index = 0; index < plan_.names.size(); ++index)
        if (const auto stopped = join_part(index))
            return *stopped;
    return finish();
}

std::optional<Outcome> ForeignJoin::recognise() {
    if (recognised_)
        return std::nullopt;
    recognised_ = true;
    RecordLookup lookup = read_set_record(files_, set_, recovery_, &window_, style_);
    if (lookup.abandoned)
        return Outcome::Abandoned;
    record_ = std::move(lookup.record);
    plan_ = plan_join(files_, set_, record_);
    // A plan without parts still needs a name for the line, so the set's first part name stands
    // in.
    const std::string first = plan_.names.empty() ? set_.part_name(set_.first_number()) : plan_.names.front();
    const std::string last = plan_.names.empty() ? first : plan_.names.back();
    window_.append_line(recognised_line(set_, first, last, plan_.names.size(), record_.sources));
    for (const std::string& line : record_.not_used)
        window_.append_line(line);
    for (const std::string& line : record_.notes)
        window_.append_line(line);
    // Comes after the lines above, so the user sees what was recognised and which check files were
    // left out before the run stops.
    if (record_.problem)
        return stop_with_line(window_, record_.problem->c_str());
    return std::nullopt;
}

std::optional<Outcome> ForeignJoin::check_plan() {
    // The rebuild has changed the parts on disk, so the sizes and problems of the old plan no
    // longer hold.
    if (rebuilt_)
        plan_ = plan_join(files_, set_, record_);
    if (names_a_folder(files_, fields_.output_name, style_))
        return stop_with_line(window_, kOutputIsAFolderLine);
    // Asked before anything is rebuilt or created: writing over a part would destroy the join's
    // own input.
    if (output_is_in_set(files_, fields_.output_name, set_, record_, plan_.names, style_))
        return stop_with_line(window_, "Error: Output file is one of the part files.");
    if (plan_.problems.empty())
        return std::nullopt;
    // The problems are not shown when a rebuild is tried. If the new plan still has some, rebuilt_
    // makes can_rebuild false and they are written below.
    if (can_rebuild())
        return rebuild_and_restart();
    for (const std::string& line : plan_.problems)
        window_.append_line(line);
    return Outcome::Stopped;
}

std::optional<Outcome> ForeignJoin::create_output() {
    // Asked once: a join started again after a rebuild writes over its own output.
    if (!may_write_output_ && !may_write_over(window_, files_, fields_.output_name))
        return Outcome::Stopped;
    may_write_output_ = true;
    // The plan knows the total and the count before the first byte: the check files' sizes, which
    // the parts on disk have been held to, or those parts' own.
    copier_ = std::make_unique<BlockCopier>(window_, plan_.bytes, JoinPlan::progress_count(plan_.names.size()));
    // Digests cannot be wound back, so each attempt gets a new check, and the sums below start
    // from zero. Otherwise a restart would add to the bytes of the broken attempt.
    whole_check_ = std::make_unique<FactsCheck>(record_.whole);
    total_ = 0;
    crc_ = 0;
    first_size_ = 0;
    short_part_.reset();
    after_short_.reset();
    if (!guarded<EFCreateError>(window_, kCreateTexts, [&] {
            output_ = files_.create(fields_.output_name, is_removable(fields_.output_name, style_));
        }))
        return Outcome::Abandoned;
    window_.append_line("Writing file: " + fields_.output_name);
    return std::nullopt;
}

std::optional<Outcome> ForeignJoin::join_part(std::size_t index) {
    const std::string& name = plan_.names[index];
    std::unique_ptr<File> part;
    // The copier already exists at this point, so a failed open leaves through abandon(), which
    // flushes it.
    if (!guarded<EFOpenError>(window_, kOpenTexts, [&] { part = files_.open_read(name); }))
        return abandon();
    // Static because FactsCheck keeps a reference to the facts that it is given.
    static const FileFacts kNoFacts;
    // Found by the part's number in the set, not by its index in the plan.
    const auto facts = record_.parts.find(plan_.numbers[index]);
    FactsCheck part_check(facts == record_.parts.end() ? kNoFacts : facts->second);
    // The bytes are watched only when a digest needs them; the CRC-32 comes from the copy in
    // either case.
    if (part_check.needs_bytes() || whole_check_->needs_bytes())
        copier_->watch([&](const char* data, std::size_t size) {
            part_check.update(data, size);
            whole_check_->update(data, size);
        });
    copier_->at_part(JoinPlan::progress_count(plan_.ordinal(index)));
    const CopyResult copied = copier_->copy(*part, *output_, name, 0);
    // The watcher refers to part_check, a local of this call, so it is taken off before any of the
    // returns below.
    copier_->watch({});
    // The count given is that of the earlier parts plus what was copied of this one.
    if (copied.end == CopyEnd::Cancelled)
        return cancelled(window_, fields_.output_name, checked_add(total_, copied.bytes));
    if (copied.end == CopyEnd::Abandoned)
        return abandon();
    // Closed before a mismatch can lead to a rebuild, which may have to replace this very file.
    part.reset();
    if (const auto mismatch = part_check.mismatch(copied.bytes, copied.crc))
        return on_broken_part("Error: Part " + std::to_string(plan_.ordinal(index)) +
                              " file is damaged or from another set: " + name + " does not match " + *mismatch + ".");

    window_.append_line("File part: " + name + " read (" + std::to_string(k_figure(copied.bytes)) + " K bytes).");
    total_ = checked_add(total_, copied.bytes);
    // Gives the CRC-32 of all bytes so far from the two CRCs and the length of the second piece,
    // without reading anything again.
    crc_ = crc32_combine(crc_, copied.crc, copied.bytes);
    // A short part is normal at the end and suspicious only when another follows. Sizes 100, 60,
    // 100 set short_part_ to the second and after_short_ to the third; 100, 100, 60 leave
    // after_short_ empty.
    if (index == 0)
        first_size_ = copied.bytes;
    else if (short_part_ && !after_short_)
        after_short_ = name;
    else if (!short_part_ && copied.bytes < first_size_)
        short_part_ = name;
    return std::nullopt;
}

Outcome ForeignJoin::finish() {
    // A mismatch of the whole does not tell which part is broken, and it stops the run without
    // trying a rebuild.
    if (const auto mismatch = whole_check_->mismatch(total_, crc_))
        return stop_on_check("Error: The joined file does not match " + *mismatch +
                             ": a part is damaged or from another set.");
    // The closing can still fail, so the line that says the output was written comes only after
    // it.
    if (!copier_->close_written(*output_))
        return Outcome::Abandoned;
    output_.reset();
    window_.append_line("Output file: " + fields_.output_name + " written (" + std::to_string(k_figure(total_)) +
                        " K bytes).");
    if (plan_.not_in_set)
        window_.append_line("Not part of this set: " + *plan_.not_in_set + " (the check files list " +
                            std::to_string(plan_.names.size()) + (plan_.names.size() == 1 ? " part)." : " parts)."));
    return warn() ? Outcome::Warned : Outcome::Finished;
}

// Looks for gaps in what the checks covered. None of these undoes the join: the output stays, and
// the outcome becomes Warned instead of Finished.
bool ForeignJoin::warn() {
    bool warned = false;
    const auto warning = [&](const std::string& line) {
        window_.append_line("Warning: " + line);
        warned = true;
    };
    if (!record_.checks_anything() && !record_.not_used.empty())
        warning("The set was not checked: none of its check files could be used.");
    // A digest of the whole file covers each part, so parts are looked at singly only when there
    // is none. A part with only a recorded size counts as unchecked.
    if (record_.checks_anything() && record_.whole.digests.empty()) {
        // Each part must be vouched for by a digest of its own.
        std::size_t unchecked = 0;
        std::string first;
        for (std::size_t index = 0; index < plan_.names.size(); ++index) {
            const auto facts = record_.parts.find(plan_.numbers[index]);
            // Keeps the first name and counts the rest: three unchecked parts read as the first
            // "and 2 more parts were not checked".
            if (facts == record_.parts.end() || facts->second.digests.empty())
                if (unchecked++ == 0)
                    first = plan_.names[index];
        }
        if (unchecked > 0)
            warning(first + (unchecked == 1 ? " was" : " and " + std::to_string(unchecked - 1) + " more parts were") +
                    " not checked: no check file holds a digest of " + (unchecked == 1 ? "it." : "them."));
    }
    if (plan_.past_gap)
        warning(*plan_.past_gap + " was not joined: " + plan_.missing_before_gap + " is missing before it.");
    // Sizes are a hint for sets without checks only; where something was checked, the warning
    // above speaks for the parts left out.
    if (!record_.checks_anything() && short_part_ && after_short_)
        warning(*short_part_ + " is shorter than part 1, yet " + *after_short_ +
                " follows it: a part may be incomplete.");
    return warned;
}

// Unlike stop_on_check, this does not remove the output.
Outcome ForeignJoin::abandon() {
    copier_->flush();
    return Outcome::Abandoned;
}

Outcome ForeignJoin::stop_on_check(const std::string& line) {
    window_.append_line(line);
    remove_output();
    return Outcome::Stopped;
}

// The copier and the output may still be null, since check_plan can ask for a rebuild before
// create_output has run.
void ForeignJoin::remove_output() {
    remove_unfinished_output(window_, files_, copier_.get(), output_, fields_.output_name);
}

Outcome ForeignJoin::on_broken_part(const std::string& line) {
    if (!can_rebuild())
        return stop_on_check(line);
    // Written before the rebuild, so the user learns which part was broken even when the join then
    // succeeds.
    window_.append_line(line);
    return rebuild_and_restart();
}

bool ForeignJoin::can_rebuild() const {
    // A stream cannot take back what it has been given, so a join into one is not started again.
    if (output_ && files_.is_stream(fields_.output_name))
        return false;
    // Needs a recovery service, recovery data found for this set, and no rebuild so far in this
    // run.
    return recovery_ && !record_.recovery_index.empty() && !rebuilt_;
}

Outcome ForeignJoin::rebuild_and_restart() {
    // Set before run is entered again: can_rebuild then refuses a second rebuild, and check_plan
    // knows to plan anew.
    rebuilt_ = true;
    if (!recovery_->rebuild_listed(window_, record_.recovery_index, plan_.names)) {
        // The output, if any, holds bytes that no check has passed.
        remove_output();
        return Outcome::Stopped;
    }
    // The unfinished output is closed here because the new run creates the same name again. From
    // check_plan there is none yet.
    if (output_) {
        copier_->discard();
        output_.reset();
    }
    return run();
}

} // namespace

// Builds, for three parts and two check files, "Recognised: x.001 to x.003, 3 parts (...); checked
// by x.crc and x.md5." A single part leaves out the "to".
std::string recognised_line(const ForeignSet& set, const std::string& first, const std::string& last, std::size_t count,
                            const std::vector<std::string>& sources) {
    std::string line = "Recognised: " + first + (count > 1 ? " to " + last : std::string()) + ", " +
                       std::to_string(count) + (count == 1 ? " part" : " parts") + " (" + scheme_description(set) + ")";
    if (sources.empty())
        return line + "; no check file.";
    line += "; checked by ";
    // Commas between the names and "and" before the last: three sources read as "a, b and c".
    for (std::size_t i = 0; i < sources.size(); ++i)
        line += (i == 0 ? "" : i + 1 == sources.size() ? " and " : ", ") + sources[i];
    return line + ".";
}

Outcome run_foreign_join(ProcedureWindow& window, const JoinFields& fields, const ForeignSet& set, FileSystem& files,
                         PathStyle style, RecoveryService* recovery) {
    return ForeignJoin(window, fields, set, files, style, recovery).run();
}

} // namespace vorlith
