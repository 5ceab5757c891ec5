/*
 * Does arithmetic on 16-bit elements of a finite field, where adding is XOR and multiplying goes
 * through logarithm tables. The bulk routines multiply a buffer of 16-bit words, low byte first,
 * by one factor and XOR the products into another buffer. gf16_multiply_add() tries the vector
 * path for longer buffers and falls back to the portable one. Both build their tables with
 * gf16_multiply(), so they agree on every whole word.
 */
#include "core/recovery/gf16.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vorlith {

namespace {

// One bit per power: x^16 + x^12 + x^3 + x + 1. Bit 16 is included so that the XOR also clears the
// carry.
constexpr std::uint32_t kPolynomial = 0x1100B;
constexpr std::uint32_t kOrder = 65535; // the multiplicative group's size

// log[0] keeps its initial 0 but means nothing, since zero has no logarithm; multiply, divide and
// power handle a zero operand before they look it up.
struct LogTables {
    std::array<Gf16, 65536> log{};
    std::array<Gf16, 2 * kOrder> exp{}; // twice over, so that a sum of two logarithms needs no modulo
    LogTables() {
        std::uint32_t value = 1;
        for (std::uint32_t n = 0; n < kOrder; ++n) {
            exp[n] = exp[n + kOrder] = static_cast<Gf16>(value);
            log[value] = static_cast<Gf16>(n);
            value <<= 1;
            // Doubling 0x8000 gives 0x10000, which is reduced to 0x100B.
            if (value & 0x10000)
                value ^= kPolynomial;
        }
    }
};

const LogTables& tables() {
    // Built on first use; the language lets one thread initialize a local static while others
    // wait.
    static const LogTables instance;
    return instance;
}

// The products of the factor with every value of one byte of the input, the low input byte and
// the high one: a 16-bit product is the sum of the two.
struct ByteTables {
    // For the input word 0x1234 the product is low[0x34] ^ high[0x12].
    std::array<Gf16, 256> low, high;
    explicit ByteTables(Gf16 factor) {
        for (unsigned n = 0; n < 256; ++n) {
            low[n] = gf16_multiply(factor, static_cast<Gf16>(n));
            high[n] = gf16_multiply(factor, static_cast<Gf16>(n << 8));
        }
    }
};

void multiply_add_words(unsigned char* target, const unsigned char* source, std::size_t size, Gf16 factor) {
    // An odd last byte is left untouched, as it makes no whole word.
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const Gf16 product = gf16_multiply(factor, static_cast<Gf16>(source[i] | source[i + 1] << 8));
        target[i] ^= static_cast<unsigned char>(product);
        target[i + 1] ^= static_cast<unsigned char>(product >> 8);
    }
}

#if defined(__x86_64__)

// The products of the factor with every value of each 4-bit piece of the input (bits 0-3, 4-7,
// 8-11, 12-15), split into their low and high bytes: sixteen-entry tables for a byte shuffle.
struct NibbleTables {
    // The alignment is required by _mm_load_si128, which reads these rows.
    alignas(16) unsigned char low[4][16];
    alignas(16) unsigned char high[4][16];
    explicit NibbleTables(Gf16 factor) {
        for (int piece = 0; piece < 4; ++piece)
            for (unsigned n = 0; n < 16; ++n) {
                // The input 0x1234 has the pieces 4, 3, 2 and 1, from piece 0 up; its product is
                // the XOR of their four entries.
                const Gf16 product = gf16_multiply(factor, static_cast<Gf16>(n << (4 * piece)));
                low[piece][n] = static_cast<unsigned char>(product);
                high[piece][n] = static_cast<unsigned char>(product >> 8);
            }
    }
};

// These let a single function use the instructions while the rest is built for any x86-64
// processor. Such a function may be called only after best_engine() has found them supported.
#define VORLITH_AVX2 __attribute__((target("avx2")))
#define VORLITH_SSSE3 __attribute__((target("ssse3")))

