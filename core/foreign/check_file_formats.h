#pragma once

#include "core/foreign/digest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlith {

// What one line or field of a check file says of one file: its name as the check file writes it
// (never trusted as a path), and its size and digests where the file records them.
struct ListedFile {
    std::string name;
    bool whole = false; // the file that the set came from, whatever the name says
    std::optional<std::int64_t> size;
    std::vector<std::pair<DigestKind, std::string>> digests; // raw digest bytes
};

// What a check file holds, or why it is none of its kind.
struct CheckFileContents {
    std::vector<ListedFile> files;
    std::optional<std::uint64_t> part_count; // a number of parts that the file records
    std::string error;                       // empty when the file was read
};

// read_crc_file: a .crc file of a split (Total Commander, Double Commander, Krusader): lines
// "filename=", "filenameutf8=", "size=" and "crc32=" about the whole file. Its name is taken
// from filenameutf8, else from filename when that is plain ASCII.
CheckFileContents read_crc_file(const std::string& text);

// read_sums_file: an SFV file ("NAME CRC32" lines, ";" comments) or a list of digests as md5sum,
// sha1sum, sha256sum, sha512sum and b2sum write it ("DIGEST  NAME" or "DIGEST *NAME", a leading
// backslash for escaped names, or "ALGORITHM (NAME) = DIGEST" with --tag). `file_name` (without
// folder) tells the kind: ".sfv"; ".md5", ".sha1", ".sha256", ".sha512", ".b2" or the
// "MD5SUMS" ... "B2SUMS" names for untagged lines. Tagged lines may stand in any of them.
CheckFileContents read_sums_file(const std::string& file_name, const std::string& text);

// is_sums_file_name: true when read_sums_file takes a file of that name.
bool is_sums_file_name(const std::string& file_name);

// read_chunk_metadata: rclone's chunker metadata object, a JSON object with "ver" 1, "size",
// "nchunks" and optionally "md5" and "sha1" of the whole file, named as the whole file is.
CheckFileContents read_chunk_metadata(const std::string& file_name, const std::string& text);

} // namespace vorlith
