#include "core/recovery/par2_repair.h"

#include "core/crc32.h"
#include "core/files/random_access_file.h"
#include "core/recovery/file_checksums.h"
#include "core/recovery/recovery_band.h"
#include "core/recovery/recovery_error.h"
#include "core/recovery/recovery_solver.h"
#include "core/recovery/worker_threads.h"

#include <algorithm>
#include <map>
#include <memory>

namespace vorlith {

namespace {

constexpr std::size_t kReadPiece = std::size_t{1} << 20;
// Read at a time by a check: small enough that the CRC takes the bytes from the second-level cache.
constexpr std::size_t kCheckPiece = std::size_t{256} << 10;
constexpr std::size_t kSmallestBand = 64 * 1024;
// The most factors the solution may hold (lost slices times known ones), to keep memory bounded.
constexpr std::uint64_t kMostFactors = std::uint64_t{1} << 26;

std::string rebuilt_name(const std::string& path) {
    return path + ".rebuilt";
}

// Where an input slice is: its file, its number there, its constant.
struct SliceAt {
    std::size_t file;
    std::uint64_t slice;
    Gf16 constant;
};

// Reads the slices' bytes of one band from the files that hold them, zeros past a file's end.
class BandReader {
public:
    explicit BandReader(std::size_t piece) : buffer_(piece) {}
    // read: `size` (even) bytes at `offset` of the file, up to `limit`, then zeros; the buffer.
    const char* read(RandomAccessFile& file, std::uint64_t offset, std::size_t size, std::uint64_t limit) {
        std::fill(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(size), 0);
        if (offset < limit) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, limit - offset));
            if (file.read_at(offset, buffer_.data(), want) != want)
                throw RecoveryError(file.name() + " changed during the rebuild.");
        }
        return buffer_.data();
    }

private:
    std::vector<char> buffer_;
};

// Checks the file at `result.path` against its description, slice by slice, reading into `buffer`.
void check_file(const Par2File& file, std::uint64_t slice_size, Par2FileCheck& result, std::vector<char>& buffer) {
    result.good_slices.assign(file.slices.size(), false);
    if (result.path.empty() || !file_exists(result.path))
        return;
    RandomAccessFile disk = RandomAccessFile::open_read(result.path);
    const std::uint64_t actual = disk.size();
    bool all_good = actual == file.size;
    for (std::size_t s = 0; s < file.slices.size(); ++s) {
        const std::uint64_t start = s * slice_size;
        const std::uint64_t length = std::min(slice_size, file.size - std::min(file.size, start));
        std::uint32_t crc = 0;
        std::uint64_t at = start;
        while (at < start + length) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), start + length - at));
            const std::size_t got = disk.read_at(at, buffer.data(), want);
            crc = crc32_update(crc, buffer.data(), got);
            at += got;
            if (got < want)
                break;
        }
        result.good_slices[s] =
            at == start + length && crc32_with_zeros(crc, slice_size - length) == file.slices[s].crc;
        all_good = all_good && result.good_slices[s];
    }
    result.state = all_good ? Par2FileState::Complete : Par2FileState::Damaged;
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

