#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vorlith {

using Md5Digest = std::array<std::uint8_t, 16>;

// An MD5 in progress, from the system's cryptography library (OpenSSL's libcrypto; on Windows,
// BCrypt). A copy goes on from the same point independently, so that one stream of bytes can end
// in several digests (a file's first 16 KiB and the whole file).
class Md5 {
public:
    Md5();
    ~Md5();
    Md5(const Md5& other);
    Md5& operator=(const Md5& other);

    void update(const void* data, std::size_t size);
    // finish: the digest of everything given so far. The object is not used afterwards.
    Md5Digest finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// md5_of: the digest of one piece of memory.
Md5Digest md5_of(const void* data, std::size_t size);
// md5_hex: the digest as 32 lowercase hexadecimal digits, as md5sum shows it.
std::string md5_hex(const Md5Digest& digest);

} // namespace vorlith
