// Closes that the system fails: a disk that accepts every write and then fails the close, as one
// that reports a deferred write error there; on removable media, where every file written is
// flushed to the device before its close, a disk that fails that flush. The file is not reported as written: the prompt
// shows "File Write Error", the run is abandoned whatever the answer, and a split so abandoned leaves a set that no
// join takes as whole (its manifest still says that the split did not finish).
#include "core/join_procedure.h"
#include "core/split_procedure.h"

#include "failing_disk.h"
#include "recording_window.h"
#include "skip_or_fail.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace vorlith::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t K = 1024;

struct CloseFault {
    const char* name;
    bool join;              // the join writes its output to the failing disk, the split its parts
    const char* bad_file;   // the file whose close fails ...
    int spared;             // ... after this many closes of files of that name succeeded
    RetryChoice answer;     // to the prompt
    std::size_t lines_kept; // the status lines of the run without the fault that come before it
};

void PrintTo(const CloseFault& fault, std::ostream* out) {
    *out << fault.name;
}

std::string PrintToString(const ::testing::TestParamInfo<CloseFault>& info) {
    return info.param.name;
}

class CloseFaultTest : public ::testing::TestWithParam<CloseFault> {
protected:
    testing::FailingDisk disk;
    testing::TempDir dir;
    const std::string input = pattern_bytes(250 * K);

    void SetUp() override {
        if (!disk.mounted())
            SKIP_OR_FAIL("cannot mount a FUSE file system here (needs root and /dev/fuse); not run");
        write_file(dir / "input.bin", input);
        if (GetParam().join) {
            RecordingWindow window;
            ASSERT_EQ(run_split(window, {dir / "input.bin", dir / "data.zip", "100"}), Outcome::Finished);
        }
    }

    Outcome run(RecordingWindow& window) {
        if (GetParam().join)
            return run_join(window, {dir / "data.1", disk / "out.bin"});
        return run_split(window, {dir / "input.bin", disk / "data.zip", "100"});
    }

    // The lines of a run without the fault; what it wrote is removed again.
    Lines lines_without_fault() {
        RecordingWindow window;
        EXPECT_EQ(run(window), Outcome::Finished);
        for (const char* name : {"out.bin", "data.1", "data.2", "data.3", "data.sfv"})
            fs::remove(disk / name);
        EXPECT_FALSE(fs::exists(disk / "data.1"));
        return window.lines;
    }
};

TEST_P(CloseFaultTest, FailedCloseIsPromptedAndTheFileIsNeverReportedAsWritten) {
    const Lines clean = lines_without_fault();
    disk.break_close(GetParam().bad_file, GetParam().spared);
    RecordingWindow window;
    window.answers = {GetParam().answer};
    const int descriptors = testing::open_descriptor_count();

    EXPECT_EQ(run(window), Outcome::Abandoned);

    EXPECT_EQ(testing::open_descriptor_count(), descriptors) << "a file stayed open";
    EXPECT_EQ(window.prompts, Lines{"File Write Error"});
    ASSERT_EQ(window.reasons.size(), 1u);
    EXPECT_NE(window.reasons[0].find(disk / GetParam().bad_file), std::string::npos) << window.reasons[0];
    ASSERT_LE(GetParam().lines_kept, clean.size());
    EXPECT_EQ(window.lines, Lines(clean.begin(), clean.begin() + GetParam().lines_kept))
        << "no line for the file whose close failed, nor any after it";
    EXPECT_FALSE(fs::exists(disk / "data.sfv.new")) << "the manifest's new file is removed again";
}

using SplitCloseFaultTest = CloseFaultTest;

TEST_P(SplitCloseFaultTest, SplitSoAbandonedLeavesASetThatNoJoinTakes) {
    disk.break_close(GetParam().bad_file, GetParam().spared);
    RecordingWindow split_window;
    split_window.answers = {GetParam().answer};
    ASSERT_EQ(run(split_window), Outcome::Abandoned);
    disk.repair();

    RecordingWindow window;
    const Outcome joined = run_join(window, {disk / "data.1", dir / "out.bin"});

    EXPECT_EQ(joined, Outcome::Stopped) << ::testing::PrintToString(window.lines);
    EXPECT_FALSE(fs::exists(dir / "out.bin"));
    const Lines refusals = {"Error: The split that wrote this set did not finish: " + (disk / "data.sfv"),
                            "Error: Part 1 file does not exist."};
    EXPECT_TRUE(std::find(refusals.begin(), refusals.end(), window.lines.front()) != refusals.end())
        << window.lines.front();
}

