/*
 * Computes digests through the system's BCrypt library. make_digester maps the kind to a provider
 * name, opens the provider, creates a hash on it and hands both handles to a BcryptDigester, which
 * releases them when destroyed. Data then goes through update in any number of calls, and one
 * finish yields the raw digest. A null result means that the system cannot supply the kind.
 */
#include "core/foreign/digest.h"

#include <windows.h>

#include <bcrypt.h>

namespace vorlith {

namespace {

bool succeeded(NTSTATUS status) {
    return status >= 0;
}

// The system's names. It has no SHA-224 and no BLAKE2b.
const wchar_t* system_name(DigestKind kind) {
    switch (kind) {
    case DigestKind::Md5:
        return BCRYPT_MD5_ALGORITHM;
    case DigestKind::Sha1:
        return BCRYPT_SHA1_ALGORITHM;
    case DigestKind::Sha256:
        return BCRYPT_SHA256_ALGORITHM;
    case DigestKind::Sha384:
        return BCRYPT_SHA384_ALGORITHM;
    case DigestKind::Sha512:
        return BCRYPT_SHA512_ALGORITHM;
    default:
        return nullptr;
    }
}

class BcryptDigester final : public Digester {
public:
    BcryptDigester(BCRYPT_ALG_HANDLE provider, BCRYPT_HASH_HANDLE hash, std::size_t size)
        : provider_(provider), hash_(hash), size_(size) {}
    ~BcryptDigester() override {
        // The hash goes first, as it was created on the provider.
        BCryptDestroyHash(hash_);
        BCryptCloseAlgorithmProvider(provider_, 0);
    }
    BcryptDigester(const BcryptDigester&) = delete;
    BcryptDigester& operator=(const BcryptDigester&) = delete;

    void update(const char* data, std::size_t size) override {
        // BCrypt takes a 32-bit length.
        while (size > 0) {
            // At most 1 GiB a call: 2.5 GiB goes in as 1, 1 and 0.5 GiB.
            const ULONG piece = size > 0x40000000 ? 0x40000000 : static_cast<ULONG>(size);
            BCryptHashData(hash_, reinterpret_cast<PUCHAR>(const_cast<char*>(data)), piece, 0);
            data += piece;
            size -= piece;
        }
    }
    std::string finish() override {
        std::string digest(size_, '\0');
        // BCrypt wants the buffer to be exactly the digest's length, so size_ must match the
        // algorithm. The hash was not created as reusable, so it takes no more data afterwards.
        BCryptFinishHash(hash_, reinterpret_cast<PUCHAR>(digest.data()), static_cast<ULONG>(digest.size()), 0);
        return digest;
    }

private:
    BCRYPT_ALG_HANDLE provider_;
    BCRYPT_HASH_HANDLE hash_;
    std::size_t size_;
};

} // namespace

std::unique_ptr<Digester> make_digester(DigestKind kind) {
    const wchar_t* name = system_name(kind);
    BCRYPT_ALG_HANDLE provider = nullptr;
    if (!name || !succeeded(BCryptOpenAlgorithmProvider(&provider, name, nullptr, 0)))
        return nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (!succeeded(BCryptCreateHash(provider, &hash, nullptr, 0, nullptr, 0, 0))) {
        // No digester owns the provider yet, so it is closed here.
        BCryptCloseAlgorithmProvider(provider, 0);
        return nullptr;
    }
    return std::make_unique<BcryptDigester>(provider, hash, digest_size(kind));
}

} // namespace vorlith
