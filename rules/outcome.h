#pragma once

namespace vorlith {

// How a run of a procedure ended.
enum class Outcome {
    Finished,  // its last line ("Finished! ...", "Output file: ...") was written
    Stopped,   // it stopped on an error line, or on an empty field before touching anything
    Abandoned, // a failure prompt or the progress window gave it up
};

} // namespace vorlith
