#pragma once

#include "core/recovery/par2_format.h"

#include <cstdint>
#include <optional>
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

// The longest name stored in a set that is kept whole: far longer than any name of a part. A
// longer one is kept cut to this length with "..." after it, so that it matches no part's name.
constexpr std::size_t kLongestKeptName = 1024;

// read_par2_set: reads the packets of `files` (the index file first: the set is the one of the
// first valid Main packet found). Every packet's length is checked against its file and its kind
// before anything is read into memory by it, and its MD5 before it is used; counts are checked
// against each other and against the format's limits, and only the packets that the set's Main
// packet asks for are kept, once each, so that what the files claim never sets how much memory is
// taken. A file's packets are read about once: one whose packets keep overlapping is left out
// after twice its length. The file names inside are kept as texts and never used as paths.
// RecoveryError when no usable description of a set is found.
Par2Set read_par2_set(const std::vector<std::string>& files);

// par2_first_set_id: the recovery set ID in the header of the packet that `name` begins with;
// nothing when it begins with none. Reads the header alone. RecoveryError when it cannot be read.
std::optional<Md5Digest> par2_first_set_id(const std::string& name);

// par2_name_is_plain: true when a name stored in a set is a plain file name: not empty, no folder
// separator, drive or stream colon, control character, nor "." or "..".
bool par2_name_is_plain(const std::string& name);

} // namespace vorlith
