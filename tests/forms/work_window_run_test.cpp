#include "forms/work_window_run.h"

#include "core/join_procedure.h"
#include "core/split_procedure.h"
#include "tests/forms/recording_form.h"

#include <gtest/gtest.h>

namespace vorlith::testing {
namespace {

using Events = std::vector<std::string>;

struct PromptCase {
    const char* name;
    const char* suffix;
    RetryChoice answer;
    std::string message;
};

void PrintTo(const PromptCase& c, std::ostream* out) {
    *out << c.name;
}

class FailurePrompt : public ::testing::TestWithParam<PromptCase> {};

TEST_P(FailurePrompt, ShowsTheTextWithTheWindowsSuffixAndGivesTheWindowsAnswer) {
    const PromptCase& c = GetParam();
    RecordingWorkWindow window;
    window.answers = {c.answer};
    WorkWindowRun run(window, c.suffix);

    EXPECT_EQ(run.failure_prompt("File Create Error"), c.answer);
    EXPECT_EQ(window.events, Events{"prompt: " + c.message});
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FailurePrompt,
    ::testing::Values(PromptCase{"split_cancel", kSplitPromptSuffix, RetryChoice::Cancel,
                                 "File Create Error Try again?"},
                      PromptCase{"split_abort", kSplitPromptSuffix, RetryChoice::Abort, "File Create Error Try again?"},
                      PromptCase{"split_retry", kSplitPromptSuffix, RetryChoice::Retry, "File Create Error Try again?"},
                      PromptCase{"join_cancel", kJoinPromptSuffix, RetryChoice::Cancel,
                                 "File Create Error File access error. Try again?"},
                      PromptCase{"join_retry", kJoinPromptSuffix, RetryChoice::Retry,
                                 "File Create Error File access error. Try again?"}),
    [](const auto& info) { return info.param.name; });

TEST(WorkWindowRun, LinesAndNoticesGoToTheWindowInTheirOrder) {
    RecordingWorkWindow window;
    {
        WorkWindowRun run(window, kSplitPromptSuffix);
        run.clear_log();
        run.append_line("first");
        run.notice("Please insert destination diskette for file:\rA:\\data.1");
        run.append_line("second");
    }
    EXPECT_EQ(window.events,
              (Events{"clear", "line: first", "notice: Please insert destination diskette for file:\rA:\\data.1",
                      "line: second"}));
    EXPECT_EQ(window.lines, (Events{"first", "second"}));
}

} // namespace
} // namespace vorlith::testing
