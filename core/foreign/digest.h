#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace vorlith {

// The digests that other tools' check files record. CRC-32 is taken by the join's own copy of the
// bytes; the others come from the system's cryptography library (OpenSSL's libcrypto; on Windows,
// BCrypt), which may lack some of them.
enum class DigestKind { Crc32, Md5, Sha1, Sha224, Sha256, Sha384, Sha512, Blake2b };

// digest_name: the name a status line gives the digest ("SHA-256").
const char* digest_name(DigestKind kind);
// digest_size: its length in bytes.
std::size_t digest_size(DigestKind kind);

// A digest in progress over bytes given piece by piece.
class Digester {
public:
    virtual ~Digester() = default;
    virtual void update(const char* data, std::size_t size) = 0;
    // finish: the digest of everything given, as raw bytes. The object is not used afterwards.
    virtual std::string finish() = 0;
};

// make_digester: a digest of `kind` from the system's library, or nothing when this build cannot
// compute it. Not for CRC-32, which the join takes itself. Never raises.
std::unique_ptr<Digester> make_digester(DigestKind kind);

// can_compute: true when this build computes digests of `kind`.
bool can_compute(DigestKind kind);

// hex_digest: raw digest bytes as lowercase hexadecimal digits; from_hex: the reverse, or nothing
// when `text` is not an even number of hexadecimal digits (either case).
std::string hex_digest(const std::string& bytes);
std::optional<std::string> from_hex(const std::string& text);

} // namespace vorlith
