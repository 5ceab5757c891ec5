#pragma once

#include "rules/procedure_window.h"

#include <QString>

#include <string>

namespace vorlith {

// The answers of the failure prompt box, numbered as the system's message box gives them.
enum class PromptAnswer { Cancel = 2, Abort = 3, Retry = 4 };

// show_failure_prompt_box: the failure prompt's box: caption the application title, no icon,
// `message` wrapped at blanks, the buttons "Cancel", "&Abort" and "&Retry" from left to right
// with the focus on "Cancel". Esc and closing the box answer Cancel; A answers Abort and R Retry,
// with or without Alt.
PromptAnswer show_failure_prompt_box(const QString& message);

// ask_failure_prompt: the body of every work window's Handle_IOError. Shows `failure_text`
// directly followed by the window's `prompt_suffix` and gives back the answer: Abort, Retry, or
// Cancel for Cancel and for a box that ended without an answer.
RetryChoice ask_failure_prompt(const std::string& failure_text, const char* prompt_suffix);

} // namespace vorlith
