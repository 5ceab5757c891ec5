#include "rules/block_copier.h"

#include "rules/checked.h"
#include "rules/failures.h"
#include "rules/guard_texts.h"
#include "rules/names.h"

#include <algorithm>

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

        // A read stops short only at the end of the source, so that every block but the last is
        // whole; a retried read goes on where the failed one stopped.
        std::size_t got = 0;
        bool source_ended = false;
        const bool read_ok = guarded<EFilerError>(window_, read_choice_, kReadTexts, [&] {
            while (got < wanted && !source_ended) {
                const std::size_t n = from.read(buffer_.data() + got, wanted - got);
                source_ended = n == 0;
                got += n;
            }
        });
        if (!read_ok)
            return {result.bytes, CopyEnd::Abandoned};
        if (got == 0)
            return {result.bytes, CopyEnd::SourceEnded};

        // A retried write stores what the failed one left over, so no byte is written twice.
        std::size_t put = 0;
        const bool write_ok = guarded<EFilerError>(window_, write_choice_, kWriteTexts, [&] {
            while (put < got)
                put += to.write(buffer_.data() + put, got - put);
        });
        if (!write_ok)
            return {result.bytes, CopyEnd::Abandoned};

        const auto moved = static_cast<std::int64_t>(got);
        result.bytes = checked_add(result.bytes, moved);
        bytes_done_ = checked_add(bytes_done_, moved);
        if (!window_.progress(Progress{shown_name, bytes_done_, bytes_expected_}))
            return {result.bytes, CopyEnd::Abandoned};
        if (byte_limit > 0 && block_count(result.bytes) * kBlockSize >= byte_limit)
            return {result.bytes, CopyEnd::PartFull};
    }
}

bool BlockCopier::close_written(File& file) {
    try {
        file.close();
        return true;
    } catch (const EFilerError&) {
        window_.Handle_IOError(kWriteTexts.named, write_choice_);
    } catch (const std::exception&) {
        window_.Handle_IOError(kWriteTexts.other, write_choice_);
    }
    return false;
}

} // namespace vorlith
