/*
 * Makes PAR 2.0 recovery data for a split set, and judges or rebuilds broken parts from it. The
 * data can come about in two ways: stream() plans the parts ahead from the input and sums their
 * bytes as they pass, while write() works from parts already written. A streamed part goes through
 * begin_part, bytes and end_part in that order, and the stream's write comes last. A plan that
 * does not hold yields null or nullopt instead of an error. The other methods find the recovery
 * files by the set's name or an index file's name.
 */
#include "core/recovery/par2_recovery_service.h"

#include "core/recovery/listed_set_recovery.h"
#include "core/recovery/recovery_error.h"
#include "core/recovery/set_recovery.h"

#include "core/files/random_access_file.h"
#include "core/recovery/recovery_builder.h"

#include <algorithm>
#include <stdexcept>

namespace vorlith {

namespace {

// The sums of the recovery data of a split's parts, taken as their bytes pass. Any surprise (a part
// of another length or beginning than planned) only marks it failed: the split then makes the
// recovery data from the parts it wrote.
class Par2Stream final : public RecoveryService::Stream {
public:
    Par2Stream(std::vector<RecoveryInput> planned, const RecoveryShape& shape, std::string set_name, FileSystem& files,
               PathStyle style)
        : planned_(planned.size()), builder_(std::move(planned), shape), count_(shape.recovery_count),
          set_name_(std::move(set_name)), files_(files), style_(style) {}

    // Part numbers start at 1. A number of 0 wraps round to the largest size_t, so it counts as a
    // part past the plan.
    void begin_part(std::int32_t number) override {
        current_ = static_cast<std::size_t>(number) - 1;
        if (current_ < planned_ && !failed_)
            attempt([&] { builder_.begin_file(current_); });
    }
    void bytes(const char* data, std::size_t size) override {
        if (current_ >= planned_)
            failed_ = failed_ || size > 0; // a part past the plan holds nothing, or the plan was wrong
        else if (!failed_)
            attempt([&] { builder_.update(data, size); });
    }
    void end_part() override {
        if (current_ < planned_ && !failed_)
            attempt([&] { builder_.end_file(); });
        // Asked again because end_file() may just have failed. Only parts that ended well are
        // counted, and write() demands as many of them as were planned.
        if (current_ < planned_ && !failed_)
            ++ended_;
    }
    // Nullopt leaves the recovery files of an earlier run in place, because they are removed only
    // after the sums have passed check_files(). From the removal on, an exception goes to the
    // caller, as attempt() no longer wraps the steps.
    std::optional<RecoveryService::Written> write(const std::vector<std::string>&) override {
        if (!failed_ && ended_ == planned_)
            attempt([&] { builder_.check_files(); });
        if (failed_ || ended_ != planned_)
            return std::nullopt;
        remove_set_recovery(files_, set_name_, style_);
        const std::string index = recovery_index_name(set_name_, style_);
        const auto written = builder_.write(index);
        const std::string index_name = file_name_of(index, style_);
        return RecoveryService::Written{index_name, recovery_written_line(index_name, written.size() - 1, count_)};
    }

private:
    // Turns an exception of the builder into failed_, which is never reset, so one bad step stops
    // the later ones and the split itself goes on.
    template <class Step> void attempt(Step&& step) {
        try {
            step();
        } catch (const std::exception&) {
            failed_ = true;
        }
    }

    // Must stay declared before builder_: members are initialized in this order, and the count has
    // to be taken before the vector is moved into the builder.
    std::size_t planned_;
    RecoveryBuilder builder_;
    std::uint32_t count_;
    std::string set_name_;
    FileSystem& files_;
    PathStyle style_;
    std::size_t current_ = 0, ended_ = 0;
    bool failed_ = false;
};

} // namespace

// Null means that no sums can be taken along the way, be it for an empty input, too many parts, a
// short read, too little memory or an exception.
std::unique_ptr<RecoveryService::Stream> Par2RecoveryService::stream(const std::string& input_name,
                                                                     std::int64_t input_size, std::int64_t part_size,
                                                                     const std::string& set_name, std::uint32_t count) {
    try {
        if (input_size <= 0)
            return nullptr;
        // Without a part size the whole input is planned as one part.
        if (part_size <= 0)
            part_size = input_size;
        // Each part's length and first 16 KiB, which fix its place among the input slices, read
        // ahead from the input.
        RandomAccessFile input = RandomAccessFile::open_read(input_name);
        std::vector<RecoveryInput> planned;
        std::vector<std::uint64_t> sizes;
        std::vector<char> head(16 * 1024);
        // An input of 100000 bytes in parts of 40000 gives parts at 0, 40000 and 80000, the last
        // one 20000 long. The first 16384 bytes of each are hashed; a part shorter than that is
        // hashed whole.
        for (std::int64_t at = 0; at < input_size; at += part_size) {
            if (planned.size() == kPar2MaxInputSlices)
                return nullptr;
            const auto size = static_cast<std::uint64_t>(std::min(part_size, input_size - at));
            const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(size, head.size()));
            // A short read means that the input holds less than input_size claims, so the planned
            // lengths would be wrong.
            if (input.read_at(static_cast<std::uint64_t>(at), head.data(), want) != want)
                return nullptr;
            // The size before the push, plus one, is the part's number, the same counting from 1
            // that begin_part() expects.
            const std::string name = part_file_name(set_name, static_cast<std::int32_t>(planned.size() + 1), style_);
            planned.push_back({file_name_of(name, style_), name, size, md5_of(head.data(), want)});
            sizes.push_back(size);
        }
        input.close();
        const RecoveryShape shape{recovery_slice_size(sizes), count};
        // The slice size is known only once all parts are planned, so the room for `count`
        // recovery slices is checked here, before a builder is made.
        if (shape.slice_size * count > shape.memory_limit)
            return nullptr;
        return std::make_unique<Par2Stream>(std::move(planned), shape, set_name, files_, style_);
    } catch (const std::exception&) {
        return nullptr;
    }
}

