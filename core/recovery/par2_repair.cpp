#include "core/recovery/par2_repair.h"

#include "core/crc32.h"
#include "core/files/random_access_file.h"
#include "core/printable_name.h"
#include "core/recovery/md5.h"
#include "core/recovery/recovery_band.h"
#include "core/recovery/recovery_error.h"
#include "core/recovery/worker_threads.h"

#include <algorithm>
#include <map>

namespace vorlith {

namespace {

constexpr std::size_t kReadPiece = std::size_t{1} << 20;
// Read at a time by a check: small enough that the CRC takes the bytes from the second-level cache.
constexpr std::size_t kCheckPiece = std::size_t{256} << 10;
// The smallest band, for small memory limits: a rebuild of many slices takes bands of
// memory_limit / (lost slices + 2) bytes.
constexpr std::size_t kSmallestBand = 4096;

// Checks the file at `result.path` against its description, slice by slice, reading into `buffer`.
void check_file(const Par2File& file, std::uint64_t slice_size, Par2FileCheck& result, std::vector<char>& buffer) {
    result.good_slices.assign(file.slices.size(), false);
    if (result.path.empty() || !file_exists(result.path))
        return;
    RandomAccessFile disk = RandomAccessFile::open_read(result.path);
    result.size = disk.size();
    bool all_good = result.size == file.size;
    for (std::size_t s = 0; s < file.slices.size(); ++s) {
        const std::uint64_t start = s * slice_size; // below the file's length: no overflow
        const std::uint64_t length = std::min(slice_size, file.size - start);
        std::uint32_t crc = 0;
        std::uint64_t at = start;
        while (at < start + length) {
            const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), start + length - at));
            const std::size_t got = disk.read_at(at, buffer.data(), want);
            crc = crc32_update(crc, buffer.data(), got);
            at += got;
            if (got < want)
                break;
        }
        result.crc = crc32_combine(result.crc, crc, static_cast<std::int64_t>(at - start));
        result.good_slices[s] =
            at == start + length && crc32_extend_with_zeros(crc, slice_size - length) == file.slices[s].crc;
        all_good = all_good && result.good_slices[s];
    }
    result.state = all_good ? Par2FileState::Complete : Par2FileState::Damaged;
}

// The files being rebuilt, each written under a new name beside its place until commit(), and
// removed again when the rebuild ends any other way.
class RebuiltFiles {
public:
    RebuiltFiles(const Par2Set& set, const Par2Check& check) : check_(check) {
        for (std::size_t f = 0; f < check.files.size(); ++f)
            if (check.files[f].state != Par2FileState::Complete) {
                if (check.files[f].path.empty())
                    throw RecoveryError(printable_name(set.description.files[f].name) +
                                        " is not a file of this set and cannot be rebuilt here.");
                std::string name;
                RandomAccessFile file = RandomAccessFile::create_temporary(check.files[f].path, ".rebuilt", name);
                outputs_.emplace(f, Output{std::move(name), std::move(file)});
            }
    }
    ~RebuiltFiles() {
        for (auto& [f, output] : outputs_) {
            { RandomAccessFile closing = std::move(output.file); }
            if (!committed_)
                try {
                    remove_file(output.name);
                } catch (const RecoveryError&) {
                }
        }
    }
    RebuiltFiles(const RebuiltFiles&) = delete;
    RebuiltFiles& operator=(const RebuiltFiles&) = delete;

    // write: bytes of the file `f` at `at`, when it is one being rebuilt.
    void write(std::size_t f, std::uint64_t at, const char* bytes, std::size_t size) {
        const auto output = outputs_.find(f);
        if (output != outputs_.end() && size > 0)
            output->second.file.write_at(at, bytes, size);
    }
    void close() {
        for (auto& [f, output] : outputs_)
            output.file.close();
    }
    // The files rebuilt (their indexes), and where each is until it takes its place.
    std::vector<std::size_t> indexes() const {
        std::vector<std::size_t> result;
        for (const auto& [f, output] : outputs_)
            result.push_back(f);
        return result;
    }
    const std::string& name(std::size_t f) const { return outputs_.at(f).name; }
    // commit: each rebuilt file takes its place.
    void commit() {
        for (const auto& [f, output] : outputs_)
            rename_file(output.name, check_.files[f].path);
        committed_ = true;
    }

private:
    struct Output {
        std::string name;
        RandomAccessFile file;
    };
    const Par2Check& check_;
    std::map<std::size_t, Output> outputs_;
    bool committed_ = false;
};

// The sums of one band of positions inside the slices: first what each recovery slice used holds
// besides the lost slices (its data, and every known slice's share of it), then each lost slice,
// from those rests. Memory: (lost slices + 2) bands.
class BandRebuild {
public:
    BandRebuild(const Par2Set& set, const Par2Check& check, const Par2RebuildPlan& plan, std::size_t memory_limit)
        : set_(set), check_(check), plan_(plan), band_size_(band_size_for(set, plan, memory_limit)),
          rests_(plan.lost.size(), band_size_), lost_row_(band_size_), buffer_(band_size_) {
        for (std::size_t used : plan.recovery)
            exponents_.push_back(set.recovery[used].exponent);
    }
    std::size_t band_size() const { return band_size_; }

