#pragma once

#include <string>

namespace vorlith {

// What the progress window and a notification call a run of a work window.
struct RunNames {
    std::string title;    // "Splitting movie.avi": the progress window's caption
    std::string finished; // "Split finished: movie.avi"
    std::string warned;   // "Join finished with a warning: movie.avi"
    std::string stopped;  // "Split stopped: movie.avi"
};

// split_run_names: the names of a split of the input `input_name`; join_run_names: of a join into
// `output_name`. Each names the file by its name without its folder.
RunNames split_run_names(const std::string& input_name);
RunNames join_run_names(const std::string& output_name);

} // namespace vorlith
