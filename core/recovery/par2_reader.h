#pragma once

#include "core/recovery/par2_format.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorlith {

// A recovery slice found in a file: its exponent, and where its data starts.
struct Par2RecoverySlice {
    std::uint32_t exponent = 0;
    std::string file;
    std::uint64_t data_offset = 0;
};

// What a set's recovery files hold that can be used: the description of its input files, its
// valid recovery slices (one per exponent), and a line for each thing that was skipped (damaged
// packets, packets of another set, a volume cut short).
struct Par2Set {
    Par2Description description;
    std::vector<Par2RecoverySlice> recovery;
    std::vector<std::string> notes;
};

// read_par2_set: reads the packets of `files` (the index file first: the set is the one of the
// first valid Main packet found). Every packet's length is checked against its file and its kind
// before anything is read into memory by it, and its MD5 before it is used; counts are checked
// against each other and against the format's limits. The file names inside are kept as texts and
// never used as paths. RecoveryError when no usable description of a set is found.
Par2Set read_par2_set(const std::vector<std::string>& files);

// par2_name_is_plain: true when a name stored in a set is a plain file name: not empty, no folder
// separator, drive or stream colon, control character, nor "." or "..".
bool par2_name_is_plain(const std::string& name);

} // namespace vorlith
