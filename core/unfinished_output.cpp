/*
 * Takes back the output of a join that stopped early, reporting the result in the window.
 */
#include "core/unfinished_output.h"

namespace vorlith {

void remove_unfinished_output(ProcedureWindow& window, FileSystem& files, BlockCopier* copier,
                              std::unique_ptr<File>& output, const std::string& output_name) {
    // Null means there is no output of this run to take back, so a file of that name stays.
    if (!output)
        return;
    // Must precede the close, while the output still exists.
    if (copier)
        copier->discard();
    output.reset();
    // Only the stream's reader can tell what it was given from a whole set.
    if (files.is_stream(output_name)) {
        window.append_line("Error: The output stream holds an unfinished join, which cannot be taken back: " +
                           output_name);
        return;
    }
    try {
        files.remove(output_name);
        window.append_line("Removed the unfinished output file: " + output_name);
    } catch (const std::exception&) {
        window.append_line("Error: The unfinished output file could not be removed: " + output_name);
    }
}

} // namespace vorlith
