#include "core/recovery/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlith::testing {
namespace {

// The test suite of RFC 1321.
TEST(Md5, KnownDigests) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(md5_hex(md5_of(text.data(), text.size())), digest) << text;
}

// A copy goes on independently: the digest of a prefix and of the whole from one stream.
TEST(Md5, CopyGoesOnFromTheSamePoint) {
    Md5 stream;
    stream.update("message ", 8);
    Md5 prefix(stream);
    stream.update("digest", 6);
    EXPECT_EQ(md5_hex(stream.finish()), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(md5_hex(prefix.finish()), md5_hex(md5_of("message ", 8)));
}

} // namespace
} // namespace vorlith::testing
