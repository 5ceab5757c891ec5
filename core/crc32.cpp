#include "core/crc32.h"

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vorlith {

std::uint32_t crc32_portable(std::uint32_t crc, const char* data, std::size_t size) {
    return static_cast<std::uint32_t>(::crc32_z(crc, reinterpret_cast<const Bytef*>(data), size));
}

namespace {

// The CRC's polynomial, bit-reversed: bit 31 stands for x^0, as in the CRC register.
constexpr std::uint32_t kReversedPolynomial = 0xEDB88320;

// a · b modulo the polynomial, both in the register's bit order.
std::uint32_t multiply_modulo(std::uint32_t a, std::uint32_t b) {
    std::uint32_t product = 0;
    for (std::uint32_t bit = 0x80000000; bit != 0; bit >>= 1) {
        if (a & bit)
            product ^= b;
        b = (b & 1) ? (b >> 1) ^ kReversedPolynomial : b >> 1;
    }
    return product;
}

// x^(8 · bytes) modulo the polynomial: what carrying a register over `bytes` zero bytes multiplies
// it by, found by squaring, in 64 steps at most whatever the count.
std::uint32_t zero_bytes_factor(std::uint64_t bytes) {
    std::uint32_t factor = 0x80000000; // x^0
    std::uint32_t power = 0x00800000;  // x^8: one byte
    for (; bytes != 0; bytes >>= 1) {
        if (bytes & 1)
            factor = multiply_modulo(factor, power);
        power = multiply_modulo(power, power);
    }
    return factor;
}

} // namespace

std::uint32_t crc32_combine(std::uint32_t first, std::uint32_t second, std::int64_t second_size) {
    // Combining is linear: the first CRC is carried over the second piece's length, and the
    // second added (the inverted start and end of both cancel out).
    const auto length = static_cast<std::uint64_t>(second_size > 0 ? second_size : 0);
    return multiply_modulo(zero_bytes_factor(length), first) ^ second;
}

std::uint32_t crc32_extend_with_zeros(std::uint32_t crc, std::uint64_t count) {
    // The CRC of `count` zeros, combined: the register, inverted back, carried over them.
    return multiply_modulo(zero_bytes_factor(count), crc ^ 0xFFFFFFFF) ^ 0xFFFFFFFF;
}

#if defined(__x86_64__)

namespace {

// Folding: a 16-byte piece A of the message, moved D bytes further on, is worth A·x^(8D) modulo the
// polynomial, a value of at most 96 bits that is added to the piece found there. The processor
// multiplies the two halves of A by x^(8D+64) and x^(8D) modulo the polynomial; these constants are
// stored bit-reversed, less one power of x, which the reversed product gains back.
constexpr std::uint64_t x_power_mod(int power) {
    std::uint64_t r = 1;
    for (int i = 0; i < power; ++i) {
        r <<= 1;
        if (r >> 32 & 1)
            r ^= 0x104C11DB7;
    }
    return r;
}

constexpr std::uint64_t reversed(std::uint64_t polynomial) {
    std::uint64_t r = 0;
    for (int bit = 0; bit < 64; ++bit)
        if (polynomial >> bit & 1)
            r |= std::uint64_t{1} << (63 - bit);
    return r;
}

constexpr long long high_half_constant(int distance) {
    return static_cast<long long>(reversed(x_power_mod(8 * distance + 63)));
}
constexpr long long low_half_constant(int distance) {
    return static_cast<long long>(reversed(x_power_mod(8 * distance - 1)));
}

// The CRC register without its inversions, carried over `size` more bytes.
std::uint32_t raw_update(std::uint32_t reg, const unsigned char* data, std::size_t size) {
    return ~static_cast<std::uint32_t>(::crc32_z(~reg, data, size));
}

#define VORLITH_CLMUL __attribute__((target("pclmul,sse4.1")))
#define VORLITH_VPCLMUL __attribute__((target("avx512f,avx512bw,avx512vl,vpclmulqdq,pclmul,sse4.1")))

template <int distance> VORLITH_CLMUL __m128i distance_constants() {
    constexpr long long high = high_half_constant(distance), low = low_half_constant(distance);
    return _mm_set_epi64x(low, high);
}

VORLITH_CLMUL __m128i fold(__m128i piece, __m128i constants) {
    return _mm_xor_si128(_mm_clmulepi64_si128(piece, constants, 0x00), _mm_clmulepi64_si128(piece, constants, 0x11));
}

VORLITH_CLMUL __m128i load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The CRC from the last folded piece, which stands for all bytes before `rest`, and the bytes left.
VORLITH_CLMUL std::uint32_t finish(__m128i piece, const unsigned char* rest, std::size_t size) {
    alignas(16) unsigned char bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(bytes), piece);
    return ~raw_update(raw_update(0, bytes, 16), rest, size);
}

// Four 16-byte pieces folded 64 bytes on at a time. Needs at least 64 bytes.
VORLITH_CLMUL std::uint32_t crc32_clmul(std::uint32_t crc, const unsigned char* p, std::size_t size) {
    const __m128i by64 = distance_constants<64>(), by16 = distance_constants<16>();
    __m128i x0 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(~crc)));
    __m128i x1 = load(p + 16), x2 = load(p + 32), x3 = load(p + 48);
    for (p += 64, size -= 64; size >= 64; p += 64, size -= 64) {
        x0 = _mm_xor_si128(fold(x0, by64), load(p));
        x1 = _mm_xor_si128(fold(x1, by64), load(p + 16));
        x2 = _mm_xor_si128(fold(x2, by64), load(p + 32));
        x3 = _mm_xor_si128(fold(x3, by64), load(p + 48));
    }
    x1 = _mm_xor_si128(x1, fold(x0, by16));
    x2 = _mm_xor_si128(x2, fold(x1, by16));
    x3 = _mm_xor_si128(x3, fold(x2, by16));
    for (; size >= 16; p += 16, size -= 16)
        x3 = _mm_xor_si128(fold(x3, by16), load(p));
    return finish(x3, p, size);
}