    // rebuild: the band at `offset`, its lost bytes written to `outputs`.
    void rebuild(std::uint64_t offset, RebuiltFiles& outputs) {
        const auto size =
            static_cast<std::size_t>(std::min<std::uint64_t>(band_size_, set_.description.slice_size - offset));
        rests_.clear();
        add_recovery_slices(offset, size);
        add_known_slices(offset, size, outputs);
        write_lost_slices(offset, size, outputs);
    }

private:
    static std::size_t band_size_for(const Par2Set& set, const Par2RebuildPlan& plan, std::size_t memory_limit) {
        const std::size_t band = std::max(kSmallestBand, memory_limit / (plan.lost.size() + 2)) / 4 * 4;
        return static_cast<std::size_t>(std::min<std::uint64_t>(band, set.description.slice_size));
    }

    // read: the bytes of the slice at `start` of the file `file` (of `length` bytes) in the band, as
    // many as lie before the file's end, and one zero more to make them even; how many those are.
    std::size_t read(RandomAccessFile& file, std::uint64_t start, std::size_t size, std::uint64_t length) {
        if (start >= length)
            return 0;
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(size, length - start));
        if (file.read_at(start, buffer_.data(), want) != want)
            throw RecoveryError(file.name() + " changed during the rebuild.");
        if (want % 2 != 0)
            buffer_[want] = 0; // only at a file's end, where the band has room
        return want + want % 2;
    }

    void add_recovery_slices(std::uint64_t offset, std::size_t size) {
        for (std::size_t r = 0; r < plan_.recovery.size(); ++r) {
            const Par2RecoverySlice& slice = set_.recovery[plan_.recovery[r]];
            RandomAccessFile volume = RandomAccessFile::open_read(slice.file);
            const std::size_t got = read(volume, slice.data_offset + offset, size, volume.size());
            if (got != size)
                throw RecoveryError(slice.file + " changed during the rebuild.");
            rests_.add_to_row(r, 1, buffer_.data(), got);
        }
    }

    // Every known slice's share, from the bytes its file holds in the band (the zeros past a file's
    // end add nothing). A known slice of a file being rebuilt is copied into it on the way.
    void add_known_slices(std::uint64_t offset, std::size_t size, RebuiltFiles& outputs) {
        const std::uint64_t slice_size = set_.description.slice_size;
        std::map<std::size_t, RandomAccessFile> sources;
        for (const Par2SliceAt& slice : plan_.known) {
            const std::uint64_t file_size = set_.description.files[slice.file].size;
            const std::uint64_t at = slice.slice * slice_size + offset;
            if (at >= file_size)
                continue;
            auto source = sources.find(slice.file);
            if (source == sources.end())
                source = sources.emplace(slice.file, RandomAccessFile::open_read(check_.files[slice.file].path)).first;
            const std::size_t got = read(source->second, at, size, file_size);
            rests_.add(recovery_factors(slice.constant, exponents_), buffer_.data(), got, 0);
            outputs.write(slice.file, at, buffer_.data(),
                          static_cast<std::size_t>(std::min<std::uint64_t>(got, file_size - at)));
        }
    }

    void write_lost_slices(std::uint64_t offset, std::size_t size, RebuiltFiles& outputs) {
        const std::uint64_t slice_size = set_.description.slice_size;
        for (std::size_t j = 0; j < plan_.lost.size(); ++j) {
            const Par2SliceAt& slice = plan_.lost[j];
            const std::uint64_t file_size = set_.description.files[slice.file].size;
            const std::uint64_t at = slice.slice * slice_size + offset;
            if (at >= file_size)
                continue;
            std::fill(lost_row_.begin(), lost_row_.begin() + static_cast<std::ptrdiff_t>(size), 0);
            for (std::size_t r = 0; r < plan_.recovery.size(); ++r)
                gf16_multiply_add(lost_row_.data(), rests_.row(r), size, plan_.factors[j][r]);
            outputs.write(slice.file, at, lost_row_.data(),
                          static_cast<std::size_t>(std::min<std::uint64_t>(size, file_size - at)));
        }
    }

    const Par2Set& set_;
    const Par2Check& check_;
    const Par2RebuildPlan& plan_;
    std::size_t band_size_;
    std::vector<std::uint32_t> exponents_; // of the recovery slices used
    RecoveryBand rests_;                   // one row for each recovery slice used
    std::vector<char> lost_row_, buffer_;
};

