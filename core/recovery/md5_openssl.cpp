/*
 * Runs Md5 on an OpenSSL digest context that State creates, copies and frees.
 */
#include "core/recovery/md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace vorlith {

struct Md5::State {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    State() {
        if (!context || EVP_DigestInit_ex(context, EVP_md5(), nullptr) != 1)
            throw std::runtime_error("MD5 is not available");
    }
    // The member initializer has already made a separate context; only the running digest is
    // copied into it.
    explicit State(const State& other) {
        if (!context || EVP_MD_CTX_copy_ex(context, other.context) != 1)
            throw std::runtime_error("MD5 is not available");
    }
    ~State() { EVP_MD_CTX_free(context); }
};

Md5::Md5() : state_(std::make_unique<State>()) {}
Md5::~Md5() = default;
Md5::Md5(const Md5& other) : state_(std::make_unique<State>(*other.state_)) {}
Md5& Md5::operator=(const Md5& other) {
    // The new state is complete before the old one is released, so a failed copy leaves this
    // digest unchanged.
    if (this != &other)
        state_ = std::make_unique<State>(*other.state_);
    return *this;
}

void Md5::update(const void* data, std::size_t size) {
    if (size > 0)
        EVP_DigestUpdate(state_->context, data, size);
}

Md5Digest Md5::finish() {
    Md5Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(state_->context, digest.data(), &length);
    return digest;
}

} // namespace vorlith
