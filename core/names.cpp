#include "core/names.h"

#include <algorithm>
#include <cstdint>

namespace vorlith {

namespace {

bool is_delimiter(char c, PathStyle style) {
    return style == PathStyle::Windows ? (c == '\\' || c == ':') : c == '/';
}

bool starts_with(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Where the file name starts: after the last character that the file system takes as a folder
// delimiter.
std::string::size_type file_name_start(const std::string& name, PathStyle style) {
    const auto delimiter = name.find_last_of(style == PathStyle::Windows ? "\\:/" : "/");
    return delimiter == std::string::npos ? 0 : delimiter + 1;
}

// A part number as part names write it: decimal, no sign, no leading zero, from 1 to the largest
// 32-bit number.
bool is_part_number(const std::string& text) {
    if (text.empty() || text.size() > 10 || text[0] == '0')
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return std::stoll(text) <= INT32_MAX;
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
    return letter == 'A' || letter == 'B' || letter == 'a' || letter == 'b';
}

std::string folder_of(const std::string& name, PathStyle style) {
    return name.substr(0, file_name_start(name, style));
}

std::string file_name_of(const std::string& name, PathStyle style) {
    return name.substr(file_name_start(name, style));
}

bool is_member_name(const std::string& candidate, const std::string& set_name, PathStyle style) {
    const std::string stem = file_name_of(replace_extension(set_name, "", style), style);
    const std::string candidate_stem = replace_extension(candidate, "", style);
    if (candidate_stem.size() == candidate.size() || !same_file_name(candidate_stem, stem, style))
        return false;
    const std::string extension = candidate.substr(candidate_stem.size() + 1);
    return is_part_number(extension) || same_file_name(extension, "sfv", style);
}

bool is_set_file_name(const std::string& name, PathStyle style) {
    const std::string file = file_name_of(name, style);
    return is_member_name(file, file, style);
}

std::string part_file_name(const std::string& name, std::int32_t number, PathStyle style) {
    return replace_extension(name, "." + std::to_string(number), style);
}

bool same_file_name(const std::string& a, const std::string& b, PathStyle style) {
    if (style == PathStyle::Posix)
        return a == b;
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

} // namespace vorlith
