#pragma once

#include <cstdint>
#include <string>

namespace vorlith {

// The user's answer to a failure prompt, from every window that asks it. The numbers are part of
// the protocol.
enum class RetryChoice : std::uint8_t { Abort = 0, Retry = 1, Cancel = 2 };

// Where a long transfer stands, reported after every transfer.
struct Progress {
    const std::string& file_name; // the part being written (split) or read (join)
    std::int64_t bytes_done;      // bytes moved so far in this run
    std::int64_t bytes_expected;  // bytes the run expects to move (0 when unknown)
    // The number of that part in its set, and the parts that the run expects in all (0: unknown).
    std::int32_t part_number = 0;
    std::int32_t parts_expected = 0;
};

// The one link between a procedure and the window that runs it: its status log, its notices and
// its failure prompt. The split and join windows, the command-line front end and the tests'
// recording double implement it.
class ProcedureWindow {
public:
    virtual ~ProcedureWindow() = default;

    // Empties the status log.
    virtual void clear_log() = 0;
    // Appends one line at the end of the status log.
    virtual void append_line(const std::string& line) = 0;
    // Shows a modal notice with one OK button and returns when it is dismissed. A carriage
    // return ("\r") in the text starts a new line.
    virtual void notice(const std::string& text) = 0;
    // The failure prompt: shows `failure_text` followed by the window's own suffix, with Cancel,
    // Abort and Retry, and gives the answer. A prompt that ends without one answers Cancel.
    virtual RetryChoice failure_prompt(const std::string& failure_text) = 0;
    // The system's own message for the failure that the next prompt is about ("Cannot create file
    // x: Permission denied"), which names the file.
    virtual void failure_reason(const std::string& /*reason*/) {}
    // A question answered Yes (true) or No, asked before a run replaces a file. A carriage return
    // ("\r") in the text starts a new line. A question that ends without an answer answers No.
    virtual bool question(const std::string& text) = 0;
    // Called after every transfer of a run; answering false abandons the run as Abort would.
    virtual bool progress(const Progress& /*where*/) { return true; }
};

} // namespace vorlith
