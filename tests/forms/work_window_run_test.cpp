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
    PromptAnswer answer;
    RetryChoice choice;
    std::string message;
};

void PrintTo(const PromptCase& c, std::ostream* out) {
    *out << c.name;
}

class FailurePrompt : public ::testing::TestWithParam<PromptCase> {};

TEST_P(FailurePrompt, ShowsTheTextWithTheWindowsSuffixAndSetsTheChoiceFromTheAnswer) {
    const PromptCase& c = GetParam();
    RecordingWorkWindow window;
    window.answers = {c.answer};
    WorkWindowRun run(window, c.suffix);
    // Start from a choice that the answer must change.
    RetryChoice choice = c.choice == RetryChoice::Retry ? RetryChoice::Abort : RetryChoice::Retry;

    run.Handle_IOError("File Create Error", choice);

    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(window.events, Events{"prompt: " + c.message});
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FailurePrompt,
    ::testing::Values(PromptCase{"split_cancel", kSplitPromptSuffix, PromptAnswer::Cancel, RetryChoice::Cancel,
                                 "File Create Error Try again?"},
                      PromptCase{"split_abort", kSplitPromptSuffix, PromptAnswer::Abort, RetryChoice::Abort,
                                 "File Create Error Try again?"},
                      PromptCase{"split_retry", kSplitPromptSuffix, PromptAnswer::Retry, RetryChoice::Retry,
                                 "File Create Error Try again?"},
                      PromptCase{"join_cancel", kJoinPromptSuffix, PromptAnswer::Cancel, RetryChoice::Cancel,
                                 "File Create Error File access error. Try again?"},
                      PromptCase{"join_retry", kJoinPromptSuffix, PromptAnswer::Retry, RetryChoice::Retry,
                                 "File Create Error File access error. Try again?"},
                      // the box ended without an answer: the program was told to end while it was up
                      PromptCase{"no_answer", kSplitPromptSuffix, PromptAnswer{0}, RetryChoice::Cancel,
                                 "File Create Error Try again?"}),
    [](const auto& info) { return info.param.name; });

TEST(WorkWindowRun, LinesAndNoticesGoToTheWindowAsTheyCome) {
    RecordingWorkWindow window;
    WorkWindowRun run(window, kSplitPromptSuffix);
    run.clear_log();
    run.append_line("first");
    run.notice("Please insert destination diskette for file:\rA:\\data.1");
    run.append_line("second");
    EXPECT_EQ(window.events,
              (Events{"clear", "line: first", "notice: Please insert destination diskette for file:\rA:\\data.1",
                      "line: second"}));
    EXPECT_EQ(window.lines, (Events{"first", "second"}));
}

} // namespace
} // namespace vorlith::testing
