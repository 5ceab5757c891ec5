/*
 * Computes the recovery slices for a group of files by adding each input slice, times its factors,
 * into one row per exponent. Callers pass each file through begin_file(), update() and end_file(),
 * then call write(). If all rows fit in the memory limit, band_ exists and the sums grow as the
 * bytes arrive; otherwise update() only takes checksums, and write() reads the files again by
 * path, one band of positions at a time. Both ways share the slice numbering fixed in the
 * constructor and end in a Par2Writer.
 */
#include "core/recovery/recovery_builder.h"

#include "core/files/random_access_file.h"
#include "core/recovery/par2_writer.h"
#include "core/recovery/recovery_error.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace vorlith {

namespace {
constexpr std::size_t kReadPiece = std::size_t{1} << 20;
// A floor on the band size that wins over the memory limit: with slices of at least 64 KiB, 2000
// rows under a 64 MiB limit still get 64 KiB each, 125 MiB in all.
constexpr std::size_t kSmallestBand = 64 * 1024;
} // namespace

// Rounds the longest size up to a multiple of 4, so that each file fits in one slice: a longest
// file of 10 bytes gives 12. No files, or only empty ones, give 4.
std::uint64_t recovery_slice_size(const std::vector<std::uint64_t>& sizes) {
    const std::uint64_t longest = sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
    return std::max<std::uint64_t>(4, (longest + 3) / 4 * 4);
}

// The checksums take their count from the member inputs_, since the parameter has been moved from
// by then; inputs_ must therefore stay declared before checksums_.
RecoveryBuilder::RecoveryBuilder(std::vector<RecoveryInput> inputs, RecoveryShape shape)
    : inputs_(std::move(inputs)), shape_(shape), checksums_(shape.slice_size, inputs_.size()) {
    if (shape_.slice_size == 0 || shape_.slice_size % 4 != 0)
        throw std::invalid_argument("the slice size is not a multiple of 4");
    if (shape_.recovery_count == 0 || shape_.recovery_count > kPar2MaxRecoverySlices)
        throw std::invalid_argument("the number of recovery slices is out of range");
    // The input slices are numbered in the order of the files' IDs.
    std::vector<std::size_t> order(inputs_.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<Md5Digest> ids;
    for (const RecoveryInput& input : inputs_)
        ids.push_back(par2_file_id(input.md5_16k, input.size, input.name));
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return par2_id_before(ids[a], ids[b]); });
    first_slice_.resize(inputs_.size());
    std::uint64_t slices = 0;
    for (std::size_t input : order) {
        // Indexed by the caller's file number, while the value follows ID order: if file 1 with 3
        // slices sorts before file 0 with 2, first_slice_[1] is 0 and first_slice_[0] is 3. The
        // total is checked after each file, so the number cast here is within the limit.
        first_slice_[input] = static_cast<std::uint32_t>(slices);
        slices += par2_slice_count(inputs_[input].size, shape_.slice_size);
        if (slices > kPar2MaxInputSlices)
            throw std::invalid_argument("the files have too many slices for recovery data");
    }
    constants_ = par2_input_constants(static_cast<std::uint32_t>(slices));
    exponents_.resize(shape_.recovery_count);
    std::iota(exponents_.begin(), exponents_.end(), 0u);
    // Whether band_ exists is what update(), end_file() and write() test to choose the way of
    // working. Rows that fill the limit exactly still count as fitting: 64 slices of 1 MiB under
    // 64 MiB.
    if (shape_.slice_size * shape_.recovery_count <= shape_.memory_limit)
        band_ = std::make_unique<RecoveryBand>(shape_.recovery_count, static_cast<std::size_t>(shape_.slice_size));
}

void RecoveryBuilder::begin_file(std::size_t input) {
    current_ = input;
    checksums_.begin_file(input, inputs_[input].name);
    position_ = 0;
    odd_byte_.reset();
}

// Sums work on two-byte words, but a call may bring an odd number of bytes. The last one is then
// held in odd_byte_ and already counted in position_, so position_ steps back when the pair is
// completed. Calls of 3 and 5 bytes add 2 bytes at 0, then the pair at 2, then 4 bytes at 4.
// Checksums take the bytes as they come, without this pairing.
void RecoveryBuilder::update(const char* data, std::size_t size) {
    checksums_.update(data, size);
    if (!band_ || size == 0)
        return;
    if (odd_byte_) {
        const char pair[2] = {*odd_byte_, data[0]};
        odd_byte_.reset();
        --position_;
        add_even(pair, 2);
        ++data;
        --size;
    }
    add_even(data, size & ~std::size_t{1});
    if (size & 1) {
        odd_byte_ = data[size - 1];
        ++position_;
    }
}

// Adds bytes that start at an even position, slice by slice.
void RecoveryBuilder::add_even(const char* data, std::size_t size) {
    while (size > 0) {
        const std::uint64_t in_slice = position_ % shape_.slice_size;
        // The factors depend only on the slice, so they are made at its start and kept across
        // calls. With 12-byte slices and two calls of 8 bytes, the second call adds 4 bytes at
        // offset 8 with the old factors, then 4 at offset 0 with new ones.
        if (in_slice == 0 || factors_.empty())
            factors_ = recovery_factors(constants_[first_slice_[current_] + position_ / shape_.slice_size], exponents_);
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(size, shape_.slice_size - in_slice));
        band_->add(factors_, data, piece, static_cast<std::size_t>(in_slice));
        data += piece;
        size -= piece;
        position_ += piece;
    }
}

// A byte left over is paired with a zero for the sums only; the checksums never see that zero. The
// rest of a short slice needs no padding, because zeros add nothing to a row.
void RecoveryBuilder::end_file() {
    if (band_ && odd_byte_) {
        const char pair[2] = {*odd_byte_, 0};
        odd_byte_.reset();
        --position_;
        add_even(pair, 2);
    }
    factors_.clear();
    checksums_.end_file();
}

