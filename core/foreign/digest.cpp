/*
 * Gives the name and byte length of each digest kind and converts raw digests to and from
 * hexadecimal. The raw form is the one that is compared; the text form is for reading and showing.
 */
#include "core/foreign/digest.h"

#include "core/int_parse.h"

namespace vorlith {

const char* digest_name(DigestKind kind) {
    switch (kind) {
    case DigestKind::Crc32:
        return "CRC-32";
    case DigestKind::Md5:
        return "MD5";
    case DigestKind::Sha1:
        return "SHA-1";
    case DigestKind::Sha224:
        return "SHA-224";
    case DigestKind::Sha256:
        return "SHA-256";
    case DigestKind::Sha384:
        return "SHA-384";
    case DigestKind::Sha512:
        return "SHA-512";
    case DigestKind::Blake2b:
        return "BLAKE2b";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

// Readers of check files demand exactly twice this many hexadecimal digits.
std::size_t digest_size(DigestKind kind) {
    switch (kind) {
    case DigestKind::Crc32:
        return 4;
    case DigestKind::Md5:
        return 16;
    case DigestKind::Sha1:
        return 20;
    case DigestKind::Sha224:
        return 28;
    case DigestKind::Sha256:
        return 32;
    case DigestKind::Sha384:
        return 48;
    case DigestKind::Sha512:
    case DigestKind::Blake2b:
        return 64;
    }
    return 0;
}

bool can_compute(DigestKind kind) {
    // CRC-32 is answered first, because make_digester does not serve it. For the others a digester
    // is made and dropped just to find out.
    return kind == DigestKind::Crc32 || make_digester(kind) != nullptr;
}

std::string hex_digest(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (const char byte : bytes) {
        // A plain char may be signed and would give a negative index. The byte 0xA7 becomes "a"
        // from its high half and "7" from its low.
        const auto value = static_cast<unsigned char>(byte);
        text += digits[value >> 4];
        text += digits[value & 15];
    }
    return text;
}

std::optional<std::string> from_hex(const std::string& text) {
    // An empty text has an even length, yet it is no digest.
    if (text.empty() || text.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hex_digit_value(text[i]), low = hex_digit_value(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // "a7" gives 10 * 16 + 7 = 167.
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

} // namespace vorlith
