#pragma once

#include "rules/procedure_window.h"

namespace vorlith {

// How a run of a procedure ended.
enum class Outcome {
    Finished,  // its last line ("Finished! ...", "Output file: ...") was written
    Warned,    // its last line was written, and warning lines after it: the result may be wrong
    Stopped,   // it stopped on an error line, or on an empty field before touching anything
    Abandoned, // a failure prompt or the progress window gave it up
};

// stop_with_line: appends a procedure's one error line and stops its run.
inline Outcome stop_with_line(ProcedureWindow& window, const char* line) {
    window.append_line(line);
    return Outcome::Stopped;
}

} // namespace vorlith
