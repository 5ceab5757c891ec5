// What the split, the join and the check of a set tell their window of their progress: the bytes
// and the parts expected in all, known before the first byte moves, and the part at work.
#include "core/crc32.h"
#include "core/join_procedure.h"
#include "core/split_procedure.h"
#include "core/verify_procedure.h"

#include "drive_folders.h"
#include "recording_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <tuple>

namespace vorlith::testing {
namespace {

// One report as a test compares it: the part's name, its number and the counts expected.
using Report = std::tuple<std::string, std::int32_t, std::int32_t, std::int64_t>;

class ProgressReports : public ::testing::Test {
protected:
    TempDir dir;
    RecordingWindow window;
    std::vector<Report> reports; // each different one, in order
    std::vector<std::int64_t> bytes_done;

    void SetUp() override {
        window.on_progress = [this](const Progress& where) {
            const Report report{where.file_name, where.part_number, where.parts_expected, where.bytes_expected};
            if (reports.empty() || reports.back() != report)
                reports.push_back(report);
            bytes_done.push_back(where.bytes_done);
            return true;
        };
    }
    std::string part(int number) const { return dir / ("data." + std::to_string(number)); }
};

struct SplitCase {
    const char* name;
    std::int64_t input_size;
    const char* blocks;
    std::int32_t parts_expected;
    std::int32_t parts_reported; // an empty last part moves no byte, so it reports nothing
};

void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

class SplitReports : public ProgressReports, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitReports, NameEachPartWithItsNumberAndThePartsTheSplitWillWrite) {
    const SplitCase& c = GetParam();
    write_file(dir / "input.bin", pattern_bytes(c.input_size));

    ASSERT_EQ(run_split(window, {dir / "input.bin", dir / "data.zip", c.blocks}), Outcome::Finished);

