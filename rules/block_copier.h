#pragma once

#include "files/file_system.h"
#include "rules/procedure_window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// How a copy of one part ended.
enum class CopyEnd {
    SourceEnded, // the file read has no more bytes
    PartFull,    // the part holds its number of blocks; the source may go on
    Abandoned,   // a read or write failure was given up
    Cancelled,   // the user gave the run up while it showed its progress
};

struct CopyResult {
    std::int64_t bytes = 0;
    CopyEnd end = CopyEnd::SourceEnded;
};

// The block loop that the split and the join share, with its guards. One buffer serves the whole
// run; it holds many whole blocks, so a run costs a few system calls per MiB.
class BlockCopier {
public:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;

    // `bytes_expected`: what the run expects to move in all, for progress reports (0: unknown).
    BlockCopier(ProcedureWindow& window, std::int64_t bytes_expected);

    // copy: moves bytes from `from` to `to` until `from` ends or, when `block_limit` > 0, until
    // `to` holds that many blocks (a short last block counting as one). A read or write that
    // fails asks the failure prompt; Retry repeats it at the same position, Abort and Cancel end
    // the copy as Abandoned; a progress report that the window answers with false ends it as
    // Cancelled.
    // Counts that would overflow raise EIntOverflow.
    CopyResult copy(File& from, File& to, const std::string& shown_name, std::int32_t block_limit);

    // close_written: closes a file that this run wrote. When the close fails, the write prompt is
    // asked and false returned: the run is abandoned whatever the answer.
    bool close_written(File& file);

private:
    // move: moves up to `wanted` bytes, fewer only when `from` ends; nothing when abandoned.
    std::optional<std::size_t> move(File& from, File& to, std::size_t wanted);

    ProcedureWindow& window_;
    std::vector<char> buffer_;
    std::int64_t bytes_expected_;
    std::int64_t bytes_done_ = 0;
    bool copy_inside_system_ = true;
};

} // namespace vorlith
