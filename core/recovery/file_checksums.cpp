/*
 * Hashes a file's bytes as they stream past. update() cuts them at slice ends and at 16 KiB,
 * take() feeds each piece to the running checksums, end_slice() stores a slice's pair, and
 * finish() closes a short last slice before it derives the ID.
 */
#include "core/recovery/file_checksums.h"

#include "core/crc32.h"
#include "core/files/random_access_file.h"

#include <algorithm>
#include <vector>

namespace vorlith {

namespace {
constexpr std::uint64_t kHead = 16 * 1024;

const std::vector<char>& zeros() {
    static const std::vector<char> block(1 << 16);
    return block;
}

// Feeds `count` zero bytes to an MD5 and a CRC.
void add_zeros(Md5& md5, std::uint32_t& crc, std::uint64_t count) {
    crc = crc32_extend_with_zeros(crc, count);
    for (std::uint64_t left = count; left > 0;) {
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros().size()));
        md5.update(zeros().data(), piece);
        left -= piece;
    }
}
} // namespace

FileChecksums::FileChecksums(std::string name, std::uint64_t slice_size) : slice_size_(slice_size) {
    file_.name = std::move(name);
}

void FileChecksums::update(const char* data, std::size_t size) {
    while (size > 0) {
        // With slices of 10000 bytes, a first call of 20000 is taken as 10000, 6384 and 3616. The
        // slice size must be above 0 for the loop to advance.
        std::uint64_t piece = std::min<std::uint64_t>(size, slice_size_ - in_slice_);
        if (!head_taken_)
            piece = std::min(piece, kHead - file_.size);
        take(data, static_cast<std::size_t>(piece));
        data += piece;
        size -= static_cast<std::size_t>(piece);
    }
}

void FileChecksums::take(const char* data, std::size_t size) {
    whole_.update(data, size);
    // The first slice is the file's own beginning, so whole_ serves for it as well.
    if (file_.slices.size() > 0)
        slice_.update(data, size);
    slice_crc_ = crc32_update(slice_crc_, data, size);
    file_.size += size;
    in_slice_ += size;
    if (!head_taken_ && file_.size == kHead) {
        // Finishing a copy leaves whole_ running for the rest of the file.
        file_.md5_16k = Md5(whole_).finish();
        head_taken_ = true;
    }
    if (in_slice_ == slice_size_)
        end_slice();
}

void FileChecksums::end_slice() {
    Md5 slice_md5 = file_.slices.empty() ? Md5(whole_) : slice_;
    // A full slice adds no zeros here; only the last one can be short.
    add_zeros(slice_md5, slice_crc_, slice_size_ - in_slice_);
    file_.slices.push_back({slice_md5.finish(), slice_crc_});
    slice_ = Md5();
    slice_crc_ = 0;
    in_slice_ = 0;
}

Par2File FileChecksums::finish() {
    if (in_slice_ > 0)
        end_slice();
    // A file shorter than 16 KiB; the copy is taken before whole_ itself is finished.
    if (!head_taken_)
        file_.md5_16k = Md5(whole_).finish();
    file_.md5 = whole_.finish();
    file_.id = par2_file_id(file_.md5_16k, file_.size, file_.name);
    return file_;
}

Md5Digest md5_16k_of_file(const std::string& path) {
    RandomAccessFile file = RandomAccessFile::open_read(path);
    std::vector<char> head(kHead);
    const std::size_t got = file.read_at(0, head.data(), head.size());
    return md5_of(head.data(), got);
}

} // namespace vorlith
