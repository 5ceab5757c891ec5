/*
 * Turns text into a signed 32-bit integer: parse_int32 skips spaces, picks the base from the
 * prefix and passes the index after it to parse_hex or parse_decimal, which reject bad text by
 * throwing through not_an_integer.
 */
#include "core/int_parse.h"

#include "core/failures.h"

namespace vorlith {

namespace {

[[noreturn]] void not_an_integer(const std::string& text) {
    throw EConvertError("'" + text + "' is not a valid integer value");
}

std::int32_t parse_hex(const std::string& text, std::string::size_type i) {
    if (i == text.size())
        not_an_integer(text);
    // Stops at the last character even if it is a zero, so "$0" still has a digit to read.
    while (i + 1 < text.size() && text[i] == '0')
        ++i;
    // Eight digits fill the 32 bits; a ninth would shift the top ones out unnoticed.
    if (text.size() - i > 8)
        not_an_integer(text);
    std::uint32_t pattern = 0;
    for (; i < text.size(); ++i) {
        const int digit = hex_digit_value(text[i]);
        if (digit < 0)
            not_an_integer(text);
        pattern = pattern << 4 | static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(pattern);
}

std::int32_t parse_decimal(const std::string& text, std::string::size_type i) {
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        not_an_integer(text);
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            not_an_integer(text);
        magnitude = magnitude * 10 + (text[i] - '0');
        // Checking after each digit keeps the 64-bit magnitude from overflowing, however long the
        // text.
        if (magnitude > limit)
            not_an_integer(text);
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

} // namespace

std::int32_t parse_int32(const std::string& text) {
    std::string::size_type i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X'))
        return parse_hex(text, i + 1);
    // A bare "0x" gets through here and fails in parse_hex, which finds no digits.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X'))
        return parse_hex(text, i + 2);
    return parse_decimal(text, i);
}

int hex_digit_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace vorlith
