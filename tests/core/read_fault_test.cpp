// Reads that the system fails in the middle of a run: the input of a split, or a part of a join,
// lies on a disk whose reads fail at a given byte. The prompt shows "File Read Error". Abort
// abandons the run: every file closed, no line after those of the parts finished before the
// failure. The split deliberately does the same as the join here: it never reports a part whose
// bytes did not all arrive, so there is neither a line for the broken part nor a "Finished" line.
// Retry, once the fault is gone, reads again at the same position: the run ends exactly as one
// without the fault, its output equal to the input.
#include "core/join_procedure.h"
#include "core/split_procedure.h"

#include "failing_disk.h"
#include "recording_window.h"
#include "skip_or_fail.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vorlith::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t K = 1024;

struct ReadFault {
    const char* name;
    bool join;               // a join reads its parts from the failing disk, a split its input
    const char* blocks;      // the split's blocks per part
    std::int64_t input_size; // of the file split, or of the parts joined together
    const char* bad_file;    // the file read
    std::int64_t bad_offset; // reads that reach this byte fail
    std::size_t lines_kept;  // the status lines written before the failure
};

void PrintTo(const ReadFault& fault, std::ostream* out) {
    *out << fault.name;
}

std::string PrintToString(const ::testing::TestParamInfo<ReadFault>& info) {
    return info.param.name;
}

class ReadFaultTest : public ::testing::TestWithParam<ReadFault> {
protected:
    testing::FailingDisk disk;
    testing::TempDir dir;
    const std::string input = pattern_bytes(static_cast<std::size_t>(GetParam().input_size));

    void SetUp() override {
        if (!disk.mounted())
            SKIP_OR_FAIL("cannot mount a FUSE file system here (needs root and /dev/fuse); not run");
        if (GetParam().join) {
            disk.put("data.1", input.substr(0, 200 * K));
            disk.put("data.2", input.substr(200 * K));
        } else {
            disk.put("input.bin", input);
        }
    }

    Outcome run(RecordingWindow& window) {
        if (GetParam().join)
            return run_join(window, {disk / "data.1", dir / "out.bin"});
        return run_split(window, {disk / "input.bin", dir / "data.zip", GetParam().blocks});
    }

    // The lines of a run without the fault; what it wrote is removed again.
    Lines lines_without_fault() {
        RecordingWindow window;
        EXPECT_EQ(run(window), Outcome::Finished);
        for (const auto& entry : fs::directory_iterator(dir.path()))
            fs::remove(entry.path());
        return window.lines;
    }

    // What the run wrote, put back together: the output of a join, the parts of a split in order.
    std::string written() {
        if (GetParam().join)
            return testing::read_file(dir / "out.bin");
        std::string bytes;
        for (int part = 1; fs::exists(dir / ("data." + std::to_string(part))); ++part)
            bytes += testing::read_file(dir / ("data." + std::to_string(part)));
        return bytes;
    }
};

TEST_P(ReadFaultTest, AbortAbandonsAfterTheFinishedPartsWithEveryFileClosed) {
    const Lines clean = lines_without_fault();
    disk.break_at(GetParam().bad_file, GetParam().bad_offset);
    RecordingWindow window;
    window.answers = {RetryChoice::Abort};
    const int descriptors = testing::open_descriptor_count();

    EXPECT_EQ(run(window), Outcome::Abandoned);

    EXPECT_EQ(testing::open_descriptor_count(), descriptors) << "a file stayed open";
    EXPECT_EQ(window.prompts, Lines{"File Read Error"});
    ASSERT_LE(GetParam().lines_kept, clean.size());
    EXPECT_EQ(window.lines, Lines(clean.begin(), clean.begin() + GetParam().lines_kept))
        << "abandoned: no line for the part being read, no last line";
    const std::string kept = written();
    EXPECT_LT(kept.size(), input.size());
    EXPECT_EQ(kept, input.substr(0, kept.size())) << "what was written before the failure stays as it was";
}

TEST_P(ReadFaultTest, RetryReadsAgainAtTheSamePositionAndEndsAsWithoutTheFault) {
    const Lines clean = lines_without_fault();
    disk.break_at(GetParam().bad_file, GetParam().bad_offset);
    RecordingWindow window;
    window.answers = {RetryChoice::Retry};
    window.before_answer = [&](const std::string&) { disk.repair(); };
    const int descriptors = testing::open_descriptor_count();

    EXPECT_EQ(run(window), Outcome::Finished);

    EXPECT_EQ(testing::open_descriptor_count(), descriptors) << "a file stayed open";
    EXPECT_EQ(window.prompts, Lines{"File Read Error"});
    EXPECT_EQ(window.lines, clean);
    EXPECT_EQ(written(), input);
}

// The kernel asks the disk for at most 128 KiB at a time: a read of 256 KiB that meets the bad byte
// past its first 128 KiB returns what came before it, and the read that follows fails. Large files
// are read like small ones, a buffer at a time, so a failure deep in them is met the same way.
INSTANTIATE_TEST_SUITE_P(
    Reads, ReadFaultTest,
    ::testing::Values(ReadFault{"SplitInsideAPart", false, "100", 600 * K, "input.bin", 250 * K, 3},
                      ReadFault{"SplitInsideALongRead", false, "0", 600 * K, "input.bin", 450 * K, 1},
                      ReadFault{"SplitDeepInALargeInput", false, "1024", 5120 * K, "input.bin", 4396 * K, 5},
                      ReadFault{"JoinInsideTheSecondPart", true, "", 600 * K, "data.2", 100 * K, 2},
                      ReadFault{"JoinDeepInALargePart", true, "", 5120 * K, "data.2", 4096 * K, 2},
                      ReadFault{"JoinAtTheFirstByte", true, "", 600 * K, "data.1", 0, 1}),
    PrintToString);

} // namespace
} // namespace vorlith::testing
