#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlith {

// CRC-32 as zip, gzip, PNG and SFV files use it (polynomial 0x04C11DB7, reflected, starting and
// ending with all bits inverted). A set's manifest records one for every part and one for the
// whole input.

// crc32_update: the CRC of the bytes that gave `crc`, followed by the `size` bytes at `data`.
// crc32_update(0, ...) starts a new one. Uses the processor's carry-less multiply where it has one.
std::uint32_t crc32_update(std::uint32_t crc, const char* data, std::size_t size);

// crc32_combine: the CRC of two pieces one after the other, from the CRC of the first, the CRC of
// the second and the length of the second.
std::uint32_t crc32_combine(std::uint32_t first, std::uint32_t second, std::int64_t second_size);

// crc32_extend_with_zeros: the CRC of the bytes that gave `crc` followed by `count` zero bytes,
// without passing over them: its cost grows with the number of digits of `count`, so that a length
// that someone else wrote into a file costs nothing to take into a CRC.
std::uint32_t crc32_extend_with_zeros(std::uint32_t crc, std::uint64_t count);

// crc32_portable: crc32_update without the processor's special instructions, for machines that
// lack them and for tests that compare the two.
std::uint32_t crc32_portable(std::uint32_t crc, const char* data, std::size_t size);

} // namespace vorlith