    std::vector<Report> expected;
    for (std::int32_t number = 1; number <= c.parts_reported; ++number)
        expected.emplace_back(part(number), number, c.parts_expected, c.input_size);
    EXPECT_EQ(reports, expected);
    // The count was right: the split wrote that many parts, and no more.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(part(c.parts_expected))));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::u8path(part(c.parts_expected + 1))));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitReports,
    ::testing::Values(SplitCase{"three_parts", 3000000, "1423", 3, 3},
                      // A set whose size is a multiple of the part size ends with an empty part ...
                      SplitCase{"an_empty_last_part", 2 << 20, "1024", 3, 2},
                      // ... and so does one whose last part ends inside its last block.
                      SplitCase{"a_short_last_block", (2 << 20) - 100, "1024", 3, 2},
                      SplitCase{"one_part_for_a_count_of_zero", 3 << 20, "0", 1, 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(ProgressReports, AJoinKnowsItsTotalAndItsPartsFromTheManifestBeforeTheFirstByte) {
    write_file(dir / "input.bin", pattern_bytes(3000000));
    ASSERT_EQ(run_split(window, {dir / "input.bin", dir / "data.zip", "1423"}), Outcome::Finished);
    reports.clear();
    // A fourth file of the same name is no part of the set, and the manifest says so.
    write_file(part(4), "stray");

    ASSERT_EQ(run_join(window, {part(1), dir / "out.bin"}), Outcome::Finished);

    EXPECT_EQ(reports,
              (std::vector<Report>{{part(1), 1, 3, 3000000}, {part(2), 2, 3, 3000000}, {part(3), 3, 3, 3000000}}));
}

TEST_F(ProgressReports, AJoinWithoutAManifestCountsThePartsOnDisk) {
    write_file(part(1), pattern_bytes(2 << 20));
    write_file(part(2), pattern_bytes(1 << 20, 2));

    ASSERT_EQ(run_join(window, {part(1), dir / "out.bin"}), Outcome::Finished);

    EXPECT_EQ(reports, (std::vector<Report>{{part(1), 1, 2, 3 << 20}, {part(2), 2, 2, 3 << 20}}));
    EXPECT_EQ(bytes_done.back(), 3 << 20);
}

// On removable media the parts come one diskette at a time, and the manifest with the last: what
// one diskette holds is no total.
TEST_F(ProgressReports, AJoinFromDiskettesWithoutTheManifestHasNoTotal) {
    DriveFolders drives;
    const std::string a = drives.on("A:");
    if (!drives.missing().empty())
        GTEST_SKIP() << drives.missing();
    write_file(a + "data.1", pattern_bytes(2 << 20));
    write_file(a + "data.2", pattern_bytes(1 << 20, 2));

    ASSERT_EQ(run_join(window, {a + "data.1", "out.bin"}, native_file_system(), PathStyle::Windows), Outcome::Finished);

    EXPECT_EQ(reports, (std::vector<Report>{{a + "data.1", 1, 0, 0}, {a + "data.2", 2, 0, 0}}));
}

TEST_F(ProgressReports, TheCheckOfASetCountsItsParts) {
    write_file(dir / "input.bin", pattern_bytes(3 << 20));
    ASSERT_EQ(run_split(window, {dir / "input.bin", dir / "data.zip", "2048"}), Outcome::Finished);
    reports.clear();

    ASSERT_EQ(run_verify(window, part(1)), Outcome::Finished);

    EXPECT_EQ(reports, (std::vector<Report>{{part(1), 1, 2, 3 << 20}, {part(2), 2, 2, 3 << 20}}));
}

std::string crc_hex(const std::string& bytes) {
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc32_portable(0, bytes.data(), bytes.size()));
    return text;
}

// Another tool's set: its parts, the check file beside them, and the parts that it counts.
struct ForeignCase {
    const char* name;
    std::vector<std::string> parts;
    const char* check_file; // empty: none
    // The check file's text, from the parts' bytes and the whole file's.
    std::function<std::string(const std::vector<std::string>&, const std::string&)> check_text;
    std::size_t parts_listed; // the first so many parts make the set
};

void PrintTo(const ForeignCase& c, std::ostream* out) {
    *out << c.name;
}

class ForeignSetReports : public ProgressReports, public ::testing::WithParamInterface<ForeignCase> {};

// The join and the check of another tool's set know the total and the count from the plan of the
// set, made before the first byte moves (the check file's sizes, which the parts on disk are held
// to, or the parts' own), and name each part with its place in the set.
TEST_P(ForeignSetReports, KnowTheTotalAndThePartsBeforeTheFirstByte) {
    const ForeignCase& c = GetParam();
    std::vector<std::string> pieces;
    std::string whole;
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
        // More than one buffer a part, the last one shorter.
        pieces.push_back(pattern_bytes(i + 1 == c.parts.size() ? 100000 : 300000, static_cast<unsigned>(i + 1)));
        write_file(dir / c.parts[i], pieces.back());
        if (i < c.parts_listed)
            whole += pieces.back();
    }
    if (*c.check_file)
        write_file(dir / c.check_file, c.check_text(pieces, whole));
    std::vector<Report> expected;
    for (std::size_t i = 0; i < c.parts_listed; ++i)
        expected.emplace_back(dir / c.parts[i], static_cast<std::int32_t>(i + 1),
                              static_cast<std::int32_t>(c.parts_listed), static_cast<std::int64_t>(whole.size()));

    EXPECT_EQ(run_join(window, {dir / c.parts[0], dir / "out.bin"}), Outcome::Finished);
    EXPECT_EQ(reports, expected) << "the join";
    EXPECT_EQ(bytes_done.back(), static_cast<std::int64_t>(whole.size()));
    // Without a check file there is nothing to check the set against, and no byte is read.
    if (!*c.check_file)
        return;
    reports.clear();
    EXPECT_EQ(run_verify(window, dir / c.parts[0]), Outcome::Finished);
    EXPECT_EQ(reports, expected) << "the check";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignSetReports,
    ::testing::Values(
        ForeignCase{
            "numbered_parts_without_a_check_file", {"movie.mkv.001", "movie.mkv.002", "movie.mkv.003"}, "", {}, 3},
        ForeignCase{"a_crc_file_that_records_the_whole_file",
                    {"movie.mkv.001", "movie.mkv.002", "movie.mkv.003"},
                    "movie.mkv.crc",
                    [](const std::vector<std::string>&, const std::string& whole) {
                        return "filename=movie.mkv\r\nsize=" + std::to_string(whole.size()) +
                               "\r\ncrc32=" + crc_hex(whole) + "\r\n";
                    },
                    3},
        // A part on disk past those that the check file lists is no part of the set.
        ForeignCase{"an_sfv_file_that_lists_fewer_parts_than_the_disk_holds",
                    {"backup.001", "backup.002", "backup.003"},
                    "backup.sfv",
                    [](const std::vector<std::string>& pieces, const std::string&) {
                        return "backup.001 " + crc_hex(pieces[0]) + "\r\nbackup.002 " + crc_hex(pieces[1]) + "\r\n";
                    },
                    2},
        ForeignCase{"gnu_names_without_a_check_file", {"xaa", "xab"}, "", {}, 2}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace vorlith::testing
