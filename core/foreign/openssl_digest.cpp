#include "core/foreign/digest.h"

#include <openssl/evp.h>

namespace vorlith {

namespace {

// The library's own names; BLAKE2b with its full 512-bit digest, as b2sum takes it.
const char* library_name(DigestKind kind) {
    switch (kind) {
    case DigestKind::Md5:
        return "MD5";
    case DigestKind::Sha1:
        return "SHA1";
    case DigestKind::Sha224:
        return "SHA224";
    case DigestKind::Sha256:
        return "SHA256";
    case DigestKind::Sha384:
        return "SHA384";
    case DigestKind::Sha512:
        return "SHA512";
    case DigestKind::Blake2b:
        return "BLAKE2B-512";
    case DigestKind::Crc32:
        break;
    }
    return nullptr;
}

class EvpDigester final : public Digester {
public:
    explicit EvpDigester(EVP_MD_CTX* context) : context_(context) {}
    ~EvpDigester() override { EVP_MD_CTX_free(context_); }
    EvpDigester(const EvpDigester&) = delete;
    EvpDigester& operator=(const EvpDigester&) = delete;

    void update(const char* data, std::size_t size) override {
        if (size > 0)
            EVP_DigestUpdate(context_, data, size);
    }
    std::string finish() override {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(context_, digest, &length);
        return std::string(reinterpret_cast<const char*>(digest), length);
    }

private:
    EVP_MD_CTX* context_;
};

} // namespace

std::unique_ptr<Digester> make_digester(DigestKind kind) {
    const char* name = library_name(kind);
    const EVP_MD* algorithm = name ? EVP_get_digestbyname(name) : nullptr;
    if (!algorithm)
        return nullptr;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context || EVP_DigestInit_ex(context, algorithm, nullptr) != 1) {
        EVP_MD_CTX_free(context);
        return nullptr;
    }
    return std::make_unique<EvpDigester>(context);
}

} // namespace vorlith
