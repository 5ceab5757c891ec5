/*
 * Checks 16-bit field arithmetic against a slow bit-by-bit multiplication kept here as the
 * reference. Single products are compared with it directly, algebraic laws and powers are checked
 * on chosen values, and the region functions must match a buffer built one value at a time from
 * the same reference.
 */
#include "core/recovery/gf16.h"

#include "tests/core/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlith::testing {
namespace {

// Multiplication by shifting and reducing, as the polynomial defines it.
Gf16 multiply_by_bits(Gf16 a, Gf16 b) {
    std::uint32_t product = 0, shifted = a;
    for (int bit = 0; bit < 16; ++bit) {
        if (b >> bit & 1)
            product ^= shifted;
        shifted <<= 1;
        // Reducing at once keeps shifted below 0x10000, so the product fits 16 bits: 0x8000
        // doubles to 0x10000, and XOR with 0x1100B leaves 0x100B.
        if (shifted & 0x10000)
            shifted ^= 0x1100B;
    }
    return static_cast<Gf16>(product);
}

TEST(Gf16, MultiplicationIsThePolynomialOne) {
    for (std::uint32_t a = 0; a < 65536; a += 251)
        for (std::uint32_t b = 0; b < 65536; b += 4093)
            ASSERT_EQ(gf16_multiply(Gf16(a), Gf16(b)), multiply_by_bits(Gf16(a), Gf16(b))) << a << " " << b;
    EXPECT_EQ(gf16_multiply(0x8000, 2), 0x100B);
}

TEST(Gf16, FieldLaws) {
    // Zero is left out because every value also serves as a divisor below.
    const Gf16 values[] = {1, 2, 3, 0x100B, 0x8000, 0xFFFF, 0x1234, 0xBEEF};
    for (Gf16 a : values)
        for (Gf16 b : values) {
            EXPECT_EQ(gf16_multiply(a, b), gf16_multiply(b, a));
            EXPECT_EQ(gf16_divide(gf16_multiply(a, b), b), a);
            for (Gf16 c : values)
                EXPECT_EQ(gf16_multiply(a, Gf16(b ^ c)), gf16_multiply(a, b) ^ gf16_multiply(a, c));
        }
    // 2 generates the whole multiplicative group: its powers come back to 1 after 65535 steps only.
    EXPECT_EQ(gf16_exp2(65535), 1);
    // 65535 is 3 * 5 * 17 * 257. A shorter cycle would divide 65535 / p for one of these primes,
    // so 21845, 13107, 3855 and 255 rule out all of them.
    for (std::uint32_t n : {1u, 3u, 5u, 17u, 257u, 21845u, 13107u, 3855u, 255u})
        EXPECT_NE(gf16_exp2(n), 1) << n;
    EXPECT_EQ(gf16_power(0x1234, 3), gf16_multiply(0x1234, gf16_multiply(0x1234, 0x1234)));
    EXPECT_EQ(gf16_power(0, 0), 1);
    EXPECT_EQ(gf16_power(2, 16), 0x100B);
}

// The vector path and the tables give the same bytes for every length and alignment, and both what
// one multiplication per value gives.
TEST(Gf16, RegionPathsAgree) {
    // 70000 bytes hold the largest case, 33 + 65536, with room to spare; whole buffers are
    // compared, so a write outside the region shows too.
    const std::string source = pattern_bytes(70000, 5);
    const std::string start = pattern_bytes(70000, 9);
    for (Gf16 factor : {Gf16(0), Gf16(1), Gf16(2), Gf16(0x100B), Gf16(0xFFFF), Gf16(0x7A31)})
        for (std::size_t offset : {0u, 1u, 6u, 33u})
            for (std::size_t size : {0u, 2u, 30u, 62u, 64u, 66u, 128u, 1022u, 1024u, 4098u, 65536u}) {
                std::string expected = start;
                for (std::size_t i = 0; i < size; i += 2) {
                    // Values are stored low byte first; the unsigned casts stop a byte of 0x80 or
                    // more from sign-extending into the high half.
                    const Gf16 value = Gf16(static_cast<unsigned char>(source[offset + i]) |
                                            static_cast<unsigned char>(source[offset + i + 1]) << 8);
                    const Gf16 product = multiply_by_bits(factor, value);
                    expected[offset + i] ^= static_cast<char>(product & 0xFF);
                    expected[offset + i + 1] ^= static_cast<char>(product >> 8);
                }
                std::string by_tables = start, by_vector = start, chosen = start;
                gf16_multiply_add_portable(&by_tables[offset], &source[offset], size, factor);
                ASSERT_EQ(by_tables, expected) << factor << " " << offset << " " << size;
                // A false return skips the comparison, and the case goes on to gf16_multiply_add.
                if (gf16_multiply_add_vector(&by_vector[offset], &source[offset], size, factor)) {
                    ASSERT_EQ(by_vector, expected) << factor << " " << offset << " " << size;
                }
                gf16_multiply_add(&chosen[offset], &source[offset], size, factor);
                ASSERT_EQ(chosen, expected) << factor << " " << offset << " " << size;
            }
}

} // namespace
} // namespace vorlith::testing
