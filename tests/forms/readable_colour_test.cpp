#include "forms/readable_colour.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vorlith {

void PrintTo(const Rgb& colour, std::ostream* out) {
    *out << "rgb(" << int(colour.red) << ", " << int(colour.green) << ", " << int(colour.blue) << ")";
}

namespace testing {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlue{0, 0, 255};

struct RatioCase {
    const char* name;
    Rgb first, second;
    double ratio; // as the contrast checkers of the accessibility guidelines give it
};

void PrintTo(const RatioCase& c, std::ostream* out) {
    *out << c.name;
}

class ContrastRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(ContrastRatio, IsTheOneTheGuidelinesGive) {
    const RatioCase& c = GetParam();
    EXPECT_NEAR(contrast_ratio(c.first, c.second), c.ratio, 0.005);
    EXPECT_NEAR(contrast_ratio(c.second, c.first), c.ratio, 0.005) << "either order";
}

INSTANTIATE_TEST_SUITE_P(Cases, ContrastRatio,
                         ::testing::Values(RatioCase{"black_on_white", kBlack, kWhite, 21.0},
                                           RatioCase{"same_colour", kBlue, kBlue, 1.0},
                                           RatioCase{"blue_on_white", kBlue, kWhite, 8.59},
                                           RatioCase{"grey_767676_on_white", {0x76, 0x76, 0x76}, kWhite, 4.54},
                                           RatioCase{"grey_777777_on_white", {0x77, 0x77, 0x77}, kWhite, 4.48},
                                           RatioCase{"blue_on_dark_grey", kBlue, {0x42, 0x42, 0x42}, 1.17}),
                         [](const auto& info) { return info.param.name; });

struct ReadableCase {
    const char* name;
    Rgb text, background;
    bool kept; // the text colour is readable as it is
};

void PrintTo(const ReadableCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadableOn : public ::testing::TestWithParam<ReadableCase> {};

TEST_P(ReadableOn, KeepsAReadableColourAndMovesAnotherJustFarEnough) {
    const ReadableCase& c = GetParam();
    const Rgb shown = readable_on(c.text, c.background);
    EXPECT_GE(contrast_ratio(shown, c.background), kReadableContrast);
    if (c.kept) {
        EXPECT_EQ(shown, c.text);
        return;
    }
    // Moved towards white on a dark background, towards black on a light one, and not further
    // than it takes: a step less would not do.
    const bool dark = contrast_ratio(kWhite, c.background) >= contrast_ratio(kBlack, c.background);
    const int step = dark ? -3 : 3;
    const auto back = [step](std::uint8_t channel, std::uint8_t from) {
        return static_cast<std::uint8_t>(channel == from ? channel : channel + step);
    };
    const Rgb less{back(shown.red, c.text.red), back(shown.green, c.text.green), back(shown.blue, c.text.blue)};
    EXPECT_LT(contrast_ratio(less, c.background), kReadableContrast);
    for (auto [moved, from] :
         {std::pair{shown.red, c.text.red}, {shown.green, c.text.green}, {shown.blue, c.text.blue}})
        EXPECT_TRUE(dark ? moved >= from : moved <= from);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadableOn,
    ::testing::Values(ReadableCase{"blue_on_the_light_scroll_bar_colour", kBlue, {0xca, 0xca, 0xca}, true},
                      ReadableCase{"blue_on_classic_scroll_bar_grey", kBlue, {0xc8, 0xc8, 0xc8}, true},
                      ReadableCase{"white_on_dark_grey", kWhite, {0x42, 0x42, 0x42}, true},
                      ReadableCase{"blue_on_dark_grey", kBlue, {0x42, 0x42, 0x42}, false},
                      ReadableCase{"blue_on_black", kBlue, kBlack, false},
                      ReadableCase{"yellow_on_white", {0xff, 0xff, 0x00}, kWhite, false},
                      ReadableCase{"grey_on_white", {0x99, 0x99, 0x99}, kWhite, false}),
    [](const auto& info) { return info.param.name; });

// Keeping the hue: the blue title on a dark grey becomes a light blue, not white.
TEST(ReadableOn, KeepsTheHue) {
    const Rgb shown = readable_on(kBlue, {0x42, 0x42, 0x42});
    EXPECT_EQ(shown.blue, 255);
    EXPECT_EQ(shown.red, shown.green);
    EXPECT_LT(shown.red, 255);
}

// Where neither white nor black reaches the contrast asked for, the better of them.
TEST(ReadableOn, GivesTheBetterOfWhiteAndBlackWhereNeitherReaches) {
    EXPECT_EQ(readable_on({0x80, 0x80, 0x80}, {0x77, 0x77, 0x77}, 7.0), kBlack);
}

} // namespace
} // namespace testing
} // namespace vorlith
