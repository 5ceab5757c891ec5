/*
 * Runs ConsoleWindow on string streams, with scripted input lines for answers and exact
 * comparisons of what it writes. Status lines and questions go to separate streams, so each can be
 * checked alone. How much input a call consumed is shown by the answer the next call gets.
 */
#include "cli/console_window.h"
#include "flush_recorder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace vorlith {
namespace {

// The streams are declared before the window, which is given them in its constructor, so they
// exist first and are destroyed after it.
struct Console {
    std::istringstream answers;
    std::ostringstream log, questions;
    ConsoleWindow window;
    explicit Console(const std::string& input) : answers(input), window(" Try again?", answers, log, questions) {}
};

TEST(ConsoleWindow, PromptAnswersAreWordsOrTheirFirstLettersInAnyCapitals) {
    // Ten lines serve eight prompts, since "yes" and "maybe" are refused before "R" is taken; the
    // ninth prompt finds the input at its end. The blanks, the tab and the "\r" around words must
    // not count.
    Console console("r\nA\n  Retry \r\nABORT\ncancel\n\tc\n\nyes\nmaybe\nR\n");
    const RetryChoice expected[] = {
        RetryChoice::Retry,  RetryChoice::Abort,  RetryChoice::Retry,
        RetryChoice::Abort,  RetryChoice::Cancel, RetryChoice::Cancel,
        RetryChoice::Cancel, // an empty line, as Enter at the windows' prompt
        RetryChoice::Retry,  // "yes" and "maybe" are asked again
        RetryChoice::Cancel, // the end of the input
    };
    for (RetryChoice answer : expected)
        EXPECT_EQ(console.window.failure_prompt("File Create Error"), answer);
}

TEST(ConsoleWindow, PromptShowsItsTextThenTheSystemsReasonOnceThenAsks) {
    // "x" is no answer, so the first prompt asks twice, repeating only the choices and not the
    // text or the reason. The second prompt shows no reason, as the first has used it up.
    Console console("x\nr\nr\n");
    console.window.failure_reason("Cannot create file /media/a/data.1: Permission denied");
    console.window.failure_prompt("File Create Error");
    console.window.failure_prompt("File Write Error");
    EXPECT_EQ(console.questions.str(), "File Create Error Try again?\n"
                                       "Cannot create file /media/a/data.1: Permission denied\n"
                                       "[R]etry, [A]bort, [C]ancel? "
                                       "[R]etry, [A]bort, [C]ancel? "
                                       "File Write Error Try again?\n"
                                       "[R]etry, [A]bort, [C]ancel? ");
}

TEST(ConsoleWindow, NoticeShowsCarriageReturnsAsLineBreaksAndTakesOneLine) {
    // The empty line is for the notice and "r" for the prompt after it. Had the notice read both,
    // the prompt would meet the end of the input and return Cancel.
    Console console("\nr\n");
    console.window.notice("Please insert destination diskette for file:\rA:\\data.1");
    // rfind from position 0 tests for a prefix, so whatever the notice writes after its text is
    // left open.
    EXPECT_EQ(console.questions.str().rfind("Please insert destination diskette for file:\nA:\\data.1\n", 0), 0u);
    EXPECT_EQ(console.window.failure_prompt("File Write Error"), RetryChoice::Retry)
        << "the notice took exactly one line";
    console.window.append_line("File: x.1 written (1 K bytes written)");
    EXPECT_EQ(console.log.str(), "File: x.1 written (1 K bytes written)\n");
}

// Asked on a terminal: yes or no, as words or first letters in any capitals; an empty line and the
// end of the input keep what the question would change; anything else asks again.
TEST(ConsoleWindow, QuestionsAskedAreAnsweredByYesOrNo) {
    // "maybe" and "n" together answer the fifth question, and the sixth meets the end of the
    // input, which counts as No.
    Console console("y\n No \n\nYES\nmaybe\nn\n");
    console.window.answer_questions(ConsoleWindow::Questions::Asked);
    for (const bool expected : {true, false, false, true, false, false})
        EXPECT_EQ(console.window.question("Output file already exists:\rx.bin\rReplace it?"), expected);
    const std::string asked = "Output file already exists:\nx.bin\nReplace it?\n[Y]es, [N]o? ";
    // The two texts follow each other directly, so the answer read between them is not echoed.
    EXPECT_EQ(console.questions.str().rfind(asked + asked, 0), 0u) << console.questions.str();
}

// Without a terminal no line of the input answers a question: No, saying why; --force says Yes
// beforehand, and nothing is shown. A window starts with the first.
TEST(ConsoleWindow, QuestionsNotAskedAreAnsweredWithoutReadingTheInput) {
    // The "r" is there to be left over: if the question had read it, the prompt below would return
    // Cancel.
    Console refused("r\n");
    EXPECT_FALSE(refused.window.question("Output file already exists:\rx.bin\rReplace it?"));
    EXPECT_EQ(refused.questions.str(), "Output file already exists:\nx.bin\nReplace it?\n"
                                       "[Y]es, [N]o? no: the standard input is no terminal (--force answers yes)\n");
    EXPECT_EQ(refused.window.failure_prompt("File Write Error"), RetryChoice::Retry) << "the input was left alone";

    // With no input at all, a Yes can only come from the setting.
    Console forced("");
    forced.window.answer_questions(ConsoleWindow::Questions::AnsweredYes);
    EXPECT_TRUE(forced.window.question("Output file already exists:\rx.bin\rReplace it?"));
    EXPECT_EQ(forced.questions.str(), "");
}

TEST(ConsoleWindow, StatusLinesAreFlushedOneByOneOnlyWhenAsked) {
    // Builds its own streams because Console passes neither a flush recorder nor the `each_line`
    // argument.
    for (const bool each_line : {false, true}) {
        std::istringstream answers("r\n");
        FlushRecorder log_buffer;
        std::ostream log(&log_buffer);
        std::ostringstream questions;
        ConsoleWindow window(" Try again?", answers, log, questions, each_line);
        window.append_line("File: x.1 written (1 K bytes written)");
        // Without `each_line` the line may wait in the stream, so nothing counts as flushed yet.
        EXPECT_EQ(log_buffer.flushed, each_line ? "File: x.1 written (1 K bytes written)\n" : "") << each_line;
        window.append_line("File: x.2 written (1 K bytes written)");
        window.failure_prompt("File Write Error");
        // The same text is expected in both modes: the prompt pushes out both waiting lines in
        // one, and finds them already out in the other.
        EXPECT_EQ(log_buffer.flushed, "File: x.1 written (1 K bytes written)\nFile: x.2 written (1 K bytes written)\n")
            << "every line is out before a question";
    }
}

} // namespace
} // namespace vorlith
