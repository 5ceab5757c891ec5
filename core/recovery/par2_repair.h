#pragma once

#include "core/recovery/par2_reader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorlith {

// Where a set's input file is on disk, chosen by the caller from its own names for the set's files,
// never from the name stored in the recovery data. Empty: the file is not one of the caller's.
using Par2Locator = std::function<std::string(const Par2File& file)>;

enum class Par2FileState { Complete, Missing, Damaged };

struct Par2FileCheck {
    std::string path;
    Par2FileState state = Par2FileState::Missing;
    std::vector<bool> good_slices;
};

// What a check of a set's files found: each file's state (in the order of the description), how
// many input slices are lost and how many recovery slices there are to rebuild them with.
struct Par2Check {
    std::vector<Par2FileCheck> files;
    std::uint32_t lost_slices = 0;
    std::uint32_t recovery_slices = 0;
    bool complete() const { return lost_slices == 0 && damaged_files() == 0; }
    bool repairable() const { return lost_slices <= recovery_slices; }
    std::size_t damaged_files() const;
};

// check_par2_set: reads every file of the set where the locator puts it (the locator is asked for
// each file in the description's order) and checks each slice against its CRC-32, several files at
// once. A file is complete when its length and every slice match, the check that the set's manifest
// makes of its parts; the MD5s decide every file that a repair rebuilds. A file with no place is
// missing. RecoveryError when a file cannot be read.
Par2Check check_par2_set(const Par2Set& set, const Par2Locator& locate);

// Decides whether a rebuilt file (its index in the set's description, and the temporary name
// holding it) may replace the file at its place: for example by a checksum of the caller's own.
using Par2Acceptance = std::function<bool(std::size_t file, const std::string& rebuilt)>;

// repair_par2_set: rebuilds the missing and damaged files of a checked set from the recovery data,
// a band of positions at a time in at most about `memory_limit` bytes, each into a temporary name
// beside its place. Only when every rebuilt file matches the set's MD5 and is accepted do they take
// their places (the paths of the check). Gives back the indexes of the rebuilt files. RecoveryError
// when the set is not repairable, the recovery slices cannot be solved, or a rebuilt file does not
// match; nothing is replaced then.
std::vector<std::size_t> repair_par2_set(const Par2Set& set, const Par2Check& check, const Par2Acceptance& accept,
                                         std::size_t memory_limit = std::size_t{64} << 20);

} // namespace vorlith
