#pragma once

#include "core/names.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlith {

// One part as the split wrote it: its file name without folder, its length and its CRC-32.
struct PartRecord {
    std::string name;
    std::int64_t size = 0;
    std::uint32_t crc = 0;
    bool operator==(const PartRecord& other) const {
        return name == other.name && size == other.size && crc == other.crc;
    }
};

// What the set manifest of a split records. It lies beside the set's last part, named like the
// parts with the extension ".sfv", and is an SFV file: one line "NAME CRC" for each part, which any
// SFV checker verifies in the parts' folder, and the other facts in comment lines (";").
struct SetManifest {
    // false while the split that writes the set is under way: its parts are not a whole set yet.
    bool finished = true;
    std::string input_name; // without folder
    std::int64_t input_size = 0;
    std::uint32_t input_crc = 0;
    std::int32_t blocks_per_part = 0;
    std::vector<PartRecord> parts; // part 1 first
    std::string recovery_index;    // the file name of the set's recovery data, or empty: none
};

// manifest_file_name: the manifest's name for the set that `set_name` (any part's name, or the
// output name of the split) names: its extension replaced by ".sfv".
std::string manifest_file_name(const std::string& set_name, PathStyle style = kNativePathStyle);

// The parts a manifest's text lists, one by one: how many, and each by its index (part 1 is 0).
struct PartListing {
    std::size_t count = 0;
    std::function<PartRecord(std::size_t)> at;
};

// listing_of: the parts that `manifest` holds.
PartListing listing_of(const SetManifest& manifest);

// write_manifest_text: the contents of the manifest with the facts of `manifest` and the parts of
// `parts` (its own are not read), lines ended by CR LF, handed to `take` a piece at a time, so that
// the text of a set of many parts is never whole in memory. Stops as soon as `take` gives false,
// and gives what it gave.
bool write_manifest_text(const SetManifest& manifest, const PartListing& parts,
                         const std::function<bool(const std::string&)>& take);

// manifest_text: the manifest's contents, whole.
std::string manifest_text(const SetManifest& manifest);

// How a text read as a manifest turned out.
enum class ManifestReading {
    Read,    // a manifest of a set: the parts are known
    Foreign, // not one of ours (an SFV file of another tool, say): no part is known
    Damaged, // ours, but cut short or changed: no part is known
};

// read_manifest: parses `text` into `manifest` (left as it was unless Read). Accepts CR LF and LF.
ManifestReading read_manifest(const std::string& text, SetManifest& manifest);

// crc_text: a CRC as SFV files write it, eight capital hexadecimal digits.
std::string crc_text(std::uint32_t crc);

} // namespace vorlith
