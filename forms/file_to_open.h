#pragma once

#include "forms/main_window_logic.h"
#include "forms/work_window_view.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// A file handed to the program (on its command line, by a file manager's "Open With", Explorer's
// menu or "Send to") and the work window that takes it.
struct FileToOpen {
    WorkWindow window;
    std::string path;
};

// What the program's arguments (after its own name) ask for: nothing; a file, or a file after
// "--split" or "--join", which choose the window. Without them a part ("name.N") or a set's
// manifest ("name.sfv"), or a part or check file of another tool's set found on disk
// ("movie.mkv.001", "xab", "movie.crc"), opens the join window and any other file the split window.
// "--help" or "--version" first asks for the help text or the version instead of any window.
struct StartArguments {
    std::optional<FileToOpen> file;
    bool help = false;
    bool version = false;
    // Set when the arguments are not understood: the line that says why.
    std::string error;
};
StartArguments read_start_arguments(const std::vector<std::string>& arguments);

// The usage line that goes with a refusal of read_start_arguments.
inline constexpr char kStartUsage[] = "Usage: vorlith [FILE | --split FILE | --join PART-OR-MANIFEST]";

// What "vorlith --help" answers, without a window.
inline constexpr char kStartHelp[] =
    "Usage: vorlith [FILE | --split FILE | --join PART-OR-MANIFEST]\n"
    "       vorlith --help | --version\n"
    "\n"
    "Opens the main window, whose menu opens the split window and the join window.\n"
    "With a FILE, the window that the file is for opens over it with the file taken and the\n"
    "output name proposed: a part (name.3) or a set's manifest (name.sfv) opens the join window\n"
    "with part 1 of its set, any other file the split window with it as the input. A FILE that\n"
    "does not exist is taken all the same, after a notice that says so.\n"
    "\n"
    "--split FILE: the split window, with FILE as the input, whatever its name.\n"
    "--join PART-OR-MANIFEST: the join window, with part 1 of that set.\n"
    "--help: this text. --version: the program's version.\n"
    "\n"
    "vorlith-cli splits and joins from the command line: vorlith-cli --help\n"
    "Exit status: 0; 1 without a display to show the windows on; 2 for arguments that are not\n"
    "understood.\n";

// tell_if_missing: a file handed to a work window that nothing on disk has the name of (a mistyped
// or moved file on the program's command line) is taken all the same, with a notice that says so.
void tell_if_missing(WorkWindowView& window, const std::string& path);

// One item of a drop on a window: a path, and whether it names a folder.
struct DroppedItem {
    std::string path;
    bool folder = false;
};

// the_one_file: the path of a drop of exactly one file; nothing for several items or a folder.
std::optional<std::string> the_one_file(const std::vector<DroppedItem>& items);

} // namespace vorlith
