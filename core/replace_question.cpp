/*
 * Words the question and the closing line about an existing output file, and decides from the
 * file's kind and the user's answer whether a run may write.
 */
#include "core/replace_question.h"

namespace vorlith {

std::string replace_question(const std::string& file_name) {
    return "Output file already exists:\r" + file_name + "\rReplace it?";
}

std::string kept_file_line(const std::string& file_name) {
    return "Kept the existing output file: " + file_name;
}

bool may_write_over(ProcedureWindow& window, FileSystem& files, const std::string& name) {
    if (files.is_stream(name))
        return true;
    const auto info = files.inspect(name);
    // Evaluated left to right, so only an existing plain file raises the question.
    if (!info || !info->is_regular || window.question(replace_question(name)))
        return true;
    window.append_line(kept_file_line(name));
    return false;
}

} // namespace vorlith
