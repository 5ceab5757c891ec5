#include "core/block_copier.h"

#include "core/checked.h"
#include "core/crc32.h"
#include "core/failures.h"
#include "core/guard_texts.h"
#include "core/names.h"

#include <algorithm>
#include <optional>

namespace vorlith {

namespace {

// At the end of a copy, fewer bytes than this wait in the buffer for the next one; more are
// written at once, so that a large part's failure is met with that part.
constexpr std::size_t kWaitBelow = std::size_t{64} << 10;
// Progress is reported after each MiB moved (and at the end of each copy), not after each buffer.
constexpr std::size_t kProgressStep = std::size_t{1} << 20;

} // namespace

BlockCopier::BlockCopier(ProcedureWindow& window, std::int64_t bytes_expected, std::int32_t parts_expected)
    : window_(window), buffer_(kBufferSize), bytes_expected_(bytes_expected), parts_expected_(parts_expected) {}

CopyResult BlockCopier::copy(File& from, File& to, const std::string& shown_name, std::int32_t block_limit) {
    const std::int64_t byte_limit = block_limit > 0 ? std::int64_t{block_limit} * kBlockSize : 0;
    CopyResult result;
    for (;;) {
        std::size_t wanted = kProgressStep;
        if (byte_limit > 0)
            wanted = static_cast<std::size_t>(std::min<std::int64_t>(wanted, byte_limit - result.bytes));

        const std::optional<std::size_t> moved = move(from, to, wanted, result.crc);
        if (!moved)
            return {result.bytes, CopyEnd::Abandoned, result.crc};
        const auto count = static_cast<std::int64_t>(*moved);
        result.bytes = checked_add(result.bytes, count);
        bytes_done_ = checked_add(bytes_done_, count);
        if (count > 0 &&
            !window_.progress(Progress{shown_name, bytes_done_, bytes_expected_, part_number_, parts_expected_})) {
            flush();
            return {result.bytes, CopyEnd::Cancelled, result.crc};
        }
        // A part is full once it holds its blocks, even when the source ended inside the last one.
        if (count > 0 && byte_limit > 0 && block_count(result.bytes) * kBlockSize >= byte_limit)
            return {result.bytes, CopyEnd::PartFull, result.crc};
        if (*moved < wanted) {
            if (pending_ >= kWaitBelow && !flush())
                return {result.bytes, CopyEnd::Abandoned, result.crc};
            return {result.bytes, CopyEnd::SourceEnded, result.crc};
        }
    }
}

std::optional<std::size_t> BlockCopier::move(File& from, File& to, std::size_t wanted, std::uint32_t& crc) {
    std::size_t moved = 0;
    while (moved < wanted) {
        if (pending_to_ != &to && !flush())
            return std::nullopt;
        pending_to_ = &to;
        // A read stops short only at the end of the source, so every block but the last is whole;
        // a retried read goes on where the failed one stopped.
        char* const into = buffer_.data() + pending_;
        const std::size_t chunk = std::min(buffer_.size() - pending_, wanted - moved);
        std::size_t got = 0;
        bool source_ended = false;
        const bool read_ok = guarded<EFilerError>(window_, kReadTexts, [&] {
            while (got < chunk && !source_ended) {
                const std::size_t n = from.read(into + got, chunk - got);
                source_ended = n == 0;
                got += n;
            }
        });
        if (!read_ok)
            return std::nullopt;
        crc = crc32_update(crc, into, got);
        if (watcher_ && got > 0)
            watcher_(into, got);
        pending_ += got;
        if (pending_ == buffer_.size() && !flush())
            return std::nullopt;
        moved += got;
        if (source_ended)
            break;
    }
    return moved;
}

bool BlockCopier::write_all(File& to, std::string_view bytes) {
    // A retried write stores what the failed one left over, so no byte is written twice.
    std::size_t put = 0;
    return guarded<EFilerError>(window_, kWriteTexts, [&] {
        while (put < bytes.size())
            put += to.write(bytes.data() + put, bytes.size() - put);
    });
}

bool BlockCopier::flush() {
    if (pending_ == 0)
        return true;
    const bool written = write_all(*pending_to_, std::string_view(buffer_.data(), pending_));
    pending_ = 0;
    return written;
}

bool BlockCopier::close_written(File& file) {
    if (pending_to_ == &file && !flush())
        return false;
    try {
        file.close();
        return true;
    } catch (const std::exception& failure) {
        ask_about_failure<EFilerError>(window_, kWriteTexts, failure);
    }
    return false;
}

} // namespace vorlith
