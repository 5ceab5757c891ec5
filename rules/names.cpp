/*
 * Works on names as plain text, without asking the file system. The extension swap yields part
 * names, and the drive part tells whether a name lies on a removable medium. The style argument,
 * not the running platform, selects the delimiters, so both styles can be handled on either
 * system.
 */
#include "rules/names.h"

namespace vorlith {

namespace {

bool is_delimiter(char c, PathStyle style) {
    return style == PathStyle::Windows ? (c == '\\' || c == ':') : c == '/';
}

bool starts_with(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

std::string replace_extension(const std::string& name, const std::string& extension, PathStyle style) {
    // Names are UTF-8 here: no byte of a multi-byte character equals ".", "\", ":" or "/", so a
    // byte scan stops only at real delimiters.
    std::string::size_type stem_length = name.size();
    for (auto i = name.size(); i-- > 0;) {
        if (name[i] == '.') {
            stem_length = i;
            break;
        }
        // A dot in a folder name is no extension: "dir.v2/data" with ".1" stops at the slash and
        // becomes "dir.v2/data.1".
        if (is_delimiter(name[i], style))
            break;
    }
    return name.substr(0, stem_length) + extension;
}

std::string drive_of_path(const std::string& name, PathStyle style) {
    if (style == PathStyle::Posix || name.size() < 2)
        return {};
    if (name[1] == ':')
        return name.substr(0, 2);
    if (name[0] == '\\' && name[1] == '\\') {
        // \\server\share: the drive part ends before the backslash that follows the share name.
        int found = 0;
        // For "\\srv\pub\x" the second backslash is found at index 9, which gives "\\srv\pub". The
        // bound leaves out a final backslash, which is cut off after the loop.
        for (std::string::size_type i = 2; i + 1 < name.size(); ++i) {
            if (name[i] == '\\' && ++found == 2)
                return name.substr(0, i);
        }
        if (name.size() > 2 && name.back() == '\\')
            return name.substr(0, name.size() - 1);
        return name;
    }
    return {};
}

bool is_removable(const std::string& name, PathStyle style) {
    if (style == PathStyle::Posix)
        return starts_with(name, "/media/") || starts_with(name, "/run/media/");
    const std::string drive = drive_of_path(name, style);
    if (drive.empty())
        return false;
    const char letter = drive[0];
    // A share's drive part starts with a backslash, so it fails this test.
    return letter == 'A' || letter == 'B' || letter == 'a' || letter == 'b';
}

std::string part_file_name(const std::string& name, std::int32_t number, PathStyle style) {
    return replace_extension(name, "." + std::to_string(number), style);
}

} // namespace vorlith