// 64 bytes at a time: the two loads' low bytes are gathered into one register and their high bytes
// into another, each 4-bit piece looked up in its table, and the products' bytes interleaved again.
VORLITH_AVX2 std::size_t multiply_add_avx2(unsigned char* target, const unsigned char* source, std::size_t size,
                                           const NibbleTables& t) {
    __m256i low[4], high[4];
    for (int piece = 0; piece < 4; ++piece) {
        // The byte shuffle looks up within each 128-bit lane, so both lanes need a copy of the
        // table.
        low[piece] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.low[piece])));
        high[piece] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(t.high[piece])));
    }
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    // Even positions, the words' low bytes, go to the lower half of each lane and odd positions to
    // the upper half.
    const __m256i bytes_apart = _mm256_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15, 0, 2, 4, 6, 8,
                                                 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15);
    std::size_t done = 0;
    for (; done + 64 <= size; done += 64) {
        const __m256i a =
            _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + done)), bytes_apart);
        const __m256i b =
            _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + done + 32)), bytes_apart);
        const __m256i lows = _mm256_unpacklo_epi64(a, b), highs = _mm256_unpackhi_epi64(a, b);
        // The shift works on 16-bit units and drags in bits of the neighbouring byte; the mask
        // removes them and leaves an index from 0 to 15.
        const __m256i n0 = _mm256_and_si256(lows, nibble), n1 = _mm256_and_si256(_mm256_srli_epi16(lows, 4), nibble);
        const __m256i n2 = _mm256_and_si256(highs, nibble), n3 = _mm256_and_si256(_mm256_srli_epi16(highs, 4), nibble);
        const __m256i product_low =
            _mm256_xor_si256(_mm256_xor_si256(_mm256_shuffle_epi8(low[0], n0), _mm256_shuffle_epi8(low[1], n1)),
                             _mm256_xor_si256(_mm256_shuffle_epi8(low[2], n2), _mm256_shuffle_epi8(low[3], n3)));
        const __m256i product_high =
            _mm256_xor_si256(_mm256_xor_si256(_mm256_shuffle_epi8(high[0], n0), _mm256_shuffle_epi8(high[1], n1)),
                             _mm256_xor_si256(_mm256_shuffle_epi8(high[2], n2), _mm256_shuffle_epi8(high[3], n3)));
        auto* out = reinterpret_cast<__m256i*>(target + done);
        // Unpacking works within lanes both here and when the bytes were gathered, so the words of
        // a and b return to their own places without a permutation across lanes.
        _mm256_storeu_si256(out,
                            _mm256_xor_si256(_mm256_loadu_si256(out), _mm256_unpacklo_epi8(product_low, product_high)));
        _mm256_storeu_si256(
            out + 1, _mm256_xor_si256(_mm256_loadu_si256(out + 1), _mm256_unpackhi_epi8(product_low, product_high)));
    }
    // A multiple of 64; the caller handles the remaining bytes.
    return done;
}

// The same 32 bytes at a time, for processors without AVX2.
VORLITH_SSSE3 std::size_t multiply_add_ssse3(unsigned char* target, const unsigned char* source, std::size_t size,
                                             const NibbleTables& t) {
    __m128i low[4], high[4];
    for (int piece = 0; piece < 4; ++piece) {
        low[piece] = _mm_load_si128(reinterpret_cast<const __m128i*>(t.low[piece]));
        high[piece] = _mm_load_si128(reinterpret_cast<const __m128i*>(t.high[piece]));
    }
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i bytes_apart = _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15);
    std::size_t done = 0;
    for (; done + 32 <= size; done += 32) {
        const __m128i a =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + done)), bytes_apart);
        const __m128i b =
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + done + 16)), bytes_apart);
        // lows holds the low bytes of 16 words, the eight from a first, and highs their high bytes
        // in the same order.
        const __m128i lows = _mm_unpacklo_epi64(a, b), highs = _mm_unpackhi_epi64(a, b);
        const __m128i n0 = _mm_and_si128(lows, nibble), n1 = _mm_and_si128(_mm_srli_epi16(lows, 4), nibble);
        const __m128i n2 = _mm_and_si128(highs, nibble), n3 = _mm_and_si128(_mm_srli_epi16(highs, 4), nibble);
        const __m128i product_low =
            _mm_xor_si128(_mm_xor_si128(_mm_shuffle_epi8(low[0], n0), _mm_shuffle_epi8(low[1], n1)),
                          _mm_xor_si128(_mm_shuffle_epi8(low[2], n2), _mm_shuffle_epi8(low[3], n3)));
        const __m128i product_high =
            _mm_xor_si128(_mm_xor_si128(_mm_shuffle_epi8(high[0], n0), _mm_shuffle_epi8(high[1], n1)),
                          _mm_xor_si128(_mm_shuffle_epi8(high[2], n2), _mm_shuffle_epi8(high[3], n3)));
        auto* out = reinterpret_cast<__m128i*>(target + done);
        _mm_storeu_si128(out, _mm_xor_si128(_mm_loadu_si128(out), _mm_unpacklo_epi8(product_low, product_high)));
        _mm_storeu_si128(out + 1,
                         _mm_xor_si128(_mm_loadu_si128(out + 1), _mm_unpackhi_epi8(product_low, product_high)));
    }
    return done;
}

