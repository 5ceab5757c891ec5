/*
 * Builds the four texts of a split or a join from one pattern, so both are worded alike.
 */
#include "forms/run_names.h"

#include "core/names.h"

namespace vorlith {

namespace {

RunNames names_of(const std::string& doing, const std::string& done, const std::string& name) {
    const std::string file = file_name_of(name);
    // The space belongs to the name, so an empty name leaves "Splitting" and "Split finished" with
    // no trailing space or colon.
    const std::string named = file.empty() ? "" : " " + file;
    const std::string colon = file.empty() ? "" : ":" + named;
    return {doing + named, done + " finished" + colon, done + " finished with a warning" + colon,
            done + " stopped" + colon};
}

} // namespace

RunNames split_run_names(const std::string& input_name) {
    return names_of("Splitting", "Split", input_name);
}

RunNames join_run_names(const std::string& output_name) {
    return names_of("Joining", "Join", output_name);
}

} // namespace vorlith
