/*
 * Implements Md5 on the system's BCrypt library. Each Md5 owns a State with its own hash handle,
 * while all of them share one provider, opened at first use and kept open. Copying an Md5
 * duplicates the running hash, so two messages with a common start can be continued separately.
 * finish ends the hash, and a new message needs a new Md5.
 */
#include "core/recovery/md5.h"

#include <windows.h>

#include <bcrypt.h>

#include <stdexcept>
#include <vector>

namespace vorlith {

namespace {

bool succeeded(NTSTATUS status) {
    return status >= 0;
}

// The system's MD5 provider, opened once for the process.
BCRYPT_ALG_HANDLE md5_provider() {
    // Initialised once even when threads race; if the open throws, the next call tries again.
    static const BCRYPT_ALG_HANDLE provider = [] {
        BCRYPT_ALG_HANDLE handle = nullptr;
        if (!succeeded(BCryptOpenAlgorithmProvider(&handle, BCRYPT_MD5_ALGORITHM, nullptr, 0)))
            throw std::runtime_error("MD5 is not available");
        return handle;
    }();
    return provider;
}

} // namespace

struct Md5::State {
    BCRYPT_HASH_HANDLE hash = nullptr;
    State() {
        if (!succeeded(BCryptCreateHash(md5_provider(), &hash, nullptr, 0, nullptr, 0, 0)))
            throw std::runtime_error("MD5 is not available");
    }
    explicit State(const State& other) {
        if (!succeeded(BCryptDuplicateHash(other.hash, &hash, nullptr, 0, 0)))
            throw std::runtime_error("MD5 is not available");
    }
    ~State() {
        if (hash)
            BCryptDestroyHash(hash);
    }
};

Md5::Md5() : state_(std::make_unique<State>()) {}
Md5::~Md5() = default;
Md5::Md5(const Md5& other) : state_(std::make_unique<State>(*other.state_)) {}
Md5& Md5::operator=(const Md5& other) {
    // The new State is complete before the old one is released, so a failed duplication leaves
    // this object unchanged.
    if (this != &other)
        state_ = std::make_unique<State>(*other.state_);
    return *this;
}

void Md5::update(const void* data, std::size_t size) {
    // BCrypt takes a 32-bit length.
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        // The cap of 1 GiB keeps the cast to ULONG from losing bits.
        const ULONG piece = size > 0x40000000 ? 0x40000000 : static_cast<ULONG>(size);
        BCryptHashData(state_->hash, const_cast<PUCHAR>(bytes), piece, 0);
        bytes += piece;
        size -= piece;
    }
}

Md5Digest Md5::finish() {
    Md5Digest digest{};
    BCryptFinishHash(state_->hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
    return digest;
}

} // namespace vorlith
