#pragma once

#include "core/files/file_system.h"
#include "core/names.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// How other tools name the parts of a set. Each name is a fixed prefix and a counting suffix.
enum class SchemeKind {
    Numbered,     // NAME.001, NAME.002 ... (or from .000), at least 3 digits, .1000 after .999
    GnuLetters,   // PREFIXaa, PREFIXab ... PREFIXyz, then PREFIXzaaa ...: GNU split's default names
    GnuDigits,    // PREFIX00 ... PREFIX89, then PREFIX9000 ...: GNU split -d
    RcloneChunks, // NAME.rclone_chunk.001 ...: rclone's chunker, beside its metadata object NAME
};

// One scheme with its prefix: which names belong to it, and in what order.
struct PartScheme {
    SchemeKind kind = SchemeKind::Numbered;
    std::string prefix;      // the file name before the counting suffix: "movie.mkv.", "x"
    std::size_t width = 3;   // numbered suffixes: the digits before they widen
    std::uint64_t start = 1; // the number of the first part: 0 or 1 for numbered suffixes, 0 for GNU's
    PathStyle style = kNativePathStyle;

    // number: the part number that the file name `file_name` (without folder) has in this scheme,
    // from `start` for the first part; nothing when it is no name of the scheme. Windows names are
    // compared without regard to case.
    std::optional<std::uint64_t> number(const std::string& file_name) const;
    // name_of: the file name (without folder) of part `number`.
    std::string name_of(std::uint64_t number) const;
};

// Another tool's set, as its folder shows it.
struct ForeignSet {
    PartScheme scheme;
    std::string folder;                    // with its last delimiter; "" for the current folder
    std::string base_name;                 // the set's name without the part numbers: "movie.mkv", "x"
    std::vector<std::string> parts;        // full names of the parts, from the first, up to the first missing number
    std::optional<std::string> past_gap;   // the lowest-numbered part on disk past that missing number
    std::vector<std::string> folder_names; // the folder's entries, as read once

    std::string part_name(std::uint64_t number) const { return folder + scheme.name_of(number); }
    std::uint64_t first_number() const { return scheme.start; }
};

// find_foreign_set: the set of another tool that `name` names: any part's name (existing or not),
// rclone's metadata object beside its chunks, or a numbered set's .crc or .check file. The set's
// first part must exist, but for a numbered part with leading zeros that exists itself (`parts` is
// then empty, and `past_gap` names the first part there). Lists the folder once; a part whose name
// is a folder is no part. Nothing when the name fits no scheme or the scheme's first part is not
// there.
std::optional<ForeignSet> find_foreign_set(FileSystem& files, const std::string& name,
                                           PathStyle style = kNativePathStyle);

// scheme_description: how a status line names the set's scheme ("numbered parts").
std::string scheme_description(const ForeignSet& set);

// same_name: true when two file names name one file: on Windows without regard to case.
bool same_name(const std::string& a, const std::string& b, PathStyle style);
// has_extension: true when `file_name` ends in "." + `extension`, in any case.
bool has_extension(const std::string& file_name, const std::string& extension);
// is_plain_file_name: true when a name that a file records is a plain file name, to be taken only
// as a name in the folder where the file lies: not empty, no folder, drive or stream, not "." or
// "..", no control characters.
bool is_plain_file_name(const std::string& name);

} // namespace vorlith
