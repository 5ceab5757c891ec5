#include "forms/batched_status_log.h"

#include "core/split_procedure.h"
#include "forms/work_window_run.h"
#include "tests/core/recording_window.h"
#include "tests/core/temp_dir.h"
#include "tests/forms/recording_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace vorlith::testing {
namespace {

using Events = std::vector<std::string>;

// A work window that records each hand-over of lines as one event: "lines: a | b | c".
class BatchRecordingWindow final : public RecordingWorkWindow {
public:
    void append_lines(const std::vector<std::string>& batch) override {
        std::string event = "lines:";
        for (const std::string& line : batch) {
            event += (&line == &batch.front() ? " " : " | ") + line;
            lines.push_back(line);
        }
        events.push_back(event);
    }
};

// A clock that the test moves.
struct TestClock {
    BatchedStatusLog::Clock::time_point now{};
    std::function<BatchedStatusLog::Clock::time_point()> function() {
        return [this] { return now; };
    }
};

TEST(BatchedStatusLog, HandsTheLinesOverTogetherAtMostEveryInterval) {
    BatchRecordingWindow window;
    TestClock clock;
    BatchedStatusLog log(window, 250ms, clock.function());

    log.append("a");
    clock.now += 249ms;
    log.append("b");
    log.hand_over_if_due();
    EXPECT_EQ(window.events, Events{});

    clock.now += 1ms;
    log.append("c");
    EXPECT_EQ(window.events, Events{"lines: a | b | c"});

    // A quiet stretch (a large part being copied) shows the line before it once the time has come.
    log.append("d");
    clock.now += 100ms;
    log.hand_over_if_due();
    EXPECT_EQ(window.events, Events{"lines: a | b | c"});
    clock.now += 150ms;
    log.hand_over_if_due();
    EXPECT_EQ(window.events, (Events{"lines: a | b | c", "lines: d"}));
    EXPECT_EQ(window.lines, (Events{"a", "b", "c", "d"}));
}

TEST(BatchedStatusLog, ClearDropsTheWaitingLinesAndEmptiesTheLogAtOnce) {
    BatchRecordingWindow window;
    TestClock clock;
    BatchedStatusLog log(window, 250ms, clock.function());
    log.append("from before");
    log.clear();
    log.append("after");
    log.hand_over();
    EXPECT_EQ(window.events, (Events{"clear", "lines: after"}));
}

// Whenever the user is to look (a notice, a failure prompt, the end of the run), every line that
// came before it is in the status log, however little time has passed.
TEST(WorkWindowRun, EveryLineIsInTheLogBeforeANoticeAPromptAndTheEndOfTheRun) {
    BatchRecordingWindow window;
    TestClock clock;
    {
        WorkWindowRun run(window, kSplitPromptSuffix, 1s, clock.function());
        run.clear_log();
        run.append_line("Copying 4 K bytes...");
        run.notice("Please insert destination diskette for file:\rA:\\data.1");
        run.append_line("File: A:\\data.1 written (1 K bytes written)");
        run.append_line("second");
        run.failure_prompt("File Create Error");
        run.append_line("Finished! Total of 4 K bytes written.");
        EXPECT_EQ(window.events.back(), "prompt: File Create Error Try again?");
    }
    EXPECT_EQ(window.events,
              (Events{"clear", "lines: Copying 4 K bytes...",
                      "notice: Please insert destination diskette for file:\rA:\\data.1",
                      "lines: File: A:\\data.1 written (1 K bytes written) | second",
                      "prompt: File Create Error Try again?", "lines: Finished! Total of 4 K bytes written."}));
}

TEST(WorkWindowRun, ALongTransferShowsTheLinesBeforeIt) {
    BatchRecordingWindow window;
    TestClock clock;
    WorkWindowRun run(window, kSplitPromptSuffix, 1h, clock.function());
    run.append_line("File: big.1 written (1048576 K bytes written)");
    const std::string part = "big.2";
    clock.now += 100ms;
    run.progress({part, 1, 2});
    EXPECT_EQ(window.events, Events{});
    clock.now += 150ms;
    run.progress({part, 2, 2});
    EXPECT_EQ(window.events, Events{"lines: File: big.1 written (1048576 K bytes written)"});
}

// A split into a thousand parts: the same lines as the procedure writes one by one, in a handful of
// hand-overs instead of a thousand (here, on a clock that stands still, one at the end).
TEST(WorkWindowRun, ASplitIntoManyPartsReachesTheLogInFewHandOvers) {
    TempDir dir;
    write_file(dir / "many.bin", pattern_bytes(1000 * 1024 - 10));
    const SplitFields fields{dir / "many.bin", dir / "many.zip", "1"};
    RecordingWindow line_by_line;
    ASSERT_EQ(run_split(line_by_line, fields), Outcome::Finished);
    ASSERT_GT(line_by_line.lines.size(), 1000u);

    BatchRecordingWindow window;
    TestClock clock;
    {
        WorkWindowRun run(window, kSplitPromptSuffix, 1s, clock.function());
        ASSERT_EQ(run_split(run, fields), Outcome::Finished);
    }
    EXPECT_EQ(window.lines, line_by_line.lines);
    EXPECT_EQ(window.events.size(), 2u); // "clear" and one hand-over
}

} // namespace
} // namespace vorlith::testing
