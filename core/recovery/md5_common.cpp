/*
 * Builds the one-call digest on the streaming Md5 class and writes digests as text.
 */
#include "core/recovery/md5.h"

namespace vorlith {

Md5Digest md5_of(const void* data, std::size_t size) {
    Md5 md5;
    md5.update(data, size);
    return md5.finish();
}

std::string md5_hex(const Md5Digest& digest) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : digest) {
        // High half first: 0x3F gives "3f".
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

} // namespace vorlith
