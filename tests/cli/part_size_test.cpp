/*
 * Checks how the text of a size, or a number of parts, becomes the block count handed to the
 * split, and which exact message comes back when it cannot. Table rows pair an input with the
 * expected block count or reason, and the block text and the message are both compared for every
 * row. The part-count side is checked a second way: layout() restates how the split divides an
 * input, and a sweep over small inputs holds blocks_for_parts() to it. If the split's division
 * changes, layout() must change with it, or the sweep goes on checking the old rule.
 */
#include "cli/part_size.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlith {
namespace {

// An empty blocks_text alone does not mark a wrong size: the empty text is a good row that passes
// through as it is. What marks a bad row is a reason in the last field.
struct SizeCase {
    const char* text;
    const char* blocks_text; // what the split gets; "" when the size is wrong
    const char* wrong = "";  // the reason after "size TEXT: "
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside SizeCase. The
// quotes make leading and trailing blanks visible in a failure.
void PrintTo(const SizeCase& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class PartSizeText : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PartSizeText, BecomesABlockCountOrSaysWhatIsWrong) {
    const auto& c = GetParam();
    const PartSize size = part_size(c.text);
    EXPECT_EQ(size.blocks_text, c.blocks_text);
    // The tables hold the bare reason and the prefix is added here with the text as typed, so "4
    // X" keeps its blank in the message. A row without a reason expects an empty message, with no
    // prefix either.
    EXPECT_EQ(size.wrong, *c.wrong ? "size " + std::string(c.text) + ": " + c.wrong : "");
}

constexpr char kUnknownUnit[] = "unknown unit; use K, M, G, KB, MB, GB or a number of 1 KiB blocks";
constexpr char kBelowOneBlock[] = "less than one block of 1 KiB";
// The limit is the largest signed 32-bit value. 2048G is just past it, as 2048 * 1048576 =
// 2147483648.
constexpr char kTooLarge[] = "more than the largest part, 2147483647 blocks of 1 KiB";

// Block counts as the split has always read them go through untouched, the wrong ones too: the
// split reports those itself.
INSTANTIATE_TEST_SUITE_P(BlockCounts, PartSizeText,
                         ::testing::Values(SizeCase{"1423", "1423"}, SizeCase{"  12", "  12"}, SizeCase{"+7", "+7"},
                                           SizeCase{"-5", "-5"}, SizeCase{"0", "0"}, SizeCase{"$58F", "$58F"},
                                           SizeCase{"0x58f", "0x58f"}, SizeCase{"x58F", "x58F"},
                                           SizeCase{"99999999999", "99999999999"}, SizeCase{"1423 ", "1423 "},
                                           SizeCase{"", ""}, SizeCase{"   ", "   "}, SizeCase{"abc", "abc"},
                                           SizeCase{"cdrom", "cdrom"}, SizeCase{"1e3", "1e3"}, SizeCase{".", "."},
                                           SizeCase{"1,5M", "1,5M"}, SizeCase{"M", "M"}, SizeCase{"-", "-"}));

// K, M and G, with or without "iB", count in 1024s; KB, MB and GB count in 1000s and are then
// divided into blocks of 1024 bytes. So 1.44MB is 1440000 / 1024 = 1406.25, cut to 1406. The long
// fractions need exact arithmetic: 2047.999999999G lies about a thousandth of a block below the
// limit and must not round up past it.
INSTANTIATE_TEST_SUITE_P(
    Units, PartSizeText,
    ::testing::Values(SizeCase{"1K", "1"}, SizeCase{"1k", "1"}, SizeCase{"1KiB", "1"}, SizeCase{"1M", "1024"},
                      SizeCase{"1mib", "1024"}, SizeCase{"1G", "1048576"}, SizeCase{"1GiB", "1048576"},
                      SizeCase{"2KB", "1"}, SizeCase{"1MB", "976"}, SizeCase{"1mb", "976"}, SizeCase{"1GB", "976562"},
                      SizeCase{"1.44MB", "1406"}, SizeCase{"1.44 MB", "1406"}, SizeCase{"4.7GB", "4589843"},
                      SizeCase{"1.5M", "1536"}, SizeCase{".5M", "512"}, SizeCase{"1.K", "1"}, SizeCase{"  2M", "2048"},
                      SizeCase{"+2M", "2048"}, SizeCase{"100M", "102400"},
                      // Rounded down to whole blocks, exactly at a block's edge in each unit.
                      SizeCase{"1.9K", "1"}, SizeCase{"2.999KB", "2"}, SizeCase{"3.072KB", "3"},
                      SizeCase{"0.0009765625M", "1"}, SizeCase{"0.00000095367431640625G", "1"},
                      SizeCase{"0.000001024GB", "1"}, SizeCase{"1.0000000000000000000000000000001K", "1"},
                      SizeCase{"2047.999999999G", "2147483647"}, SizeCase{"2147483647K", "2147483647"}));

// Preset names ignore case. dvd gives the same count as 4.7GB above, and fat32 is one block short
// of 4 GiB, which would be 4194304.
INSTANTIATE_TEST_SUITE_P(Presets, PartSizeText,
                         ::testing::Values(SizeCase{"floppy", "1423"}, SizeCase{"cd", "683593"},
                                           SizeCase{"dvd", "4589843"}, SizeCase{"fat32", "4194303"},
                                           SizeCase{"email", "24414"}, SizeCase{"DVD", "4589843"},
                                           SizeCase{"Floppy", "1423"}));

// Some rows have two faults and fix which is named: -4X is an unknown unit before it is negative,
// and -1.5 lacks a unit before it is negative. 1KB fails because 1000 bytes do not fill a block,
// and the long row of nines must be refused as too large, not wrap round to a small number.
INSTANTIATE_TEST_SUITE_P(
    Wrong, PartSizeText,
    ::testing::Values(
        SizeCase{"4X", "", kUnknownUnit}, SizeCase{"4 X", "", kUnknownUnit}, SizeCase{"1.5TB", "", kUnknownUnit},
        SizeCase{"12blocks", "", kUnknownUnit}, SizeCase{"-4X", "", kUnknownUnit}, SizeCase{"1KB", "", kBelowOneBlock},
        SizeCase{"0.5K", "", kBelowOneBlock}, SizeCase{"0M", "", kBelowOneBlock},
        SizeCase{"0.0009765624M", "", kBelowOneBlock}, SizeCase{"0.00000095367431640624G", "", kBelowOneBlock},
        SizeCase{"0.000001023GB", "", kBelowOneBlock}, SizeCase{"2048G", "", kTooLarge},
        SizeCase{"2147483648K", "", kTooLarge}, SizeCase{"99999999999999999999999999999G", "", kTooLarge},
        SizeCase{"-1M", "", "a size cannot be negative"}, SizeCase{"-0.5GB", "", "a size cannot be negative"},
        SizeCase{"1.5", "", "a number of 1 KiB blocks is whole; a fraction needs a unit: K, M, G, KB, MB or GB"},
        SizeCase{"-1.5", "", "a number of 1 KiB blocks is whole; a fraction needs a unit: K, M, G, KB, MB or GB"}));

TEST(PartCount, IsAWholeNumberFromOne) {
    EXPECT_EQ(part_count("3").count, 3);
    EXPECT_EQ(part_count("03").count, 3);
    EXPECT_EQ(part_count("2147483647").count, 2147483647);
    // Stricter than a size: the sign in "+3" and the blanks around 3 are refused here, while
    // part_size() lets "+7" and "  12" through.
    for (const char* text : {"0", "-1", "+3", "x", "", " 3", "3 ", "2.5", "2147483648", "99999999999"}) {
        const PartCount count = part_count(text);
        EXPECT_EQ(count.wrong, "--parts " + std::string(text) + ": give a number of parts from 1 to 2147483647")
            << '"' << text << '"';
    }
}

// The split's layout: parts of `blocks` blocks while input is left, and one more (empty) part after
// a full last one; no limit when `blocks` is 0. The number of part files and the last one's blocks.
struct Layout {
    std::int64_t files, last_blocks;
};
Layout layout(std::int64_t input_blocks, std::int64_t blocks) {
    if (blocks <= 0)
        return {1, input_blocks};
    // The + 1 is right for an exact division too, since the split then adds an empty part: 1024
    // blocks in parts of 256 give 5 files, the last with 0 blocks.
    const std::int64_t files = input_blocks / blocks + 1;
    return {files, input_blocks - (files - 1) * blocks};
}

// An empty last part disqualifies a set, except that a single part may be empty, as an empty input
// makes one.
bool exactly(std::int64_t input_blocks, std::int64_t parts, std::int64_t blocks) {
    const Layout made = layout(input_blocks, blocks);
    return made.files == parts && (made.last_blocks > 0 || parts == 1);
}

// input_bytes is in bytes, not blocks; a started block counts as a whole one, so 3000 bytes are 3
// blocks.
struct PartsCase {
    std::int32_t parts;
    std::int64_t input_bytes;
    const char* blocks_text;
    const char* wrong = "";
};

class BlocksForParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(BlocksForParts, MakeExactlyThatManyPartsOrSayWhy) {
    const auto& c = GetParam();
    const PartSize size = blocks_for_parts(c.parts, c.input_bytes);
    EXPECT_EQ(size.blocks_text, c.blocks_text);
    EXPECT_EQ(size.wrong, c.wrong);
}

// The answer is the smallest block count that fits. For 10 blocks in 4 parts, 2 would make 6
// files, while 3 makes 3 + 3 + 3 + 1. For 9 blocks, 3 leaves an empty fourth part and 4 makes
// three parts, so nothing fits and the hint is 3. "0" means no limit, hence one part.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlocksForParts,
    ::testing::Values(PartsCase{1, 3000, "0"}, PartsCase{1, 0, "0"}, PartsCase{2, 3000, "2"},
                      // 4 MiB in 4 parts: 1024 blocks each would leave an empty fifth part.
                      PartsCase{4, 4096 * 1024, "1025"}, PartsCase{4, 10 * 1024, "3"}, PartsCase{5, 5243003, "1025"},
                      PartsCase{2, 1024 * 1024 * 1024, "524289"},
                      PartsCase{3, 3000, "",
                                "--parts 3: an input of 3 blocks of 1 KiB makes no set of exactly 3 parts of whole "
                                "blocks without an empty last part; try --parts 2"},
                      PartsCase{4, 9 * 1024, "",
                                "--parts 4: an input of 9 blocks of 1 KiB makes no set of exactly 4 parts of whole "
                                "blocks without an empty last part; try --parts 3"},
                      PartsCase{2, 1000, "",
                                "--parts 2: an input of 1 block of 1 KiB makes no set of exactly 2 parts of whole "
                                "blocks without an empty last part; try --parts 1"},
                      PartsCase{3, 0, "", "--parts 3: the input is empty and makes one part"},
                      PartsCase{2, std::int64_t(5) << 40, "",
                                "--parts 2: parts of 2684354561 blocks are more than the largest part, 2147483647 "
                                "blocks of 1 KiB; use more parts"},
                      PartsCase{3, std::int64_t(5) << 40, "1789569707"}));

// Every small input and part count: a block count that the split's layout turns into exactly that
// many parts, none empty, with the last as large as it can be; or, when none exists, the largest
// smaller count that exists.
TEST(BlocksForParts, AgreeWithTheSplitsLayoutForSmallSets) {
    for (std::int64_t input_blocks = 1; input_blocks <= 80; ++input_blocks)
        for (std::int32_t parts = 1; parts <= 20; ++parts) {
            // Taking off 100 bytes leaves the last block partly filled, so the byte count has to
            // be rounded up to reach input_blocks.
            const PartSize size = blocks_for_parts(parts, input_blocks * 1024 - 100);
            const auto possible = [&](std::int64_t count) {
                // One part is possible for every input, with no limit set. This also ends the
                // search for a smaller count below.
                if (count == 1)
                    return true;
                for (std::int64_t blocks = 1; blocks <= input_blocks; ++blocks)
                    if (exactly(input_blocks, count, blocks))
                        return true;
                return false;
            };
            if (size.wrong.empty()) {
                const std::int64_t blocks = std::stoll(size.blocks_text);
                ASSERT_TRUE(exactly(input_blocks, parts, blocks)) << input_blocks << " in " << parts;
                // A smaller block count leaves more for the last part, so finding none that fits
                // proves that the last part is as large as it can be.
                for (std::int64_t smaller = 1; smaller < blocks; ++smaller)
                    EXPECT_FALSE(exactly(input_blocks, parts, smaller)) << input_blocks << " in " << parts;
                continue;
            }
            EXPECT_FALSE(possible(parts)) << input_blocks << " in " << parts;
            // A refusal implies parts > 1, because one part is possible; the search thus starts at
            // 1 or more and stops there at the latest.
            std::int32_t fewer = parts - 1;
            while (!possible(fewer))
                --fewer;
            const std::string hint = "; try --parts " + std::to_string(fewer);
            // Just the end of the message is compared; the table above fixes the full wording.
            EXPECT_EQ(size.wrong.substr(size.wrong.size() - hint.size()), hint) << size.wrong;
        }
}

} // namespace
} // namespace vorlith