template <int distance> VORLITH_VPCLMUL __m512i constants_in_each_lane() {
    constexpr long long high = high_half_constant(distance), low = low_half_constant(distance);
    return _mm512_set_epi64(low, high, low, high, low, high, low, high);
}

VORLITH_VPCLMUL __m512i fold4(__m512i pieces, __m512i constants) {
    return _mm512_xor_si512(_mm512_clmulepi64_epi128(pieces, constants, 0x00),
                            _mm512_clmulepi64_epi128(pieces, constants, 0x11));
}

// Sixteen 16-byte pieces in four 64-byte registers, folded 256 bytes on at a time. Needs at least
// 256 bytes.
VORLITH_VPCLMUL std::uint32_t crc32_vpclmul(std::uint32_t crc, const unsigned char* p, std::size_t size) {
    const __m512i by256 = constants_in_each_lane<256>();
    const __m512i by64 = constants_in_each_lane<64>();
    __m512i x0 =
        _mm512_xor_si512(_mm512_loadu_si512(p), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(~crc))));
    __m512i x1 = _mm512_loadu_si512(p + 64), x2 = _mm512_loadu_si512(p + 128), x3 = _mm512_loadu_si512(p + 192);
    for (p += 256, size -= 256; size >= 256; p += 256, size -= 256) {
        x0 = _mm512_xor_si512(fold4(x0, by256), _mm512_loadu_si512(p));
        x1 = _mm512_xor_si512(fold4(x1, by256), _mm512_loadu_si512(p + 64));
        x2 = _mm512_xor_si512(fold4(x2, by256), _mm512_loadu_si512(p + 128));
        x3 = _mm512_xor_si512(fold4(x3, by256), _mm512_loadu_si512(p + 192));
    }
    x1 = _mm512_xor_si512(x1, fold4(x0, by64));
    x2 = _mm512_xor_si512(x2, fold4(x1, by64));
    x3 = _mm512_xor_si512(x3, fold4(x2, by64));
    for (; size >= 64; p += 64, size -= 64)
        x3 = _mm512_xor_si512(fold4(x3, by64), _mm512_loadu_si512(p));
    // The four pieces of the last register, 48, 32 and 16 bytes before the last one.
    alignas(64) __m128i pieces[4];
    _mm512_store_si512(pieces, x3);
    __m128i last = pieces[3];
    last = _mm_xor_si128(last, fold(pieces[0], distance_constants<48>()));
    last = _mm_xor_si128(last, fold(pieces[1], distance_constants<32>()));
    last = _mm_xor_si128(last, fold(pieces[2], distance_constants<16>()));
    const __m128i by16 = distance_constants<16>();
    for (; size >= 16; p += 16, size -= 16)
        last = _mm_xor_si128(fold(last, by16), load(p));
    return finish(last, p, size);
}

enum class Engine { Portable, Clmul, Vpclmul };

Engine best_engine() {
    if (__builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx512f") &&
        __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl"))
        return Engine::Vpclmul;
    if (__builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1"))
        return Engine::Clmul;
    return Engine::Portable;
}

} // namespace

std::uint32_t crc32_update(std::uint32_t crc, const char* data, std::size_t size) {
    static const Engine engine = best_engine();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (engine == Engine::Vpclmul && size >= 256)
        return crc32_vpclmul(crc, bytes, size);
    if (engine != Engine::Portable && size >= 64)
        return crc32_clmul(crc, bytes, size);
    return crc32_portable(crc, data, size);
}

#else

std::uint32_t crc32_update(std::uint32_t crc, const char* data, std::size_t size) {
    return crc32_portable(crc, data, size);
}

#endif

} // namespace vorlith
