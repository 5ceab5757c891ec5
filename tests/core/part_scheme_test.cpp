// Other tools' sets found by their names: which files make the set, in what order, and where it
// breaks off.
#include "core/foreign/part_scheme.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vorlith::testing {
namespace {

namespace fs = std::filesystem;

struct SchemeCase {
    const char* name;
    std::vector<std::string> files; // written with a byte each; a name ending in "/" is a folder
    std::string given;
    std::vector<std::string> parts; // empty: no set
    std::string past_gap;           // "" for none
    std::string base_name;
};

void PrintTo(const SchemeCase& c, std::ostream* out) {
    *out << c.name;
}

class ForeignSetFound : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(ForeignSetFound, FromAnyOfItsNames) {
    const SchemeCase& c = GetParam();
    TempDir dir;
    for (const std::string& file : c.files)
        if (file.back() == '/')
            fs::create_directory(dir / file.substr(0, file.size() - 1));
        else
            write_file(dir / file, "x");

    const auto set = find_foreign_set(native_file_system(), dir / c.given);

    if (c.parts.empty()) {
        EXPECT_FALSE(set) << set->parts.front();
        return;
    }
    ASSERT_TRUE(set);
    std::vector<std::string> parts;
    for (const std::string& part : c.parts)
        parts.push_back(dir / part);
    EXPECT_EQ(set->parts, parts);
    EXPECT_EQ(set->past_gap.value_or(""), c.past_gap.empty() ? "" : dir / c.past_gap);
    EXPECT_EQ(set->base_name, c.base_name);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ForeignSetFound,
    ::testing::Values(
        SchemeCase{"numbered_from_001",
                   {"movie.mkv.001", "movie.mkv.002", "movie.mkv.003", "movie.mkv"},
                   "movie.mkv.002",
                   {"movie.mkv.001", "movie.mkv.002", "movie.mkv.003"},
                   "",
                   "movie.mkv"},
        SchemeCase{"numbered_from_000",
                   {"foo.000", "foo.001", "foo.002"},
                   "foo.002",
                   {"foo.000", "foo.001", "foo.002"},
                   "",
                   "foo"},
        SchemeCase{"four_digits", {"d.0001", "d.0002"}, "d.0002", {"d.0001", "d.0002"}, "", "d"},
        SchemeCase{"widened_past_999_needs_its_start", {"m.001", "m.1000"}, "m.1000", {"m.001"}, "m.1000", "m"},
        SchemeCase{
            "a_gap_ends_the_run", {"x.001", "x.002", "x.004", "x.009"}, "x.001", {"x.001", "x.002"}, "x.004", "x"},
        SchemeCase{"a_folder_is_no_part", {"x.001", "x.002/", "x.003"}, "x.003", {"x.001"}, "x.003", "x"},
        SchemeCase{"numbers_of_another_width_are_no_parts", {"x.001", "x.0002", "x.02"}, "x.001", {"x.001"}, "", "x"},
        SchemeCase{"crc_file_names_its_set",
                   {"BACKUP.001", "BACKUP.002", "BACKUP.CRC"},
                   "BACKUP.CRC",
                   {"BACKUP.001", "BACKUP.002"},
                   "",
                   "BACKUP"},
        SchemeCase{"check_file_names_its_set", {"a.bin.001", "a.bin.check"}, "a.bin.check", {"a.bin.001"}, "", "a.bin"},
        SchemeCase{"gnu_letters", {"xaa", "xab", "xac", "xyz"}, "xab", {"xaa", "xab", "xac"}, "xyz", "x"},
        SchemeCase{"gnu_prefix_ending_in_a_dot",
                   {"movie.mkv.aa", "movie.mkv.ab"},
                   "movie.mkv.aa",
                   {"movie.mkv.aa", "movie.mkv.ab"},
                   "",
                   "movie.mkv"},
        SchemeCase{"gnu_digits", {"x00", "x01", "x02"}, "x02", {"x00", "x01", "x02"}, "", "x"},
        SchemeCase{"gnu_digits_after_a_dot", {"f.00", "f.01"}, "f.01", {"f.00", "f.01"}, "", "f"},
        SchemeCase{"rclone_chunks_from_a_chunk",
                   {"big.iso.rclone_chunk.001", "big.iso.rclone_chunk.002", "big.iso"},
                   "big.iso.rclone_chunk.002",
                   {"big.iso.rclone_chunk.001", "big.iso.rclone_chunk.002"},
                   "",
                   "big.iso"},
        SchemeCase{"rclone_chunks_from_the_metadata_object",
                   {"big.iso.rclone_chunk.001", "big.iso"},
                   "big.iso",
                   {"big.iso.rclone_chunk.001"},
                   "",
                   "big.iso"},
        // Two sets in one folder whose names begin alike: each keeps its own parts.
        SchemeCase{"shared_prefix_longer_set", {"xaa", "xab", "xaaa", "xaab"}, "xaab", {"xaaa", "xaab"}, "", "xa"},
        SchemeCase{"shared_prefix_shorter_set", {"xaa", "xab", "xaaa", "xaab"}, "xab", {"xaa", "xab"}, "", "x"},
        SchemeCase{
            "shared_prefix_widened_name", {"xaa", "xab", "xzaaa", "xzaab"}, "xzaab", {"xzaaa", "xzaab"}, "", "xza"},
        SchemeCase{"vorlith_part_is_no_foreign_set", {"data.1", "data.2"}, "data.1", {}, "", ""},
        SchemeCase{"vorlith_part_past_99", {"data.1", "data.100"}, "data.100", {}, "", ""},
        SchemeCase{"letters_without_their_first_part", {"movie.mkv.002", "photo", "xab"}, "xab", {}, "", ""},
        SchemeCase{"a_numbered_name_that_is_not_there", {"movie.mkv.003"}, "movie.mkv.002", {}, "", ""},
        SchemeCase{"a_name_that_ends_in_letters", {"photo", "holiday.zip"}, "photo", {}, "", ""},
        SchemeCase{"three_digits_are_no_gnu_suffix", {"data.100", "data.10"}, "data.100", {}, "", ""}),
    [](const auto& info) { return info.param.name; });

// GNU split without -a widens its names instead of running out: "yz" is followed by "zaaa", "89" by
// "9000"; the widened names belong to the set.
TEST(ForeignSetFound, PastTheWideningOfGnuNames) {
    for (const SchemeKind kind : {SchemeKind::GnuLetters, SchemeKind::GnuDigits}) {
        TempDir dir;
        const PartScheme scheme{kind, "x", 2, 0, kNativePathStyle};
        const std::uint64_t count = kind == SchemeKind::GnuLetters ? 652 : 92;
        for (std::uint64_t n = 0; n < count; ++n)
            write_file(dir / scheme.name_of(n), "x");
        const auto set = find_foreign_set(native_file_system(), dir / scheme.name_of(count - 1));
        ASSERT_TRUE(set);
        ASSERT_EQ(set->parts.size(), count);
        EXPECT_EQ(set->parts.back(), dir / (kind == SchemeKind::GnuLetters ? "xzaab" : "x9001"));
        EXPECT_FALSE(set->past_gap);
    }
}

// Leading zeros are no part number of Vorlith's: a numbered part that is there names its set even
// when the first part is lost, so that the join can say so, or rebuild it.
TEST(ForeignSetFound, ANumberedPartWhoseFirstPartIsLost) {
    TempDir dir;
    write_file(dir / "movie.mkv.002", "x");
    write_file(dir / "movie.mkv.003", "x");
    const auto set = find_foreign_set(native_file_system(), dir / "movie.mkv.003");
    ASSERT_TRUE(set);
    EXPECT_TRUE(set->parts.empty());
    EXPECT_EQ(set->part_name(set->first_number()), dir / "movie.mkv.001");
    EXPECT_EQ(set->past_gap, dir / "movie.mkv.002");
}

TEST(PartScheme, NumbersAndNamesFollowEachToolsCounting) {
    const PartScheme numbered{SchemeKind::Numbered, "m.", 3, 1, PathStyle::Posix};
    EXPECT_EQ(numbered.name_of(7), "m.007");
    EXPECT_EQ(numbered.name_of(1000), "m.1000");
    EXPECT_EQ(numbered.number("m.999"), 999u);
    EXPECT_EQ(numbered.number("m.1000"), 1000u);
    EXPECT_FALSE(numbered.number("m.0999"));
    EXPECT_FALSE(numbered.number("m.01"));
    EXPECT_FALSE(numbered.number("M.001"));
    EXPECT_FALSE(numbered.number("m.00a"));

    const PartScheme letters{SchemeKind::GnuLetters, "x", 2, 0, PathStyle::Posix};
    EXPECT_EQ(letters.number("xaa"), 0u);
    EXPECT_EQ(letters.number("xyz"), 649u);
    EXPECT_EQ(letters.number("xzaaa"), 650u);
    EXPECT_EQ(letters.number("xzyzz"), 650u + 16899u);
    EXPECT_EQ(letters.number("xzzaaaa"), 650u + 16900u);
    EXPECT_FALSE(letters.number("xza"));
    EXPECT_FALSE(letters.number("xaaa"));
    EXPECT_FALSE(letters.number("xzzaa"));
    for (const std::uint64_t n : {0u, 649u, 650u, 17549u, 17550u, 500000u})
        EXPECT_EQ(letters.number(letters.name_of(n)), n) << letters.name_of(n);

    const PartScheme digits{SchemeKind::GnuDigits, "x", 2, 0, PathStyle::Posix};
    EXPECT_EQ(digits.name_of(89), "x89");
    EXPECT_EQ(digits.name_of(90), "x9000");
    EXPECT_EQ(digits.name_of(989), "x9899");
    EXPECT_EQ(digits.name_of(990), "x990000");
    EXPECT_EQ(digits.number("x9000"), 90u);

    const PartScheme windows{SchemeKind::Numbered, "BACKUP.", 3, 1, PathStyle::Windows};
    EXPECT_EQ(windows.number("backup.002"), 2u);
    const PartScheme windows_letters{SchemeKind::GnuLetters, "X", 2, 0, PathStyle::Windows};
    EXPECT_EQ(windows_letters.number("XAB"), 1u);
}

} // namespace
} // namespace vorlith::testing