RecoveryService::Written Par2RecoveryService::write(const std::vector<std::string>& part_names,
                                                    const std::string& set_name, std::uint32_t count) {
    const std::string line = write_set_recovery(files_, part_names, set_name, count, style_);
    return {file_name_of(recovery_index_name(set_name, style_), style_), line};
}

bool Par2RecoveryService::remove(const std::string& set_name) {
    return remove_set_recovery(files_, set_name, style_);
}

// Volumes alone are enough: a set whose index file is gone still counts as having recovery data.
bool Par2RecoveryService::has_recovery(const std::string& set_name) {
    return files_.exists(recovery_index_name(set_name, style_)) ||
           !recovery_file_names(files_, set_name, style_).empty();
}

std::string Par2RecoveryService::assess(const std::string& set_name, const SetManifest& manifest) {
    try {
        const auto recovery = find_set_recovery(files_, set_name, &manifest, style_);
        if (!recovery)
            return "The set has no recovery data.";
        // Drops seven characters, the length of the "Error: " that rebuild() puts before its own
        // messages. The text must be at least that long, as substr() otherwise throws
        // std::out_of_range, which neither handler below takes.
        if (recovery->problem)
            return "The recovery data cannot rebuild the set: " + recovery->problem->substr(7);
        const std::size_t broken = recovery->broken_parts().size();
        return "The recovery data can rebuild " +
               (broken == 1 ? std::string("the broken part") : "the " + std::to_string(broken) + " broken parts") +
               ": vorlith-cli repair rebuilds them in place, and the join does before it joins.";
    } catch (const RecoveryError& error) {
        return std::string("The recovery data cannot be used: ") + error.what();
    } catch (const std::invalid_argument& error) {
        return std::string("The recovery data cannot be used: ") + error.what();
    }
}

// True only when rebuild_set_parts() returned without throwing. The notes are shown before the
// problem is looked at, so they appear even when nothing can be rebuilt.
bool Par2RecoveryService::rebuild(ProcedureWindow& window, const std::string& set_name, const SetManifest* manifest) {
    try {
        const auto recovery = find_set_recovery(files_, set_name, manifest, style_);
        if (!recovery) {
            window.append_line("Error: There is no recovery data: " + recovery_index_name(set_name, style_));
            return false;
        }
        for (const std::string& note : recovery->notes)
            window.append_line(note);
        if (recovery->problem) {
            window.append_line(*recovery->problem);
            return false;
        }
        for (const std::string& line : rebuild_set_parts(*recovery, set_name, manifest, style_))
            window.append_line(line);
        return true;
    } catch (const RecoveryError& error) {
        window.append_line(std::string("Error: ") + error.what());
    } catch (const std::invalid_argument& error) {
        window.append_line(std::string("Error: ") + error.what());
    }
    return false;
}

std::optional<std::vector<RecoveryService::CoveredFile>> Par2RecoveryService::cover(const std::string& index_name) {
    return covered_files(index_name);
}

bool Par2RecoveryService::rebuild_listed(ProcedureWindow& window, const std::string& index_name,
                                         const std::vector<std::string>& part_names) {
    return rebuild_listed_parts(window, files_, index_name, part_names, style_);
}

std::string Par2RecoveryService::assess_listed(const std::string& index_name,
                                               const std::vector<std::string>& part_names) {
    return assess_listed_parts(files_, index_name, part_names, style_);
}

} // namespace vorlith
