// Fuzz target for the integer parse of the block count. The whole input is the text. The parse
// must agree with a plain reference on every text, and must give back every 32-bit value written
// in decimal and in hexadecimal.
#include "core/failures.h"
#include "core/int_parse.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

bool all_of(const std::string& text, const char* allowed) {
    return text.find_first_not_of(allowed) == std::string::npos;
}

std::string without_leading_zeros(const std::string& digits) {
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? "" : digits.substr(first);
}

// At most eight hexadecimal digits after leading zeros, taken as a 32-bit pattern.
std::optional<std::int64_t> reference_hex(const std::string& digits) {
    if (digits.empty() || !all_of(digits, "0123456789abcdefABCDEF"))
        return std::nullopt;
    const std::string significant = without_leading_zeros(digits);
    if (significant.size() > 8)
        return std::nullopt;
    const std::int64_t pattern = significant.empty() ? 0 : std::stoll(significant, nullptr, 16);
    return pattern >= 0x80000000LL ? pattern - 0x100000000LL : pattern;
}

// An optional sign and decimal digits within -2147483648 ... 2147483647. Eleven significant digits
// or more are out of range whatever they are, so nothing here can overflow.
std::optional<std::int64_t> reference_decimal(const std::string& text) {
    const bool signed_text = !text.empty() && (text[0] == '+' || text[0] == '-');
    const std::string digits = signed_text ? text.substr(1) : text;
    if (digits.empty() || !all_of(digits, "0123456789"))
        return std::nullopt;
    const std::string significant = without_leading_zeros(digits);
    if (significant.size() > 10)
        return std::nullopt;
    std::int64_t value = significant.empty() ? 0 : std::stoll(significant);
    if (text[0] == '-')
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

// The accepted texts: leading spaces, then a hexadecimal prefix and digits, or a decimal number.
std::optional<std::int64_t> reference_parse(const std::string& text) {
    const std::string rest = text.substr(std::min(text.size(), text.find_first_not_of(' ')));
    for (const char* prefix : {"0x", "0X", "$", "x", "X"})
        if (rest.compare(0, std::strlen(prefix), prefix) == 0)
            return reference_hex(rest.substr(std::strlen(prefix)));
    return reference_decimal(rest);
}

std::optional<std::int64_t> parsed(const std::string& text) {
    try {
        return vorlith::parse_int32(text);
    } catch (const vorlith::EConvertError&) {
        return std::nullopt;
    }
}

void require_same(const std::string& text, std::optional<std::int64_t> expected) {
    const auto got = parsed(text);
    if (got == expected)
        return;
    std::fprintf(stderr, "text \"%s\": parsed %s%" PRId64 ", expected %s%" PRId64 "\n", text.c_str(),
                 got ? "" : "(failure) ", got.value_or(0), expected ? "" : "(failure) ", expected.value_or(0));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    require_same(text, reference_parse(text));

    if (size >= 4) {
        std::int32_t value;
        std::memcpy(&value, data, sizeof value);
        const auto pattern = static_cast<std::uint32_t>(value);
        char spelled[32];
        std::snprintf(spelled, sizeof spelled, "%" PRId32, value);
        require_same(spelled, value);
        std::snprintf(spelled, sizeof spelled, "  $%" PRIX32, pattern);
        require_same(spelled, value);
        std::snprintf(spelled, sizeof spelled, "0x%08" PRIx32, pattern);
        require_same(spelled, value);
    }
    return 0;
}
