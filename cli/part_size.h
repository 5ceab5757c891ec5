#pragma once

#include <cstdint>
#include <string>

namespace vorlith {

// A part size for the split: the block count text that the split reads, or what is wrong.
struct PartSize {
    std::string blocks_text; // as the split window's block count field would hold it
    std::string wrong;       // empty when the size can be used
};

// part_size: the split's block count text for a size argument, with no I/O.
// - A text that is a block count today (any text the integer parse takes) is kept unchanged, and so
//   is any other text that does not look like a size: the split then treats it as ever.
// - A number, optionally with a fraction, and a unit K, M, G (powers of 1024; also KiB, MiB, GiB)
//   or KB, MB, GB (powers of 1000), in any capitals and optionally after spaces, is turned into
//   whole 1 KiB blocks, rounded down so that every part fits.
// - The presets floppy (1423 blocks), cd (700 MB), dvd (4.7 GB), fat32 (the most whole blocks
//   below 4 GiB) and email (25 MB).
// `wrong` says, after "size TEXT: ", why a size-like text cannot be used: an unknown unit, a
// fraction without a unit, a negative size, less than one block, or more blocks than a part holds.
PartSize part_size(const std::string& text);

// The number of parts that --parts asks for, or what is wrong with it.
struct PartCount {
    std::int32_t count = 0;
    std::string wrong; // empty when the count can be used
};

// part_count: the decimal count 1 to 2147483647 that `text` spells; anything else is wrong.
PartCount part_count(const std::string& text);

// blocks_for_parts: the block count that cuts an input of `input_bytes` bytes into exactly `parts`
// part files, none of them empty: every part of the same whole number of blocks but the last, which
// is shorter and not empty (the split begins one more, empty, part after a full last one). The
// largest last part among the counts that do this. One part is the block count "0". `wrong` says
// when no block count makes that many parts, naming the nearest smaller count that can be made.
PartSize blocks_for_parts(std::int32_t parts, std::int64_t input_bytes);

} // namespace vorlith
