#pragma once

#include <cstdint>
#include <string>

namespace vorlith {

// How a name is cut into folder and file. Windows names know the backslash and the colon
// (drive letters, network names); POSIX names know only "/".
enum class PathStyle { Windows, Posix };

#ifdef _WIN32
inline constexpr PathStyle kNativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle kNativePathStyle = PathStyle::Posix;
#endif

// Size of a block: parts are measured in blocks, and figures in status lines are in K.
inline constexpr std::int64_t kBlockSize = 1024;

// replace_extension: `name` with everything from its last extension's dot on replaced by
// `extension` (empty, or beginning with its own "."). A dot before the last delimiter belongs to a
// folder and is kept; a name without an extension gets `extension` appended. Never fails.
std::string replace_extension(const std::string& name, const std::string& extension,
                              PathStyle style = kNativePathStyle);

// drive_of_path: the drive part of a Windows name ("D:", or "\\server\share" for a network name),
// or empty. POSIX names have no drive part: always empty.
std::string drive_of_path(const std::string& name, PathStyle style = kNativePathStyle);

// is_removable: true when `name` lies on removable media by its text alone: drive A or B for a
// Windows name; a name under /media/ or /run/media/ for a POSIX name. Asks the system nothing.
bool is_removable(const std::string& name, PathStyle style = kNativePathStyle);

// part_file_name: the name of part `number` of the set based on `name`: its extension replaced
// by "." and the number in decimal (no sign, no leading zeros).
std::string part_file_name(const std::string& name, std::int32_t number, PathStyle style = kNativePathStyle);

// folder_of and file_name_of: a name cut after its last folder delimiter, as the file system sees
// it (on Windows "/" too): "/d/data.1" gives "/d/" and "data.1"; a name without folder gives "" and
// itself.
std::string folder_of(const std::string& name, PathStyle style = kNativePathStyle);
std::string file_name_of(const std::string& name, PathStyle style = kNativePathStyle);

// same_file_name: true when two file names (without folder) name one file: on Windows letters
// are compared without regard to case, as the file system does.
bool same_file_name(const std::string& a, const std::string& b, PathStyle style = kNativePathStyle);

// is_member_name: true when the file name `candidate` (without folder) is the name of a part of the
// set whose part names `set_name` gives (its extension replaced by a part number, of any number
// from 1, existing or not) or of its manifest (the extension ".sfv"). On Windows letters are
// compared without regard to case, as the file system does.
bool is_member_name(const std::string& candidate, const std::string& set_name, PathStyle style = kNativePathStyle);

// is_set_file_name: true when the file name `name` (folder allowed) is a part's name ("data.3": an
// extension that is a part number) or a manifest's ("data.sfv"; on Windows in any case).
bool is_set_file_name(const std::string& name, PathStyle style = kNativePathStyle);

// k_figure: a byte count shown in K, the remainder dropped.
inline std::int64_t k_figure(std::int64_t bytes) {
    return bytes / kBlockSize;
}

// block_count: how many blocks `bytes` fill, a short last block counting as a whole one.
inline std::int64_t block_count(std::int64_t bytes) {
    return bytes / kBlockSize + (bytes % kBlockSize != 0);
}

} // namespace vorlith
