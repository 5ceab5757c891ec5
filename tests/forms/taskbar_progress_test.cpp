// What a run of a work window shows outside the window: the progress on the taskbar button or the
// launcher entry, paused while the run waits for an answer, a failure left showing, and a word at
// the end for a user who is not looking; and what the run is called there.
#include "core/join_procedure.h"
#include "core/split_procedure.h"
#include "forms/run_names.h"
#include "forms/work_window_run.h"
#include "tests/core/temp_dir.h"
#include "tests/forms/recording_form.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace std::chrono_literals;

namespace vorlith::testing {
namespace {

constexpr std::int64_t kMiB = 1 << 20;

using Calls = std::vector<std::string>;

struct NamesCase {
    const char* name;
    RunNames (*names)(const std::string&);
    const char* file;
    RunNames expected;
};

void PrintTo(const NamesCase& c, std::ostream* out) {
    *out << c.name;
}

class RunNamesOf : public ::testing::TestWithParam<NamesCase> {};

TEST_P(RunNamesOf, NameTheFileWithoutItsFolder) {
    const NamesCase& c = GetParam();
    const RunNames names = c.names(native_name(c.file));
    EXPECT_EQ(names.title, c.expected.title);
    EXPECT_EQ(names.finished, c.expected.finished);
    EXPECT_EQ(names.warned, c.expected.warned);
    EXPECT_EQ(names.stopped, c.expected.stopped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunNamesOf,
    ::testing::Values(NamesCase{"split",
                                split_run_names,
                                "/home/ann/movie.avi",
                                {"Splitting movie.avi", "Split finished: movie.avi",
                                 "Split finished with a warning: movie.avi", "Split stopped: movie.avi"}},
                      NamesCase{"join",
                                join_run_names,
                                "/home/ann/out/movie.avi",
                                {"Joining movie.avi", "Join finished: movie.avi",
                                 "Join finished with a warning: movie.avi", "Join stopped: movie.avi"}},
                      NamesCase{"no_name",
                                join_run_names,
                                "/home/ann/",
                                {"Joining", "Join finished", "Join finished with a warning", "Join stopped"}}),
    [](const auto& info) { return info.param.name; });

class TaskbarProgress : public ::testing::Test {
protected:
    TempDir dir;
    RecordingWorkWindow window;

    // split: a split of `size` bytes in parts of `blocks`, run as the split window runs it, its
    // progress shown at once.
    Outcome split(std::int64_t size, const std::string& blocks, std::chrono::milliseconds show_after = 0ms) {
        write_file(dir / "big.bin", pattern_bytes(size));
        WorkWindowRun run(window, kSplitPromptSuffix, split_run_names(dir / "big.bin"), show_after);
        const Outcome outcome = run_split(run, {dir / "big.bin", dir / "big.zip", blocks});
        run.end(outcome);
        return outcome;
    }
};

TEST_F(TaskbarProgress, ALongRunShowsItsProgressAndIsAnnouncedAtItsEnd) {
    EXPECT_EQ(split(3 * kMiB, "0"), Outcome::Finished);

    ASSERT_GE(window.taskbar_calls.size(), 4u);
    EXPECT_EQ(window.taskbar_calls.front(), "clear");
    // The first figures are those of the first MiB; later ones come as the window's figures do.
    EXPECT_EQ(window.taskbar_calls[1], "progress 333");
    EXPECT_EQ(window.taskbar_calls[window.taskbar_calls.size() - 2], "clear");
    EXPECT_EQ(window.taskbar_calls.back(),
              "announce: Split finished: big.bin | Manifest: " + (dir / "big.sfv") + " written (1 part).");
    EXPECT_EQ(window.figures.front().title, "Splitting big.bin");
}

TEST_F(TaskbarProgress, AShortRunLeavesTheTaskbarAloneAndIsNotAnnounced) {
    EXPECT_EQ(split(3 * kMiB, "0", 60s), Outcome::Finished);
    EXPECT_EQ(window.taskbar_calls, Calls{"clear"});
}

// A part that cannot be created: the prompt waits with the taskbar paused; given up, the run
// leaves the failure showing and is announced as stopped, with its last line.
TEST_F(TaskbarProgress, PausedWhileThePromptWaitsAndTheFailureLeftShowing) {
    std::filesystem::create_directory(std::filesystem::u8path(dir / "big.2"));
    window.answers = {RetryChoice::Retry, RetryChoice::Abort};

    EXPECT_EQ(split(3 * kMiB, "1024"), Outcome::Abandoned);

    // The announcement carries the run's last line: the reason that it was given up for.
    ASSERT_EQ(window.lines.back().rfind("Abandoned: ", 0), 0u) << window.lines.back();
    EXPECT_EQ(window.taskbar_calls,
              (Calls{"clear", "progress 333", "paused", "question", "progress 333", "paused", "question",
                     "progress 333", "failed", "announce failed: Split stopped: big.bin | " + window.lines.back()}));
}

TEST_F(TaskbarProgress, ARunGivenUpInTheProgressWindowClearsItWithoutAWord) {
    window.serves_before_cancel = 1;

    EXPECT_EQ(split(3 * kMiB, "0"), Outcome::Abandoned);

    EXPECT_EQ(window.taskbar_calls, (Calls{"clear", "progress 333", "clear"}));
}

TEST_F(TaskbarProgress, AJoinThatEndsWithAWarningLeavesItShowing) {
    write_file(dir / "set.1", pattern_bytes(2 * kMiB));
    write_file(dir / "set.2", pattern_bytes(kMiB, 2));
    write_file(dir / "set.3", pattern_bytes(2 * kMiB, 3)); // a shorter part followed by another

    Outcome outcome;
    {
        WorkWindowRun run(window, kJoinPromptSuffix, join_run_names(dir / "out.bin"), 0ms);
        outcome = run_join(run, {dir / "set.1", dir / "out.bin"});
        run.end(outcome);
    }

    EXPECT_EQ(outcome, Outcome::Warned);
    ASSERT_GE(window.taskbar_calls.size(), 3u);
    EXPECT_EQ(window.taskbar_calls[1], "progress 200");
    EXPECT_EQ(window.taskbar_calls[window.taskbar_calls.size() - 2], "failed");
    EXPECT_EQ(
        window.taskbar_calls.back().rfind("announce failed: Join finished with a warning: out.bin | Warning: ", 0), 0u)
        << window.taskbar_calls.back();
}

TEST_F(TaskbarProgress, ARunThatNeverSaysHowItEndedLeavesNothingShowing) {
    write_file(dir / "big.bin", pattern_bytes(3 * kMiB));
    {
        WorkWindowRun run(window, kSplitPromptSuffix, split_run_names(dir / "big.bin"), 0ms);
        run_split(run, {dir / "big.bin", dir / "big.zip", "0"});
    }
    EXPECT_EQ(window.taskbar_calls.at(1), "progress 333");
    EXPECT_EQ(window.taskbar_calls.back(), "clear");
    for (const std::string& call : window.taskbar_calls)
        EXPECT_NE(call.rfind("announce", 0), 0u) << call;
}

} // namespace
} // namespace vorlith::testing