// The MD5 of a file's bytes.
Md5Digest md5_of_file(const std::string& name) {
    RandomAccessFile file = RandomAccessFile::open_read(name);
    Md5 md5;
    std::vector<char> buffer(kReadPiece);
    for (std::uint64_t at = 0;;) {
        const std::size_t got = file.read_at(at, buffer.data(), buffer.size());
        if (got == 0)
            break;
        md5.update(buffer.data(), got);
        at += got;
    }
    return md5.finish();
}

// Every rebuilt file must be the one the set describes, and accepted, before any takes its place.
void check_rebuilt(const Par2Set& set, const RebuiltFiles& outputs, const Par2Acceptance& accept) {
    for (std::size_t f : outputs.indexes()) {
        const Par2File& file = set.description.files[f];
        if (md5_of_file(outputs.name(f)) != file.md5)
            throw RecoveryError("The rebuilt " + printable_name(file.name) +
                                " does not match the recovery data's checksum.");
        if (!accept(f, outputs.name(f)))
            throw RecoveryError("The rebuilt " + printable_name(file.name) + " does not match the set's checksum.");
    }
}

} // namespace

std::size_t Par2Check::damaged_files() const {
    return static_cast<std::size_t>(std::count_if(
        files.begin(), files.end(), [](const Par2FileCheck& f) { return f.state != Par2FileState::Complete; }));
}

Par2Check check_par2_set(const Par2Set& set, const Par2Locator& locate) {
    Par2Check check;
    check.recovery_slices = static_cast<std::uint32_t>(set.recovery.size());
    const auto& files = set.description.files;
    for (const Par2File& file : files) {
        check.files.emplace_back();
        check.files.back().path = locate(file);
    }
    std::vector<std::vector<char>> buffers(worker_count(files.size()), std::vector<char>(kCheckPiece));
    for_each_in_parallel(files.size(), [&](std::size_t f, std::size_t worker) {
        check_file(files[f], set.description.slice_size, check.files[f], buffers[worker]);
    });
    for (const Par2FileCheck& result : check.files)
        check.lost_slices +=
            static_cast<std::uint32_t>(std::count(result.good_slices.begin(), result.good_slices.end(), false));
    return check;
}

Par2RebuildPlan plan_par2_repair(const Par2Set& set, const Par2Check& check) {
    if (!check.repairable())
        throw RecoveryError(std::to_string(check.lost_slices) + " slices are lost; the recovery data can rebuild " +
                            std::to_string(check.recovery_slices) + ".");
    if (check.lost_slices > kMostLostSlices)
        throw RecoveryError(std::to_string(check.lost_slices) + " slices are lost; a rebuild here takes at most " +
                            std::to_string(kMostLostSlices) + " at once.");
    // Number the input slices as the set does, and sort them into known and lost ones.
    const auto& files = set.description.files;
    std::uint32_t total = 0;
    for (const Par2File& file : files)
        total += static_cast<std::uint32_t>(file.slices.size());
    const std::vector<Gf16> constants = par2_input_constants(total);
    Par2RebuildPlan plan;
    std::uint32_t number = 0;
    for (std::size_t f = 0; f < files.size(); ++f)
        for (std::uint64_t s = 0; s < files[f].slices.size(); ++s, ++number)
            (check.files[f].good_slices[s] ? plan.known : plan.lost).push_back({f, s, constants[number]});
    std::vector<Gf16> lost_constants;
    std::vector<std::uint32_t> exponents;
    for (std::size_t j = 0; j < plan.lost.size(); ++j) {
        lost_constants.push_back(plan.lost[j].constant);
        plan.recovery.push_back(j);
        exponents.push_back(set.recovery[j].exponent);
    }
    auto factors = solve_lost_slices(lost_constants, exponents);
    if (!factors)
        throw RecoveryError("The recovery data cannot be solved for the lost slices.");
    plan.factors = std::move(*factors);
    return plan;
}

std::vector<std::size_t> repair_par2_set(const Par2Set& set, const Par2Check& check, const Par2RebuildPlan& plan,
                                         const Par2Acceptance& accept, std::size_t memory_limit) {
    RebuiltFiles outputs(set, check);
    BandRebuild band(set, check, plan, memory_limit);
    // Past the longest file, every slice holds padding only: nothing there is read or written.
    std::uint64_t longest = 0;
    for (const Par2File& file : set.description.files)
        longest = std::max(longest, file.size);
    const std::uint64_t extent = std::min(set.description.slice_size, longest);
    for (std::uint64_t offset = 0; offset < extent; offset += band.band_size())
        band.rebuild(offset, outputs);
    outputs.close();
    check_rebuilt(set, outputs, accept);
    outputs.commit();
    return outputs.indexes();
}

std::vector<std::size_t> repair_par2_set(const Par2Set& set, const Par2Check& check, const Par2Acceptance& accept,
                                         std::size_t memory_limit) {
    return repair_par2_set(set, check, plan_par2_repair(set, check), accept, memory_limit);
}

} // namespace vorlith
