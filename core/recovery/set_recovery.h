#pragma once

#include "core/files/file_system.h"
#include "core/names.h"
#include "core/recovery/par2_reader.h"
#include "core/recovery/par2_repair.h"
#include "core/set/set_manifest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// A set's recovery data as the split writes it and the join, the verify and the repair use it:
// PAR 2.0 files beside the manifest, the index named like it ("data.par2" beside "data.sfv") and
// the volumes "data.volFIRST+COUNT.par2", covering the part files as the set's input files.

// recovery_index_name: the index file of the set that `set_name` (any part's name, or the split's
// output name) names.
std::string recovery_index_name(const std::string& set_name, PathStyle style = kNativePathStyle);

// write_set_recovery: recovery data that rebuilds any `count` of the parts `part_names` (part 1
// first), beside them, in place of volumes left from an earlier set of that name; the status line
// that says what was written. RecoveryError when a file
// cannot be read or written (nothing is left then), invalid_argument when the set has more parts
// than the format can hold.
std::string write_set_recovery(FileSystem& files, const std::vector<std::string>& part_names,
                               const std::string& set_name, std::uint32_t count, PathStyle style = kNativePathStyle);

// recovery_written_line: the status line for recovery data written as `index_name` and
// `volumes` volumes that rebuild any `count` parts.
std::string recovery_written_line(const std::string& index_name, std::size_t volumes, std::uint32_t count);

// remove_set_recovery: removes the index file and the volumes of the set `set_name`; true when
// there were any. RecoveryError.
bool remove_set_recovery(FileSystem& files, const std::string& set_name, PathStyle style = kNativePathStyle);

// The recovery data found beside a set, and how the set's parts stand against it.
struct SetRecovery {
    Par2Set par2;
    Par2Check check;
    std::vector<std::int32_t> part_numbers; // for each file of the recovery data: its part number, 0 for none
    bool one_slice_per_part = true;

    // The parts that are missing or damaged, by number.
    std::vector<std::int32_t> broken_parts() const;
    // problem_line: the "Error:" line for a set that cannot be rebuilt (call only then).
    std::string problem_line() const;
};

// find_set_recovery: reads the recovery data of the set `set_name` and checks its parts against
// it. A file of the recovery data is placed only under a name of the set's own parts (from part 1's
// name and the part numbers 1 ... `part_count`), never under the name stored inside. Nothing when
// the set has no index file. RecoveryError when its recovery data cannot be used.
std::optional<SetRecovery> find_set_recovery(FileSystem& files, const std::string& set_name, std::size_t part_count,
                                             PathStyle style = kNativePathStyle);

// rebuild_set_parts: rebuilds the broken parts in place. A rebuilt part replaces nothing unless it
// matches the recovery data's MD5 and, when `manifest` is given, the manifest's size and CRC. The
// line for each part rebuilt. RecoveryError when they cannot be rebuilt.
std::vector<std::string> rebuild_set_parts(const SetRecovery& recovery, const std::string& set_name,
                                           const SetManifest* manifest, PathStyle style = kNativePathStyle);

} // namespace vorlith
