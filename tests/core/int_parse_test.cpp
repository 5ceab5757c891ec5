#include "core/int_parse.h"

#include "core/failures.h"

#include <gtest/gtest.h>

#include <optional>

namespace vorlith {
namespace {

struct ParseCase {
    const char* text;
    std::optional<std::int32_t> value; // nothing: the text is not an integer
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class ParseInt32 : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseInt32, AcceptsExactlyTheIntegerTexts) {
    const auto& c = GetParam();
    if (c.value)
        EXPECT_EQ(parse_int32(c.text), *c.value) << '"' << c.text << '"';
    else
        EXPECT_THROW(parse_int32(c.text), EConvertError) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ParseInt32,
    ::testing::Values(ParseCase{"1423", 1423}, ParseCase{"   1423", 1423}, ParseCase{"+1423", 1423},
                      ParseCase{"$58F", 1423}, ParseCase{"0x58f", 1423}, ParseCase{"0X58F", 1423},
                      ParseCase{"x58f", 1423}, ParseCase{"X58F", 1423}, ParseCase{"0", 0}, ParseCase{"-5", -5},
                      ParseCase{"007", 7}, ParseCase{" -0", 0}, ParseCase{"2147483647", 2147483647},
                      ParseCase{"-2147483648", INT32_MIN}, ParseCase{"$FFFFFFFF", -1},
                      ParseCase{"$80000000", INT32_MIN}, ParseCase{"$000000000001", 1},
                      ParseCase{"  $7fffffff", INT32_MAX}, ParseCase{"$0", 0}, ParseCase{"1423 ", std::nullopt},
                      ParseCase{"1,423", std::nullopt}, ParseCase{"14.5", std::nullopt}, ParseCase{"abc", std::nullopt},
                      ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt}, ParseCase{"+", std::nullopt},
                      ParseCase{"-", std::nullopt}, ParseCase{"\t1423", std::nullopt},
                      ParseCase{"2147483648", std::nullopt}, ParseCase{"-2147483649", std::nullopt},
                      ParseCase{"99999999999999999999", std::nullopt}, ParseCase{"$", std::nullopt},
                      ParseCase{"0x", std::nullopt}, ParseCase{"$100000000", std::nullopt},
                      ParseCase{"-$5", std::nullopt}, ParseCase{"+0x5", std::nullopt}, ParseCase{"$5g", std::nullopt},
                      ParseCase{"1e3", std::nullopt}, ParseCase{"0b101", std::nullopt}));

} // namespace
} // namespace vorlith
