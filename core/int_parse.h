#pragma once

#include <cstdint>
#include <string>

namespace vorlith {

// parse_int32: the signed 32-bit integer that `text` spells, or EConvertError.
// Accepted: leading spaces; then an optional "+" or "-" and decimal digits within the 32-bit range,
// or one of the prefixes "$", "x", "X", "0x", "0X" (no sign) and at most eight hexadecimal digits
// after leading zeros, taken as a 32-bit pattern ("$FFFFFFFF" is -1). Nothing may follow the digits.
std::int32_t parse_int32(const std::string& text);

// hex_digit_value: the value of the hexadecimal digit `c` (either case), or -1.
int hex_digit_value(char c);

} // namespace vorlith
