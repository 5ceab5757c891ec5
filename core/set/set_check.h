#pragma once

#include "core/files/file_system.h"
#include "core/names.h"
#include "core/set/set_manifest.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorlith {

// The lines of the checks of a set against its manifest, shared by the join and the verify.
std::string missing_part_line(std::int32_t number, const std::string& name);
std::string wrong_size_line(std::int32_t number, const std::string& name, std::int64_t size, std::int64_t recorded);
std::string damaged_part_line(std::int32_t number, const std::string& name, std::uint32_t crc, std::uint32_t recorded);
std::string unfinished_set_line(const std::string& manifest_name);
std::string damaged_manifest_line(const std::string& manifest_name);
std::string not_in_set_line(const std::string& name, std::size_t recorded_parts);

// part_problem: the error line for part `number`, named `name`, whose bytes were `size` long with
// CRC `crc`, when they differ from what `manifest` records; nothing when they agree.
std::optional<std::string> part_problem(const SetManifest& manifest, std::int32_t number, const std::string& name,
                                        std::int64_t size, std::uint32_t crc);

// first_part_above: the name of the part of the set that `set_name` names with the lowest number
// above `number` that has a file in the set's folder, or nothing. Reads the folder once.
std::optional<std::string> first_part_above(FileSystem& files, const std::string& set_name, std::int32_t number,
                                            PathStyle style = kNativePathStyle);

} // namespace vorlith
