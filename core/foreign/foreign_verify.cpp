#include "core/foreign/foreign_verify.h"

#include "core/block_copier.h"
#include "core/checked.h"
#include "core/crc32.h"
#include "core/failures.h"
#include "core/foreign/facts_check.h"
#include "core/foreign/foreign_join.h"
#include "core/foreign/join_plan.h"
#include "core/foreign/set_record.h"
#include "core/files/discard_file.h"
#include "core/guard_texts.h"

#include <memory>

namespace vorlith {

namespace {


enum class PartCheck { Good, Bad, Abandoned };

// One run of the verify.
class ForeignVerify {
public:
    ForeignVerify(ProcedureWindow& window, const ForeignSet& set, FileSystem& files, PathStyle style,
                  RecoveryService* recovery)
        : window_(window), set_(set), files_(files), style_(style), recovery_(recovery) {}

    Outcome run() {
        RecordLookup lookup = read_set_record(files_, set_, recovery_, &window_, style_);
        if (lookup.abandoned)
            return Outcome::Abandoned;
        record_ = std::move(lookup.record);
        plan_ = plan_join(files_, set_, record_);
        const std::string first = plan_.names.empty() ? set_.part_name(set_.first_number()) : plan_.names.front();
        window_.append_line(recognised_line(set_, first, plan_.names.empty() ? first : plan_.names.back(),
                                            plan_.names.size(), record_.sources));
        for (const std::string& line : record_.not_used)
            window_.append_line(line);
        for (const std::string& line : record_.notes)
            window_.append_line(line);
        if (record_.problem)
            return stop_with_line(window_, record_.problem->c_str());
        if (!record_.checks_anything())
            return stop_with_line(window_, "The set cannot be checked: it has no check file that can be used.");
        return check_parts();
    }

private:
    Outcome check_parts() {
        bool whole = plan_.problems.empty();
        for (const std::string& line : plan_.problems)
            window_.append_line(line);
        BlockCopier copier(window_, plan_.bytes, JoinPlan::progress_count(plan_.names.size()));
        FactsCheck whole_check(record_.whole);
        std::int64_t total = 0;
        std::uint32_t crc = 0;
        for (std::size_t index = 0; index < plan_.names.size(); ++index) {
            if (plan_.sizes[index] < 0)
                continue; // said above
            const PartCheck check = check_part(copier, whole_check, index, total, crc);
            if (check == PartCheck::Abandoned)
                return Outcome::Abandoned;
            whole = whole && check == PartCheck::Good;
        }
        if (plan_.not_in_set)
            window_.append_line("Not part of this set: " + *plan_.not_in_set + " (the check files list " +
                                std::to_string(plan_.names.size()) +
                                (plan_.names.size() == 1 ? " part)." : " parts)."));
        if (whole)
            if (const auto mismatch = whole_check.mismatch(total, crc)) {
                window_.append_line("Error: The parts joined do not match " + *mismatch + ".");
                whole = false;
            }
        if (!whole && recovery_ && !record_.recovery_index.empty())
            window_.append_line(recovery_->assess_listed(record_.recovery_index, plan_.names));
        if (!whole)
            return stop_with_line(window_, "The set is not whole.");
        const std::string name = record_.recorded_name.empty() ? set_.base_name : record_.recorded_name;
        window_.append_line("The set is whole: " + std::to_string(plan_.names.size()) +
                            (plan_.names.size() == 1 ? " part, " : " parts, ") + std::to_string(total) + " bytes of " +
                            name + ".");
        return Outcome::Finished;
    }

    PartCheck check_part(BlockCopier& copier, FactsCheck& whole_check, std::size_t index, std::int64_t& total,
                         std::uint32_t& crc) {
        const std::string& name = plan_.names[index];
        std::unique_ptr<File> part;
        if (!guarded<EFOpenError>(window_, kOpenTexts, [&] { part = files_.open_read(name); }))
            return PartCheck::Abandoned;
        static const FileFacts kNoFacts;
        const auto facts = record_.parts.find(plan_.numbers[index]);
        FactsCheck part_check(facts == record_.parts.end() ? kNoFacts : facts->second);
        copier.watch([&](const char* data, std::size_t size) {
            part_check.update(data, size);
            whole_check.update(data, size);
        });
        copier.at_part(JoinPlan::progress_count(plan_.ordinal(index)));
        const CopyResult read = copier.copy(*part, nowhere_, name, 0);
        copier.watch({});
        if (read.end == CopyEnd::Abandoned || read.end == CopyEnd::Cancelled)
            return PartCheck::Abandoned;
        part.reset();
        total = checked_add(total, read.bytes);
        crc = crc32_combine(crc, read.crc, read.bytes);
        if (const auto mismatch = part_check.mismatch(read.bytes, read.crc)) {
            window_.append_line("Error: Part " + std::to_string(plan_.ordinal(index)) +
                                " file is damaged or from another set: " + name + " does not match " + *mismatch + ".");
            return PartCheck::Bad;
        }
        window_.append_line("OK: " + name);
        return PartCheck::Good;
    }

    ProcedureWindow& window_;
    const ForeignSet& set_;
    FileSystem& files_;
    PathStyle style_;
    RecoveryService* recovery_;
    SetRecord record_;
    JoinPlan plan_;
    DiscardFile nowhere_;
};

} // namespace

Outcome run_foreign_verify(ProcedureWindow& window, const ForeignSet& set, FileSystem& files, PathStyle style,
                           RecoveryService* recovery) {
    return ForeignVerify(window, set, files, style, recovery).run();
}

} // namespace vorlith
