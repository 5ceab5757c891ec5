#pragma once

#include "core/files/file_system.h"
#include "core/names.h"
#include "core/outcome.h"
#include "core/procedure_window.h"
#include "core/recovery/recovery_service.h"

#include <string>

namespace vorlith {

// The split window's suffix to every failure text.
inline constexpr char kSplitPromptSuffix[] = " Try again?";

// The three field texts of the split window, exactly as they stand.
struct SplitFields {
    std::string input_name;  // the file to cut
    std::string output_name; // the base of the part names
    std::string blocks_text; // blocks of 1 KB per part; 0 or less: one part
    // Recovery data to write beside the set: none (0), that many parts, or that percentage of the
    // parts when `recovery_percent`.
    std::uint32_t recovery_amount = 0;
    bool recovery_percent = false;
};

// run_split: cuts the input into the part files output.1, output.2, ... of N blocks each, after a
// notice before each part that lies on removable media, reporting in the window's status log.
// Checks the fields first (each error is one "Error: " line); asks the failure prompt when a file
// operation fails. Every file it opens is closed when it returns; parts already written stay.
// Recovery data asked for is written by `recovery` after the last part, before the manifest that
// names it.
Outcome run_split(ProcedureWindow& window, const SplitFields& fields, FileSystem& files = native_file_system(),
                  PathStyle style = kNativePathStyle, RecoveryService* recovery = nullptr);

} // namespace vorlith
