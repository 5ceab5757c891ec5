#pragma once

#include "rules/procedure_window.h"

#include <exception>
#include <string>

namespace vorlith {

// The two prompt texts of one guarded operation: one for the failure class the guard names, one
// for any other failure.
struct GuardTexts {
    const char* named;
    const char* other;
};

// guarded: runs `operation` until it succeeds or the user gives it up. When it raises, the window's
// failure prompt is asked with texts.named (a failure of class Named) or texts.other (anything
// else), writing `choice`; Retry runs the operation again with nothing else repeated. Returns true
// once the operation has succeeded, false when the answer was Abort or Cancel: the caller then
// abandons its run. The failure's own message is never shown.
template <class Named, class Operation>
bool guarded(ProcedureWindow& window, RetryChoice& choice, const GuardTexts& texts, Operation&& operation) {
    for (;;) {
        try {
            operation();
            return true;
        } catch (const Named&) {
            window.Handle_IOError(texts.named, choice);
        } catch (const std::exception&) {
            window.Handle_IOError(texts.other, choice);
        }
        if (choice != RetryChoice::Retry)
            return false;
    }
}

} // namespace vorlith