// A split of 250 K into parts of 100 K writes data.sfv.new twice: the manifest that says the set
// is unfinished, before part 1, and the finished one after the last part.
const CloseFault kSplitCloses[] = {
    {"SplitPart2", false, "data.2", 0, RetryChoice::Abort, 2},
    {"SplitLastPartAnsweredRetry", false, "data.3", 0, RetryChoice::Retry, 3},
    {"SplitUnfinishedManifest", false, "data.sfv.new", 0, RetryChoice::Abort, 1},
    {"SplitFinishedManifest", false, "data.sfv.new", 1, RetryChoice::Cancel, 5},
};
const CloseFault kJoinCloses[] = {
    {"JoinOutput", true, "out.bin", 0, RetryChoice::Abort, 4},
    {"JoinOutputAnsweredRetry", true, "out.bin", 0, RetryChoice::Retry, 4},
};
INSTANTIATE_TEST_SUITE_P(Splits, CloseFaultTest, ::testing::ValuesIn(kSplitCloses), PrintToString);
INSTANTIATE_TEST_SUITE_P(Joins, CloseFaultTest, ::testing::ValuesIn(kJoinCloses), PrintToString);
INSTANTIATE_TEST_SUITE_P(Splits, SplitCloseFaultTest, ::testing::ValuesIn(kSplitCloses), PrintToString);

// The folder where the system mounts removable media: names in it count as removable. Made for the
// test where it is missing, and removed again.
class MediaFolder {
public:
    MediaFolder() { made_ = fs::create_directories(path_, error_); }
    ~MediaFolder() {
        if (made_)
            fs::remove(path_, error_);
    }
    const fs::path& path() const { return path_; }

private:
    const fs::path path_ = "/run/media";
    std::error_code error_;
    bool made_ = false;
};

class SyncFaultTest : public ::testing::TestWithParam<CloseFault> {
protected:
    MediaFolder media;
    testing::FailingDisk disk{media.path()};
    testing::TempDir dir;
};

TEST_P(SyncFaultTest, FailedFlushToTheDeviceIsPromptedAndTheFileIsNeverReportedAsWritten) {
    if (!disk.mounted())
        SKIP_OR_FAIL("cannot mount a FUSE file system in /run/media here (needs root and /dev/fuse); not run");
    write_file(dir / "input.bin", pattern_bytes(250 * K));
    RecordingWindow window;
    if (GetParam().join) {
        ASSERT_EQ(run_split(window, {dir / "input.bin", dir / "data.zip", "100"}), Outcome::Finished);
    }
    disk.break_sync(GetParam().bad_file);
    window = RecordingWindow();
    window.answers = {GetParam().answer};
    const int descriptors = testing::open_descriptor_count();

    const Outcome outcome = GetParam().join ? run_join(window, {dir / "data.1", disk / "out.bin"})
                                            : run_split(window, {dir / "input.bin", disk / "data.zip", "100"});

    EXPECT_EQ(outcome, Outcome::Abandoned);
    EXPECT_EQ(testing::open_descriptor_count(), descriptors) << "a file stayed open";
    EXPECT_EQ(window.prompts, Lines{"File Write Error"});
    ASSERT_EQ(window.reasons.size(), 1u);
    EXPECT_NE(window.reasons[0].find(disk / GetParam().bad_file), std::string::npos) << window.reasons[0];
    ASSERT_EQ(window.lines.size(), GetParam().lines_kept) << ::testing::PrintToString(window.lines);
    for (const std::string& line : window.lines)
        EXPECT_EQ(line.find(disk / GetParam().bad_file + " written"), std::string::npos) << line;
}

const CloseFault kSyncs[] = {
    {"SplitPart2", false, "data.2", 0, RetryChoice::Abort, 2},
    {"JoinOutput", true, "out.bin", 0, RetryChoice::Retry, 4},
};
INSTANTIATE_TEST_SUITE_P(Removable, SyncFaultTest, ::testing::ValuesIn(kSyncs), PrintToString);

} // namespace
} // namespace vorlith::testing