std::vector<std::size_t> repair_par2_set(const Par2Set& set, const Par2Check& check, const Par2Acceptance& accept,
                                         std::size_t memory_limit) {
    const std::uint64_t slice_size = set.description.slice_size;
    const auto& files = set.description.files;
    if (!check.repairable())
        throw RecoveryError(std::to_string(check.lost_slices) + " slices are lost; the recovery data can rebuild " +
                            std::to_string(check.recovery_slices) + ".");
    // Number the input slices as the set does, and sort them into known and lost ones.
    std::uint32_t total = 0;
    for (const Par2File& file : files)
        total += static_cast<std::uint32_t>(file.slices.size());
    const std::vector<Gf16> constants = par2_input_constants(total);
    std::vector<SliceAt> known, lost;
    std::uint32_t number = 0;
    for (std::size_t f = 0; f < files.size(); ++f)
        for (std::uint64_t s = 0; s < files[f].slices.size(); ++s, ++number)
            (check.files[f].good_slices[s] ? known : lost).push_back({f, s, constants[number]});
    if (std::uint64_t{lost.size()} * known.size() > kMostFactors)
        throw RecoveryError("Too many slices are lost to rebuild them.");

    std::vector<Gf16> lost_constants, known_constants;
    for (const SliceAt& slice : lost)
        lost_constants.push_back(slice.constant);
    for (const SliceAt& slice : known)
        known_constants.push_back(slice.constant);
    std::vector<std::uint32_t> exponents;
    for (std::size_t r = 0; r < lost.size(); ++r)
        exponents.push_back(set.recovery[r].exponent);
    const auto factors = solve_lost_slices(lost_constants, known_constants, exponents);
    if (!factors)
        throw RecoveryError("The recovery data cannot be solved for the lost slices.");

    // The files rebuilt: each written whole under a temporary name.
    std::map<std::size_t, RandomAccessFile> outputs;
    std::vector<std::size_t> rebuilt;
    struct Cleanup {
        std::map<std::size_t, RandomAccessFile>& outputs;
        const Par2Check& check;
        bool done = false;
        ~Cleanup() {
            if (done)
                return;
            for (auto& [f, file] : outputs) {
                { RandomAccessFile closing = std::move(file); }
                try {
                    remove_file(rebuilt_name(check.files[f].path));
                } catch (const RecoveryError&) {
                }
            }
        }
    } cleanup{outputs, check};
    for (std::size_t f = 0; f < files.size(); ++f)
        if (check.files[f].state != Par2FileState::Complete) {
            if (check.files[f].path.empty())
                throw RecoveryError(files[f].name + " is not a file of this set and cannot be rebuilt here.");
            outputs.emplace(f, RandomAccessFile::create(rebuilt_name(check.files[f].path)));
            rebuilt.push_back(f);
        }

    const std::size_t rows = std::max<std::size_t>(lost.size(), 1);
    std::size_t band_size = std::max(kSmallestBand, memory_limit / (rows + 1)) / 4 * 4;
    band_size = static_cast<std::size_t>(std::min<std::uint64_t>(band_size, slice_size));
    RecoveryBand band(lost.size(), band_size);
    BandReader reader(band_size);
    std::vector<Gf16> column(lost.size());
    for (std::uint64_t offset = 0; offset < slice_size; offset += band_size) {
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(band_size, slice_size - offset));
        band.clear();
        std::map<std::size_t, RandomAccessFile> sources;
        for (std::size_t i = 0; i < known.size(); ++i) {
            const SliceAt& slice = known[i];
            auto source = sources.find(slice.file);
            if (source == sources.end())
                source = sources.emplace(slice.file, RandomAccessFile::open_read(check.files[slice.file].path)).first;
            const std::uint64_t at = slice.slice * slice_size + offset;
            const char* bytes = reader.read(source->second, at, size, files[slice.file].size);
            for (std::size_t j = 0; j < lost.size(); ++j)
                column[j] = factors->known_factors[j][i];
            band.add(column, bytes, size, 0);
            const auto output = outputs.find(slice.file);
            if (output != outputs.end() && at < files[slice.file].size)
                output->second.write_at(
                    at, bytes, static_cast<std::size_t>(std::min<std::uint64_t>(size, files[slice.file].size - at)));
        }
        sources.clear();
        for (std::size_t r = 0; r < exponents.size(); ++r) {
            RandomAccessFile volume = RandomAccessFile::open_read(set.recovery[r].file);
            const char* bytes = reader.read(volume, set.recovery[r].data_offset + offset, size, volume.size());
            for (std::size_t j = 0; j < lost.size(); ++j)
                column[j] = factors->recovery_factors[j][r];
            band.add(column, bytes, size, 0);
        }
        for (std::size_t j = 0; j < lost.size(); ++j) {
            const std::uint64_t at = lost[j].slice * slice_size + offset;
            if (at < files[lost[j].file].size)
                outputs.at(lost[j].file)
                    .write_at(at, band.row(j),
                              static_cast<std::size_t>(std::min<std::uint64_t>(size, files[lost[j].file].size - at)));
        }
    }
    for (auto& [f, file] : outputs)
        file.close();
    // Every rebuilt file must be the one the set describes before any takes its place.
    for (std::size_t f : rebuilt) {
        const std::string name = rebuilt_name(check.files[f].path);
        RandomAccessFile disk = RandomAccessFile::open_read(name);
        FileChecksums checksums(files[f].name, slice_size);
        std::vector<char> buffer(kReadPiece);
        for (std::uint64_t at = 0;;) {
            const std::size_t got = disk.read_at(at, buffer.data(), buffer.size());
            if (got == 0)
                break;
            checksums.update(buffer.data(), got);
            at += got;
        }
        const Par2File found = checksums.finish();
        if (found.size != files[f].size || found.md5 != files[f].md5)
            throw RecoveryError("The rebuilt " + files[f].name + " does not match the recovery data's checksum.");
        if (!accept(f, name))
            throw RecoveryError("The rebuilt " + files[f].name + " does not match the set's checksum.");
    }
    for (std::size_t f : rebuilt)
        rename_file(rebuilt_name(check.files[f].path), check.files[f].path);
    cleanup.done = true;
    return rebuilt;
}

} // namespace vorlith