enum class Engine { Portable, Ssse3, Avx2 };

// The widest instruction set is asked for first, as processors with AVX2 have SSSE3 too.
Engine best_engine() {
    if (__builtin_cpu_supports("avx2"))
        return Engine::Avx2;
    if (__builtin_cpu_supports("ssse3"))
        return Engine::Ssse3;
    return Engine::Portable;
}

#endif

} // namespace

Gf16 gf16_multiply(Gf16 a, Gf16 b) {
    if (a == 0 || b == 0)
        return 0;
    const LogTables& t = tables();
    // Each logarithm is at most 65534, so the sum is at most 131068 and stays inside the 131070
    // entries.
    return t.exp[t.log[a] + t.log[b]];
}

Gf16 gf16_divide(Gf16 a, Gf16 b) {
    if (a == 0)
        return 0;
    const LogTables& t = tables();
    // Adding kOrder keeps the index from going below zero: it lies between 1 and 131069. b must
    // not be 0, which has no logarithm.
    return t.exp[t.log[a] + kOrder - t.log[b]];
}

Gf16 gf16_power(Gf16 base, std::uint32_t exponent) {
    // Tested before the base, so that 0 to the power 0 gives 1.
    if (exponent == 0)
        return 1;
    if (base == 0)
        return 0;
    const LogTables& t = tables();
    // The product needs 64 bits: 65534 * 100000 is already beyond 32.
    return t.exp[static_cast<std::uint64_t>(t.log[base]) * exponent % kOrder];
}

Gf16 gf16_exp2(std::uint32_t exponent) {
    // The powers of 2 repeat after 65535 steps, so exponent 65535 gives 1 again.
    return tables().exp[exponent % kOrder];
}

void gf16_multiply_add_portable(char* target, const char* source, std::size_t size, Gf16 factor) {
    if (factor == 0)
        return;
    auto* out = reinterpret_cast<unsigned char*>(target);
    const auto* in = reinterpret_cast<const unsigned char*>(source);
    // Filling ByteTables takes 512 multiplications, as many as 1024 bytes have words, so below
    // that size the tables would not pay.
    if (size < 1024) {
        multiply_add_words(out, in, size, factor);
        return;
    }
    const ByteTables t(factor);
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const Gf16 product = t.low[in[i]] ^ t.high[in[i + 1]];
        out[i] ^= static_cast<unsigned char>(product);
        out[i + 1] ^= static_cast<unsigned char>(product >> 8);
    }
}

bool gf16_multiply_add_vector(char* target, const char* source, std::size_t size, Gf16 factor) {
#if defined(__x86_64__)
    static const Engine engine = best_engine();
    // False tells the caller that the target is untouched and the portable routine must do the
    // work.
    if (engine == Engine::Portable)
        return false;
    // Products with 0 add nothing, so the work counts as done.
    if (factor == 0)
        return true;
    auto* out = reinterpret_cast<unsigned char*>(target);
    const auto* in = reinterpret_cast<const unsigned char*>(source);
    const NibbleTables t(factor);
    const std::size_t done =
        engine == Engine::Avx2 ? multiply_add_avx2(out, in, size, t) : multiply_add_ssse3(out, in, size, t);
    // Fewer than 64 bytes remain after AVX2 and fewer than 32 after SSSE3.
    multiply_add_words(out + done, in + done, size - done, factor);
    return true;
#else
    (void)target, (void)source, (void)size, (void)factor;
    return false;
#endif
}

void gf16_multiply_add(char* target, const char* source, std::size_t size, Gf16 factor) {
    // NibbleTables takes 64 multiplications, the number of words in 128 bytes. The size is tested
    // first, so that short buffers skip the vector call; the portable routine runs only if that
    // call did nothing, else the products would be added twice and cancel out.
    if (size < 128 || !gf16_multiply_add_vector(target, source, size, factor))
        gf16_multiply_add_portable(target, source, size, factor);
}

} // namespace vorlith
