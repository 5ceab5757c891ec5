#include "rules/block_copier.h"

#include "rules/checked.h"
#include "rules/failures.h"
#include "rules/guard_texts.h"
#include "rules/names.h"

#include <algorithm>
#include <optional>

namespace vorlith {

BlockCopier::BlockCopier(ProcedureWindow& window, std::int64_t bytes_expected)
    : window_(window), buffer_(kBufferSize), bytes_expected_(bytes_expected) {}

CopyResult BlockCopier::copy(File& from, File& to, const std::string& shown_name, std::int32_t block_limit) {
    const std::int64_t byte_limit = block_limit > 0 ? std::int64_t{block_limit} * kBlockSize : 0;
    CopyResult result;
    for (;;) {
        std::size_t wanted = buffer_.size();
        if (byte_limit > 0)
            wanted = static_cast<std::size_t>(std::min<std::int64_t>(wanted, byte_limit - result.bytes));

        const std::optional<std::size_t> moved = move(from, to, wanted);
        if (!moved)
            return {result.bytes, CopyEnd::Abandoned};
        const auto count = static_cast<std::int64_t>(*moved);
        result.bytes = checked_add(result.bytes, count);
        bytes_done_ = checked_add(bytes_done_, count);
        if (count > 0 && !window_.progress(Progress{shown_name, bytes_done_, bytes_expected_}))
            return {result.bytes, CopyEnd::Cancelled};
        // A part is full once it holds its blocks, even when the source ended inside the last one.
        if (count > 0 && byte_limit > 0 && block_count(result.bytes) * kBlockSize >= byte_limit)
            return {result.bytes, CopyEnd::PartFull};
        if (*moved < wanted)
            return {result.bytes, CopyEnd::SourceEnded};
    }
}

std::optional<std::size_t> BlockCopier::move(File& from, File& to, std::size_t wanted) {
    std::size_t moved = 0;
    // The system copies inside itself where it can; any trouble there falls back to the buffer for
    // the rest of the run, whose reads and writes then meet the failure and name the right file.
    while (copy_inside_system_ && moved < wanted) {
        const std::optional<std::size_t> n = from.copy_to(to, wanted - moved);
        if (!n)
            copy_inside_system_ = false;
        else if (*n == 0)
            return moved;
        else
            moved += *n;
    }
    while (moved < wanted) {
        // A read stops short only at the end of the source, so every block but the last is whole;
        // a retried read goes on where the failed one stopped.
        const std::size_t chunk = std::min(buffer_.size(), wanted - moved);
        std::size_t got = 0;
        bool source_ended = false;
        const bool read_ok = guarded<EFilerError>(window_, kReadTexts, [&] {
            while (got < chunk && !source_ended) {
                const std::size_t n = from.read(buffer_.data() + got, chunk - got);
                source_ended = n == 0;
                got += n;
            }
        });
        if (!read_ok)
            return std::nullopt;

        // A retried write stores what the failed one left over, so no byte is written twice.
        std::size_t put = 0;
        const bool write_ok = guarded<EFilerError>(window_, kWriteTexts, [&] {
            while (put < got)
                put += to.write(buffer_.data() + put, got - put);
        });
        if (!write_ok)
            return std::nullopt;
        moved += got;
        if (source_ended)
            break;
    }
    return moved;
}

bool BlockCopier::close_written(File& file) {
    try {
        file.close();
        return true;
    } catch (const std::exception& failure) {
        ask_about_failure<EFilerError>(window_, kWriteTexts, failure);
    }
    return false;
}

} // namespace vorlith
