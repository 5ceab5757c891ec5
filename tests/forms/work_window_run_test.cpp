/*
 * Runs a WorkWindowRun over a recording window double and checks what reaches the window when a
 * procedure's calls pass through it. Each test scripts the double's answers where they matter,
 * builds the run on top of it, makes the calls a split or join would make, and then compares the
 * recorded events or status lines. The double must be declared before the run, which refers to it
 * and may still use it while being destroyed. Failure prompts depend on earlier calls: a reason
 * given beforehand changes the next prompt's text and can also become the last line when the run
 * ends.
 */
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

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its name instead
// of dumping its bytes.
void PrintTo(const PromptCase& c, std::ostream* out) {
    *out << c.name;
}

class FailurePrompt : public ::testing::TestWithParam<PromptCase> {};

TEST_P(FailurePrompt, ShowsTheTextWithTheWindowsSuffixAndGivesTheWindowsAnswer) {
    const PromptCase& c = GetParam();
    RecordingWorkWindow window;
    // The double answers Cancel once its script is empty, so the Abort and Retry cases are the
    // ones that prove the scripted answer comes back through the run.
    window.answers = {c.answer};
    WorkWindowRun run(window, c.suffix);

    // With no reason given beforehand, the text ends at the suffix: "File Create Error" with the
    // split suffix becomes "File Create Error Try again?", with no "\r" after it.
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
    // Compared after the run's scope has closed, so an event added by its destructor would fail
    // the test too.
    EXPECT_EQ(window.events,
              (Events{"clear", "line: first", "notice: Please insert destination diskette for file:\rA:\\data.1",
                      "line: second"}));
    EXPECT_EQ(window.lines, (Events{"first", "second"}));
}

// The system's reason, which names the file, goes beneath the prompt's own text, for that prompt only.
TEST(WorkWindowRun, PromptShowsTheReasonBeneathItsText) {
    RecordingWorkWindow window;
    WorkWindowRun run(window, kJoinPromptSuffix);
    run.failure_reason("Cannot create file /d/out.bin: Permission denied");
    run.failure_prompt("File Create Error");
    // No new reason is given before this second prompt, so its text shows that the first one used
    // the reason up.
    run.failure_prompt("File Write Error");
    EXPECT_EQ(window.events, (Events{"prompt: File Create Error File access error. Try again?\r"
                                     "Cannot create file /d/out.bin: Permission denied",
                                     "prompt: File Write Error File access error. Try again?"}));
}

struct EndCase {
    const char* name;
    Outcome outcome;
    bool line_after_the_prompt;
    // What the status log holds after its first line, "Copying 2 K bytes...", which every case
    // writes before the prompt.
    Events last_lines;
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class RunEnd : public ::testing::TestWithParam<EndCase> {};

// Only a run given up at a prompt that it wrote no line after gets a last line: the reason.
TEST_P(RunEnd, AddsTheReasonAsTheLastLineOfARunGivenUpAtAPrompt) {
    RecordingWorkWindow window;
    WorkWindowRun run(window, kSplitPromptSuffix);
    run.append_line("Copying 2 K bytes...");
    run.failure_reason("Cannot create file /d/data.1: Not a directory");
    // The script is empty, so this returns Cancel; the answer is ignored, and the outcome handed
    // to end() comes from the case instead.
    run.failure_prompt("File Create Error");
    if (GetParam().line_after_the_prompt)
        run.append_line("Cancelled: /d/data.1 is incomplete (1 K bytes written).");
    run.end(GetParam().outcome);
    EXPECT_EQ(Events(window.lines.begin() + 1, window.lines.end()), GetParam().last_lines);
}

// The stopped and finished cases go through the same prompt with no line after it, so only the
// outcome keeps the reason out of their logs. In the first case the reason gains "Abandoned: " in
// front and a full stop behind.
INSTANTIATE_TEST_SUITE_P(Outcomes, RunEnd,
                         ::testing::Values(EndCase{"abandoned_at_the_prompt",
                                                   Outcome::Abandoned,
                                                   false,
                                                   {"Abandoned: Cannot create file /d/data.1: Not a directory."}},
                                           EndCase{"abandoned_with_a_line_of_its_own",
                                                   Outcome::Abandoned,
                                                   true,
                                                   {"Cancelled: /d/data.1 is incomplete (1 K bytes written)."}},
                                           EndCase{"a_stopped_run", Outcome::Stopped, false, {}},
                                           EndCase{"a_finished_run", Outcome::Finished, false, {}}),
                         [](const auto& info) { return info.param.name; });

TEST(WorkWindowRun, QuestionsGoToTheWindowAndGiveItsAnswer) {
    RecordingWorkWindow window;
    // Answers are taken from the front, and an empty script means No, so the leading true shows
    // that the window's answer is passed on.
    window.yes_no = {true, false};
    WorkWindowRun run(window, kJoinPromptSuffix);
    EXPECT_TRUE(run.question("Output file already exists:\rx\rReplace it?"));
    EXPECT_FALSE(run.question("Output file already exists:\ry\rReplace it?"));
    EXPECT_EQ(window.events, (Events{"question: Output file already exists:\rx\rReplace it?",
                                     "question: Output file already exists:\ry\rReplace it?"}));
}

} // namespace
} // namespace vorlith::testing
