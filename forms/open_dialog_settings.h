#pragma once

#include <string>
#include <vector>

namespace vorlith {

// One entry of a file-open dialog's list of file types.
struct FileType {
    std::string description; // shown as it stands, e.g. "All Files (*.*)"
    std::string pattern;     // e.g. "*.*"; "*.*" means every file, dotted or not
};

// How a window's file-open dialog is shown: the same data for every window library.
struct OpenDialogSettings {
    std::vector<FileType> file_types; // the first one is selected when the dialog opens
    std::string default_extension;    // given to a name typed without one; empty: none
    bool file_must_exist = false;     // the file and its folder must exist
    std::string file_name;            // what the name field holds when the dialog opens
};

} // namespace vorlith
