#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlith {

// Arithmetic in GF(2^16) with the generator polynomial x^16 + x^12 + x^3 + x + 1 (0x1100B), in which
// recovery data is computed: addition is exclusive or, multiplication goes through logarithms to
// the base 2. A region of bytes is a run of 16-bit values stored low byte first.

using Gf16 = std::uint16_t;

// gf16_multiply, gf16_divide (divisor not 0), gf16_power: the field's operations.
Gf16 gf16_multiply(Gf16 a, Gf16 b);
Gf16 gf16_divide(Gf16 a, Gf16 b);
Gf16 gf16_power(Gf16 base, std::uint32_t exponent);
// gf16_exp2: 2 raised to `exponent` (taken modulo 65535).
Gf16 gf16_exp2(std::uint32_t exponent);

// gf16_multiply_add: target ^= factor · source, for the `size` bytes of two regions (size even).
// Uses the processor's vector shuffles where it has them.
void gf16_multiply_add(char* target, const char* source, std::size_t size, Gf16 factor);

// The same with tables alone, and with the vector path (false when the processor has none), for
// tests that compare the two.
void gf16_multiply_add_portable(char* target, const char* source, std::size_t size, Gf16 factor);
bool gf16_multiply_add_vector(char* target, const char* source, std::size_t size, Gf16 factor);

} // namespace vorlith
