/*
 * Compares one file's size, CRC-32 and other digests with what is recorded of it. The bytes must
 * go through update in file order, and mismatch is called once, after the last, because it
 * finishes the digesters.
 */
#include "core/foreign/facts_check.h"

namespace vorlith {

// Keeps a reference to `facts` and pointers to its digests, so `facts` must outlive this object
// and its list must not change. A kind without a digester gets no entry.
FactsCheck::FactsCheck(const FileFacts& facts) : facts_(facts) {
    for (const RecordedDigest& digest : facts.digests)
        if (digest.kind != DigestKind::Crc32)
            if (auto digester = make_digester(digest.kind))
                digesters_.emplace_back(&digest, std::move(digester));
}

void FactsCheck::update(const char* data, std::size_t size) {
    for (auto& [digest, digester] : digesters_)
        digester->update(data, size);
}

std::optional<std::string> FactsCheck::mismatch(std::int64_t size, std::uint32_t crc) {
    if (facts_.size && *facts_.size != size)
        return "the size that " + facts_.size_source + " records (" + std::to_string(*facts_.size) + " bytes, not " +
               std::to_string(size) + ")";
    // Highest byte first, as from_hex stores the written digits: 0x1A2B3C4D becomes the bytes 1A
    // 2B 3C 4D.
    const std::string crc_bytes{static_cast<char>(crc >> 24), static_cast<char>(crc >> 16), static_cast<char>(crc >> 8),
                                static_cast<char>(crc)};
    for (const RecordedDigest& digest : facts_.digests)
        if (digest.kind == DigestKind::Crc32 && digest.value != crc_bytes)
            return "the CRC-32 that " + digest.source + " records";
    for (auto& [digest, digester] : digesters_)
        if (digester->finish() != digest->value)
            return "the " + std::string(digest_name(digest->kind)) + " digest that " + digest->source + " records";
    return std::nullopt;
}

} // namespace vorlith
