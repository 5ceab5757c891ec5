#pragma once

#include "core/files/file_system.h"
#include "core/procedure_window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
    std::uint32_t crc = 0; // CRC-32 of the bytes moved
};

// The block loop that the split and the join share, with its guards. One buffer serves the whole run; it
// holds many whole blocks, so a run costs a few system calls per MiB. Every byte moved is read into
// the buffer, taken into the CRC and written from it while it is still in the processor's cache.
// Bytes read into the buffer are written when it is full, when another file is written, or at
// flush() or close_written(), so that many small parts joined cost one write per buffer, not one each.
class BlockCopier {
public:
    // Small enough to stay in a core's own cache from the read through the CRC to the write, large
    // enough that the system calls cost little; larger buffers measured slower.
    static constexpr std::size_t kBufferSize = std::size_t{256} << 10;

    // `bytes_expected`: what the run expects to move in all, for progress reports (0: unknown);
    // `parts_expected`: how many parts it expects (0: unknown).
    BlockCopier(ProcedureWindow& window, std::int64_t bytes_expected, std::int32_t parts_expected = 0);

    // at_part: the copies from now on move the bytes of the set's part `number`, for progress reports.
    void at_part(std::int32_t number) { part_number_ = number; }

    // copy: moves bytes from `from` to `to` until `from` ends or, when `block_limit` > 0, until
    // `to` holds that many blocks (a short last block counting as one), and gives back their
    // number and CRC. A read or write that fails asks the failure prompt; Retry repeats it at the
    // same position, Abort and Cancel end the copy as Abandoned; a progress report that the window
    // answers with false ends it as Cancelled, once the bytes moved are written. Counts that would
    // overflow raise EIntOverflow.
    CopyResult copy(File& from, File& to, const std::string& shown_name, std::int32_t block_limit);

    // close_written: writes what the buffer holds for `file`, then closes it. When the close fails,
    // the write prompt is asked and false returned: the run is abandoned whatever the answer. False
    // also when the write is abandoned.
    bool close_written(File& file);

    // flush: writes what the buffer still holds for the file written last, guarded. False when
    // abandoned; the rest is then dropped.
    bool flush();
    // watch: every byte that copy() moves from now on is also shown to `watcher` (empty: none)
    // while it is in the cache, for sums that are taken of the same bytes. The watcher must not
    // raise.
    void watch(std::function<void(const char*, std::size_t)> watcher) { watcher_ = std::move(watcher); }

    // discard: drops what the buffer holds, for a file that is about to go.
    void discard() { pending_ = 0; }

    // write_all: writes all of `bytes` to `to`, guarded: a failed write is asked about and, on
    // Retry, goes on from where it stopped. False when abandoned.
    bool write_all(File& to, std::string_view bytes);

private:
    // move: moves up to `wanted` bytes, fewer only when `from` ends, adding them to `crc`;
    // nothing when abandoned.
    std::optional<std::size_t> move(File& from, File& to, std::size_t wanted, std::uint32_t& crc);

    ProcedureWindow& window_;
    std::vector<char> buffer_;
    std::int64_t bytes_expected_;
    std::int32_t parts_expected_;
    std::int32_t part_number_ = 0;
    std::int64_t bytes_done_ = 0;
    std::size_t pending_ = 0;    // bytes at the start of the buffer not yet written ...
    File* pending_to_ = nullptr; // ... to this file
    std::function<void(const char*, std::size_t)> watcher_;
};

} // namespace vorlith
