// Fuzz target for the name rules in both path styles. An input is one byte that chooses the style
// (odd: Windows, even: POSIX) and the part number, then the name, a line feed, and the new
// extension. Every property below must hold for every input; a broken one aborts with the input.
#include "core/names.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using vorlith::PathStyle;

void require(bool holds, const char* property, const std::string& name) {
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\nname: \"%s\"\n", property, name.c_str());
    std::abort();
}

bool starts_with(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool ends_with(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Where the file's own name begins: after the last delimiter of the style, or at 0.
std::size_t file_name_start(const std::string& name, PathStyle style) {
    const auto last = name.find_last_of(style == PathStyle::Windows ? "\\:" : "/");
    return last == std::string::npos ? 0 : last + 1;
}

void check_replace_extension(const std::string& name, const std::string& extension, PathStyle style) {
    const std::string result = vorlith::replace_extension(name, extension, style);
    require(ends_with(result, extension), "the result ends with the new extension", name);
    const std::string stem = result.substr(0, result.size() - extension.size());
    require(starts_with(name, stem), "what comes before the new extension is a prefix of the name", name);
    const std::size_t file_start = file_name_start(name, style);
    require(stem.size() >= file_start, "the cut never reaches back past the last delimiter", name);
    // What was cut off is exactly the last extension: nothing when the file's own name has no dot,
    // otherwise a dot with no further dot after it.
    const std::string cut = name.substr(stem.size());
    if (cut.empty())
        require(name.find('.', file_start) == std::string::npos, "a name with an extension loses it", name);
    else
        require(cut[0] == '.' && cut.find('.', 1) == std::string::npos, "only the last extension is cut", name);
}

void check_part_names(const std::string& name, std::int32_t number, PathStyle style) {
    // The split names each part from the previous one, the join from the first: both must agree.
    const std::string part = vorlith::part_file_name(name, number, style);
    require(vorlith::part_file_name(part, number + 1, style) == vorlith::part_file_name(name, number + 1, style),
            "the next part's name is the same from the previous part's name as from the output name", name);
    require(ends_with(part, "." + std::to_string(number)), "a part name ends with its number", name);
    require(vorlith::is_removable(part, style) == vorlith::is_removable(name, style),
            "every part lies on the output name's medium", name);
}

void check_drive(const std::string& name, PathStyle style) {
    const std::string drive = vorlith::drive_of_path(name, style);
    require(starts_with(name, drive), "the drive is a prefix of the name", name);
    const bool letter_drive = name.size() >= 2 && name[1] == ':';
    const bool network = name.size() >= 2 && name[0] == '\\' && name[1] == '\\';
    if (style == PathStyle::Posix || (!letter_drive && !network)) {
        require(drive.empty(), "only a drive letter or a network name has a drive part", name);
    } else if (letter_drive) {
        require(drive == name.substr(0, 2), "a drive letter's drive part is its first two characters", name);
    } else {
        // \\server\share: after the leading two backslashes at most the one between server and
        // share, and the drive part ends at a backslash or at the end of the name.
        require(drive.size() >= 2 && std::count(drive.begin() + 2, drive.end(), '\\') <= 1,
                "a network drive part holds the server and the share name only", name);
        require(drive.size() == name.size() || name[drive.size()] == '\\',
                "a network drive part ends before a backslash", name);
    }
    const bool removable = vorlith::is_removable(name, style);
    if (style == PathStyle::Windows)
        require(removable == (letter_drive && std::string("AaBb").find(name[0]) != std::string::npos),
                "only the drive letters A and B are removable", name);
    else
        require(removable == (starts_with(name, "/media/") || starts_with(name, "/run/media/")),
                "only names under /media/ and /run/media/ are removable", name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const PathStyle style = data[0] & 1 ? PathStyle::Windows : PathStyle::Posix;
    const std::int32_t number = data[0] >> 1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto line_feed = text.find('\n');
    const std::string name = text.substr(0, line_feed);
    const std::string extension = line_feed == std::string::npos ? "" : text.substr(line_feed + 1);

    check_replace_extension(name, extension, style);
    check_part_names(name, number, style);
    check_drive(name, style);
    return 0;
}
