// Splits and joins at the edges of the machine: a disk that fills up, and files past 2 GiB.
#include "core/split_procedure.h"

#include "core/join_procedure.h"
#include "core/verify_procedure.h"

#include "recording_window.h"
#include "skip_or_fail.h"
#include "small_disk.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vorlith::testing {
namespace {

constexpr std::size_t kDiskSize = 256 * 1024;

TEST(SplitOnAFullDisk, WriteFailureIsPromptedAndAbortAbandonsTheRun) {
    SmallDisk disk(kDiskSize);
    if (!disk.mounted())
        SKIP_OR_FAIL(testing::SmallDisk::unavailable());
    TempDir dir;
    write_file(dir / "input.bin", pattern_bytes(300 * 1024));
    RecordingWindow window;
    window.answers = {RetryChoice::Abort};
    const int descriptors = testing::open_descriptor_count();

    EXPECT_EQ(run_split(window, {dir / "input.bin", disk / "data.zip", "0"}), Outcome::Abandoned);

    EXPECT_EQ(window.prompts, Lines{"File Write Error"});
    EXPECT_EQ(window.lines, Lines{"Copying 300 K bytes..."}) << "a part cut short is never reported as written";
    EXPECT_TRUE(std::filesystem::exists(disk / "data.1")) << "what was written stays";
    EXPECT_EQ(testing::open_descriptor_count(), descriptors);
}

TEST(SplitOnAFullDisk, RetryAfterSpaceIsFreedCompletesThePartExactly) {
    SmallDisk disk(kDiskSize);
    if (!disk.mounted())
        SKIP_OR_FAIL(testing::SmallDisk::unavailable());
    TempDir dir;
    const std::string input = pattern_bytes(200 * 1024);
    write_file(dir / "input.bin", input);
    write_file(disk / "ballast", pattern_bytes(128 * 1024, 2));
    RecordingWindow window;
    window.answers = {RetryChoice::Retry};
    window.before_answer = [&](const std::string&) { std::filesystem::remove(disk / "ballast"); };
    const int descriptors = testing::open_descriptor_count();

    EXPECT_EQ(run_split(window, {dir / "input.bin", disk / "data.zip", "150"}), Outcome::Finished);

    EXPECT_EQ(testing::open_descriptor_count(), descriptors);
    EXPECT_EQ(window.prompts, Lines{"File Write Error"});
    EXPECT_EQ(read_file(disk / "data.1") + read_file(disk / "data.2"), input);
    EXPECT_EQ(window.lines.end()[-2], "Finished! Total of 200 K bytes written.");
    EXPECT_EQ(window.lines.back(), "Manifest: " + (disk / "data.sfv") + " written (2 parts).");
}

// The parts fit, their manifest does not: 2000 parts of 1 K take a page each of a disk of 2005
// pages (one more holds the manifest that says the set is unfinished; the empty part that ends a
// set of whole parts takes none), and the list of 2001 parts needs more than the pages left. The prompt names the manifest's new file; Abort removes it and
// leaves the unfinished manifest, so that the join refuses the set.
TEST(SplitOnAFullDisk, ManifestThatDoesNotFitLeavesTheSetUnfinished) {
    constexpr std::size_t kPage = 4096;
    SmallDisk disk(2005 * kPage);
    if (!disk.mounted())
        SKIP_OR_FAIL(testing::SmallDisk::unavailable());
    TempDir dir;
    write_file(dir / "input.bin", pattern_bytes(2000 * 1024));
    RecordingWindow window;
    window.answers = {RetryChoice::Abort};
    const int descriptors = testing::open_descriptor_count();

    EXPECT_EQ(run_split(window, {dir / "input.bin", disk / "n.zip", "1"}), Outcome::Abandoned);

    EXPECT_EQ(testing::open_descriptor_count(), descriptors);
    EXPECT_EQ(window.prompts, Lines{"File Write Error"});
    ASSERT_EQ(window.reasons.size(), 1u);
    EXPECT_NE(window.reasons[0].find(disk / "n.sfv.new"), std::string::npos) << window.reasons[0];
    ASSERT_EQ(window.lines.size(), 2003u) << "the Copying line, a line for each part, the Finished line";
    EXPECT_EQ(window.lines.back(), "Finished! Total of 2000 K bytes written.") << "no Manifest line";
    EXPECT_TRUE(std::filesystem::exists(disk / "n.2000"));
    EXPECT_FALSE(std::filesystem::exists(disk / "n.sfv.new"));

    RecordingWindow join_window;
    EXPECT_EQ(run_join(join_window, {disk / "n.1", dir / "out.bin"}), Outcome::Stopped);
    EXPECT_EQ(join_window.lines, Lines{"Error: The split that wrote this set did not finish: " + (disk / "n.sfv")});
    EXPECT_FALSE(std::filesystem::exists(dir / "out.bin"));
}

// Reads `size` bytes at `offset` of a file.
std::string bytes_at(const std::string& name, std::int64_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    std::ifstream in(std::filesystem::u8path(name), std::ios::binary);
    in.seekg(offset);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

TEST(SplitAndJoinPast2GiB, PartsOutputAndFiguresAreRight) {
    constexpr std::int64_t kGiB = std::int64_t{1} << 30;
    constexpr std::int64_t kSize = 2 * kGiB + 5000;
    TempDir dir;
    // A sparse input with marked bytes around each part boundary and at its end.
    const std::string input = dir / "big.img";
    const std::string mark = pattern_bytes(8192, 3);
    write_file(input, "");
    std::filesystem::resize_file(std::filesystem::u8path(input), kSize);
    {
        std::fstream out(std::filesystem::u8path(input), std::ios::binary | std::ios::in | std::ios::out);
        for (std::int64_t at : {std::int64_t{0}, kGiB - 4096, 2 * kGiB - 4096}) {
            out.seekp(at);
            out.write(mark.data(), static_cast<std::streamsize>(mark.size()));
        }
        ASSERT_TRUE(out.flush());
    }
    RecordingWindow window;

    EXPECT_EQ(run_split(window, {input, dir / "big.zip", "1048576"}), Outcome::Finished);

    EXPECT_EQ(window.lines,
              (Lines{"Copying 2097156 K bytes...", "File: " + (dir / "big.1") + " written (1048576 K bytes written)",
                     "File: " + (dir / "big.2") + " written (1048576 K bytes written)",
                     "File: " + (dir / "big.3") + " written (5 K bytes written)",
                     "Finished! Total of 2097156 K bytes written.",
                     "Manifest: " + (dir / "big.sfv") + " written (3 parts)."}));
    EXPECT_EQ(std::filesystem::file_size(dir / "big.1"), kGiB);
    EXPECT_EQ(std::filesystem::file_size(dir / "big.2"), kGiB);
    EXPECT_EQ(std::filesystem::file_size(dir / "big.3"), 5000u);
    EXPECT_EQ(bytes_at(dir / "big.1", 0, 8192), mark);
    EXPECT_EQ(bytes_at(dir / "big.1", kGiB - 4096, 4096) + bytes_at(dir / "big.2", 0, 4096), mark);
    EXPECT_EQ(bytes_at(dir / "big.2", kGiB - 4096, 4096) + bytes_at(dir / "big.3", 0, 4096), mark);
    EXPECT_EQ(bytes_at(dir / "big.3", 4096, 904), std::string(904, '\0'));

    window = RecordingWindow();
    EXPECT_EQ(run_join(window, {dir / "big.1", dir / "joined.img"}), Outcome::Finished);
    EXPECT_EQ(window.lines.back(), "Output file: " + (dir / "joined.img") + " written (2097156 K bytes).");
    EXPECT_EQ(std::filesystem::file_size(dir / "joined.img"), static_cast<std::uintmax_t>(kSize));
    for (std::int64_t at : {std::int64_t{0}, kGiB - 4096, 2 * kGiB - 4096})
        EXPECT_EQ(bytes_at(dir / "joined.img", at, 8192), mark) << at;
}

#ifdef _WIN32
// Past 4 GiB the system's sizes and offsets need their high 32 bits, which Windows hands over as
// halves of their own. A sparse input of 4 GiB + 5000 bytes with marked bytes around each part
// boundary is split into parts of 1 GiB, and the set is checked by a verify (which writes nothing).
TEST(SplitAndVerifyPast4GiB, PartsFiguresAndCheckAreRight) {
    constexpr std::int64_t kGiB = std::int64_t{1} << 30;
    constexpr std::int64_t kSize = 4 * kGiB + 5000;
    TempDir dir;
    const std::string input = dir / "big.img";
    const std::string mark = pattern_bytes(8192, 4);
    write_file(input, "");
    std::filesystem::resize_file(std::filesystem::u8path(input), kSize);
    const std::int64_t marks[] = {0, kGiB - 4096, 2 * kGiB - 4096, 3 * kGiB - 4096, 4 * kGiB - 4096};
    {
        std::fstream out(std::filesystem::u8path(input), std::ios::binary | std::ios::in | std::ios::out);
        for (std::int64_t at : marks) {
            out.seekp(at);
            out.write(mark.data(), static_cast<std::streamsize>(mark.size()));
        }
        ASSERT_TRUE(out.flush());
    }
    RecordingWindow window;

    EXPECT_EQ(run_split(window, {input, dir / "big.zip", "1048576"}), Outcome::Finished);

    Lines expected{"Copying 4194308 K bytes..."};
    for (int part = 1; part <= 4; ++part)
        expected.push_back("File: " + (dir / ("big." + std::to_string(part))) + " written (1048576 K bytes written)");
    expected.push_back("File: " + (dir / "big.5") + " written (5 K bytes written)");
    expected.push_back("Finished! Total of 4194308 K bytes written.");
    expected.push_back("Manifest: " + (dir / "big.sfv") + " written (5 parts).");
    EXPECT_EQ(window.lines, expected);
    for (int part = 1; part <= 4; ++part)
        EXPECT_EQ(std::filesystem::file_size(dir / ("big." + std::to_string(part))), kGiB) << part;
    EXPECT_EQ(std::filesystem::file_size(dir / "big.5"), 5000u);
    EXPECT_EQ(bytes_at(dir / "big.1", 0, 8192), mark);
    for (int part = 1; part <= 4; ++part)
        EXPECT_EQ(bytes_at(dir / ("big." + std::to_string(part)), kGiB - 4096, 4096) +
                      bytes_at(dir / ("big." + std::to_string(part + 1)), 0, 4096),
                  mark)
            << "across the end of part " << part;

    window = RecordingWindow();
    EXPECT_EQ(run_verify(window, dir / "big.1"), Outcome::Finished);
    EXPECT_EQ(window.lines.back(), "The set is whole: 5 parts, 4294972296 bytes of big.img.");
}
#endif

} // namespace
} // namespace vorlith::testing
