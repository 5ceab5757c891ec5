#pragma once

#include "core/names.h"
#include "core/procedure_window.h"

#include <cstdint>
#include <string>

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

// cancelled: ends a run that the user gave up while it showed its progress, with a line that
// names the file being written, which stays on disk incomplete, and how much it holds.
inline Outcome cancelled(ProcedureWindow& window, const std::string& file_name, std::int64_t bytes_written) {
    window.append_line("Cancelled: " + file_name + " is incomplete (" + std::to_string(k_figure(bytes_written)) +
                       " K bytes written).");
    return Outcome::Abandoned;
}

} // namespace vorlith
