// Every fault row of the split and the join over the file layer's double: no root, no FUSE, no
// tmpfs, so they run wherever the core runs. The FUSE and tmpfs tests show the real layer.
#include "core/join_procedure.h"
#include "core/split_procedure.h"

#include "failing_files.h"
#include "recording_window.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace vorlith::testing {
namespace {

enum class Run { Split, Join };

// One row of the fault tables: in this kind of run, calls of `op` fail from the nth on, and
// `prompt` is the one question the user must then see.
struct FaultCase {
    const char* name;
    Run run;
    FileOp op;
    int nth;
    const char* prompt;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

class FileFaultTest : public ::testing::TestWithParam<FaultCase> {
protected:
    TempDir dir;
    // Long enough for three parts at size "2", so that a row can strike in the middle of a run and
    // not only at its first call.
    const std::string input = pattern_bytes(5000);
    FailingFileSystem files{native_file_system()};

    void SetUp() override {
        write_file(dir / "input.bin", input);
        if (GetParam().run == Run::Join) {
            RecordingWindow quiet;
            // The split that makes the join's parts is not given the double, so the fault can only
            // strike the join under test.
            ASSERT_EQ(run_split(quiet, {dir / "input.bin", dir / "data.zip", "2"}), Outcome::Finished);
        }
    }
    Outcome run(RecordingWindow& window) {
        if (GetParam().run == Run::Split)
            return run_split(window, {dir / "input.bin", dir / "data.zip", "2"}, files);
        return run_join(window, {dir / "data.1", dir / "joined.bin"}, files);
    }
    // What the run produced, in a form to compare with the input: the joined file, or the split's
    // three parts put together in order.
    std::string output() const {
        if (GetParam().run == Run::Join)
            return read_file(dir / "joined.bin");
        std::string bytes;
        for (const char* part : {"data.1", "data.2", "data.3"})
            bytes += read_file(dir / part);
        return bytes;
    }
};

TEST_P(FileFaultTest, AbortAbandonsTheRunAfterOnePrompt) {
    files.fail_at(GetParam().op, GetParam().nth);
    RecordingWindow window;
    window.answers = {RetryChoice::Abort};

    EXPECT_EQ(run(window), Outcome::Abandoned);

    EXPECT_EQ(window.prompts, Lines{GetParam().prompt});
    // The double stays broken after the answer, so another call of the same operation, say during
    // the clean-up, would raise this above 1.
    EXPECT_EQ(files.failures(), 1);
}

TEST_P(FileFaultTest, CancelAbandonsTheRunAsAbortDoes) {
    files.fail_at(GetParam().op, GetParam().nth);
    RecordingWindow window;
    window.answers = {RetryChoice::Cancel};

    EXPECT_EQ(run(window), Outcome::Abandoned);

    EXPECT_EQ(window.prompts, Lines{GetParam().prompt});
}

// Retry after a fault that the user has mended: the operation runs again and the run ends as it
// would have without the fault. (A failed close leaves its file closed: no retry row for it.)
class RetryFaultTest : public FileFaultTest {};

TEST_P(RetryFaultTest, RetryAfterTheFaultIsMendedEndsAsWithoutIt) {
    files.fail_at(GetParam().op, GetParam().nth);
    RecordingWindow window;
    window.answers = {RetryChoice::Retry};
    // The double fails every call from the nth on, so it must be repaired before the retry, or a
    // second prompt would follow.
    window.before_answer = [&](const std::string&) { files.repair(); };

    EXPECT_EQ(run(window), Outcome::Finished);

    EXPECT_EQ(window.prompts, Lines{GetParam().prompt});
    // Shows that the repeated operation neither lost bytes nor wrote some twice.
    EXPECT_EQ(output(), input);
}

// An nth above 1 lets earlier calls succeed: split_part_create passes two creates and fails the
// third.
const FaultCase kOpenCreateReadWrite[] = {
    {"split_open", Run::Split, FileOp::Open, 1, "File Open Error"},
    {"split_first_create", Run::Split, FileOp::Create, 1, "File Create Error"},
    {"split_part_create", Run::Split, FileOp::Create, 3, "File Create Error"},
    {"split_read", Run::Split, FileOp::Read, 2, "File Read Error"},
    {"split_write", Run::Split, FileOp::Write, 2, "File Write Error"},
    {"join_part_open", Run::Join, FileOp::Open, 2, "File Open Error"},
    {"join_create", Run::Join, FileOp::Create, 1, "File Create Error"},
    {"join_read", Run::Join, FileOp::Read, 3, "File Read Error"},
    {"join_write", Run::Join, FileOp::Write, 1, "File Write Error"},
};
// A failed close is expected to show the write prompt. These rows have a table of their own so
// that RetryFaultTest can leave them out.
const FaultCase kClose[] = {
    {"split_close", Run::Split, FileOp::Close, 2, "File Write Error"},
    {"join_close", Run::Join, FileOp::Close, 1, "File Write Error"},
};

// The returned name becomes part of the test's name, so names must be unique within a table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, FileFaultTest, ::testing::ValuesIn(kOpenCreateReadWrite),
                         [](const auto& info) { return info.param.name; });
// A second set of rows for the same suite needs a prefix of its own.
INSTANTIATE_TEST_SUITE_P(CloseFaults, FileFaultTest, ::testing::ValuesIn(kClose),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Faults, RetryFaultTest, ::testing::ValuesIn(kOpenCreateReadWrite),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace vorlith::testing
