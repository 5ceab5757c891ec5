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

// is_recovery_volume_name: true when the file name `candidate` (without folder) is the name of a
// volume beside the index file named `index_file_name`: its stem, ".vol", digits, "+", digits and
// ".par2", as the reference client names them (any number of leading zeros; "vol" and "par2" in
// either case, and on Windows the stem too). "data.volume2.par2" is the index of another set.
bool is_recovery_volume_name(const std::string& candidate, const std::string& index_file_name,
                             PathStyle style = kNativePathStyle);

// recovery_file_names: the set's recovery files in its folder, the index first when it is there,
// then the volumes by name; empty when it has none.
std::vector<std::string> recovery_file_names(FileSystem& files, const std::string& set_name,
                                             PathStyle style = kNativePathStyle);

// write_set_recovery: recovery data that rebuilds any `count` of the parts `part_names` (part 1
// first), beside them, in place of the recovery data of an earlier set of that name; the status line
// that says what was written. RecoveryError when a file cannot be read or written (nothing is left
// then), invalid_argument when the set has more parts than the format can hold.
std::string write_set_recovery(FileSystem& files, const std::vector<std::string>& part_names,
                               const std::string& set_name, std::uint32_t count, PathStyle style = kNativePathStyle);

// recovery_written_line: the status line for recovery data written as `index_name` and
// `volumes` volumes that rebuild any `count` parts.
std::string recovery_written_line(const std::string& index_name, std::size_t volumes, std::uint32_t count);

// remove_set_recovery: removes the index file of the set `set_name`, and each of its volumes whose
// first packet belongs to the set that the index describes; volumes of another set, or of none that
// can be told, are left. True when anything was removed. RecoveryError.
bool remove_set_recovery(FileSystem& files, const std::string& set_name, PathStyle style = kNativePathStyle);

enum class PartState { Whole, Missing, Damaged };

// A part of the set as the manifest and the recovery data together judge it.
struct JudgedPart {
    std::int32_t number = 0;
    PartState state = PartState::Whole;
    bool covered = false;  // the recovery data describes its bytes (empty parts never: the manifest alone does)
    std::int64_t size = 0; // what the manifest records, when there is one
};

// The recovery data found beside a set, and how the set's parts stand against it and the manifest.
struct SetRecovery {
    Par2Set par2;
    Par2Check check;
    std::vector<std::int32_t> part_numbers; // for each file of the recovery data: its part number, 0 for none
    bool one_slice_per_part = true;
    std::string shown_name; // the recovery file that lines name: the index, or the first volume
    std::vector<JudgedPart> parts;
    std::vector<std::string> notes;        // lines about the recovery files, for before anything else
    std::vector<std::string> broken_lines; // "Missing: NAME", "Damaged: NAME", in the order of the parts
    std::optional<std::string> problem;    // the "Error:" line when the broken parts cannot be rebuilt
    std::optional<Par2RebuildPlan> plan;   // how they are rebuilt, when they can be

    // whole: nothing is broken, and nothing stands in the way of saying so.
    bool whole() const { return broken_lines.empty() && !problem; }
    // The parts that are missing or damaged, by number.
    std::vector<std::int32_t> broken_parts() const;
};

// find_set_recovery: reads the recovery data of the set `set_name` and judges its parts, with the
// manifest when one is given: a part is whole when the manifest's size and CRC say so (the recovery
// data checks the parts it covers in the same pass; the others are read on their own), and the
// recovery data is used only where it describes the same bytes as the manifest. Without a
// manifest, the recovery data alone judges. Before anything is written it knows whether the broken
// parts can be rebuilt (problem), and how (plan). A file of the recovery data is placed only under
// a name of the set's own parts (from part 1's name and the part numbers), never under the name
// stored inside. Nothing when the set has no recovery files. RecoveryError when they cannot be used.
std::optional<SetRecovery> find_set_recovery(FileSystem& files, const std::string& set_name,
                                             const SetManifest* manifest, PathStyle style = kNativePathStyle);

// rebuild_set_parts: rebuilds the broken parts of a judged set without a problem in place. A
// rebuilt part replaces nothing unless it matches the recovery data's MD5 and, when `manifest` is
// given, the manifest's size and CRC; an empty part that the manifest records comes from it alone.
// The line for each part rebuilt. RecoveryError when they cannot be rebuilt.
std::vector<std::string> rebuild_set_parts(const SetRecovery& recovery, const std::string& set_name,
                                           const SetManifest* manifest, PathStyle style = kNativePathStyle);

} // namespace vorlith
