#include "core/crc32.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlith::testing {
namespace {

// The CRC-32 of a text, one bit at a time, as the polynomial defines it.
std::uint32_t crc_by_bits(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

TEST(Crc32, KnownValues) {
    EXPECT_EQ(crc32_update(0, "", 0), 0u);
    EXPECT_EQ(crc32_update(0, "123456789", 9), 0xCBF43926u);
    const std::string bytes = pattern_bytes(100000);
    EXPECT_EQ(crc32_update(0, bytes.data(), bytes.size()), crc_by_bits(bytes));
}

// Every length and alignment takes the processor's fast path or the portable one; both agree, also
// when a CRC is carried on from earlier bytes.
TEST(Crc32, FastPathAgreesWithThePortableOneForEveryLengthAndAlignment) {
    const std::string bytes = pattern_bytes(70000, 7);
    for (std::size_t offset = 0; offset < 64; offset += 7)
        for (std::size_t size = 0; size < 1100; ++size)
            ASSERT_EQ(crc32_update(0x12345678, bytes.data() + offset, size),
                      crc32_portable(0x12345678, bytes.data() + offset, size))
                << offset << " " << size;
    for (std::size_t size : {4096u, 65535u, 65536u, 69999u})
        EXPECT_EQ(crc32_update(0, bytes.data() + 1, size), crc32_portable(0, bytes.data() + 1, size)) << size;
}

TEST(Crc32, CombinedPiecesGiveTheCrcOfTheWhole) {
    const std::string bytes = pattern_bytes(300000, 3);
    const std::uint32_t whole = crc32_update(0, bytes.data(), bytes.size());
    for (std::size_t cut : {0u, 1u, 1024u, 150000u, 300000u}) {
        const std::uint32_t first = crc32_update(0, bytes.data(), cut);
        const std::uint32_t second = crc32_update(0, bytes.data() + cut, bytes.size() - cut);
        EXPECT_EQ(crc32_combine(first, second, static_cast<std::int64_t>(bytes.size() - cut)), whole) << cut;
    }
}

// A second piece of more than 4 GiB (4097 MiB of zero bytes, whose CRC comes from combining its
// MiBs) combined at once gives what combining it a MiB at a time gives.
TEST(Crc32, CombinesPiecesLongerThanFourGiB) {
    const std::string zeros(std::size_t{1} << 20, '\0');
    const std::uint32_t mib = crc32_update(0, zeros.data(), zeros.size());
    const std::uint32_t first = crc32_update(0, "x", 1);
    std::uint32_t long_piece = 0, by_mib = first;
    for (int i = 0; i < 4097; ++i) {
        long_piece = crc32_combine(long_piece, mib, std::int64_t{1} << 20);
        by_mib = crc32_combine(by_mib, mib, std::int64_t{1} << 20);
    }
    EXPECT_EQ(crc32_combine(first, long_piece, std::int64_t{4097} << 20), by_mib);
}

// The CRC of bytes followed by zeros, without passing over the zeros: the same as the zeros passed
// over, and for counts no file holds (2^40, 2^63 bytes) what extending in two steps gives.
TEST(Crc32, ExtendedWithZerosAsIfThePaddingWerePassedOver) {
    const std::string bytes = pattern_bytes(777, 5);
    const std::uint32_t crc = crc32_update(0, bytes.data(), bytes.size());
    for (std::size_t count : {0u, 1u, 3u, 1000u, 65536u, 300001u}) {
        const std::string padded = bytes + std::string(count, '\0');
        EXPECT_EQ(crc32_extend_with_zeros(crc, count), crc32_update(0, padded.data(), padded.size())) << count;
    }
    EXPECT_EQ(crc32_extend_with_zeros(0, 5), crc32_update(0, "\0\0\0\0\0", 5));
    const std::uint64_t tera = std::uint64_t{1} << 40, huge = std::uint64_t{1} << 63;
    EXPECT_EQ(crc32_extend_with_zeros(crc32_extend_with_zeros(crc, tera), huge - tera),
              crc32_extend_with_zeros(crc, huge));
    EXPECT_EQ(crc32_extend_with_zeros(crc, huge + (huge - 1)),
              crc32_extend_with_zeros(crc32_extend_with_zeros(crc, huge), huge - 1));
}

} // namespace
} // namespace vorlith::testing
