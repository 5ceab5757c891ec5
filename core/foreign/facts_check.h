#pragma once

#include "core/foreign/digest.h"
#include "core/foreign/set_record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// The check of one file (a part, or the whole joined file) against what the check files record of
// it: its digests are taken while its bytes pass, in the same buffer as the copy; the CRC-32 is the
// copy's own.
class FactsCheck {
public:
    explicit FactsCheck(const FileFacts& facts);

    // needs_bytes: true when a digest other than the CRC-32 is to be taken, so the bytes must be
    // shown to update().
    bool needs_bytes() const { return !digesters_.empty(); }
    void update(const char* data, std::size_t size);
    // mismatch: once every byte has passed (`size` of them, with CRC-32 `crc`): what of the record
    // they do not match ("the SHA-256 digest that x.sha256 records"); nothing when they match all.
    std::optional<std::string> mismatch(std::int64_t size, std::uint32_t crc);

private:
    const FileFacts& facts_;
    std::vector<std::pair<const RecordedDigest*, std::unique_ptr<Digester>>> digesters_;
};

} // namespace vorlith
