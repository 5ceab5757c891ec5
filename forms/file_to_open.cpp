#include "forms/file_to_open.h"

#include "core/foreign/set_choice.h"
#include "core/files/file_system.h"
#include "core/names.h"

namespace vorlith {

namespace {

// why_not_understood: the refusal of arguments that do not name one file, or nothing.
std::string why_not_understood(const std::vector<std::string>& arguments, bool chosen) {
    const std::string& first = arguments[0];
    if (!chosen && first.rfind("--", 0) == 0)
        return "vorlith: unknown option " + first;
    if (arguments.size() > (chosen ? 2u : 1u))
        return "vorlith: one file at a time";
    if (arguments.back().empty() || (chosen && arguments.size() < 2u))
        return chosen ? "vorlith: " + first + " takes a file" : "vorlith: an empty file name";
    return {};
}

} // namespace

StartArguments read_start_arguments(const std::vector<std::string>& arguments) {
    StartArguments read;
    if (arguments.empty())
        return read;
    const std::string& first = arguments[0];
    read.help = first == "--help";
    read.version = first == "--version";
    if (read.help || read.version)
        return read;
    const bool chosen = first == "--split" || first == "--join";
    read.error = why_not_understood(arguments, chosen);
    if (!read.error.empty())
        return read;
    const std::string& path = arguments.back();
    WorkWindow window = first_part_of(native_file_system(), path) ? WorkWindow::Join : WorkWindow::Split;
    if (chosen)
        window = first == "--join" ? WorkWindow::Join : WorkWindow::Split;
    read.file = FileToOpen{window, path};
    return read;
}

std::optional<std::string> the_one_file(const std::vector<DroppedItem>& items) {
    if (items.size() != 1 || items[0].folder || items[0].path.empty())
        return std::nullopt;
    return items[0].path;
}

void tell_if_missing(WorkWindowView& window, const std::string& path) {
    if (!native_file_system().inspect(path))
        window.notice("Error: The file does not exist:\r" + path);
}

} // namespace vorlith
