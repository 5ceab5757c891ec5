#pragma once

#include "core/files/file_system.h"
#include "core/foreign/digest.h"
#include "core/foreign/part_scheme.h"
#include "core/procedure_window.h"
#include "core/recovery/recovery_service.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// A digest that a check file records, and which file records it.
struct RecordedDigest {
    DigestKind kind = DigestKind::Crc32;
    std::string value; // raw bytes
    std::string source;
};

// What the check files of a set say of one file: a part, or the whole file the set came from.
struct FileFacts {
    std::optional<std::int64_t> size;
    std::string size_source;
    std::vector<RecordedDigest> digests;

    bool empty() const { return !size && digests.empty(); }
};

// What another tool's set records about itself and about the file it came from, gathered from the
// check files beside its parts. Names are full names (folder included).
struct SetRecord {
    std::vector<std::string> sources;         // the check files whose facts are used, in the order read
    std::vector<std::string> not_used;        // a sentence for each check file found but not used
    std::vector<std::string> notes;           // a sentence for each line of a check file left out
    std::string recorded_name;                // the name of the file the set came from; empty: none
    FileFacts whole;                          // of the file the set came from
    std::map<std::uint64_t, FileFacts> parts; // by part number
    std::optional<std::uint64_t> part_count;  // a number of parts recorded (rclone's metadata)
    std::string part_count_source;
    std::string recovery_index;         // the PAR 2.0 index that covers the parts; empty: none
    std::optional<std::string> problem; // the "Error: " line of a check file that stops the join

    // checks_anything: true when some size or digest is there to check the set against.
    bool checks_anything() const;
};

// The outcome of a look for a set's check files: the record, or a failure prompt answered with
// Abort or Cancel while one was read.
struct RecordLookup {
    SetRecord record;
    bool abandoned = false;
};

// read_set_record: finds and reads the check files of `set` in its folder: "BASE.crc" and
// "BASE.check" (BASE: the set's name without part numbers), rclone's metadata object "BASE" of a
// set of chunks, and every SFV file, digest list ("*.md5", "*.sha256", "SHA256SUMS" ...) and PAR
// 2.0 index ("*.par2", read through `recovery`) that is named after the set or lists one of its
// parts. Every name listed is taken as a name in the set's folder: one with a folder, a drive or
// ".." stops the join; others that are neither a part nor the whole file are left out with a
// note. At most 64 check files of at most 16 MiB are read. With `window`, a file that cannot be
// read asks the failure prompt (the open texts); without, it is passed over.
RecordLookup read_set_record(FileSystem& files, const ForeignSet& set, RecoveryService* recovery,
                             ProcedureWindow* window, PathStyle style = kNativePathStyle);

// is_check_file_name: true when a file of that name (without folder) is read as a check file.
bool is_check_file_name(const std::string& file_name);

} // namespace vorlith