void RecoveryBuilder::check_files() {
    if (!checked_.empty())
        return;
    const auto results = checksums_.results();
    std::vector<Par2File> files;
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
        if (!results[i])
            throw std::logic_error("recovery data written before every file was given");
        // The file IDs, and so the slice numbering behind the sums, were derived from the size and
        // md5_16k given at construction. If the bytes that passed through disagree, the sums
        // belong to a different numbering.
        if (results[i]->size != inputs_[i].size || results[i]->md5_16k != inputs_[i].md5_16k)
            throw RecoveryError(inputs_[i].path + " changed while its recovery data was made.");
        files.push_back(*results[i]);
    }
    // Stored only once every file has passed, so a throw above leaves checked_ empty and a later
    // call checks again.
    checked_ = std::move(files);
}

std::vector<std::string> RecoveryBuilder::write(const std::string& index_name) {
    check_files();
    const Par2Description description = par2_describe(shape_.slice_size, checked_);
    Par2Writer writer(index_name, description, shape_.recovery_count);
    if (band_) {
        std::vector<const char*> rows;
        for (std::size_t r = 0; r < band_->rows(); ++r)
            rows.push_back(band_->row(r));
        // Here the band spans the whole slice, so a single call at offset 0 covers it.
        writer.write_band(0, rows, band_->band_size());
    } else {
        make_sums_by_bands(writer);
    }
    return writer.commit();
}

// The sums a band of positions at a time: every input slice's bytes at those positions are read
// and added, then the band written.
void RecoveryBuilder::make_sums_by_bands(Par2Writer& writer) {
    // Both steps keep the band a multiple of 4, as the slice size is one too. The buffer size is
    // therefore even, and each piece starts at an even offset in the band, as RecoveryBand::add()
    // requires.
    std::size_t band_size = std::max(kSmallestBand, shape_.memory_limit / shape_.recovery_count) / 4 * 4;
    band_size = static_cast<std::size_t>(std::min<std::uint64_t>(band_size, shape_.slice_size));
    RecoveryBand band(shape_.recovery_count, band_size);
    std::vector<char> buffer(std::min(band_size, kReadPiece));
    std::vector<const char*> rows;
    // These pointers are taken once for all bands: clear() zeroes the rows in place and does not
    // move them.
    for (std::size_t r = 0; r < band.rows(); ++r)
        rows.push_back(band.row(r));
    for (std::uint64_t offset = 0; offset < shape_.slice_size; offset += band_size) {
        band.clear();
        for (std::size_t i = 0; i < inputs_.size(); ++i) {
            RandomAccessFile file = RandomAccessFile::open_read(inputs_[i].path);
            const std::uint64_t slices = par2_slice_count(inputs_[i].size, shape_.slice_size);
            for (std::uint64_t s = 0; s < slices; ++s) {
                const auto factors = recovery_factors(constants_[first_slice_[i] + s], exponents_);
                const std::uint64_t start = s * shape_.slice_size + offset;
                // The end is capped by the band, the slice and the file. Where a last slice stops
                // before this band, start is past end and nothing is read: with 160 KiB slices, a
                // 200 KiB file and offset 64 KiB, slice 1 has start 224 KiB and end 200 KiB.
                const std::uint64_t end = std::min({start + band_size, (s + 1) * shape_.slice_size, inputs_[i].size});
                for (std::uint64_t at = start; at < end; at += buffer.size()) {
                    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), end - at));
                    if (file.read_at(at, buffer.data(), want) != want)
                        throw RecoveryError(inputs_[i].path + " changed while its recovery data was made.");
                    std::size_t even = want;
                    if (even & 1)
                        buffer[even++] = 0; // only at a file's end; the buffer has room as band sizes are even
                    band.add(factors, buffer.data(), even, static_cast<std::size_t>(at - start));
                }
            }
        }
        // The last band may be shorter: 160 KiB slices in 64 KiB bands are written as 64, 64 and
        // 32 KiB.
        writer.write_band(offset, rows,
                          static_cast<std::size_t>(std::min<std::uint64_t>(band_size, shape_.slice_size - offset)));
    }
}

std::vector<std::string> create_recovery_files(const std::vector<std::pair<std::string, std::string>>& files,
                                               const std::string& index_name, std::uint32_t recovery_count,
                                               std::size_t memory_limit) {
    std::vector<RecoveryInput> inputs;
    std::vector<std::uint64_t> sizes;
    for (const auto& [name, path] : files) {
        RandomAccessFile file = RandomAccessFile::open_read(path);
        // An empty file has no slices: it is left out of the set, as the reference client does.
        if (file.size() == 0)
            continue;
        inputs.push_back({name, path, file.size(), md5_16k_of_file(path)});
        sizes.push_back(inputs.back().size);
    }
    // Sizes and md5_16k are gathered for all files before this point because the slice size and
    // numbering depend on the whole set. The builder gets a copy of inputs, as the loop below
    // still uses it, and i must mean the same file in both.
    RecoveryBuilder builder(inputs, {recovery_slice_size(sizes), recovery_count, memory_limit});
    std::vector<char> buffer(kReadPiece);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        RandomAccessFile file = RandomAccessFile::open_read(inputs[i].path);
        builder.begin_file(i);
        for (std::uint64_t at = 0;;) {
            const std::size_t got = file.read_at(at, buffer.data(), buffer.size());
            if (got == 0)
                break;
            builder.update(buffer.data(), got);
            at += got;
        }
        builder.end_file();
    }
    return builder.write(index_name);
}

} // namespace vorlith
