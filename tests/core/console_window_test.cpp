/*
 * Feeds a ConsoleWindow scripted input and checks both the choices it returns and the text it
 * prints. The window runs over string streams, so no terminal is needed and each test can read the
 * output back.
 */
#include "cli/console_window.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vorlith {
namespace {

struct Console {
    std::istringstream answers;
    std::ostringstream log, questions;
    // Declared after the streams because members are built in this order and the window is handed
    // all three.
    ConsoleWindow window;
    explicit Console(const std::string& input) : answers(input), window(" Try again?", answers, log, questions) {}
};

TEST(ConsoleWindow, PromptAnswersFromOneLineEach) {
    // Five lines for six prompts: the "\r" after the second R must not spoil it, and the last
    // prompt meets the end of the input.
    Console console("r\nA\nR\r\nx\n\n");
    RetryChoice choice = RetryChoice::Abort;
    const RetryChoice expected[] = {RetryChoice::Retry,  RetryChoice::Abort,  RetryChoice::Retry,
                                    RetryChoice::Cancel, RetryChoice::Cancel, RetryChoice::Cancel /* end of input */};
    for (RetryChoice answer : expected) {
        console.window.Handle_IOError("File Create Error", choice);
        EXPECT_EQ(choice, answer);
    }
    EXPECT_EQ(console.questions.str().rfind("File Create Error Try again? [R]etry, [A]bort, [C]ancel? ", 0), 0u);
}

TEST(ConsoleWindow, NoticeShowsCarriageReturnsAsLineBreaksAndTakesOneLine) {
    // The empty line is for the notice; left unread, it would answer the prompt below with Cancel.
    Console console("\nr\n");
    console.window.notice("Please insert destination diskette for file:\rA:\\data.1");
    EXPECT_EQ(console.questions.str().rfind("Please insert destination diskette for file:\nA:\\data.1\n", 0), 0u);
    RetryChoice choice = RetryChoice::Abort;
    console.window.Handle_IOError("File Write Error", choice);
    EXPECT_EQ(choice, RetryChoice::Retry) << "the notice took exactly one line";
    console.window.append_line("File: x.1 written (1 K bytes written)");
    EXPECT_EQ(console.log.str(), "File: x.1 written (1 K bytes written)\n");
}

} // namespace
} // namespace vorlith
