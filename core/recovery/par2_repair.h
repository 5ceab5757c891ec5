#pragma once

#include "core/recovery/par2_reader.h"
#include "core/recovery/recovery_solver.h"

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
    // Where a file was found at its place: its length, and the CRC-32 of its bytes up to the length
    // that the set describes (all of them when it is not longer).
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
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
// missing. The zeros that pad a short slice are taken into its CRC without being passed over, so
// that whatever slice size the set claims, a check reads what the files hold and no more.
// RecoveryError when a file cannot be read.
Par2Check check_par2_set(const Par2Set& set, const Par2Locator& locate);

// The most lost slices that one rebuild solves for, so that what recovery files claim cannot make
// it take minutes and gigabytes: the solution takes two matrices of that many rows and columns
// (8 MiB each) and time that grows as the cube of their number (seconds at this size).
constexpr std::uint32_t kMostLostSlices = 2048;

// An input slice of a set: its file (index in the description), its number there, its constant.
struct Par2SliceAt {
    std::size_t file = 0;
    std::uint64_t slice = 0;
    Gf16 constant = 0;
};

// What a rebuild of a checked set does before it touches a file: which input slices are known and
// which lost, which recovery slices (indexes into the set's) rebuild them, and the factors that do.
struct Par2RebuildPlan {
    std::vector<Par2SliceAt> known, lost;
    std::vector<std::size_t> recovery;
    Gf16Matrix factors; // [lost][recovery]: see solve_lost_slices
};

// plan_par2_repair: the plan for rebuilding the lost slices of a checked set. RecoveryError, with a
// line that says why, when the set is not repairable (more slices lost than recovery slices at
// hand), more slices are lost than kMostLostSlices (checked before anything is allocated for them),
// or these recovery slices cannot be solved for the lost ones.
Par2RebuildPlan plan_par2_repair(const Par2Set& set, const Par2Check& check);

// Decides whether a rebuilt file (its index in the set's description, and the temporary name
// holding it) may replace the file at its place: for example by a checksum of the caller's own.
using Par2Acceptance = std::function<bool(std::size_t file, const std::string& rebuilt)>;

// repair_par2_set: rebuilds the missing and damaged files of a checked set from the recovery data
// as `plan` says, a band of positions at a time in at most about `memory_limit` bytes, each into a
// new file beside its place, never through a file or link that holds a name already. Bytes past a
// file's end are never read or summed: they are zeros. Only when every rebuilt file matches the
// set's MD5 and is accepted do they take their places (the paths of the check), replacing a link
// there itself, never what it points to. Gives back the indexes of the rebuilt files. RecoveryError
// when a rebuilt file does not match or a file cannot be read or written; nothing is replaced then.
std::vector<std::size_t> repair_par2_set(const Par2Set& set, const Par2Check& check, const Par2RebuildPlan& plan,
                                         const Par2Acceptance& accept,
                                         std::size_t memory_limit = std::size_t{64} << 20);

// The same, planned first (plan_par2_repair).
std::vector<std::size_t> repair_par2_set(const Par2Set& set, const Par2Check& check, const Par2Acceptance& accept,
                                         std::size_t memory_limit = std::size_t{64} << 20);

} // namespace vorlith
