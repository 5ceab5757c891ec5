#pragma once

#include "core/procedure_window.h"

#include <exception>
#include <string>

namespace vorlith {

// The two prompt texts of one guarded operation: one for the failure class the guard names, one
// for any other failure.
struct GuardTexts {
    const char* named;
    const char* other;
};

// ask_about_failure: shows the failure prompt for `failure` with texts.named (a failure of class
// Named) or texts.other (anything else) and gives back the answer. The window hears the failure's
// own message first, as its reason; the prompt itself never shows it.
template <class Named>
RetryChoice ask_about_failure(ProcedureWindow& window, const GuardTexts& texts, const std::exception& failure) {
    window.failure_reason(failure.what());
    return window.failure_prompt(dynamic_cast<const Named*>(&failure) ? texts.named : texts.other);
}

// guarded: runs `operation` until it succeeds or the user gives it up. When it raises, the window's
// failure prompt is asked (ask_about_failure); Retry runs the operation again with nothing else
// repeated. Returns true once the operation has succeeded, false when the answer was Abort or
// Cancel: the caller then abandons its run.
template <class Named, class Operation>
bool guarded(ProcedureWindow& window, const GuardTexts& texts, Operation&& operation) {
    for (;;) {
        try {
            operation();
            return true;
        } catch (const std::exception& failure) {
            if (ask_about_failure<Named>(window, texts, failure) != RetryChoice::Retry)
                return false;
        }
    }
}

} // namespace vorlith
